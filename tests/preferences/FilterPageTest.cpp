/*
 * Checks the filter page, which edits the open dialog's filter string as a list of
 * "description|pattern" rows. The page moves between browsing, a highlighted row and editing, and
 * stateOf turns what is on show into one line of text, so that a test can compare a whole state at
 * once. Two values in m_host.openDialogState follow different rules: filter is written at Close
 * and kept by Cancel, while filterIndex changes as soon as the page acts and survives Cancel. The
 * index counts from 1 and the list rows from 0, so row 2 is index 3.
 */
#include "tests/preferences/PreferencesFixture.h"

#include "platform/SpeedBar.h"
#include "preferences/ListBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using dialogs::Button;

namespace {

// These four rows hold eight fields, so the string they come from has seven bars; tests that add
// to or cut the list count from here.
const QStringList kDefaultItems = {"Text Files (*.txt)|*.TXT", "HTML Files (*.htm)|*.HTM", "INI Files (*.ini)|*.INI",
                                   "All Files (*.*)|*.*"};

// What the page shows of its state: the buttons on the bar, those enabled,
// whether the edits show, and the default box.
QString stateOf(const FilterControls& page)
{
    QStringList parts;
    for (const SpeedItem* button : page.barFilters->visibleItems())
        parts << button->name() + (button->isEnabled() ? "" : "-off");
    // isVisibleTo asks whether the edit would show if the list's parent did, so the answer does
    // not depend on the window itself being on the screen.
    parts << (page.edtDescription->isVisibleTo(page.lstFilters->parentWidget()) ? "edits" : "no-edits");
    parts << QString(page.chkSetDefault->isChecked() ? "default" : "not-default") +
                 (page.chkSetDefault->isEnabled() ? "" : "-off");
    return parts.join(' ');
}

// No row is highlighted in this state, so the default box is unchecked and disabled whichever
// filter is the default.
const QString kBrowsing = "btnNew btnEdit-off btnAdd-off btnDelete-off no-edits not-default-off";

} // namespace

class FilterPageTest : public PreferencesFixture {
protected:
    FilterControls openPage()
    {
        TfrmTools& tools = open();
        tools.mniFiltersClick();
        return FilterControls(tools);
    }

    // Types a filter into the edits that New or Edit showed and presses Add.
    static void enter(const FilterControls& page, const QString& description, const QString& pattern)
    {
        // The edits are overwritten whatever they held, so the same helper serves a new filter and
        // a changed one. The page must already be editing.
        page.edtDescription->setText(description);
        page.edtExtension->setText(pattern);
        page.btnAdd->click();
    }

    void deleteRow(const FilterControls& page, int row, Button answer = Button::Yes)
    {
        clickRow(page.lstFilters, row);
        // The page asks its question while the button's click runs, so the answer is set first.
        m_dialogs.answerMessage(answer);
        page.btnDelete->click();
    }
};

TEST_F(FilterPageTest, ListsTheFilterStringInTheBrowsingState)
{
    const FilterControls page = openPage();
    EXPECT_EQ(items(page.lstFilters), kDefaultItems);
    EXPECT_EQ(stateOf(page), kBrowsing);
    EXPECT_EQ(page.btnNew->hint(), "New Filter|");
}

TEST_F(FilterPageTest, HighlightingEditingAndCancellingMoveThroughTheThreeStates)
{
    // Index 2 is row 1. The default box therefore stays unchecked when row 0 is highlighted and is
    // checked for row 1.
    m_host.openDialogState.filterIndex = 2;
    const FilterControls page = openPage();
    clickRow(page.lstFilters, 0);
    EXPECT_EQ(stateOf(page), "btnCan btnEdit btnAdd-off btnDelete no-edits not-default");
    clickRow(page.lstFilters, 1);
    EXPECT_EQ(stateOf(page), "btnCan btnEdit btnAdd-off btnDelete no-edits default");

    // A double click edits the item and stays editing when the mouse comes up.
    doubleClickRow(page.lstFilters, 1);
    EXPECT_EQ(stateOf(page), "btnCan btnEdit-off btnAdd btnDelete-off edits default");
    EXPECT_EQ(page.edtDescription->text(), "HTML Files (*.htm)");
    EXPECT_EQ(page.edtExtension->text(), "*.HTM");
    EXPECT_EQ(page.btnAdd->buttonCaption(), "Update");

    page.btnCan->click();
    EXPECT_EQ(stateOf(page), kBrowsing);
    EXPECT_EQ(listbox::highlighted(page.lstFilters), -1);
    EXPECT_EQ(items(page.lstFilters), kDefaultItems);
}

