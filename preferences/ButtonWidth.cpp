#include "preferences/ButtonWidth.h"

#include "platform/SpeedBar.h"

#include <QFontMetrics>

#include <algorithm>

namespace buttonwidth {
namespace {

// The button's bevel and the text's margins on both sides.
constexpr int kTextRoom = 12;

} // namespace

int fitting(const SpeedBar& bar, int designWidth, const QStringList& texts)
{
    int width = designWidth;
    for (const QString& text : texts)
        width = std::max(width, bar.fontMetrics().horizontalAdvance(text) + kTextRoom);
    return width;
}

} // namespace buttonwidth
