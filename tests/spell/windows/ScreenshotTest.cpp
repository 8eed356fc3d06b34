#include "tests/spell/windows/SpellTestSupport.h"
#include "tests/support/Found.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Writes a picture of the spelling dialog over a document whose misspelt
// word is highlighted, when WRENLET_SCREENSHOT_DIR names a folder; run it
// under a real X server.
class SpellScreenshot : public SpellFixture {};

TEST_F(SpellScreenshot, DISABLED_DialogOverADocument)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);

    SpellHost host;
    host.setWindowTitle(QStringLiteral("notes.txt"));
    host.setGeometry(40, 40, 720, 420);
    RunScript script(host.dlgSpell);
    bool saved = false;
    script.then([&saved, folder](TMSSpellDlg& dialog) {
        QTest::qWait(300);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        saved = screen.save(QDir(folder).filePath(QStringLiteral("spelling-dialog.png")));
        found::child<QPushButton>(dialog, "btnClose")->click();
    });
    const QString text = QStringLiteral(
        "The cat sat on the mat.\n"
        "The cat sat on the mat halo hello help.\n"
        "The helo cat sat on the mat.\n");
    check(host, text);
    EXPECT_TRUE(saved);
}

} // namespace
