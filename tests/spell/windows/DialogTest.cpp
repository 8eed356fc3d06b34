/*
 * Drives the spelling dialog with simulated keys and clicks and checks its captions, layout,
 * focus, list, replacement box and action code. The fixture opens the tests' dictionary, then
 * answers the dialog's signals for suggestions and completions from it, so the lists are filled
 * without a run over any document. User actions leave their result in ActionCode, which the tests
 * set back to None where an earlier code could hide a failure. Expected lists depend on the words
 * of that dictionary and on the order in which it returns them.
 */
#include "tests/spell/windows/SpellTestSupport.h"

#include "spell/engine/TDictionary.h"
#include "spell/ProgramDictionary.h"
#include "spell/SpellText.h"
#include "spell/TEnterEdit.h"
#include "spell/TNewListBox.h"
#include "tests/support/Found.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Turns the dictionary's ANSI words into Qt text and keeps their order, which is the order the
// list shows.
QStringList ansiWords(const std::vector<std::string>& words)
{
    QStringList texts;
    for (const std::string& word : words)
        texts << spelltext::textOfAnsiWord(word);
    return texts;
}

QStringList itemsOf(const TNewListBox& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// A dialog as a document window holds it, over the tests' dictionary.
class SpellDialog : public SpellFixture {
protected:
    // The base fixture is set up first, then the dictionary, then the dialog that asks it for
    // words. If the dictionary does not open, the assertion leaves SetUp with m_dialog still null,
    // and GoogleTest skips the test body but still runs TearDown.
    void SetUp() override
    {
        SpellFixture::SetUp();
        spell::TDictionary& words = programdictionary::create();
        ASSERT_TRUE(words.OpenMainDictionary(dictionaryPath()));
        m_owner = std::make_unique<QWidget>();
        m_dialog = new TMSSpellDlg(m_owner.get());
        // The lists a run hands the dialog, from the tests' dictionary.
        TMSSpellDlg* dialog = m_dialog;
        // Suggest takes OEM text and CompleteWord below takes ANSI text, while both give back ANSI
        // words, so the two conversions must not be swapped. The count is read at each request,
        // which lets a test change it after the connection is made. The dialog is also the context
        // object, so the connection ends with it.
        QObject::connect(dialog, &TAbsSpellDialog::suggestionsWanted, dialog, [dialog, dictionary = &words](const QString& text) {
            dialog->ShowSuggestions(ansiWords(dictionary->Suggest(spelltext::oemOfText(text), dialog->SuggestionCount())));
        });
        QObject::connect(dialog, &TAbsSpellDialog::completionsWanted, dialog, [dialog, dictionary = &words](const QString& prefix) {
            dialog->ShowCompletions(
                ansiWords(dictionary->CompleteWord(spelltext::ansiOfText(prefix), dialog->SuggestionCount())));
        });
        m_dialog->SetLabels();
        m_dialog->show();
        // Qt gives a control the keyboard focus only in the active window; elsewhere setFocus just
        // notes which control is to have it later.
        QApplication::setActiveWindow(m_dialog);
    }

    void TearDown() override
    {
        // Deleting the owner deletes the dialog, its child, and with it the connections that hold
        // a pointer to the dictionary. This comes before the base fixture cleans up.
        m_owner.reset();
        SpellFixture::TearDown();
    }

    TMSSpellDlg& dialog() { return *m_dialog; }

    std::unique_ptr<QWidget> m_owner;
    // Owned by m_owner through Qt's parent link, so it must not be deleted here or used after
    // TearDown.
    TMSSpellDlg* m_dialog = nullptr;
};

TEST_F(SpellDialog, ShowsTheCaptionsOfItsLanguageInTheDesignArrangement)
{
    TMSSpellDlg& d = dialog();
    EXPECT_EQ(d.windowTitle(), "Spelling");
    // The captions include the '&' that marks the shortcut letter. An entry must be a QLabel or a
    // QPushButton, because whatever is not a label is read as a button below.
    const std::vector<std::pair<QWidget*, QString>> captions = {
        {found::child<QLabel>(d, "lblFound"), "In Dictionary:"}, {found::child<QLabel>(d, "lblReplace"), "Change &To:"}, {found::child<QLabel>(d, "lblSuggestions"), "Suggestio&ns:"},
        {found::child<QPushButton>(d, "btnSkip"), "&Ignore"},         {found::child<QPushButton>(d, "btnSkipAll"), "I&gnore All"}, {found::child<QPushButton>(d, "btnReplace"), "&Change"},
        {found::child<QPushButton>(d, "btnReplaceAll"), "C&hange All"}, {found::child<QPushButton>(d, "btnAdd"), "&Add"},          {found::child<QPushButton>(d, "btnSuggest"), "&Suggest"},
        {found::child<QPushButton>(d, "btnClose"), "Cancel"},         {found::child<QPushButton>(d, "btnHelp"), "Help"},           {found::child<QPushButton>(d, "btnAutoCorrect"), "AutoCorrect"},
        {found::child<QPushButton>(d, "btnOptions"), "&Options"},     {found::child<QPushButton>(d, "btnUndo"), "&Undo Last"},
    };
    for (const auto& [control, caption] : captions) {
        const QString shown = qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text()
                                                             : qobject_cast<QPushButton*>(control)->text();
        EXPECT_EQ(shown, caption);
    }
    for (QPushButton* unused : {found::child<QPushButton>(d, "btnAutoCorrect"), found::child<QPushButton>(d, "btnOptions"), found::child<QPushButton>(d, "btnUndo")})
        EXPECT_FALSE(unused->isEnabled()) << unused->text().toStdString();
    EXPECT_TRUE(found::child<TEnterEdit>(d, "edtCurWord")->isReadOnly());

    // Every control keeps its place relative to the others as the font grows.
    EXPECT_EQ(d.designGeometry(found::child<QPushButton>(d, "btnSkipAll")), QRect(408, 56, 94, 26));
    EXPECT_EQ(d.designGeometry(found::child<TEnterEdit>(d, "edtCurWord")), QRect(119, 8, 383, 20));
    // Design units are turned into pixels by one factor for both directions. At a scale of 1.25
    // the 512 by 242 dialog becomes 640 by 303, and the button at 408, 56 moves to 510, 70.
    const double scale = d.scale();
    EXPECT_GE(scale, 1.0);
    EXPECT_EQ(d.size(), QSize(qRound(512 * scale), qRound(242 * scale)));
    EXPECT_EQ(found::child<QPushButton>(d, "btnSkipAll")->geometry().topLeft(), QPoint(qRound(408 * scale), qRound(56 * scale)));
    for (QPushButton* button : d.findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text().remove('&')) + 16)
            << button->text().toStdString();
}

