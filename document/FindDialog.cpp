/*
 * Collects the search text and options for a document window and signals when a search is wanted;
 * it does no searching itself. Both ways of asking, the Find Next button and F3, end in
 * findRequested, which carries no data, so the receiver reads findText() and options() afterwards.
 * The widgets are the only place the values are kept, so they last as long as the dialog object
 * does. Showing the dialog puts the focus back in the search field.
 */
#include "document/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFind"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setMaxLength(kMaxSearchLength);
    label->setBuddy(edtFind);
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    rbnUp = new QRadioButton(QStringLiteral("&Up"), direction);
    rbnUp->setObjectName(QStringLiteral("rbnUp"));
    rbnDown = new QRadioButton(QStringLiteral("&Down"), direction);
    rbnDown->setObjectName(QStringLiteral("rbnDown"));
    rbnDown->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(rbnUp);
    directionLayout->addWidget(rbnDown);
    btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    // As the default button it also answers Enter in the search field, which reaches findRequested
    // through the same clicked signal.
    btnFindNext->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edtFind, 0, 1, 1, 2);
    grid->addWidget(chkWholeWord, 1, 0, 1, 2);
    grid->addWidget(chkMatchCase, 2, 0, 1, 2);
    grid->addWidget(direction, 1, 2, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnFindNext);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 3, 1);

    connect(btnFindNext, &QPushButton::clicked, this, &FindDialog::findRequested);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::findText() const
{
    return edtFind->text();
}

// Text beyond kMaxSearchLength is cut by the line edit: 300 characters go in, findText() gives
// back 255.
void FindDialog::setFindText(const QString& text)
{
    edtFind->setText(text);
}

find::FindOptions FindDialog::options() const
{
    find::FindOptions options;
    options.direction = rbnUp->isChecked() ? find::Direction::Up : find::Direction::Down;
    options.caseMatch = chkMatchCase->isChecked() ? find::CaseMatch::MatchCase : find::CaseMatch::IgnoreCase;
    options.wordMatch = chkWholeWord->isChecked() ? find::WordMatch::WholeWord : find::WordMatch::AnyText;
    return options;
}

// Both radio buttons are set because Qt ignores unchecking the checked one of an exclusive pair.
// Going from Up to Down, the first call has no effect and the second moves the mark.
void FindDialog::setOptions(const find::FindOptions& options)
{
    rbnUp->setChecked(options.direction == find::Direction::Up);
    rbnDown->setChecked(options.direction == find::Direction::Down);
    chkMatchCase->setChecked(options.caseMatch == find::CaseMatch::MatchCase);
    chkWholeWord->setChecked(options.wordMatch == find::WordMatch::WholeWord);
}

void FindDialog::focusSearchText()
{
    edtFind->setFocus(Qt::OtherFocusReason);
    edtFind->selectAll();
}

void FindDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    focusSearchText();
}

// Only a bare F3 is taken; with Shift or Ctrl held it goes on to QDialog, as do Esc and Enter,
// which need the base class to close the dialog or press the default button.
void FindDialog::keyPressEvent(QKeyEvent* event)
{
    // F3 finds the next match here too, as it does in the document.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit findRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}
