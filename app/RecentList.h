#pragma once

#include "Settings.h"

#include <QStringList>

// The recent-files rule: a path goes to the top; a path already listed moves
// there instead of appearing twice; the list keeps the newest eight. Paths
// are compared exactly, since file names here differ by case.
namespace recentlist {

inline constexpr int kMaxEntries = settings::key::kListLength;

void add(QStringList& list, const QString& path);

} // namespace recentlist