TEST_F(SpellDialog, TabOrderFollowsTheDesign)
{
    TMSSpellDlg& d = dialog();
    // The three disabled buttons are missing here because Tab passes over disabled controls. The
    // read-only box still takes the focus and comes first.
    const std::vector<QWidget*> order = {found::child<TEnterEdit>(d, "edtCurWord"), found::child<TEnterEdit>(d, "edtWord"),   found::child<TNewListBox>(d, "lstSuggest"), found::child<QPushButton>(d, "btnSkip"),  found::child<QPushButton>(d, "btnSkipAll"),
                                         found::child<QPushButton>(d, "btnReplace"), found::child<QPushButton>(d, "btnReplaceAll"), found::child<QPushButton>(d, "btnAdd"), found::child<QPushButton>(d, "btnSuggest"), found::child<QPushButton>(d, "btnClose"),
                                         found::child<QPushButton>(d, "btnHelp")};
    found::child<TEnterEdit>(d, "edtCurWord")->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
        // The key goes to the control that has the focus now, so one wrong stop also shifts the
        // steps after it.
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.focusWidget(), order[i]) << i;
    }
}

TEST_F(SpellDialog, TheAccentPanelIsHiddenAndTheListTakesItsPlace)
{
    TMSSpellDlg& d = dialog();
    EXPECT_TRUE(found::child<QFrame>(d, "pnlIcons")->isHidden());
    EXPECT_EQ(d.designGeometry(found::child<TNewListBox>(d, "lstSuggest")), QRect(119, 57, 177, 137));

    d.SetAccents(TAccents::acSpanish);
    EXPECT_FALSE(found::child<QFrame>(d, "pnlIcons")->isHidden());
    // The panel takes 23 units from the top of the list: the top goes from 57 to 80 and the height
    // from 137 to 114, so the bottom edge stays at 194. The label moves by the same 23, from 72 to
    // 95.
    EXPECT_EQ(d.designGeometry(found::child<TNewListBox>(d, "lstSuggest")), QRect(119, 80, 177, 114));
    EXPECT_EQ(d.designGeometry(found::child<QLabel>(d, "lblSuggestions")).top(), 95);
    // Setting the same accents again must not move things twice, which would put the label at 118.
    d.SetAccents(TAccents::acSpanish);
    EXPECT_EQ(d.designGeometry(found::child<QLabel>(d, "lblSuggestions")).top(), 95);

    d.SetReplacement(QStringLiteral("Espaa"));
    // Position 4 lies between "Espa" and the last "a", so the accent button has to insert at the
    // cursor and not at the end.
    found::child<TEnterEdit>(d, "edtWord")->setCursorPosition(4);
    found::child<QToolButton>(d, "btnN")->click();
    EXPECT_EQ(d.GetReplacement(), "España");

    // An empty value hides the panel and must bring back the exact starting geometry, so that
    // switching back and forth does not add up.
    d.SetAccents({});
    EXPECT_TRUE(found::child<QFrame>(d, "pnlIcons")->isHidden());
    EXPECT_EQ(d.designGeometry(found::child<TNewListBox>(d, "lstSuggest")), QRect(119, 57, 177, 137));
    EXPECT_EQ(d.designGeometry(found::child<QLabel>(d, "lblSuggestions")).top(), 72);
}

