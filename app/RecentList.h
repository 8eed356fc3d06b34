#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

// The recent-files rule: a path goes to the top as its absolute path (a
// relative one would open another file when started elsewhere); a path
// already listed moves there instead of appearing twice; the list keeps the
// newest eight. Paths are compared exactly, since file names here differ by
// case. A path that a profile value cannot hold whole never enters the list:
// read back cut, it would name another file.
namespace recentlist {

inline constexpr int kMaxEntries = settings::key::kListLength;

void add(QStringList& list, const QString& path);

// True when the list file can store path whole: at most 255 characters, no
// line break, no blank at either end, and UTF-8 text (a name that is not
// stays out). The favourite files follow the same rule.
bool fitsProfileValue(const QString& path);

// The paths of list that fit, in order.
QStringList storable(const QStringList& list);

} // namespace recentlist
