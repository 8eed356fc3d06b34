#include "tests/platform/x11/X11Support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <QWidget>

#include <string>

// What the window system shows of the program's windows, read back from a
// real X server (X11Main.cpp) with xprop.
namespace {

// A property of a window as xprop prints its value: "text", or "one", "two".
QString property(const QWidget& window, const char* name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(name)});
    xprop.waitForFinished(10000);
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    return line.mid(line.indexOf(QLatin1String(" = ")) + 3);
}

} // namespace

TEST(WindowTitleX11, EachWindowIsTitledWithItsCaptionAlone)
{
    if (const std::string missing = missingForX11("xprop"); !missing.empty())
        GTEST_SKIP() << missing;

    // The main window with a maximised document, a question and a dialog.
    for (const char* caption : {"Wrenlet+ - [notes.txt]", "Confirm", "Find - notes.txt"}) {
        QWidget window;
        window.setWindowTitle(QString::fromLatin1(caption));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(property(window, "_NET_WM_NAME").toStdString(), '"' + std::string(caption) + '"');
        // The desktop finds the entry, and with it the name "Wrenlet+", by the window's class.
        EXPECT_TRUE(property(window, "WM_CLASS").endsWith(QLatin1String(", \"wrenlet\""))) << caption;
    }
}
