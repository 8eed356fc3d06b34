/*
 * Checks that lookups by object name return the window's own control, and otherwise throw an
 * exception naming both the control and the window.
 */
#include "tests/support/Found.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns "found" when nothing is thrown, so an unexpected match shows up as a plain text
// difference.
std::string missedName(const QObject& window, const char* name)
{
    try {
        found::child<QLabel>(window, name);
    } catch (const found::Missing& missing) {
        return missing.what();
    }
    return "found";
}

} // namespace

TEST(Found, AControlThatIsNotTheWindowsOwnEndsTheLookupWithItsName)
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    auto* panel = new QLabel(&window);
    panel->setObjectName(QStringLiteral("pnlInformation"));
    // Being a child of the window puts the dialog's label in the window's object tree, where a
    // plain recursive search would find it.
    auto* dialog = new QDialog(&window);
    auto* dialogLabel = new QLabel(dialog);
    dialogLabel->setObjectName(QStringLiteral("lblFound"));

    EXPECT_EQ(found::child<QLabel>(window, "pnlInformation"), panel);
    EXPECT_EQ(found::child<QLabel>(dialog, "lblFound"), dialogLabel);
    EXPECT_EQ(missedName(window, "pnlMissing"), "no control named pnlMissing in frmMain");
    // The dialog's label belongs to the dialog, not to the window that owns it.
    EXPECT_EQ(missedName(window, "lblFound"), "no control named lblFound in frmMain");
    EXPECT_THROW(found::action(window, "mniSave"), found::Missing);
}
