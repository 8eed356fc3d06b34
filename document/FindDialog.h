#pragma once

#include "document/core/FindScan.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modeless Find dialog of a document window: the search text, the
// direction, match case and whole word. It keeps its texts and options
// between uses.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxSearchLength = 255;

    explicit FindDialog(QWidget* parent = nullptr);

    QString findText() const;
    void setFindText(const QString& text);
    find::FindOptions options() const;
    void setOptions(const find::FindOptions& options);
    // Puts the caret in "Find what", its text selected, for the next search.
    void focusSearchText();

signals:
    // Find Next was pressed, or F3 was.
    void findRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* edtFind = nullptr;
    QRadioButton* rbnUp = nullptr;
    QRadioButton* rbnDown = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnCancel = nullptr;
};
