/*
 * Splits a hint at its bar into tool tip and status tip, and stores the whole on the action for
 * of() to return.
 */
#include "platform/Hints.h"

#include <QAction>

namespace hints {
namespace {

constexpr char kProperty[] = "wrenletHint";

} // namespace

QString toolTipPart(const QString& hint)
{
    const auto bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString statusPart(const QString& hint)
{
    // Only the first bar divides: "Save|a|b" gives the status text "a|b".
    const auto bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void set(QAction* action, const QString& hint)
{
    action->setProperty(kProperty, hint);
    action->setToolTip(toolTipPart(hint));
    action->setStatusTip(statusPart(hint));
}

QString of(const QAction* action)
{
    return action->property(kProperty).toString();
}

} // namespace hints