TEST_F(SpellDialog, EachButtonReportsItsActionCode)
{
    TMSSpellDlg& d = dialog();
    const std::vector<std::pair<QPushButton*, SpellAction>> buttons = {
        {found::child<QPushButton>(d, "btnClose"), SpellAction::Cancel},   {found::child<QPushButton>(d, "btnReplace"), SpellAction::Change},
        {found::child<QPushButton>(d, "btnAdd"), SpellAction::Add},        {found::child<QPushButton>(d, "btnSkip"), SpellAction::Ignore},
        {found::child<QPushButton>(d, "btnSkipAll"), SpellAction::IgnoreAll}, {found::child<QPushButton>(d, "btnReplaceAll"), SpellAction::ChangeAll},
    };
    for (const auto& [button, code] : buttons) {
        // Without this reset, a button that reports nothing would leave the code of the one before
        // it in place.
        d.SetActionCode(SpellAction::None);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(d.ActionCode(), code) << button->text().toStdString();
    }
}

TEST_F(SpellDialog, EscapeAnywhereReportsCancel)
{
    TMSSpellDlg& d = dialog();
    // A box, a list and a button each handle keys in their own way, so Escape is tried from all
    // three.
    for (QWidget* control : std::initializer_list<QWidget*>{found::child<TEnterEdit>(d, "edtWord"), found::child<TNewListBox>(d, "lstSuggest"), found::child<QPushButton>(d, "btnSkip")}) {
        d.SetActionCode(SpellAction::None);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_EQ(d.ActionCode(), SpellAction::Cancel) << control->metaObject()->className();
        // Escape reports the code and leaves the dialog open, unlike the usual QDialog, which
        // hides itself on Escape.
        EXPECT_TRUE(d.isVisible());
    }
}

