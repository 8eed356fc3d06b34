/*
 * Opens the font and colour dialog on a given font and colour and reads the choice back, before
 * and after the colour is set from code; a disabled case only saves a picture.
 */
#include "platform/FontColourDialog.h"

#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(FontColourDialog, GivesBackTheFontAndTheColourItWasGivenUntilTheUserChanges)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(14);
    FontColourDialog dialog({font, QColor(200, 10, 10)});
    EXPECT_EQ(dialog.choice().font.pointSize(), 14);
    EXPECT_EQ(dialog.choice().colour, QColor(200, 10, 10));
    // The tooltip spells the colour in hexadecimal: 200 is c8 and 10 is 0a, which gives #c80a0a.
    EXPECT_EQ(dialog.colourButton()->toolTip(), "#c80a0a");
    dialog.setColour(Qt::blue);
    EXPECT_EQ(dialog.choice().colour, QColor(Qt::blue));
    EXPECT_EQ(dialog.choice().font.pointSize(), 14);
}

// Writes a picture of the dialog when WRENLET_SCREENSHOT_DIR names a folder.
TEST(FontColourDialog, DISABLED_Screenshot)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    FontColourDialog dialog({QFont(QStringLiteral("DejaVu Sans")), QColor(0x12, 0x80, 0x90)});
    dialog.show();
    dialog.grab().save(QDir(folder).filePath(QStringLiteral("font-colour.png")));
}
