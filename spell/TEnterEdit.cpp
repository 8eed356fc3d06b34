/*
 * A line edit that handles Enter and the two Ctrl case keys itself, leaves other presses to the
 * base class, and reports a release after the base class has processed it.
 */
#include "spell/TEnterEdit.h"

#include "spell/SpellText.h"

#include <QKeyEvent>

TEnterEdit::TEnterEdit(QWidget* parent) : QLineEdit(parent) {}

void TEnterEdit::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !control) {
        // Accepted so that the press does not travel on to the dialog, which would click the
        // button holding the focus.
        event->accept();
        focusNextChild();
        return;
    }
    if (control && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        event->accept();
        setText(key == Qt::Key_Up ? spelltext::upperAscii(text()) : spelltext::capitalizedAscii(text()));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEnterEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    // A held key repeats its press only; its release comes once, at the end.
    if (!event->isAutoRepeat())
        emit keyUp(event->key(), event->modifiers());
}