TEST_F(SpellDialog, EnterInAWordBoxMovesOnAndReportsNothing)
{
    TMSSpellDlg& d = dialog();
    found::child<TEnterEdit>(d, "edtWord")->setFocus();
    // Qt has separate codes for the main Enter key (Key_Return) and the one on the numeric pad
    // (Key_Enter). One box is tested with each, and both must pass the focus on without pressing a
    // button.
    QTest::keyClick(found::child<TEnterEdit>(d, "edtWord"), Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), found::child<TNewListBox>(d, "lstSuggest"));
    EXPECT_EQ(d.ActionCode(), SpellAction::None);
    found::child<TEnterEdit>(d, "edtCurWord")->setFocus();
    QTest::keyClick(found::child<TEnterEdit>(d, "edtCurWord"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(d.focusWidget(), found::child<TEnterEdit>(d, "edtWord"));
}

TEST_F(SpellDialog, EnterPressesOnlyTheButtonThatHasTheFocus)
{
    TMSSpellDlg& d = dialog();
    // With the focus in the list, Enter must not reach a default button, as it could in a plain
    // QDialog.
    found::child<TNewListBox>(d, "lstSuggest")->setFocus();
    QTest::keyClick(found::child<TNewListBox>(d, "lstSuggest"), Qt::Key_Return);
    EXPECT_EQ(d.ActionCode(), SpellAction::None);
    found::child<QPushButton>(d, "btnSkipAll")->setFocus();
    QTest::keyClick(found::child<QPushButton>(d, "btnSkipAll"), Qt::Key_Return);
    EXPECT_EQ(d.ActionCode(), SpellAction::IgnoreAll);
}

// Up makes the letters capital; Down makes the first capital and the rest small, so "rECEIVE"
// becomes "Receive". Letters beyond ASCII stay as they are, which is why "élan" gives "éLAN", and
// an empty box stays empty.
TEST_F(SpellDialog, ControlUpAndDownChangeTheCaseOfTheBox)
{
    struct Case {
        const char* text;
        Qt::Key key;
        const char* expected;
    };
    for (const Case& c : {Case{"receive", Qt::Key_Up, "RECEIVE"}, Case{"rECEIVE", Qt::Key_Down, "Receive"},
                          Case{"élan", Qt::Key_Up, "éLAN"}, Case{"", Qt::Key_Down, ""}}) {
        dialog().SetReplacement(QString::fromUtf8(c.text));
        QTest::keyClick(found::child<TEnterEdit>(dialog(), "edtWord"), c.key, Qt::ControlModifier);
        EXPECT_EQ(dialog().GetReplacement(), QString::fromUtf8(c.expected)) << c.text;
    }
}

// The mix of keys fits Windows virtual key codes read as characters. Right is 0x27, the
// apostrophe, numeric pad 3 is 0x63, 'c', and F11 is 0x7A, 'z', so they complete; F12 is 0x7B and
// numeric pad 0 is 0x60, just outside the small letters, so they do not. Shift, Ctrl or Alt held
// stops completion even for a letter.
TEST_F(SpellDialog, ReleasedKeysThatStandForSpellingCharactersFillCompletions)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool completes;
        const char* name;
    };
    const QStringList completions = {"held", "hell", "hello", "help"};
    const QStringList untouched = {"untouched"};
    for (const Case& c : {
             Case{Qt::Key_L, Qt::NoModifier, true, "letter"},
             Case{Qt::Key_7, Qt::NoModifier, true, "digit"},
             Case{Qt::Key_Right, Qt::NoModifier, true, "Right arrow"},
             Case{Qt::Key_3, Qt::KeypadModifier, true, "numeric pad 3"},
             Case{Qt::Key_F11, Qt::NoModifier, true, "F11"},
             Case{Qt::Key_F12, Qt::NoModifier, false, "F12"},
             Case{Qt::Key_Backspace, Qt::NoModifier, false, "Backspace"},
             Case{Qt::Key_Delete, Qt::NoModifier, false, "Delete"},
             Case{Qt::Key_Left, Qt::NoModifier, false, "Left arrow"},
             Case{Qt::Key_Up, Qt::NoModifier, false, "Up arrow"},
             Case{Qt::Key_Space, Qt::NoModifier, false, "space"},
             Case{Qt::Key_0, Qt::KeypadModifier, false, "numeric pad 0"},
             Case{Qt::Key_L, Qt::ShiftModifier, false, "Shift held"},
             Case{Qt::Key_L, Qt::ControlModifier, false, "Ctrl held"},
             Case{Qt::Key_L, Qt::AltModifier, false, "Alt held"},
         }) {
        TMSSpellDlg& d = dialog();
        found::child<TNewListBox>(d, "lstSuggest")->clear();
        // The marker item tells a key that asked for nothing from one that asked and got an empty
        // list.
        found::child<TNewListBox>(d, "lstSuggest")->addItems(untouched);
        d.SetReplacement(QStringLiteral("hel"));
        // A release without a press types nothing, so the completions come from "hel" in the box
        // and not from the key itself.
        QTest::keyRelease(found::child<TEnterEdit>(d, "edtWord"), c.key, c.modifiers);
        EXPECT_EQ(itemsOf(*found::child<TNewListBox>(d, "lstSuggest")), c.completes ? completions : untouched) << c.name;
        EXPECT_EQ(d.GetReplacement(), "hel") << c.name;
        // Filling the list must select nothing, because selecting an item copies it over what the
        // user is typing.
        EXPECT_EQ(found::child<TNewListBox>(d, "lstSuggest")->selectedIndex(), -1) << c.name;
    }
}

