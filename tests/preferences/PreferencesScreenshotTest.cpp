/*
 * Takes one dialog through its pages, bar styles and a dark palette and saves a picture at each
 * stop. Nothing compares the pictures. The DISABLED_ prefix keeps the test out of ordinary runs,
 * so it has to be asked for explicitly.
 */
#include "tests/preferences/PreferencesFixture.h"

#include "platform/SpeedBar.h"
#include "preferences/ListBox.h"
#include "tests/support/ThemePalette.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

// Writes a picture of each page when WRENLET_SCREENSHOT_DIR names a folder;
// run it under a real X server.
using PreferencesScreenshot = PreferencesFixture;

TEST_F(PreferencesScreenshot, DISABLED_EveryPage)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    m_host.favorites = {"/home/user/notes/todo.txt", "/home/user/Projects/README.md", "/etc/hosts"};
    m_host.time = 3;
    TfrmTools& tools = open();
    const auto save = [&](const char* name) {
        // The wait runs the event loop for 100 ms, so pending layout and painting are done before
        // the grab.
        QTest::qWait(100);
        tools.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    };

    save("preferences-word-processor.png");
    tools.mniFiltersClick();
    const FilterControls filters(tools);
    clickRow(filters.lstFilters, 1);
    // This picture shows a row in the middle of an edit, which btnCan ends before the page
    // changes.
    filters.btnEdit->click();
    save("preferences-filters.png");
    filters.btnCan->click();
    tools.mniDateTimeClick();
    save("preferences-date-time.png");
    tools.mniFavoriteClick();
    save("preferences-favorites.png");
    tools.mniSmallClick();
    tools.mniStandardClick();
    save("preferences-small-standard.png");
    tools.mniLargeClick();
    tools.mniExploreClick();
    tools.mniWordProClick();
    {
        // The block limits the life of the scope object to this last picture.
        const themepalette::Scope scope(themepalette::dark());
        save("preferences-dark.png");
    }
}
