/*
 * Fills a submenu with a fixed row of items once and from then on changes just their text, data
 * and visibility. The full path travels in an item's data, from show to the triggered handler,
 * while the caption is for the eye.
 */
#include "app/PathListMenu.h"

#include "platform/CommandGuard.h"
#include "platform/FileName.h"

#include <QAction>
#include <QMenu>

namespace {

QString captionOf(const QString& path)
{
    // A list file edited by hand may name a file that is not UTF-8.
    QString caption = filename::shown(path);
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

} // namespace

PathListMenu::PathListMenu(QMenu* menu, Kind kind, std::function<void(const QString&)> open) : m_kind(kind)
{
    const QString prefix = kind == Kind::Recent ? QStringLiteral("mniMRU") : QStringLiteral("mniFav0");
    for (int i = 0; i < kItems; ++i) {
        if (i == 4) {
            m_divider = menu->addSeparator();
            // mniFav0 is cut to mniFav here and mniMRU stays whole, so the names are mniFavDiv and
            // mniMRUDiv.
            m_divider->setObjectName(prefix.left(6) + QStringLiteral("Div"));
            m_divider->setVisible(false);
        }
        QAction* item = menu->addAction(QString());
        item->setObjectName(prefix + QString::number(i + 1));
        item->setVisible(false);
        // The path is read at the click, so this one connection also serves paths that show sets
        // later.
        QObject::connect(item, &QAction::triggered, menu, [menu, item, open] {
            commandguard::run(menu, [item, open] { open(pathOf(item)); });
        });
        m_items[i] = item;
    }
}

void PathListMenu::show(const QStringList& paths)
{
    if (m_kind == Kind::Favorite)
        for (QAction* item : m_items)
            item->setVisible(false);
    for (int i = 0; i < paths.size() && i < kItems; ++i) {
        // An empty entry keeps its place: "a", "", "c" fills items 1 and 3.
        if (paths.at(i).isEmpty())
            continue;
        m_items[i]->setVisible(true);
        m_items[i]->setText(captionOf(paths.at(i)));
        m_items[i]->setData(paths.at(i));
    }
    m_divider->setVisible(m_items[4]->isVisible());
}

QString PathListMenu::pathOf(const QAction* item)
{
    return item->data().toString();
}
