#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "tests/support/ThemePalette.h"

#include <QDir>
#include <QTest>

// Writes a picture of the main window with a document window, its main and
// document tool bars, in the light and in a dark palette, when
// WRENLET_SCREENSHOT_DIR names a folder.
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
}
