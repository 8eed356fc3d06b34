/*
 * Presses F1 on open pop-up menus and checks that the menu closes and the help viewer shows the
 * topic that belongs to it. The fixture writes a small help file into the program directory before
 * the main window starts, and the test then opens one menu after another and compares the viewer's
 * topic id with the expected one. The viewer is reached through a static instance that outlasts a
 * single case, so it has to be quit between cases and on teardown.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "platform/HelpViewer.h"
#include "tests/support/Found.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <fstream>

namespace {

class MenuHelp : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        std::ofstream help(programDirectory() + "/Wren3x.hlp");
        help << "<helpfile title=\"Menu Help\">\n";
        // The first entry is spelled out as std::pair so that the element type of the braced list
        // can be deduced; the other entries convert to it.
        for (const auto& [id, context] :
             {std::pair{"contents", 1002}, {"file-menu", 1005}, {"edit-menu", 1003}, {"window-menu", 1010}})
            help << "<topic id=\"" << id << "\" context=\"" << context << "\" title=\"" << id << "\"><p>"
                 << id << "</p></topic>\n";
        help << "</helpfile>\n";
    }
    void TearDown() override
    {
        HelpViewer::quit();
        MainWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(MenuHelp, F1OnAnOpenMenuShowsThatMenusTopic)
{
    start();
    TfrmEdit* document = activeDocument();
    const struct {
        QMenu* menu;
        const char* highlighted; // an item of the menu, or nullptr
        const char* topic;
    } cases[] = {
        {found::menu(main(), "mniWindow"), nullptr, "window-menu"},
        {found::menu(main(), "mniWindow"), "mniCascade", "window-menu"},
        {found::menu(document, "mniEdit"), "mniCopy", "edit-menu"},
        // A submenu: the topic of the menu that holds it.
        {found::submenu(found::menu(document, "mniFile"), "mniReopen"), nullptr, "file-menu"},
        {found::menu(document, "mniToolBar"), nullptr, "contents"}, // a menu without a topic
    };
    for (const auto& test : cases) {
        ASSERT_NE(test.menu, nullptr);
        SCOPED_TRACE(test.menu->objectName().toStdString());
        // Two cases in a row expect "window-menu". Without a fresh viewer, an F1 that did nothing
        // would still pass on the topic left by the case before.
        HelpViewer::quit();
        QMenu* menu = test.menu;
        menu->popup(main().mapToGlobal(QPoint(40, 40)));
        processEvents();
        ASSERT_TRUE(menu->isVisible());
        if (test.highlighted) {
            auto* item = menu->findChild<QAction*>(test.highlighted);
            ASSERT_NE(item, nullptr);
            menu->setActiveAction(item);
        }
        QTest::keyClick(menu, Qt::Key_F1);
        processEvents();
        ASSERT_NE(HelpViewer::instance(), nullptr);
        EXPECT_TRUE(HelpViewer::instance()->isVisible());
        EXPECT_EQ(HelpViewer::instance()->currentTopicId().toStdString(), test.topic);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closes for the help";
    }
    EXPECT_TRUE(m_dialogs.messages().empty());
}
