#include "tests/preferences/PreferencesFixture.h"

#include "platform/SpeedBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using dialogs::Button;

// The pages' buttons used from the keyboard alone: Tab goes from the list
// to each button that can be pressed, Space and Enter press the one that
// has the focus.
class PageKeyboardTest : public PreferencesFixture {
protected:
    TfrmTools& openActive()
    {
        TfrmTools& tools = open();
        tools.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tools));
        return tools;
    }

    // The object names of the next count widgets that Tab reaches from start.
    static QStringList tabStops(QWidget* start, int count)
    {
        // The bar shows and hides its buttons when it next lays itself out.
        QApplication::processEvents();
        start->setFocus(Qt::OtherFocusReason);
        QStringList names;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        return names;
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(PageKeyboardTest, FilterButtonsFollowTheListAndSpaceOrEnterPressesThem)
{
    TfrmTools& tools = openActive();
    tools.mniFiltersClick();
    const FilterControls page(tools);

    EXPECT_EQ(tabStops(page.lstFilters, 1), QStringList({"btnNew"}));
    clickRow(page.lstFilters, 1);
    // A highlighted filter brings Cancel in the place of New.
    EXPECT_EQ(tabStops(page.lstFilters, 3), QStringList({"btnCan", "btnEdit", "btnDelete"}));

    tabStops(page.lstFilters, 2);
    ASSERT_EQ(focused()->objectName(), "btnEdit");
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_TRUE(page.edtDescription->isVisible());
    EXPECT_EQ(page.edtDescription->text(), "HTML Files (*.htm)");

    // Cancel leaves the editing.
    EXPECT_EQ(tabStops(page.lstFilters, 1), QStringList({"btnCan"}));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(page.edtDescription->isVisible());
    EXPECT_TRUE(page.btnNew->isVisible());
}

TEST_F(PageKeyboardTest, FavoriteFileButtonsFollowTheListAndSpaceOrEnterPressesThem)
{
    m_host.favorites = {"/docs/a.txt", "/docs/b.txt"};
    TfrmTools& tools = openActive();
    tools.mniFavoriteClick();
    const FavoriteControls page(tools);

    EXPECT_EQ(tabStops(page.lstFavFiles, 1), QStringList({"btnBrowseFav"})) << "Delete waits for a highlighted file";
    clickRow(page.lstFavFiles, 0);
    EXPECT_EQ(tabStops(page.lstFavFiles, 2), QStringList({"btnDelFiles", "btnBrowseFav"}));

    tabStops(page.lstFavFiles, 1);
    m_dialogs.answerMessage(Button::Yes);
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(items(page.lstFavFiles), QStringList({"/docs/b.txt"}));

    tabStops(page.lstFavFiles, 1);
    ASSERT_EQ(focused()->objectName(), "btnBrowseFav");
    m_dialogs.answerOpenFile(dialogs::FileAnswer{QStringLiteral("/docs/c.txt"), 1});
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(items(page.lstFavFiles), QStringList({"/docs/b.txt", "/docs/c.txt"}));
}