TEST_F(FilterPageTest, DeletingEveryFilterButAllFilesLeavesAllFiles)
{
    const FilterControls page = openPage();
    // Row 0 is deleted each time because the rows below move up: Text, HTML and INI go in turn,
    // and All Files is left in row 0.
    for (int i = 0; i < 3; ++i)
        deleteRow(page, 0);
    EXPECT_EQ(items(page.lstFilters), QStringList({"All Files (*.*)|*.*"}));

    clickRow(page.lstFilters, 0);
    m_dialogs.answerMessage(Button::Ok);
    page.btnDelete->click();
    const auto messages = m_dialogs.messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].caption, "Information");
    EXPECT_EQ(messages[0].text, "Wrenlet+\r----------------\rAre you sure you wish to delete this filter?");
    EXPECT_EQ(messages[0].buttons, Button::Yes | Button::No);
    // The three deletions asked messages 0 to 2. The fourth only informs and offers Ok alone, so
    // the protected filter is refused without a question.
    EXPECT_EQ(messages[3].kind, dialogs::MessageKind::Information);
    EXPECT_EQ(messages[3].text, "Wrenlet+\r----------------\rThis filter cannot be deleted!");
    EXPECT_EQ(messages[3].buttons, dialogs::Buttons(Button::Ok));
    // The refusal changes nothing: the filter stays highlighted.
    EXPECT_EQ(items(page.lstFilters), QStringList({"All Files (*.*)|*.*"}));
    EXPECT_EQ(listbox::highlighted(page.lstFilters), 0);

    leave(Leave::Close);
    EXPECT_EQ(m_host.openDialogState.filter, "All Files (*.*)|*.*");
    EXPECT_EQ(m_host.openDialogState.filterIndex, 1);
}

TEST_F(FilterPageTest, AddingADefaultFilterToFourMakesItTheFifthAndTheDefault)
{
    const FilterControls page = openPage();
    page.btnNew->click();
    EXPECT_EQ(stateOf(page), "btnCan btnEdit-off btnAdd btnDelete-off edits not-default");
    EXPECT_EQ(page.btnAdd->buttonCaption(), "Add");
    // The box is checked before the new filter has a row. Once Add has put it in row 4, the index
    // is 5.
    QTest::mouseClick(page.chkSetDefault, Qt::LeftButton);
    enter(page, "Rich Text (*.rtf)", "*.RTF");
    EXPECT_EQ(m_host.openDialogState.filterIndex, 5);
    EXPECT_EQ(items(page.lstFilters).value(4), "Rich Text (*.rtf)|*.RTF");
    EXPECT_EQ(stateOf(page), kBrowsing);
    leave(Leave::Close);
    EXPECT_EQ(m_host.openDialogState.filter,
              "Text Files (*.txt)|*.TXT|HTML Files (*.htm)|*.HTM|INI Files (*.ini)|*.INI|All Files (*.*)|*.*|"
              "Rich Text (*.rtf)|*.RTF");
}

