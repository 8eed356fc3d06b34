/*
 * Turns SVG resources into icons whose colours follow the application palette. A glyph name leads
 * to one shared icon, whose engine holds the SVG text, rewrites the colour codes in it, renders it
 * at the asked pixel size and keeps the pixmap under a key that includes the palette colours. What
 * paints through the icon gets the new colours at its next paint, while a label holds a finished
 * pixmap and so needs an event filter to hand it a new one.
 */
#include "platform/Glyphs.h"

#include "platform/ApplicationWide.h"

#include <QColor>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// The colour the glyph files draw their outlines in.
constexpr QRgb kOutline = 0x2d3a4a;

QColor outlineColour(QIcon::Mode mode)
{
    return QGuiApplication::palette().color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                            QPalette::ButtonText);
}

// A greyed glyph keeps its shapes but loses its colours: each fill becomes
// a grey of its own lightness, halfway to the disabled button face.
QColor greyed(const QColor& colour)
{
    // The mean of two grey levels: a fill of grey 100 on a button face of grey 240 becomes 170, so
    // light and dark fills stay apart but lose contrast.
    const QColor face = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Button);
    const int grey = qGray(colour.rgb());
    const int mixed = (grey + qGray(face.rgb())) / 2;
    return QColor(mixed, mixed, mixed);
}

// The glyph's SVG text with its colours for the mode.
QByteArray colouredSvg(const QByteArray& svg, QIcon::Mode mode)
{
    // Only six-digit codes are recoloured; a colour written by name or with three digits stays as
    // it is in every mode.
    static const QRegularExpression hexColour(QStringLiteral("#[0-9a-fA-F]{6}"));
    const QString text = QString::fromUtf8(svg);
    const QColor outline = outlineColour(mode);
    QString result;
    result.reserve(text.size());
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : hexColour.globalMatch(text)) {
        result += QStringView(text).mid(last, match.capturedStart() - last);
        const QColor colour(match.captured());
        QColor shown = colour;
        // rgb() carries an opaque alpha byte that kOutline lacks, so the alpha is masked off
        // before comparing. The outline is tested first because it takes its palette colour in the
        // disabled mode too and must not be greyed.
        if ((colour.rgb() & 0xffffff) == kOutline)
            shown = outline;
        else if (mode == QIcon::Disabled)
            shown = greyed(colour);
        result += shown.name(QColor::HexRgb);
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result.toUtf8();
}

class GlyphEngine final : public QIconEngine {
public:
    explicit GlyphEngine(const QString& name)
    {
        // The text is read once, here. A name without a resource leaves it empty, which makes the
        // icon null and its pixmaps empty.
        QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
        if (file.open(QIODevice::ReadOnly))
            m_svg = file.readAll();
    }

    QIconEngine* clone() const override { return new GlyphEngine(*this); }
    QString key() const override { return QStringLiteral("wrenlet-glyph"); }
    bool isNull() override { return m_svg.isEmpty(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Rendering at the device's own density keeps edges sharp: a 16 by 16 rectangle at a ratio
        // of 2 is drawn from 32 by 32 pixels.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (m_svg.isEmpty() || size.isEmpty())
            return {};
        // Active and selected glyphs look like normal ones.
        if (mode != QIcon::Disabled)
            mode = QIcon::Normal;
        const QSize pixels = size * scale;
        // Both palette colours are part of the key, so a changed palette misses the cache and the
        // glyph is drawn anew without the cache being told.
        const QString cacheKey = QStringLiteral("%1,%2,%3,%4,%5")
                                     .arg(pixels.width())
                                     .arg(pixels.height())
                                     .arg(int(mode))
                                     .arg(outlineColour(mode).rgba())
                                     .arg(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Button).rgba());
        if (const auto found = m_cache.constFind(cacheKey); found != m_cache.constEnd())
            return *found;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the SVG need not cover all of it.
        image.fill(Qt::transparent);
        QSvgRenderer renderer(colouredSvg(m_svg, mode));
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QPixmap drawn = QPixmap::fromImage(image);
        drawn.setDevicePixelRatio(scale);
        // Old palettes are of no further use.
        if (m_cache.size() > 32)
            m_cache.clear();
        // The check before this insertion lets the cache reach 33 pixmaps; the next new one
        // empties it and starts again at one.
        m_cache.insert(cacheKey, drawn);
        return drawn;
    }

private:
    QByteArray m_svg;
    QHash<QString, QPixmap> m_cache;
};

struct GlyphCache final : public QObject {
    using QObject::QObject;
    QHash<QString, QIcon> icons;
};

// Draws a label's picture again when its palette changes.
class PictureRefresher final : public QObject {
public:
    // The label is the parent and deletes the refresher with itself, so the reference to it needs
    // no check.
    PictureRefresher(QLabel& label, const QString& name, QSize size)
        : QObject(&label), m_label(label), m_icon(glyphs::icon(name)), m_size(size)
    {
        label.installEventFilter(this);
        draw();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_label &&
            (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
            draw();
        // The event is only observed; returning true would keep the palette change from the label
        // itself.
        return false;
    }

private:
    void draw() { m_label.setPixmap(m_icon.pixmap(m_size)); }

    QLabel& m_label;
    QIcon m_icon;
    QSize m_size;
};

} // namespace

namespace glyphs {

QIcon icon(const QString& name)
{
    // One icon a glyph for the whole program: every window's buttons share
    // its drawn pixmaps.
    GlyphCache* cache = &applicationWide<GlyphCache>([](QObject* parent) { return new GlyphCache(parent); });
    // The name is looked up first so that its resource is read only once. A name without a
    // resource is kept too, as a null icon.
    auto found = cache->icons.find(name);
    if (found == cache->icons.end())
        found = cache->icons.insert(name, QIcon(new GlyphEngine(name)));
    return *found;
}

QIcon icon(const char* name)
{
    return icon(QString::fromLatin1(name));
}

void showPicture(QLabel& label, const QString& name, QSize size)
{
    new PictureRefresher(label, name, size);
}

} // namespace glyphs
