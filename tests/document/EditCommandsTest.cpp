/*
 * Runs the editing commands of a document window as a user would, by menu, button, key and pop-up
 * menu, and checks the text, selection, alignment, font, clipboard and hints that result. The
 * helpers of the test class start the program on first use and then work on whichever document is
 * active. Setting text or a selection from code does not always refresh the commands, so many
 * tests call updateActions() or emit a menu's aboutToShow() before they look at enabled states.
 * Font dialogs, the clipboard and the clock are prepared before the command that uses them is
 * triggered.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "core/ProfileFile.h"
#include "document/TfrmEdit.h"
#include "platform/Hints.h"
#include "platform/SpeedBar.h"
#include "platform/SystemClock.h"
#include "platform/TextArea.h"
#include "tests/support/Found.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <functional>

using dialogs::Button;

namespace {

// Lets a test go straight to setText() or memo() without starting the program first. Tests that
// need settings in place, or several windows, call start() themselves.
class EditCommands : public MainWindowFixture {
protected:
    // The active document is looked up on every call, so after NewChild() the same expression
    // means the new window. Tests that compare windows keep their own pointers.
    TfrmEdit* document()
    {
        if (!m_main)
            start();
        return activeDocument();
    }
    TextArea* memo() { return memoOf(document()); }
    // Leaves the caret at the start with nothing selected, so a test that needs a selection must
    // set it after this call.
    void setText(const QString& text)
    {
        memo()->setPlainText(text);
        memo()->setSelection(0, 0);
    }
};

} // namespace

TEST_F(EditCommands, CaseConversions)
{
    struct Case {
        const char* text;
        int start, length;
        const char* command;
        const char* expected;
    };
    // Only the letters a to z change, so accented ones keep their case: "café" becomes "CAFé".
    // With no selection, the upper and lower case commands take the whole text, while Capitalize
    // leaves it alone. In "keep MIXED case", start 5 and length 5 cover just "MIXED".
    const Case cases[] = {
        {"hello world", 0, 11, "mniCapitalize", "Hello world"},
        {"a1b", 0, 3, "mniToUppercase", "A1B"},
        {"caf\u00e9 \u00e0 la carte", 0, 0, "mniToUppercase", "CAF\u00e9 \u00e0 LA CARTE"},
        {"CAF\u00c9 NO\u00cbL", 0, 0, "mniToLowercase", "caf\u00c9 no\u00cbl"},
        {"keep MIXED case", 5, 5, "mniToLowercase", "keep mixed case"},
        {"\u00e9t\u00e9", 0, 3, "mniCapitalize", "\u00e9t\u00e9"},
        {"nothing selected", 0, 0, "mniCapitalize", "nothing selected"},
    };
    for (const Case& c : cases) {
        setText(QString::fromUtf8(c.text));
        memo()->setSelection(c.start, c.length);
        found::action(document(), c.command)->trigger();
        EXPECT_EQ(memo()->text().toStdString(), c.expected) << c.text;
        // The conversion must also drop the selection it worked on.
        EXPECT_EQ(memo()->selectionLength(), 0) << c.text;
    }
    // A whole-text conversion leaves the caret at the start, and the Line:Column panel says so.
    setText("abc\ndef");
    // Offset 4 is the first character of the second line, so offset 6 is its third column, shown
    // as 2:3.
    memo()->setSelection(6, 0);
    // Brings the panel up to date by hand, so that it shows a position the command then has to
    // replace with 1:1.
    document()->UpdateCaretPos();
    ASSERT_EQ(found::child<QLabel>(document(), "pnlTypeEdit")->text(), "2:3");
    found::action(document(), "mniToUppercase")->trigger();
    EXPECT_EQ(memo()->selectionStart(), 0);
    EXPECT_EQ(found::child<QLabel>(document(), "pnlTypeEdit")->text(), "1:1");
}

TEST_F(EditCommands, LongTextsAreConvertedWhole)
{
    // Makes 304 characters. The end is made of letters that change, so a conversion that stopped
    // early would show there.
    const QString text = QString(300, QLatin1Char('a')) + QStringLiteral(" end");
    setText(text);
    found::action(document(), "mniToUppercase")->trigger();
    EXPECT_EQ(memo()->text(), text.toUpper());
}

TEST_F(EditCommands, CapitalizeNeedsASelection)
{
    setText("text");
    // Opening the menu is what works out its items' state; the signal stands in for that, and has
    // to be sent again after the selection changes.
    emit found::menu(document(), "mniConvert")->aboutToShow();
    EXPECT_FALSE(found::action(document(), "mniCapitalize")->isEnabled());
    // Upper case stays available without a selection because it then converts the whole text.
    EXPECT_TRUE(found::action(document(), "mniToUppercase")->isEnabled());
    memo()->setSelection(0, 2);
    emit found::menu(document(), "mniConvert")->aboutToShow();
    EXPECT_TRUE(found::action(document(), "mniCapitalize")->isEnabled());
}

TEST_F(EditCommands, AlignmentMenuAndButtonsKeepInStep)
{
    TfrmEdit* edit = document();
    struct Step {
        const char* what;
        std::function<void()> act;
        TextArea::Alignment alignment;
        const char* checked; // the one checked menu item, or "" for none
    };
    // The steps run in order on one window, and each starts from the state the last one left:
    // "button Right again" releases the button only because the step before pressed it. Choosing a
    // checked menu item again, unlike the button, keeps its mark.
    const Step steps[] = {
        {"menu Center", [&] { found::action(edit, "mniCenter")->trigger(); }, TextArea::Alignment::Center, "mniCenter"},
        {"button Right", [&] { found::child<SpeedItem>(edit, "btnRight")->click(); }, TextArea::Alignment::Right, "mniRight"},
        // Releasing the button that is down leaves no item checked and the alignment as it was.
        {"button Right again", [&] { found::child<SpeedItem>(edit, "btnRight")->click(); }, TextArea::Alignment::Right, ""},
        {"button Left", [&] { found::child<SpeedItem>(edit, "btnLeft")->click(); }, TextArea::Alignment::Left, "mniLeft"},
        {"menu Right", [&] { found::action(edit, "mniRight")->trigger(); }, TextArea::Alignment::Right, "mniRight"},
        {"menu Right again", [&] { found::action(edit, "mniRight")->trigger(); }, TextArea::Alignment::Right, "mniRight"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(memoOf(edit)->alignment(), step.alignment) << step.what;
        // The mark is checked on all three items, so two marks at once fail too. An empty name
        // matches no item and so demands that none is checked.
        for (QAction* item : {found::action(edit, "mniLeft"), found::action(edit, "mniCenter"), found::action(edit, "mniRight")})
            EXPECT_EQ(item->isChecked(), item->objectName() == step.checked) << step.what << " " << item->objectName().toStdString();
    }
    // The last steps went through the menu, so this shows the buttons following it.
    EXPECT_TRUE(found::child<SpeedItem>(edit, "btnRight")->isDown());
    EXPECT_FALSE(found::child<SpeedItem>(edit, "btnLeft")->isDown());
}

TEST_F(EditCommands, WordWrapMenuAndButtonKeepInStep)
{
    TfrmEdit* edit = document();
    // Wrapping is on in a new window, so the first trigger turns it off.
    EXPECT_TRUE(memoOf(edit)->wordWrap());
    found::action(edit, "mniWordWrap")->trigger();
    EXPECT_FALSE(memoOf(edit)->wordWrap());
    EXPECT_FALSE(found::action(edit, "mniWordWrap")->isChecked());
    EXPECT_FALSE(found::child<SpeedItem>(edit, "btnWordWrap")->isDown());
    EXPECT_EQ(memoOf(edit)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The button's hint is brought up to date when the mouse moves over the bar, so the signal is
    // sent before the hint is read. The hint names what a click would do, not the present state.
    emit found::child<SpeedBar>(edit, "barEdit")->mouseMoved();
    EXPECT_EQ(found::child<SpeedItem>(edit, "btnWordWrap")->hint(), "Turn wordwrap on");
    // Goes back by the button, so each control is once the one that acts and once the one that
    // follows.
    found::child<SpeedItem>(edit, "btnWordWrap")->click();
    EXPECT_TRUE(memoOf(edit)->wordWrap());
    EXPECT_TRUE(found::action(edit, "mniWordWrap")->isChecked());
    EXPECT_EQ(memoOf(edit)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The menu item's hint is refreshed when its menu opens, not when wrapping changes.
    emit found::menu(edit, "mniCharacter")->aboutToShow();
    EXPECT_EQ(hints::of(found::action(edit, "mniWordWrap")), "Turn wordwrap off");
}

TEST_F(EditCommands, AFontReachesEveryWindowAndTheNextOne)
{
    start();
    TfrmEdit* first = activeDocument();
    TfrmEdit* second = main().NewChild();
    processEvents();
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(12);
    courier.setBold(true);
    // The answer has to be ready before the trigger, which asks for the font at once.
    m_dialogs.answerFont(courier);
    found::action(second, "mniFont")->trigger();
    for (TfrmEdit* window : {first, second}) {
        EXPECT_TRUE(memoOf(window)->font().bold());
        EXPECT_EQ(memoOf(window)->font().pointSize(), 12);
    }
    // Read while the windows are open: the choice is stored at once, without waiting for a close.
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("Edit Form", "mmoMemo_FontStyle", ""), "[fsBold]");
    EXPECT_EQ(stored.readString("Edit Form", "mmoMemo_FontName", ""), "Courier New");
    EXPECT_EQ(stored.readString("Edit Form", "mmoMemo_FontSize", ""), "12");
    // At 96 dots per inch, 12 points are 12 * 96 / 72 = 16 pixels, and the height is stored as a
    // negative number.
    EXPECT_EQ(stored.readString("Edit Form", "mmoMemo_FontHeight", ""), "-16");
    EXPECT_EQ(stored.readString("Edit Form", "mmoMemo_FontColor", ""), "-2147483640");
    TfrmEdit* third = main().NewChild();
    EXPECT_TRUE(memoOf(third)->font().bold());
    EXPECT_EQ(memoOf(third)->font().family(), courier.family());
    // A cancelled font dialog changes nothing.
    m_dialogs.answerFont(std::nullopt);
    found::action(third, "mniFont")->trigger();
    EXPECT_TRUE(memoOf(third)->font().bold());
}

TEST_F(EditCommands, AColourChosenBesideTheFontIsStoredAndShownInEveryWindow)
{
    start();
    TfrmEdit* first = activeDocument();
    TfrmEdit* second = main().NewChild();
    processEvents();
    const QColor teal(0x12, 0x80, 0x90);
    // Taken before the dialog is answered, because afterwards the text has the new colour in both
    // windows.
    const QColor windowText = memoOf(first)->palette().color(QPalette::Text);
    // The font handed back is the one already in use, so only the colour changes.
    m_dialogs.answerFontAndColour(dialogs::FontChoice{memoOf(second)->font(), teal});
    found::action(second, "mniFont")->trigger();
    // The dialog offered the colour the text had: the system's window text.
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    EXPECT_EQ(m_dialogs.requests()[0].font.colour, windowText);
    for (TfrmEdit* window : {first, second})
        EXPECT_EQ(memoOf(window)->palette().color(QPalette::Text), teal);
    // Red is stored in the lowest byte and blue in the highest, the reverse of the usual notation:
    // 0x12, 0x80, 0x90 becomes 0x908012, written as the decimal text 9469970.
    EXPECT_EQ(ProfileFile(settingsFile()).readString("Edit Form", "mmoMemo_FontColor", ""),
              std::to_string(0x908012));
    TfrmEdit* third = main().NewChild();
    EXPECT_EQ(memoOf(third)->palette().color(QPalette::Text), teal);

    // Keeping the colour offered keeps its stored value.
    m_dialogs.answerFontAndColour(dialogs::FontChoice{memoOf(third)->font(), teal});
    found::action(third, "mniFont")->trigger();
    EXPECT_EQ(ProfileFile(settingsFile()).readString("Edit Form", "mmoMemo_FontColor", ""),
              std::to_string(0x908012));
}

TEST_F(EditCommands, BothSpellingsOfStrikeoutReadBack)
{
    // The two spellings differ only in the case of one letter. The second also stands beside
    // another style, so the list has to be split before the name is compared.
    for (const char* style : {"[fsStrikeout]", "[fsStrikeOut,fsItalic]"}) {
        writeSettings(std::string("[Edit Form]\nmmoMemo_FontStyle=") + style + "\n");
        start();
        EXPECT_TRUE(memoOf(activeDocument())->font().strikeOut()) << style;
        // Each round needs its own start, because the font is taken from the settings when the
        // window opens.
        closeMain();
    }
}

TEST_F(EditCommands, ClipboardCommands)
{
    setText("one two");
    // Selects "one " with its trailing space, which is what the clipboard must hold below.
    memo()->setSelection(0, 4);
    document()->updateActions();
    EXPECT_TRUE(found::action(document(), "mniCut")->isEnabled());
    // An empty clipboard turns Paste off, but only once the commands are refreshed.
    QApplication::clipboard()->clear();
    document()->updateActions();
    EXPECT_FALSE(found::action(document(), "mniPaste")->isEnabled());
    found::action(document(), "mniCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "one ");
    EXPECT_FALSE(found::action(document(), "mniPaste")->isEnabled()) << "Copy refreshes nothing";
    found::action(document(), "mniCut")->trigger();
    EXPECT_EQ(memo()->text(), "two");
    // Cut changes the text, and that change brings the refresh that Copy did not.
    EXPECT_TRUE(found::action(document(), "mniPaste")->isEnabled());
    memo()->setSelection(3, 0);
    found::action(document(), "mniPaste")->trigger();
    EXPECT_EQ(memo()->text(), "twoone ");
    memo()->setSelection(0, 3);
    // Delete has to be enabled first, since triggering a disabled action does nothing.
    document()->updateActions();
    found::action(document(), "mniDelete")->trigger();
    EXPECT_EQ(memo()->text(), "one ");
    // Delete removed "two" but must not copy it, so the clipboard still holds what Cut put there.
    EXPECT_EQ(QApplication::clipboard()->text(), "one ");
    found::action(document(), "mniSelectAll")->trigger();
    EXPECT_EQ(memo()->selectionLength(), 4);
    EXPECT_TRUE(found::action(document(), "mniCut")->isEnabled());
}

TEST_F(EditCommands, ThePopUpMenuRunsAndEnablesAsItsMenuTwins)
{
    setText("one two");
    // The menu key asks the text area for its pop-up menu.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), memo()->mapToGlobal(QPoint(5, 5)));
    // The event is delivered before this call returns, so the pop-up menu can be looked for at
    // once.
    QApplication::sendEvent(memo(), &menuKey);
    QMenu* popup = found::menu(document(), "pumPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // The menu keeps its actions after closing, so the checks below go on using the same pointer.
    popup->close();
    // Items are found by their caption, which must match exactly, ampersand included. If none
    // does, the test is marked as failed and null is returned.
    const auto popupItem = [popup](const QString& caption) -> QAction* {
        for (QAction* action : popup->actions())
            if (action->text() == caption)
                return action;
        ADD_FAILURE() << "no pop-up item " << caption.toStdString();
        return nullptr;
    };
    EXPECT_FALSE(popupItem("Cu&t")->isEnabled());
    EXPECT_EQ(hints::of(popupItem("Cu&t")), "Cut selected text to clipboard");
    EXPECT_EQ(popupItem("Find &Next")->shortcut(), QKeySequence(Qt::Key_F3));
    memo()->setSelection(0, 4);
    document()->updateActions();
    ASSERT_TRUE(popupItem("Cu&t")->isEnabled());
    // The pop-up's Cut must do the whole job of the menu's: take the text out and put it on the
    // clipboard.
    popupItem("Cu&t")->trigger();
    EXPECT_EQ(memo()->text(), "two");
    EXPECT_EQ(QApplication::clipboard()->text(), "one ");
    setText("");
    EXPECT_FALSE(popupItem("Find &Next")->isEnabled());
    EXPECT_TRUE(popupItem("Pr&operties...")->isEnabled());
}

TEST_F(EditCommands, PastingNeverPassesTheCapacity)
{
    setText(QString(32750, QLatin1Char('a')));
    memo()->setSelection(32750, 0);
    // 32750 + 20 = 32770 is over the capacity of 32758, and the paste is refused whole: no part of
    // it is inserted to fill the room left.
    QApplication::clipboard()->setText(QString(20, QLatin1Char('b')));
    document()->updateActions();
    found::action(document(), "mniPaste")->trigger();
    EXPECT_EQ(memo()->text().size(), 32750);
    // 32750 + 8 = 32758 fills the document exactly, which is still allowed.
    QApplication::clipboard()->setText(QString(8, QLatin1Char('b')));
    found::action(document(), "mniPaste")->trigger();
    EXPECT_EQ(memo()->text().size(), 32758);
    QTest::keyClicks(memo(), "c");
    EXPECT_EQ(memo()->text().size(), 32758) << "typing past the capacity is refused";
}

TEST_F(EditCommands, AnEditRefusedAtTheCapacitySaysSoInTheInformationPanel)
{
    const struct {
        const char* name;
        std::function<void(TfrmEdit*)> edit;
    } cases[] = {
        {"typing", [](TfrmEdit* document) { QTest::keyClick(memoOf(document), Qt::Key_C); }},
        {"Enter", [](TfrmEdit* document) { QTest::keyClick(memoOf(document), Qt::Key_Return); }},
        {"pasting", [](TfrmEdit* document) {
             QApplication::clipboard()->setText("b");
             QTest::keyClick(memoOf(document), Qt::Key_V, Qt::ControlModifier);
         }},
        {"the date stamp", [](TfrmEdit* document) { found::action(document, "mniDateTime")->trigger(); }},
    };
    // The text is refilled for each case, so every edit meets a document that is exactly full.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        setText(QString(32758, QLatin1Char('a')));
        // The caret stands inside the text with nothing selected, so each edit could only add to
        // the length.
        memo()->setSelection(10, 0);
        // Puts another text in the panel first, so a notice left over from the previous case
        // cannot pass for a new one.
        main().ShowAppHint(QStringLiteral("Earlier hint"));
        test.edit(document());
        EXPECT_EQ(memo()->byteSize(), 32758u);
        EXPECT_EQ(found::child<QLabel>(main(), "pnlInformation")->text(), " The document is full (32,758 bytes)");
    }
    // An edit that fits says nothing of the kind.
    setText(QStringLiteral("room"));
    main().ShowAppHint(QStringLiteral("Earlier hint"));
    QTest::keyClick(memo(), Qt::Key_C);
    EXPECT_EQ(found::child<QLabel>(main(), "pnlInformation")->text(), " Earlier hint");
}

TEST_F(EditCommands, TheFullDocumentNoticeGoesWithTheNextEditOrAnotherDocument)
{
    QLabel* panel = nullptr;
    // Brings up the notice afresh and checks that it is there, since an empty panel later would
    // prove nothing if it had never appeared.
    const auto refuse = [&] {
        setText(QString(32758, QLatin1Char('a')));
        memo()->setSelection(10, 0);
        QTest::keyClick(memo(), Qt::Key_C);
        panel = found::child<QLabel>(main(), "pnlInformation");
        ASSERT_EQ(panel->text(), " The document is full (32,758 bytes)");
    };
    refuse();
    // Removes one character before the caret, leaving 32757, so the edit goes through and the
    // notice must go.
    QTest::keyClick(memo(), Qt::Key_Backspace);
    EXPECT_EQ(panel->text().trimmed().toStdString(), "") << "an edit that fits";
    refuse();
    // The new window becomes the active document, so the next refuse() fills that one.
    main().NewChild();
    processEvents();
    EXPECT_EQ(panel->text().trimmed().toStdString(), "") << "another document became active";
    // A hint shown since stays when the notice would go.
    refuse();
    main().ShowAppHint(QStringLiteral("Cut selected text to clipboard"));
    QTest::keyClick(memo(), Qt::Key_Backspace);
    EXPECT_EQ(panel->text(), " Cut selected text to clipboard");
}

TEST_F(EditCommands, DateAndTimeStamps)
{
    start();
    // A fixed moment makes the stamps predictable. The single-digit day, hour and minute also show
    // which parts are padded: 5 and 9 are not, 07 is.
    systemclock::setOverride(QDateTime(QDate(2027, 3, 5), QTime(9, 7, 3)));
    struct Case {
        int date, time;
        const char* expected;
    };
    // A choice of -1 leaves that part out, and " at " appears only between two parts: 4 and 3 give
    // "March 5, 2027", " at " and "9:07 am", while 3 and -1 give the date alone. With both at -1
    // the stamp is empty.
    const Case cases[] = {
        {4, 3, "March 5, 2027 at 9:07 am"},
        {3, -1, "Mar 5, 2027"},
        {5, 2, "5 Mar 2027 at 9:07"},
        {6, -1, "Fri Mar 5, 2027"},
        {7, -1, "Friday Mar 5, 2027"},
        {-1, 2, "9:07"},
        {-1, -1, ""},
    };
    for (const Case& c : cases) {
        main().setDateTimeChoice(c.date, c.time);
        setText("[selected]");
        // All ten characters are selected, so the stamp must replace them, and an empty stamp
        // leaves an empty text.
        memo()->setSelection(0, 10);
        found::action(document(), "mniDateTime")->trigger();
        EXPECT_EQ(memo()->text().toStdString(), c.expected) << c.date << "/" << c.time;
        EXPECT_EQ(memo()->selectionStart(), memo()->text().size()) << "the caret ends after the stamp";
    }
    // Date choice 0 brings a time of its own, seconds included, without the " at " that joins two
    // choices. Only these traits are checked, not the whole text.
    main().setDateTimeChoice(0, -1);
    setText("");
    found::action(document(), "mniDateTime")->trigger();
    const QString stamp = memo()->text();
    EXPECT_FALSE(stamp.contains(" at "));
    EXPECT_TRUE(stamp.contains("9:07:03")) << stamp.toStdString();
    // The override was set through a free function and does not belong to a window, so it is
    // lifted here before the test ends.
    systemclock::setOverride(std::nullopt);
}
