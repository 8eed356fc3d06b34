/*
 * Tests the About box and the free-resource figures it shows. The box is driven through scripted
 * dialogs: a test first queues a lambda with answerModal, then calls showModal, and the lambda
 * works the box while it is open, so most checks sit inside it. The arithmetic behind the figures
 * is tested without a window, once with plain counts and once by moving this process's own limit
 * on open files.
 */
#include "app/TfrmAbout.h"

#include "platform/SpeedBar.h"
#include "platform/SystemResources.h"
#include "tests/support/Found.h"
#include "tests/support/ThemePalette.h"
#include "tests/support/WrenletFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>
#include <sys/resource.h>

namespace {

class About : public WrenletFixture {};

} // namespace

TEST_F(About, ShowsTheThreeFreeFiguresAsWholePercentagesAndClosesFromItsBar)
{
    TfrmAbout about;
    // Has to be queued before showModal below, which runs it. It works on about by reference, so
    // the box is declared first and outlives the call.
    m_dialogs.answerModal([&](QDialog&) {
        for (const char* name : {"lblFreeGDI", "lblFreeSystem", "lblFreeUser"}) {
            const QLabel* figure = found::child<QLabel>(about, name);
            const QString text = figure->text();
            // One to three digits and a fixed ".0": "7.0 %" matches, "33.3 %" does not. The
            // pattern alone would let 101 to 999 through, hence the upper bound below.
            const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d{1,3})\\.0 %$")).match(text);
            EXPECT_TRUE(match.hasMatch()) << figure->objectName().toStdString() << ": " << text.toStdString();
            EXPECT_LE(match.captured(1).toInt(), 100) << figure->objectName().toStdString();
        }
        EXPECT_EQ(found::child<QLabel>(about, "lblName")->text(), "Wrenlet+ (3.x)");
        EXPECT_EQ(found::child<QLabel>(about, "lblVersion")->text(), "Version 1.13.00 for Win 3.x");
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
        found::child<SpeedItem>(about, "btnClose")->click();
        EXPECT_FALSE(about.isVisible());
        // Passes on the box's own result, so the check after showModal fails if the button closes
        // the box without accepting it.
        return about.result() == QDialog::Accepted ? dialogs::ModalResult::Accepted : dialogs::ModalResult::Rejected;
    });
    EXPECT_EQ(dialogs::current().showModal(about), dialogs::ModalResult::Accepted);
}

TEST_F(About, TabReachesCloseAndEnterOrSpacePressesIt)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Space");
        // A new box for each key, as the key press closes it.
        TfrmAbout about;
        m_dialogs.answerModal([&](QDialog&) {
            about.activateWindow();
            // Without an active window QApplication::focusWidget() is null, and the lines after
            // Tab use it unchecked.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&about));
            QTest::keyClick(&about, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnClose");
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_FALSE(about.isVisible());
            return dialogs::ModalResult::Accepted;
        });
        dialogs::current().showModal(about);
        // Asks the box itself, because the Accepted returned by the lambda is only the scripted
        // answer.
        EXPECT_EQ(about.result(), QDialog::Accepted);
    }
}

TEST(SystemResources, PercentagesRoundDownWithinTheirRangeInThePatternOfTheBox)
{
    // 999 of 1000 is 99.9 and must give 99. More free than total is held at 100, and a total of
    // zero gives 0 without a division. In the last row free times 100 would overflow 64 bits; the
    // share lies just under one half, so it rounds down to 49.
    const struct {
        unsigned long long free, total;
        const char* text;
    } cases[] = {
        {73, 100, "73.0 %"}, {999, 1000, "99.0 %"}, {1, 3, "33.0 %"}, {0, 50, "0.0 %"},
        {50, 50, "100.0 %"}, {70, 50, "100.0 %"}, {5, 0, "0.0 %"},
        {~0ULL / 2, ~0ULL, "49.0 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemresources::percentText(systemresources::percentOf(c.free, c.total)), c.text)
            << c.free << " of " << c.total;
}

TEST(SystemResources, GraphicsFigureIsTheFreeShareOfTheOpenFileLimit)
{
    // Enough open files that one more or less moves the figure by less than a point.
    std::vector<int> extra;
    for (int i = 0; i < 200; ++i)
        extra.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // The iterator holds a descriptor of its own while it counts, so the count can be one too
    // high; the tolerance below covers that.
    const auto open = static_cast<rlim_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                        std::filesystem::directory_iterator()));
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit doubled = saved;
    // Twice the open files leaves half of the limit free: 210 open give a limit of 420 and a
    // figure near 50.
    doubled.rlim_cur = 2 * open;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &doubled), 0);
    const int figure = systemresources::freeGraphicsPercent();
    ::setrlimit(RLIMIT_NOFILE, &saved);
    for (const int fd : extra)
        ::close(fd);
    EXPECT_NEAR(figure, 50, 1);
}

// Writes a picture of the box when WRENLET_SCREENSHOT_DIR names a folder; run
// it under a real X server to see the program's fonts.
TEST_F(About, DISABLED_Screenshot)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    for (const auto& [name, palette] :
         {std::pair{"about.png", themepalette::light()}, {"about-dark.png", themepalette::dark()}}) {
        const themepalette::Scope scope(palette);
        TfrmAbout about;
        // A structured binding cannot be captured by name in C++17, so the file name gets a
        // capture of its own.
        m_dialogs.answerModal([&, name = name](QDialog&) {
            QApplication::processEvents();
            about.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
            return dialogs::ModalResult::Accepted;
        });
        dialogs::current().showModal(about);
    }
}
