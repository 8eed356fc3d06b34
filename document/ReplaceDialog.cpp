/*
 * Collects a search text, its replacement and two match options, and signals what the user wants
 * done with them; the document window does the work. Find Next emits findRequested, while the two
 * replace buttons share replaceRequested and differ only in the mode they send. No signal carries
 * the texts, so the receiver reads findText(), replaceText() and options() from the widgets.
 */
#include "document/ReplaceDialog.h"

#include "document/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgReplace"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);

    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    // Both fields take their limit from FindDialog, so a search text that fits in one dialog fits
    // in the other.
    edtFind->setMaxLength(FindDialog::kMaxSearchLength);
    findLabel->setBuddy(edtFind);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    edtReplace = new QLineEdit(this);
    edtReplace->setObjectName(QStringLiteral("edtReplace"));
    edtReplace->setMaxLength(FindDialog::kMaxSearchLength);
    replaceLabel->setBuddy(edtReplace);
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    // Enter in either field therefore finds the next match and does not replace anything.
    btnFindNext->setDefault(true);
    btnReplace = new QPushButton(QStringLiteral("&Replace"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(edtFind, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(edtReplace, 1, 1);
    grid->addWidget(chkWholeWord, 2, 0, 1, 2);
    grid->addWidget(chkMatchCase, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnFindNext, btnReplace, btnReplaceAll, btnCancel})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 4, 1);

    connect(btnFindNext, &QPushButton::clicked, this, &ReplaceDialog::findRequested);
    connect(btnReplace, &QPushButton::clicked, this, [this] { emit replaceRequested(Mode::ReplaceOne); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { emit replaceRequested(Mode::ReplaceAll); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString ReplaceDialog::findText() const
{
    return edtFind->text();
}

// May be empty, in which case a replacement removes the match.
QString ReplaceDialog::replaceText() const
{
    return edtReplace->text();
}

// Each text is cut at FindDialog::kMaxSearchLength by its field, so a longer one does not come
// back whole from the getters.
void ReplaceDialog::setTexts(const QString& find, const QString& replace)
{
    edtFind->setText(find);
    edtReplace->setText(replace);
}

// The direction is not set here, as the dialog has no control for it: the value a new FindOptions
// starts with stands. A change of that default would change where this dialog's searches go.
find::FindOptions ReplaceDialog::options() const
{
    find::FindOptions options;
    options.caseMatch = chkMatchCase->isChecked() ? find::CaseMatch::MatchCase : find::CaseMatch::IgnoreCase;
    options.wordMatch = chkWholeWord->isChecked() ? find::WordMatch::WholeWord : find::WordMatch::AnyText;
    return options;
}
