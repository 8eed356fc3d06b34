// A build step: draws the program's SVG pictures as PNGs, so that the
// program draws no SVG while it runs.
//   render-icon ICON.svg SIZE OUT.png
//       the icon as a square PNG of the given size, for the window icon and
//       the icon theme's fixed-size folders;
//   render-icon --glyphs FOLDER SIZE,SIZE... GLYPH.svg...
//       each glyph at each size as FOLDER/<glyph>/<size>.png, in two halves
//       side by side: on the left the glyph with its outline black, on the
//       right the outline's share of each pixel, as white of that opacity.
//       The program puts the palette's colour for the outline in (Glyphs).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>

namespace {

// The colour the glyph files draw their outlines in.
constexpr char kOutline[] = "#2d3a4a";

QImage drawn(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

QImage drawnWithOutline(const QByteArray& svg, const char* colour, int size)
{
    QByteArray coloured = svg;
    coloured.replace(kOutline, colour);
    coloured.replace(QByteArray(kOutline).toUpper(), colour);
    QSvgRenderer renderer(coloured);
    if (!renderer.isValid())
        return {};
    return drawn(renderer, size);
}

// Every fill but the outline is drawn the same in both pictures, so what
// the outline adds to a pixel is the difference between its white and its
// black picture.
QImage glyphHalves(const QByteArray& svg, int size)
{
    const QImage black = drawnWithOutline(svg, "#000000", size);
    const QImage white = drawnWithOutline(svg, "#ffffff", size);
    if (black.isNull() || white.isNull())
        return {};
    QImage halves(2 * size, size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb base = black.pixel(x, y);
            const QRgb lit = white.pixel(x, y);
            const int share = std::clamp(((qRed(lit) - qRed(base)) + (qGreen(lit) - qGreen(base)) +
                                          (qBlue(lit) - qBlue(base))) / 3,
                                         0, qAlpha(base));
            halves.setPixel(x, y, base);
            halves.setPixel(size + x, y, qRgba(share, share, share, share));
        }
    }
    return halves;
}

int renderIcon(const char* svg, const char* sizeText, const char* out)
{
    QSvgRenderer renderer(QString::fromLocal8Bit(svg));
    bool numeric = false;
    const int size = QByteArray(sizeText).toInt(&numeric);
    if (!renderer.isValid() || !numeric || size < 1 || size > 1024) {
        std::fprintf(stderr, "render-icon: cannot render %s at %s pixels\n", svg, sizeText);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    if (!image.save(QString::fromLocal8Bit(out), "PNG")) {
        std::fprintf(stderr, "render-icon: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

int renderGlyphs(const QString& folder, const QByteArray& sizeList, int count, char** svgs)
{
    QList<int> sizes;
    for (const QByteArray& text : sizeList.split(',')) {
        bool numeric = false;
        const int size = text.toInt(&numeric);
        if (!numeric || size < 1 || size > 1024) {
            std::fprintf(stderr, "render-icon: %s is no size\n", text.constData());
            return 2;
        }
        sizes << size;
    }
    for (int i = 0; i < count; ++i) {
        const QString path = QString::fromLocal8Bit(svgs[i]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "render-icon: cannot read %s\n", svgs[i]);
            return 1;
        }
        const QByteArray svg = file.readAll();
        const QString glyphFolder = folder + QLatin1Char('/') + QFileInfo(path).completeBaseName();
        if (!QDir().mkpath(glyphFolder)) {
            std::fprintf(stderr, "render-icon: cannot make %s\n", qPrintable(glyphFolder));
            return 1;
        }
        for (const int size : sizes) {
            const QImage halves = glyphHalves(svg, size);
            const QString out = QStringLiteral("%1/%2.png").arg(glyphFolder).arg(size);
            if (halves.isNull()) {
                std::fprintf(stderr, "render-icon: cannot render %s at %d pixels\n", svgs[i], size);
                return 1;
            }
            if (!halves.save(out, "PNG")) {
                std::fprintf(stderr, "render-icon: cannot write %s\n", qPrintable(out));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool glyphs = argc >= 5 && QByteArray(argv[1]) == "--glyphs";
    if (!glyphs && argc != 4) {
        std::fprintf(stderr, "usage: render-icon ICON.svg SIZE OUT.png\n"
                             "       render-icon --glyphs FOLDER SIZE,SIZE... GLYPH.svg...\n");
        return 2;
    }
    // A build step has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (glyphs)
        return renderGlyphs(QString::fromLocal8Bit(argv[2]), argv[3], argc - 4, argv + 4);
    return renderIcon(argv[1], argv[2], argv[3]);
}
