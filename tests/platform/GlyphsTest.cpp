/*
 * Checks the glyph icons by rendering them and looking at the pixels under a light and a dark
 * palette. Some helpers paint an icon on the button face or redraw its SVG in the palette's
 * colours; others count, search or compare the pixels of such pictures. The application palette is
 * the state they share: they read it at the moment of the call, so a picture and the check on it
 * belong under the same palette. The icons come from the ":/icons" resources, which the fixture
 * registers before a test body runs.
 */
#include "platform/Glyphs.h"

#include "tests/support/ThemePalette.h"
#include "tests/support/WrenletFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QToolButton>

#include <cmath>

// Stands outside the anonymous namespace because Q_INIT_RESOURCE declares an external function;
// inside a namespace that declaration would name a different function and the link would fail.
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

// The names come from the resource folder itself, so a new SVG is tested without a change here.
// chopped(4) takes off the ending: "btnleft.svg" becomes "btnleft".
QStringList glyphNames()
{
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}))
        names << file.chopped(4);
    return names;
}

// The glyph as a button shows it: drawn on the palette's button face.
QImage onButtonFace(const QIcon& icon, QIcon::Mode mode, int extent = 24)
{
    // The format has no alpha: the button face shows through wherever the glyph is transparent, so
    // the helpers below can compare plain colours.
    QImage image(extent, extent, QImage::Format_RGB32);
    image.fill(QApplication::palette().color(QPalette::Button));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, icon.pixmap(extent, extent, mode));
    return image;
}

// The sum of the three channel differences, from 0 for equal colours to 765 between black and
// white. Between #2d3a4a and white it is 210 + 197 + 181 = 588.
int distance(const QColor& one, const QColor& other)
{
    return std::abs(one.red() - other.red()) + std::abs(one.green() - other.green()) +
           std::abs(one.blue() - other.blue());
}

// Pixels that stand out from the button face by a step of colour.
int standingOut(const QImage& image, int step)
{
    // Taken from the palette in force now, not from the image; under another palette than the one
    // it was drawn with, the background itself could count as standing out.
    const QColor face = QApplication::palette().color(QPalette::Button);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += distance(image.pixelColor(x, y), face) >= step;
    return count;
}

// One matching pixel is enough. The tolerance bounds the sum over the channels, so 24 allows a
// difference of 8 in red, green and blue together.
bool holdsColourNear(const QImage& image, const QColor& wanted, int tolerance = 24)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), wanted) <= tolerance)
                return true;
    return false;
}

// Saturation runs from 0 for a pure grey to 255, so the limit of 60 leaves a slight tint
// uncounted.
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
    // Without this floor an empty resource folder would pass, since the loops below would have
    // nothing to check.
    ASSERT_GE(names.size(), 50);
    // What stands out of each glyph on a light button, then on a dark one.
    QHash<QString, int> onLight;
    // The light palette has to come first: its pass fills onLight, and the dark pass then asks for
    // seven tenths of that count. A glyph with 100 pixels standing out on light needs 70 on dark.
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
            // A greyed glyph moves towards the face, so it is asked for half as much: a step of 60
            // instead of 120, in 20 pixels instead of 40.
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
    // The same outline colour that drawnFromSvg replaces; finding it in a drawn glyph would mean
    // the outline was not recoloured.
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

