/*
 * Turns the user's choices into actionCodeSet and each hiding of the dialog into dialogHidden.
 */
#include "spell/TAbsSpellDialog.h"

#include <QCloseEvent>
#include <QPushButton>

TAbsSpellDialog::TAbsSpellDialog(QWidget* owner) : QDialog(owner)
{
    setModal(false);
}

void TAbsSpellDialog::SetLabels()
{
    // English, the only language, keeps the form's own caption.
    switch (m_language) {
    case TLanguages::lgEnglish:
        break;
    }
}

void TAbsSpellDialog::RemoveGlyphs()
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (!button->icon().isNull())
            button->setIcon(QIcon());
}

void TAbsSpellDialog::SetActionCode(SpellAction code)
{
    // Stored before the signal, so that a slot can read ActionCode().
    m_actionCode = code;
    if (code != SpellAction::None)
        emit actionCodeSet();
}

void TAbsSpellDialog::reject()
{
    SetActionCode(SpellAction::Cancel);
}

void TAbsSpellDialog::closeEvent(QCloseEvent* event)
{
    // QDialog's own handler would call reject(), which hides nothing here, and then ignore the
    // event, leaving the dialog open.
    event->accept();
}

void TAbsSpellDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    emit dialogHidden();
}
