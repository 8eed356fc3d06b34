/*
 * Lays out the spelling dialog and turns what the user does in it into action codes and signals.
 * createControls() records a design rectangle for each control, and arrange() multiplies these by
 * one factor from neededScale() whenever captions, accents or the font change. The buttons that
 * decide about a word end in SetActionCode(), while Suggest and typing emit suggestionsWanted and
 * completionsWanted, which are answered through ShowSuggestions() and ShowCompletions(). The
 * controls must exist before handlers, tab order or accents are set up, since all of these use the
 * member pointers.
 */
#include "spell/TMSSpellDlg.h"

#include "core/Places.h"
#include "platform/FileName.h"
#include "platform/Glyphs.h"
#include "platform/HelpViewer.h"
#include "spell/scanner/SpellingCharacters.h"
#include "spell/TEnterEdit.h"
#include "spell/TNewListBox.h"
#include "spell/VirtualKeys.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The captions of this dialog style for each language, in this order.
enum Caption {
    kInDictionary,
    kNotInDictionary,
    kChangeTo,
    kSuggestions,
    kChange,
    kChangeAll,
    kAdd,
    kIgnore,
    kIgnoreAll,
    kSuggest,
    kCancel,
    kAutoCorrect,
    kOptions,
    kUndoLast,
    kHelp,
    // Sizes the caption table, so it stays last; a new caption goes before it and needs its text
    // at the same position in the table.
    kCaptionCount
};

// A list that is too short still compiles: the remaining entries become null pointers, which
// fromUtf8() turns into empty captions.
constexpr std::array<const char*, kCaptionCount> kEnglishCaptions = {
    "In Dictionary:", "Not in Dictionary:", "Change &To:", "Suggestio&ns:", "&Change",
    "C&hange All",    "&Add",               "&Ignore",     "I&gnore All",   "&Suggest",
    "Cancel",         "AutoCorrect",        "&Options",    "&Undo Last",    "Help",
};

// A value outside the enumerators falls through the switch to English, so the caller gets a full
// table in any case.
const std::array<const char*, kCaptionCount>& captionsOf(TLanguages language)
{
    switch (language) {
    case TLanguages::lgEnglish:
        return kEnglishCaptions;
    }
    return kEnglishCaptions;
}

// In design units like the rectangles in createControls(); at a factor of 1.5 the dialog becomes
// 768 by 363 pixels.
constexpr QSize kClientSize(512, 242);
constexpr QPoint kDesignPosition(196, 235);
constexpr int kIconSize = 16;
constexpr int kAccentTop = 2;
constexpr QSize kAccentSize(20, 19);
// The list fills the accent panel's place when the panel is hidden.
constexpr int kListHeightWithoutAccents = 137;
// Used both for the first layout and by SetAccents(), which counts its shift from here.
constexpr int kSuggestionsLabelTop = 72;
// How far a design can grow for a large font.
constexpr double kLargestScale = 3.0;

