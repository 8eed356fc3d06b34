/*
 * Supplies a light and a dark palette and swaps the whole application's look for the life of a
 * Scope. The light one is asked of a Fusion style made for the purpose, the dark one is built
 * colour by colour. A Scope changes global state of QApplication, so one must exist first, and
 * nested scopes have to end in reverse order to restore the right look.
 */
#include "tests/support/ThemePalette.h"

#include "platform/SharedStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace themepalette {

QPalette light()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

QPalette dark()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x23, 0x23, 0x23);
    const QColor text(0xee, 0xee, 0xee);
    const QColor greyed(0x80, 0x80, 0x80);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    // setColor without a group sets the role in all groups, so the greyed text has to come after
    // the calls above or they would overwrite it.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyed);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    return palette;
}

// The initialisers save the present look before the body changes it.
Scope::Scope(const QPalette& palette, double fontScale)
    : m_style(sharedstyle::styleName()), m_palette(QApplication::palette()), m_font(QApplication::font())
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    sharedstyle::install();
    QApplication::setPalette(palette);
    if (fontScale != 1.0) {
        QFont larger = m_font;
        // A font set in pixels has a point size of -1 and is scaled by its pixels instead: 13
        // pixels at 1.5 give 19.5, rounded to 20.
        if (larger.pointSizeF() > 0)
            larger.setPointSizeF(larger.pointSizeF() * fontScale);
        else
            larger.setPixelSize(qRound(larger.pixelSize() * fontScale));
        QApplication::setFont(larger);
    }
}

Scope::~Scope()
{
    QApplication::setStyle(QStyleFactory::create(m_style));
    sharedstyle::install();
    QApplication::setPalette(m_palette);
    QApplication::setFont(m_font);
}

} // namespace themepalette
