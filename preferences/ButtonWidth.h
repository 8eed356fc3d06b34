#pragma once

#include <QStringList>

class SpeedBar;

namespace buttonwidth {

// The design width of a bar's buttons, or more when this system's font needs
// more room for one of the texts shown under the glyphs.
int fitting(const SpeedBar& bar, int designWidth, const QStringList& texts);

} // namespace buttonwidth
