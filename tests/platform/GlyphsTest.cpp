/*
 * Draws the program's glyphs onto the button face of a light and a dark palette and judges the
 * pictures by their pixels. The helpers render an icon to an image, measure how far colours lie
 * apart, and count or look for pixels. The tests use them to check contrast, greying, recolouring
 * of the outline, and redrawing after a palette change. The helpers read the application's current
 * palette, so an image must be drawn and measured under the same one.
 */
#include "platform/Glyphs.h"

#include "tests/support/ThemePalette.h"
#include "tests/support/WrenletFixture.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <cmath>

// Q_INIT_RESOURCE declares a function in the namespace where it is used, so this helper has to
// stand outside the unnamed namespace below.
static void loadGlyphs()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

class GlyphsTest : public WrenletFixture {
protected:
    void SetUp() override
    {
        WrenletFixture::SetUp();
        loadGlyphs();
    }
};

QStringList glyphNames()
{
    QStringList names;
    // The last four characters, ".svg", are cut off, since glyphs::icon takes the bare name.
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}))
        names << file.chopped(4);
    return names;
}

// The glyph as a button shows it: drawn on the palette's button face.
QImage onButtonFace(const QIcon& icon, QIcon::Mode mode, int extent = 24)
{
    // The format has no alpha channel, so clear parts of the glyph end up as the button face and
    // can be told from it by colour alone.
    QImage image(extent, extent, QImage::Format_RGB32);
    image.fill(QApplication::palette().color(QPalette::Button));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, icon.pixmap(extent, extent, mode));
    return image;
}

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white. Alpha is left out.
int distance(const QColor& one, const QColor& other)
{
    return std::abs(one.red() - other.red()) + std::abs(one.green() - other.green()) +
           std::abs(one.blue() - other.blue());
}

// Pixels that stand out from the button face by a step of colour.
int standingOut(const QImage& image, int step)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += distance(image.pixelColor(x, y), face) >= step;
    return count;
}

bool holdsColourNear(const QImage& image, const QColor& wanted, int tolerance = 24)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), wanted) <= tolerance)
                return true;
    return false;
}

// Saturation runs from 0 for pure grey to 255; up to 60 still counts as grey.
int saturatedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).hsvSaturation() > 60;
    return count;
}

TEST_F(GlyphsTest, EveryGlyphShowsAsWellOnDarkButtonsAsOnLightOnesAndGreysWhenDisabled)
{
    const QStringList names = glyphNames();
    // Without a lower bound an empty resource folder would let the loops below pass with nothing
    // checked.
    ASSERT_GE(names.size(), 50);
    // What stands out of each glyph on a light button, then on a dark one.
    QHash<QString, int> onLight;
    // Light comes first, so a glyph's first visit stores its count and its second is compared with
    // it: 200 pixels on light ask for at least 140 on dark.
    for (const auto& [theme, palette] : {std::pair{"light", themepalette::light()}, {"dark", themepalette::dark()}}) {
        const themepalette::Scope scope(palette);
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(theme) + " " + name.toStdString());
            const QIcon icon = glyphs::icon(name);
            const int shown = standingOut(onButtonFace(icon, QIcon::Normal), 120);
            EXPECT_GE(shown, 40);
            // An outline lost in the dark face leaves only the fills and accents.
            if (onLight.contains(name))
                EXPECT_GE(shown, onLight[name] * 7 / 10);
            else
                onLight[name] = shown;
            const QImage greyed = onButtonFace(icon, QIcon::Disabled);
            EXPECT_GE(standingOut(greyed, 60), 20) << "a greyed glyph still shows";
            EXPECT_EQ(saturatedPixels(greyed), 0) << "a greyed glyph has no colour";
        }
    }
}

TEST_F(GlyphsTest, OutlineTakesTheButtonTextColourAndAccentsStay)
{
    const themepalette::Scope scope(themepalette::dark());
    const QColor text = QApplication::palette().color(QPalette::ButtonText);
    const QColor greyedText = QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
    // The outline colour that must give way to the palette's button text; finding it on a dark
    // button means the glyph was not recoloured.
    const QColor drawnOutline(0x2d, 0x3a, 0x4a);

    const QImage left = onButtonFace(glyphs::icon("btnleft"), QIcon::Normal, 48);
    EXPECT_TRUE(holdsColourNear(left, text));
    EXPECT_FALSE(holdsColourNear(left, drawnOutline));
    EXPECT_TRUE(holdsColourNear(onButtonFace(glyphs::icon("btnleft"), QIcon::Disabled, 48), greyedText));

    // The red cross of Delete and the green check of Spell Check keep their meaning.
    EXPECT_TRUE(holdsColourNear(onButtonFace(glyphs::icon("btndelete"), QIcon::Normal, 48), QColor(0xd9, 0x53, 0x4f)));
    EXPECT_TRUE(holdsColourNear(onButtonFace(glyphs::icon("btnspell"), QIcon::Normal, 48), QColor(0x3f, 0x9d, 0x5a)));
    EXPECT_TRUE(glyphs::icon("nosuchglyph").isNull());
}

TEST_F(GlyphsTest, ShownGlyphsAreDrawnAgainWhenThePaletteChanges)
{
    const themepalette::Scope scope(themepalette::light());
    QWidget window;
    auto* button = new QToolButton(&window);
    button->setIcon(glyphs::icon("btnleft"));
    button->setIconSize({32, 32});
    button->resize(40, 40);
    auto* picture = new QLabel(&window);
    picture->move(50, 0);
    glyphs::showPicture(*picture, QStringLiteral("document"), {32, 32});
    window.show();

    // Grabs both widgets anew at each call, so the same check serves before and after the palette
    // change. The first of the pair is the button, the second the label.
    const auto outlineShown = [&](const QColor& colour) {
        return std::pair{holdsColourNear(button->grab().toImage(), colour),
                         holdsColourNear(picture->grab().toImage(), colour)};
    };
    const QColor lightText = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(outlineShown(lightText), std::pair(true, true));

    QApplication::setPalette(themepalette::dark());
    // Lets the events that follow the palette change reach the widgets before they are grabbed
    // again.
    QApplication::processEvents();
    const QColor darkText = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(outlineShown(darkText), std::pair(true, true));
    // The old colour must be gone too, or a glyph drawn over its former picture would pass.
    EXPECT_EQ(outlineShown(lightText), std::pair(false, false));
}

} // namespace
