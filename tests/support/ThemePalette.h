#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

// The palettes the glyph and screenshot tests draw in: the style's own light
// one and a dark one such as a desktop's dark theme gives.
namespace themepalette {

QPalette light();
QPalette dark();

// Puts the Fusion style and the palette on the application for the life of
// the object, and the previous style, palette and font back afterwards. A
// font scale above 1 stands for a desktop set to a larger text size.
class Scope {
public:
    explicit Scope(const QPalette& palette, double fontScale = 1.0);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    QString m_style;
    QPalette m_palette;
    QFont m_font;
};

} // namespace themepalette
