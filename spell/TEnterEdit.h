#pragma once

#include <QLineEdit>

// A word box of the spelling dialog: Enter moves on to the next control of
// the dialog, Ctrl+Up turns the text into capitals and Ctrl+Down capitalises
// it (letters A-Z only). Key releases are passed on for the completions.
class TEnterEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEnterEdit(QWidget* parent = nullptr);

signals:
    void keyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
