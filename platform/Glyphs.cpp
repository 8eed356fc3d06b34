#include "platform/Glyphs.h"

#include "platform/ApplicationWide.h"

#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace {

QColor outlineColour(QIcon::Mode mode)
{
    return QGuiApplication::palette().color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                            QPalette::ButtonText);
}

QString glyphFolder(const QString& name)
{
    return QStringLiteral(":/glyphs/") + name;
}

// A drawing of the build, read as PNG by name: guessing the format would
// load every image plugin to ask it.
QImage readDrawing(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The glyph in the palette's colours from a drawing of the build (the glyph
// with a black outline beside the outline's share of each pixel): the
// outline takes the button-text colour. A greyed glyph keeps its shapes but
// loses its colours: each fill becomes a grey of its own lightness, halfway
// to the disabled button face.
QImage coloured(const QImage& halves, QIcon::Mode mode)
{
    const int size = halves.width() / 2;
    const QColor outline = outlineColour(mode);
    const int outlineRed = outline.red();
    const int outlineGreen = outline.green();
    const int outlineBlue = outline.blue();
    const int faceGrey = qGray(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Button).rgb());
    QImage glyph(size, halves.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < halves.height(); ++y) {
        const auto* base = reinterpret_cast<const QRgb*>(halves.constScanLine(y));
        const QRgb* share = base + size;
        auto* out = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(base[x]);
            const int drawnOutline = qAlpha(share[x]);
            int red = qRed(base[x]);
            int green = qGreen(base[x]);
            int blue = qBlue(base[x]);
            if (mode == QIcon::Disabled) {
                // The pixel holds its fills premultiplied, so their greys add up as the fills do.
                const int fills = std::max(0, alpha - drawnOutline);
                red = green = blue = (qGray(red, green, blue) + faceGrey * fills / 255) / 2;
            }
            const auto channel = [&](int fill, int outlineChannel) {
                return std::min(alpha, fill + (drawnOutline * outlineChannel + 127) / 255);
            };
            out[x] = qRgba(channel(red, outlineRed), channel(green, outlineGreen), channel(blue, outlineBlue), alpha);
        }
    }
    return glyph;
}

class GlyphEngine final : public QIconEngine {
public:
    explicit GlyphEngine(const QString& name) : m_name(name), m_exists(QFileInfo(glyphFolder(name)).isDir()) {}

    QIconEngine* clone() const override { return new GlyphEngine(*this); }
    QString key() const override { return QStringLiteral("wrenlet-glyph"); }
    bool isNull() override { return !m_exists; }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon asks with the size in the device's pixels, the scale already applied.
    QPixmap scaledPixmap(const QSize& pixels, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (!m_exists || pixels.isEmpty())
            return {};
        // Active and selected glyphs look like normal ones.
        if (mode != QIcon::Disabled)
            mode = QIcon::Normal;
        const QString cacheKey = QStringLiteral("%1,%2,%3,%4,%5")
                                     .arg(pixels.width())
                                     .arg(pixels.height())
                                     .arg(int(mode))
                                     .arg(outlineColour(mode).rgba())
                                     .arg(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Button).rgba());
        if (const auto found = m_cache.constFind(cacheKey); found != m_cache.constEnd())
            return *found;
        const int side = drawnSide(pixels);
        if (side == 0)
            return {};
        QImage image = coloured(readDrawing(QStringLiteral("%1/%2.png").arg(glyphFolder(m_name)).arg(side)), mode);
        if (image.size() != pixels)
            image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmap drawn = QPixmap::fromImage(image);
        drawn.setDevicePixelRatio(scale);
        // Old palettes are of no further use.
        if (m_cache.size() > 32)
            m_cache.clear();
        m_cache.insert(cacheKey, drawn);
        return drawn;
    }

private:
    // The side of the drawing to show at pixels: its own when the build drew
    // it, else the smallest drawing that covers it, else the largest.
    int drawnSide(QSize pixels)
    {
        if (pixels.width() == pixels.height() &&
            QFileInfo::exists(QStringLiteral("%1/%2.png").arg(glyphFolder(m_name)).arg(pixels.width())))
            return pixels.width();
        if (m_sides.isEmpty()) {
            for (const QString& file : QDir(glyphFolder(m_name)).entryList({QStringLiteral("*.png")}))
                m_sides << file.chopped(4).toInt();
            std::sort(m_sides.begin(), m_sides.end());
        }
        if (m_sides.isEmpty())
            return 0;
        const int needed = std::max(pixels.width(), pixels.height());
        const auto covering = std::lower_bound(m_sides.cbegin(), m_sides.cend(), needed);
        return covering == m_sides.cend() ? m_sides.constLast() : *covering;
    }

    QString m_name;
    bool m_exists;
    QList<int> m_sides;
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
