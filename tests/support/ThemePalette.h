#pragma once

#include <QPalette>

// The palettes the glyph and screenshot tests draw in: the style's own light
// one and a dark one such as a desktop's dark theme gives.
namespace themepalette {

QPalette light();
QPalette dark();

// Puts the Fusion style and the palette on the application for the life of
// the object, and the previous style and palette back afterwards.
class Scope {
public:
    explicit Scope(const QPalette& palette);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    QString m_style;
    QPalette m_palette;
};

} // namespace themepalette
