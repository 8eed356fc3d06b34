/*
 * Drives the date and time page of the preferences dialog with simulated clicks and keys, and
 * compares the highlights, the preview text and the choice held in m_host. The choice is a pair of
 * row numbers, with -1 for a list that has no highlight. Tests that need a stored choice set
 * m_host before openPage, because the page takes its first highlights from there. Later clicks are
 * expected in m_host while the dialog is still open. The expected texts rest on the fixture's
 * fixed clock, 21 December 2026, 14:05:09.
 */
#include "tests/preferences/PreferencesFixture.h"

#include "preferences/ListBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

class DateTimePageTest : public PreferencesFixture {
protected:
    // The returned controls point into the dialog that the fixture owns, so they must not be used
    // after the next open or leave.
    DateTimeControls openPage()
    {
        TfrmTools& tools = open();
        tools.mniDateTimeClick();
        return DateTimeControls(tools);
    }

    static QString preview(const DateTimeControls& page) { return page.lblDateDisplay->text(); }
    static QString dateItem(const DateTimeControls& page, int row) { return page.lstDate->item(row)->text(); }
};

TEST_F(DateTimePageTest, TheDesignChoiceShowsTheFirstDateFormatAlone)
{
    const DateTimeControls page = openPage();
    const QStringList dates = items(page.lstDate);
    ASSERT_EQ(dates.size(), 8);
    // Rows 3 to 7 are compared by their exact text; rows 0 and 1 are only compared with each
    // other.
    EXPECT_EQ(dates.mid(3), QStringList({"Dec 21, 2026", "December 21, 2026", "21 Dec 2026", "Mon Dec 21, 2026",
                                         "Monday Dec 21, 2026"}));
    // The first format carries the date and the time of the opening.
    EXPECT_NE(dates[0], dates[1]);
    EXPECT_TRUE(dates[0].startsWith(dates[1]));
    const QStringList times = items(page.lstTime);
    ASSERT_EQ(times.size(), 4);
    EXPECT_EQ(times.mid(2), QStringList({"14:05", "2:05 pm"}));

    EXPECT_EQ(listbox::highlighted(page.lstDate), 0);
    EXPECT_EQ(listbox::highlighted(page.lstTime), -1);
    EXPECT_EQ(preview(page), dates[0]);
    EXPECT_FALSE(page.chkDefault->isChecked());
}

TEST_F(DateTimePageTest, ADateAndATimeJoinWithAtAndAreInUseAtOnce)
{
    const DateTimeControls page = openPage();
    clickRow(page.lstDate, 3);
    EXPECT_EQ(preview(page), "Dec 21, 2026");
    clickRow(page.lstTime, 2);
    EXPECT_EQ(preview(page), "Dec 21, 2026 at 14:05");
    EXPECT_EQ(m_host.date, 3);
    EXPECT_EQ(m_host.time, 2);
    // The keyboard moves the highlight as a click does.
    QTest::keyClick(page.lstTime, Qt::Key_Down);
    EXPECT_EQ(preview(page), "Dec 21, 2026 at 2:05 pm");
    EXPECT_EQ(m_host.time, 3);
}

TEST_F(DateTimePageTest, DefaultClearsTheTimeEachTimeItIsChecked)
{
    const DateTimeControls page = openPage();
    clickRow(page.lstDate, 5);
    clickRow(page.lstTime, 1);
    QTest::mouseClick(page.chkDefault, Qt::LeftButton);
    EXPECT_TRUE(page.chkDefault->isChecked());
    EXPECT_EQ(listbox::highlighted(page.lstDate), 0);
    EXPECT_EQ(listbox::highlighted(page.lstTime), -1);
    EXPECT_EQ(preview(page), dateItem(page, 0));
    EXPECT_EQ(m_host.date, 0);
    EXPECT_EQ(m_host.time, -1);

    // Every list click unchecks the box, so checking it works again.
    clickRow(page.lstDate, 4);
    EXPECT_FALSE(page.chkDefault->isChecked());
    EXPECT_EQ(m_host.date, 4);
    QTest::mouseClick(page.chkDefault, Qt::LeftButton);
    EXPECT_TRUE(page.chkDefault->isChecked());
    EXPECT_EQ(m_host.date, 0);
    EXPECT_EQ(preview(page), dateItem(page, 0));

    // Unchecking it by hand changes nothing.
    QTest::mouseClick(page.chkDefault, Qt::LeftButton);
    EXPECT_EQ(m_host.date, 0);
    EXPECT_EQ(preview(page), dateItem(page, 0));
}

TEST_F(DateTimePageTest, AStoredChoiceWithoutADateShowsTheTimeAlone)
{
    // With no date there is nothing to join, so the preview drops the "at" along with the date.
    m_host.date = -1;
    m_host.time = 2;
    const DateTimeControls page = openPage();
    EXPECT_EQ(listbox::highlighted(page.lstDate), -1);
    EXPECT_EQ(listbox::highlighted(page.lstTime), 2);
    EXPECT_EQ(preview(page), "14:05");
}

TEST_F(DateTimePageTest, AChoiceOutsideTheTablesHighlightsNothing)
{
    // The date rows run from 0 to 7 and the time rows from 0 to 3: 12 is well outside, and 4 is
    // the first value past the end.
    m_host.date = 12;
    m_host.time = 4;
    const DateTimeControls page = openPage();
    EXPECT_EQ(listbox::highlighted(page.lstDate), -1);
    EXPECT_EQ(listbox::highlighted(page.lstTime), -1);
    EXPECT_EQ(preview(page), "");
    clickRow(page.lstTime, 0);
    // A click stores the state of both lists, so the unusable 12 gives way to -1 although only the
    // time was clicked.
    EXPECT_EQ(m_host.date, -1);
    EXPECT_EQ(m_host.time, 0);
}
