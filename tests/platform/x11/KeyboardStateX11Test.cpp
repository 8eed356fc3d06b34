/*
 * Presses Caps Lock and Num Lock on the X server and checks that the shared watcher reports each
 * change by its signal, with no active timer among its children.
 */
#include "platform/KeyboardState.h"
#include "tests/platform/x11/X11Support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

// The keyboard's indicators on a real X server (X11Main.cpp), with keys
// pressed through xdotool.
namespace {

void pressKey(const char* key)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}), 0);
}

} // namespace

TEST(KeyboardStateX11, FollowsNumLockAndCapsLockWithoutATimer)
{
    if (const std::string missing = missingForX11("xdotool"); !missing.empty())
        GTEST_SKIP() << missing;

    keyboardstate::Watcher& watcher = keyboardstate::Watcher::instance();
    ASSERT_TRUE(watcher.toggles().has_value()) << "an X display has a keyboard state";
    const keyboardstate::Toggles start = *watcher.toggles();
    for (const QTimer* timer : watcher.findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive()) << "the server's events tell the changes; nothing asks it in between";

    struct Step {
        const char* key;
        keyboardstate::Toggles expected;
    };
    // Each step flips one toggle and its expected values build on the step before, so the order
    // matters. The last press comes back to start, which leaves the server's toggles as the test
    // found them.
    const Step steps[] = {
        {"Caps_Lock", {start.numLock, !start.capsLock}},
        {"Num_Lock", {!start.numLock, !start.capsLock}},
        {"Caps_Lock", {!start.numLock, start.capsLock}},
        {"Num_Lock", start},
    };
    for (const Step& step : steps) {
        // The spy must exist before the key is pressed, or it could miss the signal; wait then
        // runs the event loop in which the change can arrive.
        QSignalSpy changed(&watcher, &keyboardstate::Watcher::changed);
        pressKey(step.key);
        EXPECT_TRUE(changed.wait(5000)) << step.key << " was pressed but no change came";
        ASSERT_TRUE(watcher.toggles().has_value());
        EXPECT_EQ(watcher.toggles()->numLock, step.expected.numLock) << "after " << step.key;
        EXPECT_EQ(watcher.toggles()->capsLock, step.expected.capsLock) << "after " << step.key;
    }
}
