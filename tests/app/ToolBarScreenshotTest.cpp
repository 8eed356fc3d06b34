#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "platform/SpeedBar.h"
#include "platform/SpeedBarCustomizeDialog.h"
#include "tests/support/ThemePalette.h"

#include <QDir>
#include <QScreen>
#include <QTest>

// Writes a picture of the main window with a document window, its main and
// document tool bars, in the light and in a dark palette, and of the main
// bar's customise dialog in the dark one, when WRENLET_SCREENSHOT_DIR names
// a folder.
using ToolBarScreenshot = MainWindowFixture;

TEST_F(ToolBarScreenshot, DISABLED_LightAndDarkPalettes)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    TfrmMain& window = start();
    window.resize(760, 360);
    for (const auto& [name, palette] :
         {std::pair{"toolbars-light.png", themepalette::light()}, {"toolbars-dark.png", themepalette::dark()}}) {
        const themepalette::Scope scope(palette);
        QTest::qWait(100);
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }
    const themepalette::Scope dark(themepalette::dark());
    SpeedBarCustomizeDialog customize(*window.findChild<SpeedBar*>(QStringLiteral("barTool")));
    customize.show();
    QTest::qWait(100);
    customize.grab().save(QDir(folder).filePath(QStringLiteral("customize-main-dark.png")));
}

// The whole screen at the program's first start, the main window at its
// default place.
TEST_F(ToolBarScreenshot, DISABLED_FirstWindowOnTheScreen)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    TfrmMain& window = start();
    QTest::qWait(300);
    window.screen()->grabWindow(0).save(QDir(folder).filePath(QStringLiteral("first-window.png")));
}
