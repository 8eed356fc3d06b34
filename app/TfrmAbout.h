#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class SpeedBar;
class SpeedItem;

// The about box: the program's name, version and picture, and how much of
// the system's three resources is free, taken when the box is shown. A fixed
// box with a thin border and no title bar; its tool bar's Close button ends it.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 298;
    static constexpr int kClientHeight = 337;

    explicit TfrmAbout(QWidget* parent = nullptr);

    // Fills the three resource figures.
    void FormShow();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* pnlAbout = nullptr;
    QLabel* imgAbout = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QFrame* bvlAbout = nullptr;
    QLabel* lblResources = nullptr;
    QLabel* lblGDI = nullptr;
    QLabel* lblFreeGDI = nullptr;
    QLabel* lblSystem = nullptr;
    QLabel* lblFreeSystem = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblFreeUser = nullptr;
    SpeedBar* barAbout = nullptr;
    SpeedItem* btnClose = nullptr;

    void centreOnScreen();
};
