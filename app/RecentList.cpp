#include "RecentList.h"

namespace recentlist {

void add(QStringList& list, const QString& path)
{
    const auto found = list.indexOf(path);
    if (found >= 0) {
        list.move(found, 0);
        return;
    }
    list.insert(0, path);
    while (list.size() > kMaxEntries)
        list.removeLast();
}

} // namespace recentlist