TEST_F(FilterPageTest, AddTakesOnlyANewDescriptionAndANewPattern)
{
    struct Case {
        const char* description;
        const char* pattern;
        bool accepted;
    };
    // Both fields must be filled in and both must differ from those already listed: "Rich Text
    // (*.rtf)" fails on a pattern in use, and "All Files (*.*)" fails on a description in use even
    // with a new pattern.
    const Case cases[] = {
        {"All Files (*.*)", "*.*", false}, // Add right after New
        {"", "*.RTF", false},
        {"Rich Text (*.rtf)", "", false},
        {"Rich Text (*.rtf)", "*.*", false},
        {"All Files (*.*)", "*.RTF", false},
        {"all files (*.*)", "*.RTF", true}, // the comparison heeds case
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.description) + " / " + test.pattern);
        const FilterControls page = openPage();
        page.btnNew->click();
        if (!test.accepted)
            m_dialogs.answerMessage(Button::Ok);
        enter(page, test.description, test.pattern);
        if (test.accepted) {
            EXPECT_EQ(page.lstFilters->count(), 5);
            EXPECT_EQ(stateOf(page), kBrowsing);
        } else {
            ASSERT_EQ(m_dialogs.messages().size(), 1u);
            EXPECT_EQ(m_dialogs.messages()[0].text, "Wrenlet+\r----------------\rA new description and/or "
                                                    "extension must be entered before adding filter!");
            EXPECT_EQ(items(page.lstFilters), kDefaultItems);
            EXPECT_EQ(stateOf(page), "btnCan btnEdit-off btnAdd btnDelete-off edits not-default");
        }
        // Cancel drops the accepted filter, so each case starts from the same four rows, and
        // clearing the recorded messages lets the next case expect exactly one.
        leave(Leave::Cancel);
        m_dialogs.clear();
    }
}

TEST_F(FilterPageTest, DeletingTheDefaultMakesTheFirstFilterTheDefault)
{
    m_host.openDialogState.filterIndex = 3;
    const FilterControls page = openPage();
    deleteRow(page, 2);
    EXPECT_EQ(m_host.openDialogState.filterIndex, 1);
    EXPECT_EQ(stateOf(page), kBrowsing);
    EXPECT_EQ(listbox::highlighted(page.lstFilters), -1);
    // The index changed at once: Cancel keeps it, and keeps the old filter string.
    leave(Leave::Cancel);
    // The two values now come from different moments: the index is the one set by the deletion,
    // while the seven bars show that all four filters are still in the string.
    EXPECT_EQ(m_host.openDialogState.filterIndex, 1);
    EXPECT_EQ(m_host.openDialogState.filter.count('|'), 7);
}

TEST_F(FilterPageTest, DeletingAnotherFilterLeavesTheIndexOnItsPosition)
{
    m_host.openDialogState.filter = "A (*.a)|*.A|B (*.b)|*.B|C (*.c)|*.C|D (*.d)|*.D|All Files (*.*)|*.*";
    m_host.openDialogState.filterIndex = 3;
    const FilterControls page = openPage();
    deleteRow(page, 0);
    // The index is a position and is not moved along with its filter. It stood for C; with A gone,
    // the third row is D, which becomes the default.
    EXPECT_EQ(m_host.openDialogState.filterIndex, 3);
    EXPECT_EQ(items(page.lstFilters).value(2), "D (*.d)|*.D");
}

TEST_F(FilterPageTest, NoToTheDeleteQuestionKeepsTheFilterAndGoesBackToBrowsing)
{
    const FilterControls page = openPage();
    deleteRow(page, 1, Button::No);
    EXPECT_EQ(items(page.lstFilters), kDefaultItems);
    EXPECT_EQ(stateOf(page), kBrowsing);
    EXPECT_EQ(listbox::highlighted(page.lstFilters), -1);
}

TEST_F(FilterPageTest, TheProtectedPairCanBeRenamedAndThenDeleted)
{
    m_host.openDialogState.filterIndex = 2;
    const FilterControls page = openPage();
    doubleClickRow(page.lstFilters, 3);
    EXPECT_EQ(page.edtDescription->text(), "All Files (*.*)");
    EXPECT_EQ(page.edtExtension->text(), "*.*");
    // The default box, checked while editing, moves the default to the edited filter.
    QTest::mouseClick(page.chkSetDefault, Qt::LeftButton);
    EXPECT_EQ(m_host.openDialogState.filterIndex, 4);
    // The protection goes by the row's text, not its place. Once renamed to "Everything|*" the row
    // can be deleted like the others, and as it was the default, the index falls back to 1.
    enter(page, "Everything", "*");
    EXPECT_EQ(items(page.lstFilters).value(3), "Everything|*");
    EXPECT_EQ(m_host.openDialogState.filterIndex, 4);

    deleteRow(page, 3);
    EXPECT_EQ(items(page.lstFilters), kDefaultItems.mid(0, 3));
    EXPECT_EQ(m_host.openDialogState.filterIndex, 1);
}

