#include "platform/SharedStyle.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Where Qt keeps the pictures of its common style.
const QString kCommonStylePictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images");

class SharedStyle final : public QProxyStyle {
public:
    SharedStyle(QStyle* base, const QString& kind) : QProxyStyle(base), m_kind(kind) {}

    const QString& kind() const { return m_kind; }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        // As the common style reads it for the icons that have a side.
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        // A new palette or icon theme may change what the style gives.
        const qint64 palette = QGuiApplication::palette().cacheKey();
        const QString theme = QIcon::themeName();
        if (palette != m_palette || theme != m_theme) {
            m_icons.clear();
            m_palette = palette;
            m_theme = theme;
        }
        const int key = 2 * int(icon) + (direction == Qt::RightToLeft ? 1 : 0);
        if (const auto found = m_icons.constFind(key); found != m_icons.constEnd())
            return *found;
        QIcon made = readByName(icon, direction);
        if (made.isNull())
            made = QProxyStyle::standardIcon(icon, option, widget);
        m_icons.insert(key, made);
        return made;
    }

private:
    // The icons every window asks for at start, which Fusion takes from the
    // common style's pictures: read here as PNG by name, all their sizes, as
    // Qt's own style reads them.
    QIcon readByName(StandardPixmap icon, Qt::LayoutDirection direction) const
    {
        if (m_kind.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            return {};
        QString pattern;
        bool rightToLeft = false;
        switch (icon) {
        case SP_ToolBarHorizontalExtensionButton:
            rightToLeft = direction == Qt::RightToLeft;
            pattern = rightToLeft ? QStringLiteral("toolbar-ext-h-rtl-*.png") : QStringLiteral("toolbar-ext-h-*.png");
            break;
        case SP_ToolBarVerticalExtensionButton:
            pattern = QStringLiteral("toolbar-ext-v-*.png");
            break;
        case SP_TitleBarMaxButton:
            pattern = QStringLiteral("titlebar-max-*.png");
            break;
        default:
            return {};
        }
        QIcon read;
        const QDir folder(kCommonStylePictures);
        for (const QString& file : folder.entryList({pattern}, QDir::Files)) {
            if (!rightToLeft && file.contains(QLatin1String("-rtl-")))
                continue;
            QImageReader reader(folder.filePath(file), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (image.isNull())
                return {};
            read.addPixmap(QPixmap::fromImage(image));
        }
        return read;
    }

    QString m_kind;
    mutable QHash<int, QIcon> m_icons;
    mutable qint64 m_palette = 0;
    mutable QString m_theme;
};

} // namespace

namespace sharedstyle {

void install()
{
    const QString kind = styleName();
    if (dynamic_cast<SharedStyle*>(QApplication::style()))
        return;
    QStyle* base = QStyleFactory::create(kind);
    if (!base)
        return;
    QApplication::setStyle(new SharedStyle(base, kind));
}

QString styleName()
{
    QStyle* style = QApplication::style();
    if (const auto* shared = dynamic_cast<const SharedStyle*>(style))
        return shared->kind();
    return style ? style->name() : QString();
}

} // namespace sharedstyle
