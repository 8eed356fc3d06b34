#include "app/RecentList.h"

#include "core/ProfileFile.h"

#include <QFileInfo>

namespace recentlist {

void add(QStringList& list, const QString& path)
{
    const QString absolute = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    if (!fitsProfileValue(absolute))
        return;
    const auto found = list.indexOf(absolute);
    if (found >= 0) {
        list.move(found, 0);
        return;
    }
    list.insert(0, absolute);
    while (list.size() > kMaxEntries)
        list.removeLast();
}

bool fitsProfileValue(const QString& path)
{
    // The profile counts characters, not UTF-16 units.
    return !path.isEmpty() && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'))
           && static_cast<std::size_t>(path.toUcs4().size()) <= ProfileFile::kMaxValueLength;
}

QStringList storable(const QStringList& list)
{
    QStringList kept;
    for (const QString& path : list)
        if (fitsProfileValue(path))
            kept << path;
    return kept;
}

} // namespace recentlist