TEST_F(SpellDialog, CompletionsKeepTheCaseTypedAndAnEmptyBoxClearsTheList)
{
    TMSSpellDlg& d = dialog();
    d.SetReplacement(QStringLiteral("Hel"));
    QTest::keyRelease(found::child<TEnterEdit>(d, "edtWord"), Qt::Key_L);
    EXPECT_EQ(itemsOf(*found::child<TNewListBox>(d, "lstSuggest")), (QStringList{"Held", "Hell", "Hello", "Help"}));
    // Right is one of the keys that ask for completions; for an empty box the result is an empty
    // list, not the whole dictionary.
    d.SetReplacement(QString());
    QTest::keyRelease(found::child<TEnterEdit>(d, "edtWord"), Qt::Key_Right);
    EXPECT_EQ(found::child<TNewListBox>(d, "lstSuggest")->count(), 0);
}

TEST_F(SpellDialog, TypingIntoTheBoxOffersCompletionsKeyByKey)
{
    TMSSpellDlg& d = dialog();
    d.SetReplacement(QString());
    found::child<TEnterEdit>(d, "edtWord")->setFocus();
    QTest::keyClicks(found::child<TEnterEdit>(d, "edtWord"), QStringLiteral("hol"));
    EXPECT_EQ(itemsOf(*found::child<TNewListBox>(d, "lstSuggest")), (QStringList{"hole", "hollow"}));
    // Backspace shortens the box to "ho" but asks for nothing, so the list still shows the
    // completions of "hol".
    QTest::keyClick(found::child<TEnterEdit>(d, "edtWord"), Qt::Key_Backspace);
    EXPECT_EQ(itemsOf(*found::child<TNewListBox>(d, "lstSuggest")), (QStringList{"hole", "hollow"}));
}

TEST_F(SpellDialog, SuggestFillsTheListAndOffersTheBestInTheBox)
{
    TMSSpellDlg& d = dialog();
    d.SetReplacement(QStringLiteral("helo"));
    QTest::mouseClick(found::child<QPushButton>(d, "btnSuggest"), Qt::LeftButton);
    EXPECT_EQ(itemsOf(*found::child<TNewListBox>(d, "lstSuggest")), (QStringList{"halo", "hell", "he", "hello", "hole", "hallo", "hollow"}));
    // The first suggestion replaces the typed word and the focus moves to the Change button, so
    // Enter would accept it. Asking for suggestions is not an answer to the run, so the code stays
    // None.
    EXPECT_EQ(d.GetReplacement(), "halo");
    EXPECT_EQ(d.focusWidget(), found::child<QPushButton>(d, "btnReplace"));
    EXPECT_EQ(d.ActionCode(), SpellAction::None);

    // The limit keeps the first two of the same ranking, and a word in capitals gets its
    // suggestions in capitals.
    d.SetSuggestionCount(2);
    d.SetReplacement(QStringLiteral("HELO"));
    QTest::mouseClick(found::child<QPushButton>(d, "btnSuggest"), Qt::LeftButton);
    EXPECT_EQ(itemsOf(*found::child<TNewListBox>(d, "lstSuggest")), (QStringList{"HALO", "HELL"}));
}

