#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QMenu;

// The eight items of a Reopen or Favorite Files submenu, with the divider
// after the fourth. An item shows its path as itself ("&" is not an
// accelerator) and opens exactly that path.
class PathListMenu {
public:
    enum class Kind { Recent, Favorite };
    static constexpr int kItems = settings::key::kListLength;

    // Adds the items (hidden) to menu; open receives the chosen item's path.
    PathListMenu(QMenu* menu, Kind kind, std::function<void(const QString&)> open);

    // Recent: the first entries fill the first items and items beyond the
    // list keep their state (the list never shrinks). Favorite: every item is
    // hidden first and empty entries stay hidden. Either way the divider
    // shows exactly when the fifth item does.
    void show(const QStringList& paths);

    QAction* item(int index) const { return m_items.at(index); }
    QAction* divider() const { return m_divider; }
    // The path an item opens (its data, whatever its caption shows).
    static QString pathOf(const QAction* item);

private:
    Kind m_kind;
    std::array<QAction*, kItems> m_items{};
    QAction* m_divider = nullptr;
};