// Widths are measured on the text as drawn: "I&gnore All" is measured as "Ignore All". The caption
// comes by value, so the button keeps its accelerator.
QString withoutAccelerator(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

TMSSpellDlg::TMSSpellDlg(QWidget* owner) : TAbsSpellDialog(owner)
{
    setWindowTitle(QStringLiteral("Spelling"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    // Set before any control exists: the children then inherit this font, and the font change
    // event finds m_placements empty, which keeps changeEvent() from arranging controls that are
    // still null.
    setFont(font);
    createControls();
    connectHandlers();
    arrangeTabOrder();
    // Hides the accent panel, gives its room to the list and makes the first call of arrange();
    // until then the controls have only recorded rectangles and no geometry.
    SetAccents({});
    move(kDesignPosition);
}

void TMSSpellDlg::createControls()
{
    // Only records the rectangle; arrange() applies it. The control pointers stay usable because
    // the controls are children of the dialog and live as long as it does.
    auto place = [this](QWidget* control, QRect design) {
        m_placements.push_back({control, design});
    };

    lblFound = new QLabel(QStringLiteral("Not in Dictionary:"), this);
    place(lblFound, {5, 10, 100, 13});
    lblReplace = new QLabel(QStringLiteral("Change &To:"), this);
    place(lblReplace, {5, 37, 92, 28});
    lblSuggestions = new QLabel(QStringLiteral("Suggestio&ns:"), this);
    place(lblSuggestions, {5, kSuggestionsLabelTop, 100, 33});
    for (QLabel* label : {lblFound, lblReplace, lblSuggestions})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    edtCurWord = new TEnterEdit(this);
    edtCurWord->setText(QStringLiteral("BadWord"));
    // Shows the word in question; it can still take the focus and be copied from, and it comes
    // first in the tab order.
    edtCurWord->setReadOnly(true);
    place(edtCurWord, {119, 8, 383, 20});
    edtWord = new TEnterEdit(this);
    edtWord->setText(QStringLiteral("edtWord"));
    place(edtWord, {119, 34, 177, 20});
    lstSuggest = new TNewListBox(this);
    place(lstSuggest, {119, 81, 177, 113});
    lblFound->setBuddy(edtCurWord);
    edtCurWord->setAccessibleName(QStringLiteral("Not found"));
    edtCurWord->setAccessibleDescription(QStringLiteral("The word that is not in the dictionary"));
    lstSuggest->setAccessibleName(QStringLiteral("Suggestions"));
    lblReplace->setBuddy(edtWord);
    lblSuggestions->setBuddy(lstSuggest);

    btnSkip = pictureButton("&Ignore", "spellignore");
    place(btnSkip, {304, 56, 94, 26});
    btnSkipAll = pictureButton("I&gnore All", "spellignoreall");
    place(btnSkipAll, {408, 56, 94, 26});
    btnReplace = pictureButton("&Change", "spellchange");
    place(btnReplace, {304, 96, 94, 26});
    btnReplaceAll = pictureButton("&Change All", "spellchangeall");
    place(btnReplaceAll, {408, 96, 94, 26});
    btnAdd = pictureButton("&Add", "spelladd");
    place(btnAdd, {304, 136, 94, 26});
    btnSuggest = pictureButton("&Suggest", "spellsuggest");
    place(btnSuggest, {408, 136, 94, 26});
    btnClose = pictureButton("Cancel", "spellcancel");
    place(btnClose, {304, 208, 94, 25});
    btnHelp = pictureButton("&Help", "btnhelp");
    place(btnHelp, {408, 208, 94, 26});

    pnlIcons = new QFrame(this);
    pnlIcons->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlIcons->setLineWidth(1);
    place(pnlIcons, {120, 56, 177, 23});
    // The accent buttons are children of pnlIcons, so the panel has to be made first, and their
    // left positions count from its edge, not from the dialog's.
    btnA = accentButton(QStringLiteral("á"), 2);
    btnE = accentButton(QStringLiteral("é"), 23);
    btnI = accentButton(QStringLiteral("í"), 44);
    btnO = accentButton(QStringLiteral("ó"), 65);
    btnU = accentButton(QStringLiteral("ú"), 86);
    btnN = accentButton(QStringLiteral("ñ"), 133);
    btnN2 = accentButton(QStringLiteral("Ñ"), 154);

    btnAutoCorrect = pictureButton("AutoCorrect", "spellautocorrect");
    place(btnAutoCorrect, {8, 208, 97, 26});
    btnOptions = pictureButton("&Options...", "spelloptions");
    place(btnOptions, {112, 208, 89, 26});
    btnUndo = pictureButton("Undo Last", "spellundo");
    place(btnUndo, {208, 208, 89, 26});
    // connectHandlers() gives these three no handler. Being disabled they are left out of tabbing,
    // and keyPressEvent() does not press them.
    for (QPushButton* unused : {btnAutoCorrect, btnOptions, btnUndo})
        unused->setEnabled(false);

    // Controls are found by these names from outside the dialog.
    const std::pair<QWidget*, const char*> names[] = {
        {lblFound, "lblFound"}, {lblReplace, "lblReplace"}, {lblSuggestions, "lblSuggestions"},
        {edtCurWord, "edtCurWord"}, {edtWord, "edtWord"}, {lstSuggest, "lstSuggest"},
        {btnSkip, "btnSkip"}, {btnSkipAll, "btnSkipAll"}, {btnReplace, "btnReplace"},
        {btnReplaceAll, "btnReplaceAll"}, {btnAdd, "btnAdd"}, {btnSuggest, "btnSuggest"},
        {btnClose, "btnClose"}, {btnHelp, "btnHelp"}, {pnlIcons, "pnlIcons"},
        {btnAutoCorrect, "btnAutoCorrect"}, {btnOptions, "btnOptions"}, {btnUndo, "btnUndo"},
        {btnA, "btnA"}, {btnE, "btnE"}, {btnI, "btnI"}, {btnO, "btnO"}, {btnU, "btnU"},
        {btnN, "btnN"}, {btnN2, "btnN2"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
}

// Makes the button but does not place it: the caller has to record a rectangle, or arrange() will
// pass the button over.
QPushButton* TMSSpellDlg::pictureButton(const char* caption, const char* icon)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    // No button is the dialog's default: Enter presses only the button that has the focus.
    button->setAutoDefault(false);
    // The icon's disabled form is the picture's second image.
    button->setIcon(glyphs::icon(icon));
    button->setIconSize(QSize(kIconSize, kIconSize));
    return button;
}

// Unlike pictureButton(), this records the button's place itself, since all accent buttons share
// one top and one size. The button has a font of its own, which is why neededScale() does not
// measure it.
QToolButton* TMSSpellDlg::accentButton(const QString& caption, int left)
{
    auto* button = new QToolButton(pnlIcons);
    button->setText(caption);
    button->setAutoRaise(true);
    // A click must leave the focus in the replacement box, so that the letter goes in at the
    // cursor and typing can go on.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12);
    font.setBold(false);
    button->setFont(font);
    m_placements.push_back({button, QRect(QPoint(left, kAccentTop), kAccentSize)});
    return button;
}

void TMSSpellDlg::connectHandlers()
{
    connect(btnClose, &QPushButton::clicked, this, &TMSSpellDlg::btnCloseClick);
    connect(btnReplace, &QPushButton::clicked, this, &TMSSpellDlg::btnReplaceClick);
    connect(btnAdd, &QPushButton::clicked, this, &TMSSpellDlg::btnAddClick);
    connect(btnSkip, &QPushButton::clicked, this, &TMSSpellDlg::btnSkipClick);
    connect(btnSkipAll, &QPushButton::clicked, this, &TMSSpellDlg::btnSkipAllClick);
    connect(btnReplaceAll, &QPushButton::clicked, this, &TMSSpellDlg::btnReplaceAllClick);
    connect(btnSuggest, &QPushButton::clicked, this, &TMSSpellDlg::btnSuggestClick);
    connect(btnHelp, &QPushButton::clicked, this, &TMSSpellDlg::btnHelpClick);
    // Only the replacement box asks for completions; the read-only box has the same signal but it
    // is not connected.
    connect(edtWord, &TEnterEdit::keyUp, this, &TMSSpellDlg::QuickSuggest);
    connect(lstSuggest, &TNewListBox::OnChange, this, &TMSSpellDlg::lstSuggestChange);
    connect(lstSuggest, &TNewListBox::OnDblClick, this, &TMSSpellDlg::lstSuggestDblClick);
    // The clicked signal does not say which button sent it, so each connection carries its own
    // button by value.
    for (QToolButton* accent : {btnA, btnE, btnI, btnO, btnU, btnN, btnN2})
        connect(accent, &QToolButton::clicked, this, [this, accent] { AccentClick(accent); });
}

// Chains neighbouring pairs, 14 links for 15 controls. The order differs from that of creation,
// where the accent panel's siblings would otherwise decide. The array's size has to match the
// list, because missing entries would be null.
void TMSSpellDlg::arrangeTabOrder()
{
    const std::array<QWidget*, 15> order = {edtCurWord, edtWord,  lstSuggest, btnSkip,        btnSkipAll,
                                            btnReplace, btnReplaceAll, btnAdd, btnSuggest,     btnClose,
                                            btnHelp,    pnlIcons, btnAutoCorrect, btnOptions, btnUndo};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Needs no new arrangement: neededScale() already makes room for both texts that a run puts here,
// "Word found:" and "Not found:".
void TMSSpellDlg::SetFoundLabel(const QString& text)
{
    lblFound->setText(text);
}

void TMSSpellDlg::SetCurrentWord(const QString& text)
{
    edtCurWord->setText(text);
}

void TMSSpellDlg::SetReplacement(const QString& text)
{
    edtWord->setText(text);
}

QString TMSSpellDlg::GetReplacement() const
{
    return edtWord->text();
}

void TMSSpellDlg::FocusReplacement()
{
    // Passing the focus through the Change button makes the box gain it anew, even if it had it
    // already. The whole word is then selected, so that typing replaces it.
    btnReplace->setFocus(Qt::OtherFocusReason);
    edtWord->setFocus(Qt::TabFocusReason);
    edtWord->selectAll();
}

// Reads Language(), so the language has to be set before this is called.
void TMSSpellDlg::SetLabels()
{
    TAbsSpellDialog::SetLabels();
    const auto& captions = captionsOf(Language());
    auto caption = [&captions](Caption which) { return QString::fromUtf8(captions[which]); };
    lblFound->setText(caption(kInDictionary));
    lblReplace->setText(caption(kChangeTo));
    lblSuggestions->setText(caption(kSuggestions));
    btnReplace->setText(caption(kChange));
    btnReplaceAll->setText(caption(kChangeAll));
    btnAdd->setText(caption(kAdd));
    btnSkip->setText(caption(kIgnore));
    btnSkipAll->setText(caption(kIgnoreAll));
    btnSuggest->setText(caption(kSuggest));
    btnClose->setText(caption(kCancel));
    btnAutoCorrect->setText(caption(kAutoCorrect));
    btnOptions->setText(caption(kOptions));
    btnUndo->setText(caption(kUndoLast));
    btnHelp->setText(caption(kHelp));
    // New captions can be wider than the old ones, so the growth factor is worked out again.
    arrange();
}

// Changes the recorded design, not the controls, and lets arrange() carry it out. Both rectangles
// are first reset to their state without the panel, so repeated calls with the same set give the
// same layout.
void TMSSpellDlg::SetAccents(TAccentSet accents)
{
    const QRect panel = placementOf(pnlIcons).design;
    QRect& list = placementOf(lstSuggest).design;
    QRect& label = placementOf(lblSuggestions).design;
    list = QRect(list.left(), panel.top() + 1, list.width(), kListHeightWithoutAccents);
    // The label starts from its design place, so that a second call does not move it again.
    label.moveTop(kSuggestionsLabelTop);
    pnlIcons->hide();
    // The panel's 23 units are taken from the top of the list and its lower edge stays put: top 57
    // with height 137 becomes top 80 with height 114, and both end at 194. The label moves from 72
    // to 95 along with the list.
    if (accents & TAccents::acSpanish) {
        pnlIcons->show();
        list.translate(0, panel.height());
        list.setHeight(list.height() - panel.height());
        label.translate(0, panel.height());
    }
    arrange();
}

void TMSSpellDlg::ClearSuggestions()
{
    lstSuggest->clear();
}

// Puts the first suggestion into the replacement box and the focus on Change, so that Enter
// accepts it through keyPressEvent(). With no suggestions the box keeps its text.
void TMSSpellDlg::ShowSuggestions(const QStringList& suggestions)
{
    lstSuggest->clear();
    lstSuggest->addItems(suggestions);
    if (lstSuggest->count() > 0)
        edtWord->setText(lstSuggest->item(0)->text());
    btnReplace->setFocus(Qt::OtherFocusReason);
}

// Runs while the user is typing, so unlike ShowSuggestions() it leaves both the replacement box
// and the focus alone.
void TMSSpellDlg::ShowCompletions(const QStringList& completions)
{
    lstSuggest->clear();
    lstSuggest->addItems(completions);
}

void TMSSpellDlg::btnCloseClick()
{
    SetActionCode(SpellAction::Cancel);
}

void TMSSpellDlg::btnReplaceClick()
{
    SetActionCode(SpellAction::Change);
}

void TMSSpellDlg::btnAddClick()
{
    SetActionCode(SpellAction::Add);
}

void TMSSpellDlg::btnSkipClick()
{
    SetActionCode(SpellAction::Ignore);
}

void TMSSpellDlg::btnSkipAllClick()
{
    SetActionCode(SpellAction::IgnoreAll);
}

void TMSSpellDlg::btnReplaceAllClick()
{
    SetActionCode(SpellAction::ChangeAll);
}

// Sets no action code, so a waiting run stays at its word; the listener answers through
// ShowSuggestions().
void TMSSpellDlg::btnSuggestClick()
{
    emit suggestionsWanted(edtWord->text());
}

// Ignores releases made while Shift, Ctrl or Alt is held, such as the Ctrl+Up of the word box, and
// keys whose low code byte is no spelling character.
void TMSSpellDlg::QuickSuggest(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    const int virtualKey = virtualkeys::virtualKeyOf(key, modifiers);
    if (!spell::IsSpellingCharacter(static_cast<unsigned char>(virtualKey & 0xFF)))
        return;
    // An empty prefix is not sent on; the list is emptied so that it does not show completions of
    // text that is gone.
    if (edtWord->text().isEmpty()) {
        ClearSuggestions();
        return;
    }
    emit completionsWanted(edtWord->text());
}

void TMSSpellDlg::lstSuggestChange()
{
    // Without a selected row the index is -1, and the box keeps what it holds.
    const int index = lstSuggest->selectedIndex();
    if (index >= 0)
        edtWord->setText(lstSuggest->item(index)->text());
}

void TMSSpellDlg::lstSuggestDblClick()
{
    // The item is copied before the action code is set, because whoever acts on Change reads the
    // replacement from the box.
    lstSuggestChange();
    btnReplaceClick();
}

void TMSSpellDlg::AccentClick(QToolButton* sender)
{
    if (!sender || sender->parentWidget() != pnlIcons || sender->text().isEmpty())
        return;
    // insert() replaces a selection. After FocusReplacement() the whole word is selected, so an
    // accent clicked then takes the place of the word.
    edtWord->insert(sender->text().left(1));
}

void TMSSpellDlg::btnHelpClick()
{
    // The button has no context of its own; the form's is 0 in this program.
    if (HelpContext() != 0)
        HelpViewer::showContext(filename::fromBytes(places::programDirectory()) + QStringLiteral("/Wren3x.hlp"),
                                HelpContext());
}

// An unrecorded control gives an empty rectangle. For the list and its label the answer includes
// the shift made by SetAccents().
QRect TMSSpellDlg::designGeometry(const QWidget* control) const
{
    for (const Placement& placement : m_placements)
        if (placement.control == control)
            return placement.design;
    return {};
}

// The control must have been recorded, as the search result is used unchecked. The reference
// points into m_placements and would dangle if the vector grew; entries are added only while
// createControls() runs.
TMSSpellDlg::Placement& TMSSpellDlg::placementOf(const QWidget* control)
{
    return *std::find_if(m_placements.begin(), m_placements.end(),
                         [control](const Placement& placement) { return placement.control == control; });
}

// Since no button is a default button, Enter has to be handled here. It presses the enabled push
// button that has the focus, from the main keys or the keypad, with or without Shift; with Ctrl or
// Alt, or elsewhere, the base class gets the key.
void TMSSpellDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            event->accept();
            button->click();
            return;
        }
    }
    TAbsSpellDialog::keyPressEvent(event);
}

void TMSSpellDlg::changeEvent(QEvent* event)
{
    TAbsSpellDialog::changeEvent(event);
    // The constructor sets the font before the controls exist; arranging then would read labels
    // that are still null.
    if (event->type() == QEvent::FontChange && !m_placements.empty())
        arrange();
}

// Finds the smallest factor, from 1.0 up to kLargestScale, at which the measured texts fit their
// design rectangles. The control that needs the most room decides for the whole dialog, which
// keeps its proportions.
double TMSSpellDlg::neededScale() const
{
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    double needed = 1.0;
    auto need = [&needed](double size, int design) { needed = std::max(needed, size / design); };
    for (const Placement& placement : m_placements) {
        if (const auto* button = qobject_cast<const QPushButton*>(placement.control)) {
            // Room for the icon, a gap, the text and the margins: a text 90 pixels wide needs 16 +
            // 4 + 90 + 14 = 124, which in a button 94 wide asks for a factor of about 1.32.
            const int text = metrics.horizontalAdvance(withoutAccelerator(button->text()));
            need(kIconSize + 4 + text + 14, placement.design.width());
            need(std::max(kIconSize, textHeight) + 8, placement.design.height());
        } else if (qobject_cast<const QLineEdit*>(placement.control)) {
            need(textHeight + 6, placement.design.height());
        }
    }
    // The found label shows each of its texts in turn; the others their captions.
    QStringList foundTexts = {QStringLiteral("Not in Dictionary:"), QStringLiteral("In Dictionary:"),
                              QStringLiteral("Not found:"), QStringLiteral("Word found:")};
    for (const QString& text : foundTexts)
        need(metrics.horizontalAdvance(text) + 2, designGeometry(lblFound).width());
    for (QLabel* label : {lblReplace, lblSuggestions}) {
        need(metrics.horizontalAdvance(withoutAccelerator(label->text())) + 2, designGeometry(label).width());
        need(textHeight, designGeometry(label).height());
    }
    // For a font that would need more than the limit, the dialog stops at 1536 by 726 and texts
    // may be cut off.
    return std::min(needed, kLargestScale);
}

void TMSSpellDlg::arrange()
{
    m_scale = neededScale();
    // Position and size are rounded separately: at 1.5 a left edge of 119 becomes 179 and a width
    // of 177 becomes 266. Accent buttons scale inside their panel by the same factor and so stay
    // in step with it.
    auto scaled = [this](int value) { return static_cast<int>(std::lround(value * m_scale)); };
    for (const Placement& placement : m_placements) {
        const QRect& d = placement.design;
        placement.control->setGeometry(scaled(d.x()), scaled(d.y()), scaled(d.width()), scaled(d.height()));
    }
    // The size is fixed as there is no layout that could follow a resize by the user.
    setFixedSize(scaled(kClientSize.width()), scaled(kClientSize.height()));
}