TEST_F(FilterPageTest, TheDefaultBoxSetsTheIndexAtOnce)
{
    const FilterControls page = openPage();
    clickRow(page.lstFilters, 2);
    QTest::mouseClick(page.chkSetDefault, Qt::LeftButton);
    // The index is set by checking the box, without waiting for Close. Unchecking names no other
    // default, so 3 stays, and Cancel does not take it back.
    EXPECT_EQ(m_host.openDialogState.filterIndex, 3);
    // Unchecking changes nothing.
    QTest::mouseClick(page.chkSetDefault, Qt::LeftButton);
    EXPECT_EQ(m_host.openDialogState.filterIndex, 3);
    leave(Leave::Cancel);
    EXPECT_EQ(m_host.openDialogState.filterIndex, 3);
}

TEST_F(FilterPageTest, AFilterThatWouldPassTheStoredLengthIsRefusedAtAddAndTheStoredListStaysWhole)
{
    const FilterControls page = openPage();
    QString expected = m_host.openDialogState.filter;
    for (int n = 1; n <= 3; ++n) {
        const QString description = QStringLiteral("Project notes number %1 (*.n%1)").arg(n);
        const QString pattern = QStringLiteral("*.N%1;*.NOTE%1").arg(n);
        page.btnNew->click();
        enter(page, description, pattern);
        expected += '|' + description + '|' + pattern;
    }
    // The default string has 93 characters. Each added filter takes 43: a description of 29, a
    // pattern of 12 and two bars. Three of them give 93 + 129 = 222, and a fourth would give 265.
    ASSERT_EQ(expected.size(), 222);
    ASSERT_TRUE(m_dialogs.messages().empty());

    // The fourth would make 265 characters: refused, and the page stays editing it.
    page.btnNew->click();
    QTest::mouseClick(page.chkSetDefault, Qt::LeftButton);
    m_dialogs.answerMessage(Button::Ok);
    enter(page, "Project notes number 4 (*.n4)", "*.N4;*.NOTE4");
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages()[0].caption, "Information");
    EXPECT_EQ(m_dialogs.messages()[0].text,
              "Wrenlet+\r----------------\rThis filter would make the filter list 265 characters long; it can hold "
              "255.\rShorten the filter, or delete another one first.");
    EXPECT_EQ(page.lstFilters->count(), 7);
    EXPECT_EQ(stateOf(page), "btnCan btnEdit-off btnAdd btnDelete-off edits default");

    // A shorter one fits, and an edit that would lengthen an item past the limit is refused too.
    enter(page, "Short (*.s)", "*.S");
    // The refused Add left the edits open and the box checked, so the shorter filter takes over
    // that state: it lands in row 7 and is the default at index 8. The string grows by 16 to 238.
    EXPECT_EQ(m_host.openDialogState.filterIndex, 8);
    expected += "|Short (*.s)|*.S";
    doubleClickRow(page.lstFilters, 0);
    m_dialogs.answerMessage(Button::Ok);
    // The new description has 49 characters in place of 18, so the string would grow from 238 to
    // 269. An edit is measured by the length of the whole resulting list, not by the item alone.
    enter(page, "Text Files with a much longer description (*.txt)", "*.TXT");
    EXPECT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(items(page.lstFilters).value(0), kDefaultItems.value(0));

    leave(Leave::Close);
    // Close stores the list without the refused edit, although the page was still editing when it
    // was pressed.
    EXPECT_EQ(m_host.openDialogState.filter, expected);
    EXPECT_TRUE(m_host.openDialogState.filter.endsWith("|*.S"));
}

TEST_F(FilterPageTest, ADescriptionWithABarIsTakenAsTypedAndSplitsWhenReadAgain)
{
    const FilterControls page = openPage();
    page.btnNew->click();
    enter(page, "Odd|Name", "*.ODD");
    EXPECT_EQ(items(page.lstFilters).value(4), "Odd|Name|*.ODD");
    leave(Leave::Close);
    EXPECT_TRUE(m_host.openDialogState.filter.endsWith("|*.*|Odd|Name|*.ODD"));
    // The stored string now has eleven fields. Read in pairs, the last three become "Odd|Name" and
    // a lone "*.ODD", so the five rows come back as six.
    EXPECT_EQ(openPage().lstFilters->count(), 6);
}