// The glyph as its SVG draws it in the palette's colours: the outline in the
// button-text colour, and when greyed every other colour a grey of its own
// lightness halfway to the disabled button face.
QImage drawnFromSvg(const QString& name, int extent, QIcon::Mode mode)
{
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns an image.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QString svg = QString::fromUtf8(file.readAll());
    const QPalette palette = QApplication::palette();
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    const int face = qGray(palette.color(QPalette::Disabled, QPalette::Button).rgb());
    static const QRegularExpression hexColour(QStringLiteral("#[0-9a-fA-F]{6}"));
    QString coloured;
    qsizetype last = 0;
    // Rebuilds the text piece by piece: what lies between the previous match and this one, then
    // the new colour. "last" marks the end of what is already copied; with no match at all it
    // stays 0 and the copy after the loop takes the whole text.
    for (const QRegularExpressionMatch& match : hexColour.globalMatch(svg)) {
        coloured += QStringView(svg).mid(last, match.capturedStart() - last);
        QColor colour(match.captured());
        // The mask drops the alpha byte, which rgb() sets to 0xff for these opaque colours.
        if ((colour.rgb() & 0xffffff) == 0x2d3a4a) {
            colour = palette.color(group, QPalette::ButtonText);
        } else if (mode == QIcon::Disabled) {
            // For the red #d9534f qGray gives 128; with a disabled face of 240 the result is (128
            // + 240) / 2 = 184, a grey of #b8b8b8.
            const int grey = (qGray(colour.rgb()) + face) / 2;
            colour = QColor(grey, grey, grey);
        }
        coloured += colour.name();
        last = match.capturedEnd();
    }
    coloured += QStringView(svg).mid(last);
    QSvgRenderer renderer(coloured.toUtf8());
    QImage image(extent, extent, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The largest difference of a colour channel, alpha included, between two pictures of a size.
int largestDifference(const QImage& one, const QImage& other)
{
    // With premultiplied channels a fully transparent pixel is 0 throughout, so colours nobody can
    // see do not count as a difference.
    const QImage a = one.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = other.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    // The bounds are those of the first picture; callers assert the size beforehand so that the
    // second is not read outside its edges.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

TEST_F(GlyphsTest, TheDrawingsOfTheBuildShowWhatTheSvgDrawsAtEverySizeInEveryPalette)
{
    for (const auto& [theme, palette] : {std::pair{"light", themepalette::light()}, {"dark", themepalette::dark()}}) {
        const themepalette::Scope scope(palette);
        for (const QString& name : glyphNames()) {
            for (const int extent : {16, 20, 24, 32, 40, 48, 64}) {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                    SCOPED_TRACE(std::string(theme) + " " + name.toStdString() + " " + std::to_string(extent) +
                                 (mode == QIcon::Disabled ? " greyed" : ""));
                    const QImage shown = glyphs::icon(name).pixmap(extent, extent, mode).toImage();
                    ASSERT_EQ(shown.size(), QSize(extent, extent));
                    // Rounding apart: a wrong colour or a lost shape differs by far more.
                    EXPECT_LE(largestDifference(shown, drawnFromSvg(name, extent, mode)), 6);
                }
            }
        }
    }
}

TEST_F(GlyphsTest, ASizeTheBuildDidNotDrawIsScaledFromTheNearestDrawing)
{
    const themepalette::Scope scope(themepalette::light());
    // 30 lies between two drawn sizes, 37 by 41 is not square, 12 is below the smallest size
    // compared above and 96 beyond the largest.
    for (const QSize size : {QSize(30, 30), QSize(37, 41), QSize(12, 12), QSize(96, 96)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage shown = glyphs::icon("btnspell").pixmap(size).toImage();
        ASSERT_EQ(shown.size(), size);
        // Scaling blends neighbouring pixels, hence twice the usual tolerance.
        EXPECT_TRUE(holdsColourNear(shown, QColor(0x3f, 0x9d, 0x5a), 48)) << "the green check is there";
    }
    // At scale 2 a tool bar's 24 pixels are the drawing of 48.
    const QPixmap doubled = glyphs::icon("btnleft").pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(doubled.deviceIndependentSize(), QSizeF(24, 24));
    ASSERT_EQ(doubled.size(), QSize(48, 48));
    EXPECT_LE(largestDifference(doubled.toImage(), drawnFromSvg("btnleft", 48, QIcon::Normal)), 6);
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

    // Grabbing renders the widget afresh, so the pair tells what the button and the label would
    // show now.
    const auto outlineShown = [&](const QColor& colour) {
        return std::pair{holdsColourNear(button->grab().toImage(), colour),
                         holdsColourNear(picture->grab().toImage(), colour)};
    };
    const QColor lightText = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(outlineShown(lightText), std::pair(true, true));

    QApplication::setPalette(themepalette::dark());
    QApplication::processEvents();
    const QColor darkText = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(outlineShown(darkText), std::pair(true, true));
    // The new colour alone would not prove a redraw of the whole outline; the old one must be gone
    // as well.
    EXPECT_EQ(outlineShown(lightText), std::pair(false, false));
}

} // namespace
