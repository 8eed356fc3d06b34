/*
 * Converts between QFont and QColor and the plain numbers and names that are stored. Sizes go
 * through the 96 pixels per inch rule in both directions, colours are packed with red in the
 * lowest byte, and styles are bits that stylesText() spells out. A negative colour is looked up in
 * the application's palette when it is converted, so it follows the current theme.
 */
#include "platform/FontValue.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

int FontValue::heightForPoints(int points)
{
    // 10 points are 13.33 pixels, which rounds to 13 and gives -13.
    return -static_cast<int>(std::lround(points * 96.0 / 72.0));
}

FontValue FontValue::fromFont(const QFont& font, int colour)
{
    FontValue value;
    value.name = font.family();
    // pointSize() is -1 for a font set in pixels; its size is then worked back, so 13 pixels give
    // 9.75 and are kept as 10 points.
    value.size = font.pointSize() > 0 ? font.pointSize()
                                      : static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
    value.height = heightForPoints(value.size);
    value.colour = colour;
    value.pitch = font.fixedPitch() ? Fixed : Default;
    value.styles = (font.bold() ? Bold : 0u) | (font.italic() ? Italic : 0u) | (font.underline() ? Underline : 0u)
        | (font.strikeOut() ? StrikeOut : 0u);
    return value;
}

QFont FontValue::toFont() const
{
    QFont font(name);
    // The point size wins over the height. With both at 0 the font keeps its default size; the
    // lower bound of 1 is there because Qt refuses a point size of 0.
    if (size > 0)
        font.setPointSize(size);
    else if (height != 0)
        font.setPointSize(std::max(1, static_cast<int>(std::lround(std::abs(height) * 72.0 / 96.0))));
    if (pitch == Fixed) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    font.setBold(styles & Bold);
    font.setItalic(styles & Italic);
    font.setUnderline(styles & Underline);
    font.setStrikeOut(styles & StrikeOut);
    return font;
}

QColor FontValue::toColour(int colour)
{
    if (colour < 0) {
        const QPalette palette = QApplication::palette();
        // The low byte holds the system colour's number: kWindowTextColour has 8 there and takes
        // the default branch.
        switch (colour & 0xFF) {
        case 5: // window background
            return palette.color(QPalette::Base);
        case 13: // highlight
            return palette.color(QPalette::Highlight);
        case 14: // highlighted text
            return palette.color(QPalette::HighlightedText);
        case 17: // grey text
            return palette.color(QPalette::Disabled, QPalette::Text);
        default: // window text and the rest
            return palette.color(QPalette::Text);
        }
    }
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int FontValue::fromColour(const QColor& colour)
{
    // Alpha is dropped and the result is never negative, so a system colour that went through
    // toColour() comes back as a fixed colour.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QString FontValue::stylesText(unsigned styles, StrikeOutSpelling spelling)
{
    QString text;
    if (styles & Bold)
        text += QStringLiteral("fsBold,");
    if (styles & Italic)
        text += QStringLiteral("fsItalic,");
    if (styles & Underline)
        text += QStringLiteral("fsUnderline,");
    if (styles & StrikeOut)
        text += spelling == StrikeOutSpelling::FontCommand ? QStringLiteral("fsStrikeout") : QStringLiteral("fsStrikeOut");
    // The strike-out name comes last and carries no comma, so a comma is left over only without
    // it. No styles at all give "[]".
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return QLatin1Char('[') + text + QLatin1Char(']');
}