TEST_F(SpellDialog, SelectingASuggestionCopiesItEachTime)
{
    TMSSpellDlg& d = dialog();
    found::child<TNewListBox>(d, "lstSuggest")->addItems({"hello", "help"});
    // visualItemRect is given in the coordinates of the viewport, so the clicks are sent there and
    // not to the list itself.
    const QRect second = found::child<TNewListBox>(d, "lstSuggest")->visualItemRect(found::child<TNewListBox>(d, "lstSuggest")->item(1));
    QTest::mouseClick(found::child<TNewListBox>(d, "lstSuggest")->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(d.GetReplacement(), "help");
    d.SetReplacement(QStringLiteral("typed"));
    // The item is already selected, so the selection does not change with this click; the copy
    // must still happen and overwrite "typed".
    QTest::mouseClick(found::child<TNewListBox>(d, "lstSuggest")->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(d.GetReplacement(), "help");
    found::child<TNewListBox>(d, "lstSuggest")->setFocus();
    // Moving by key copies as well: Up goes from the second item to the first.
    QTest::keyClick(found::child<TNewListBox>(d, "lstSuggest"), Qt::Key_Up);
    EXPECT_EQ(d.GetReplacement(), "hello");
    EXPECT_EQ(d.ActionCode(), SpellAction::None);
}

TEST_F(SpellDialog, DoubleClickReportsChangeWithOrWithoutASelection)
{
    TMSSpellDlg& d = dialog();
    d.SetReplacement(QStringLiteral("mine"));
    // The list is empty here, so there is nothing to copy, and Change is reported with the box's
    // own text.
    QTest::mouseDClick(found::child<TNewListBox>(d, "lstSuggest")->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(d.ActionCode(), SpellAction::Change);
    EXPECT_EQ(d.GetReplacement(), "mine");

    // The code is still Change from the first double click and would hide a missing report from
    // the second.
    d.SetActionCode(SpellAction::None);
    found::child<TNewListBox>(d, "lstSuggest")->addItems({"hello", "help"});
    const QRect first = found::child<TNewListBox>(d, "lstSuggest")->visualItemRect(found::child<TNewListBox>(d, "lstSuggest")->item(0));
    // The item under the pointer must be in the box by the time Change is reported, or "mine"
    // would be used.
    QTest::mouseDClick(found::child<TNewListBox>(d, "lstSuggest")->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(d.ActionCode(), SpellAction::Change);
    EXPECT_EQ(d.GetReplacement(), "hello");
}

TEST_F(SpellDialog, FocusReplacementSelectsTheWholeBox)
{
    TMSSpellDlg& d = dialog();
    d.SetReplacement(QStringLiteral("word"));
    d.FocusReplacement();
    EXPECT_EQ(d.focusWidget(), found::child<TEnterEdit>(d, "edtWord"));
    // With the whole word selected, the first key typed replaces it.
    EXPECT_EQ(found::child<TEnterEdit>(d, "edtWord")->selectedText(), "word");
}

TEST_F(SpellDialog, RemoveGlyphsTakesThePicturesOff)
{
    TMSSpellDlg& d = dialog();
    // Shows that there was a picture to remove; otherwise the loop below would pass on buttons
    // that had none.
    EXPECT_FALSE(found::child<QPushButton>(d, "btnSkip")->icon().isNull());
    d.RemoveGlyphs();
    for (QPushButton* button : d.findChildren<QPushButton*>())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
}

} // namespace
