#include "app/RecentList.h"

#include "core/ProfileFile.h"
#include "platform/FileName.h"

namespace recentlist {

void add(QStringList& list, const QString& path)
{
    const QString absolute = filename::absolute(path);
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
    // The profile counts characters, not UTF-16 units; it trims blanks
    // around a value, and holds text, not bytes that are not UTF-8.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    return !path.isEmpty() && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'))
           && !blank(path.front()) && !blank(path.back()) && filename::isText(path)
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
