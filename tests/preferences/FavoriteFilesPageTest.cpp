/*
 * Checks how the favourite files page loads its list from m_host, adds files through the open
 * dialog and deletes them after a question. The page edits a list of its own: m_host.favorites
 * takes the result at Close and stays as it was after Cancel. The file name in openDialogState is
 * different, as it changes with the browse itself. Answers are handed to m_dialogs before the
 * click that needs them, and its recorded requests then show what the page asked.
 */
#include "tests/preferences/PreferencesFixture.h"

#include "platform/SpeedBar.h"
#include "preferences/ListBox.h"

#include <QListWidget>

using dialogs::Button;

class FavoriteFilesPageTest : public PreferencesFixture {
protected:
    FavoriteControls openPage()
    {
        TfrmTools& tools = open();
        tools.mniFavoriteClick();
        return FavoriteControls(tools);
    }

    void browse(const FavoriteControls& page, const QString& path)
    {
        // The answer has to be waiting before the click, since the dialog is asked for and
        // answered while click runs.
        m_dialogs.answerOpenFile(dialogs::FileAnswer{path, 1});
        page.btnBrowseFav->click();
    }
};

TEST_F(FavoriteFilesPageTest, LoadsTheListSortedWithoutRegardToCaseAndSkipsEmptyEntries)
{
    // Four entries give three rows. An order that heeded case would put Beta and Zeta before
    // alpha, so the data tells the two orders apart.
    m_host.favorites = {"/srv/Zeta.txt", "", "/srv/alpha.txt", "/srv/Beta.txt"};
    const FavoriteControls page = openPage();
    EXPECT_EQ(items(page.lstFavFiles), QStringList({"/srv/alpha.txt", "/srv/Beta.txt", "/srv/Zeta.txt"}));
    EXPECT_FALSE(page.btnDelFiles->isEnabled());
}

TEST_F(FavoriteFilesPageTest, BrowsedFilesTakeTheirSortedPlaceAndTheOpenDialogKeepsTheLast)
{
    m_host.openDialogState.fileName = "/home/user/old.txt";
    m_host.openDialogState.initialDirectory = "/home/user";
    m_host.openDialogState.filterIndex = 2;
    const FavoriteControls page = openPage();
    browse(page, "/b.txt");
    browse(page, "/a.txt");
    browse(page, "/A.txt"); // a path is never lower-cased; the same name in capitals is another file
    // The two names are equal when case is ignored; the one added later stands after the other and
    // does not replace it.
    EXPECT_EQ(items(page.lstFavFiles), QStringList({"/a.txt", "/A.txt", "/b.txt"}));

    const auto& requests = m_dialogs.requests();
    ASSERT_EQ(requests.size(), 3u);
    // The dialog opens with an empty name although old.txt was remembered, while the directory,
    // the filter and its index are passed on. The second request is empty too, after /b.txt had
    // been chosen.
    EXPECT_EQ(requests[0].file.fileName, "");
    EXPECT_EQ(requests[0].file.initialDirectory, "/home/user");
    EXPECT_EQ(requests[0].file.filter, m_host.openDialogState.filter);
    EXPECT_EQ(requests[0].file.filterIndex, 2);
    EXPECT_EQ(requests[1].file.fileName, "");
    EXPECT_EQ(m_host.openDialogState.fileName, "/A.txt");

    leave(Leave::Close);
    EXPECT_EQ(m_host.favorites, QStringList({"/a.txt", "/A.txt", "/b.txt"}));
}

TEST_F(FavoriteFilesPageTest, ACancelledBrowseAddsNothing)
{
    const FavoriteControls page = openPage();
    m_dialogs.answerOpenFile(std::nullopt);
    page.btnBrowseFav->click();
    EXPECT_EQ(page.lstFavFiles->count(), 0);
    EXPECT_EQ(m_host.openDialogState.fileName, "");
}

TEST_F(FavoriteFilesPageTest, EightFavouritesRefuseANinthWithoutOpeningTheDialog)
{
    for (int n = 1; n <= 8; ++n)
        m_host.favorites << QStringLiteral("/docs/%1.txt").arg(n);
    const FavoriteControls page = openPage();
    m_dialogs.answerMessage(Button::Ok);
    page.btnBrowseFav->click();
    // The single request is the message itself; an open dialog would have been recorded as a
    // second one.
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    const auto& message = m_dialogs.requests()[0].message;
    EXPECT_EQ(message.caption, "Information");
    EXPECT_EQ(message.text, "Wrenlet+\r----------------\rYou are only allowed to enter 8 favorite files!\r"
                            "Please delete one or more to add to your favorite files.");
    EXPECT_EQ(page.lstFavFiles->count(), 8);
}

TEST_F(FavoriteFilesPageTest, CancelAfterADeleteKeepsTheFavourite)
{
    m_host.favorites = {"/docs/a.txt", "/docs/b.txt"};
    const FavoriteControls page = openPage();
    clickRow(page.lstFavFiles, 0);
    EXPECT_TRUE(page.btnDelFiles->isEnabled());
    m_dialogs.answerMessage(Button::Yes);
    page.btnDelFiles->click();
    EXPECT_EQ(items(page.lstFavFiles), QStringList({"/docs/b.txt"}));
    EXPECT_EQ(m_dialogs.messages().at(0).text,
              "Wrenlet+\r----------------\rAre you sure you wish to delete this favorite file?");
    EXPECT_EQ(m_dialogs.messages().at(0).buttons, Button::Yes | Button::No);
    leave(Leave::Cancel);
    EXPECT_EQ(m_host.favorites, QStringList({"/docs/a.txt", "/docs/b.txt"}));
}

TEST_F(FavoriteFilesPageTest, NoToTheDeleteQuestionKeepsTheItemButClearsTheHighlight)
{
    m_host.favorites = {"/docs/a.txt", "/docs/b.txt"};
    const FavoriteControls page = openPage();
    clickRow(page.lstFavFiles, 1);
    m_dialogs.answerMessage(Button::No);
    page.btnDelFiles->click();
    EXPECT_EQ(items(page.lstFavFiles), QStringList({"/docs/a.txt", "/docs/b.txt"}));
    // Losing the highlight also disables Delete, so another attempt has to begin with a click on a
    // row.
    EXPECT_EQ(listbox::highlighted(page.lstFavFiles), -1);
    EXPECT_FALSE(page.btnDelFiles->isEnabled());
}
