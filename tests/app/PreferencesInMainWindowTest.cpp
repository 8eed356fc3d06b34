/*
 * Opens the preferences from the main window with scripted answers and checks what reaches the
 * rest of the program. Favourites picked there are followed into the main window's list, both File
 * menus and, after closing, the list file. The other test watches the topmost state while the
 * dialog is open and after it is cancelled.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "core/ProfileFile.h"
#include "document/TfrmEdit.h"
#include "platform/SpeedBar.h"
#include "platform/TopmostBand.h"
#include "preferences/TfrmTools.h"
#include "tests/support/Found.h"

#include <QMenu>

using dialogs::Button;
using dialogs::ModalResult;

TEST_F(MainWindowFixture, FavouritesChosenInThePreferencesReachEveryMenu)
{
    start();
    TfrmEdit* document = activeDocument();
    // Picked out of order: b, a, e, d, c come back sorted, so mniFav01 holds /a.txt although it
    // was picked second.
    const QStringList picked = {"/b.txt", "/a.txt", "/e.txt", "/d.txt", "/c.txt"};
    m_dialogs.answerModal([&](QDialog& dialog) {
        auto& tools = static_cast<TfrmTools&>(dialog);
        // Each click asks for one file and uses up one of the five answers queued below, which
        // must be in place before mniTools is triggered.
        for (int i = 0; i < picked.size(); ++i)
            found::child<SpeedItem>(tools, "btnBrowseFav")->click();
        tools.btnCloseClick();
        return ModalResult::Accepted;
    });
    for (const QString& path : picked)
        m_dialogs.answerOpenFile(dialogs::FileAnswer{path, 1});
    found::action(main(), "mniTools")->trigger();
    EXPECT_EQ(main().favoriteFiles(), QStringList({"/a.txt", "/b.txt", "/c.txt", "/d.txt", "/e.txt"}));
    EXPECT_EQ(found::action(main(), "mniFav01")->text(), "/a.txt");
    EXPECT_TRUE(found::action(main(), "mniFavDiv")->isVisible()) << "a fifth favourite shows the divider";
    QMenu* documentFile = found::menu(document, "mniFile");
    // The document window has a File menu of its own, checked once it has been told that it is
    // about to show.
    emit documentFile->aboutToShow();
    ASSERT_NE(found::reachable(documentFile, "mniFav01"), nullptr);
    EXPECT_EQ(found::reachable(documentFile, "mniFav01")->text(), "/a.txt");
    EXPECT_TRUE(found::reachable(documentFile, "mniFav05")->isVisible());
    EXPECT_TRUE(found::reachable(documentFile, "mniFavDiv")->isVisible());
    // The main window and its documents are gone after this, so only the list file is read from
    // here on.
    closeMain();
    ProfileFile list(listFile());
    EXPECT_EQ(list.readString("Favorite Files", "mniFav01", ""), "/a.txt");
    EXPECT_EQ(list.readString("Favorite Files", "mniFav05", ""), "/e.txt");
    // The fallback is "unset", so an empty result means that the key was written with an empty
    // value rather than left out.
    EXPECT_EQ(list.readString("Favorite Files", "mniFav06", "unset"), "");
}

TEST_F(MainWindowFixture, ThePreferencesLeaveTheMainWindowOnTopAgain)
{
    start();
    // Without this the window would not be topmost to begin with, and the check made while the
    // dialog is open would prove nothing.
    found::action(main(), "mniStayOnTop")->trigger();
    bool topmostWhileOpen = true;
    m_dialogs.answerModal([&](QDialog& dialog) {
        topmostWhileOpen = topmostband::isSet(&main());
        static_cast<TfrmTools&>(dialog).btnCancelClick();
        return ModalResult::Rejected;
    });
    found::action(main(), "mniTools")->trigger();
    EXPECT_FALSE(topmostWhileOpen);
    EXPECT_TRUE(topmostband::isSet(&main()));
}
