#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// A text font as the settings file keeps it: face name, height in pixels
// (negative for a character height), point size, colour, pitch and styles.
struct FontValue {
    enum Pitch { Default = 0, Variable = 1, Fixed = 2 };
    enum Style : unsigned { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    // The system's window-text colour, as the stored colour value names it.
    static constexpr int kWindowTextColour = -2147483640;

    int colour = kWindowTextColour;
    int height = -13;
    QString name;
    int pitch = Default;
    int size = 10;
    unsigned styles = 0;

    bool operator==(const FontValue&) const = default;

    // Height = -round(points x 96 / 72), the rule at 96 pixels per inch.
    static int heightForPoints(int points);

    static FontValue fromFont(const QFont& font, int colour);
    QFont toFont() const;
    // A stored colour value: 0x00BBGGRR, or a negative system colour number.
    static QColor toColour(int colour);
    static int fromColour(const QColor& colour);

    // "[fsBold,fsItalic]" with the member names the font command writes
    // ("fsStrikeout") or those of the form storage ("fsStrikeOut").
    enum class StrikeOutSpelling { FontCommand, FormStorage };
    static QString stylesText(unsigned styles, StrikeOutSpelling spelling);
};
