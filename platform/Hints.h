#pragma once

#include <QString>

class QAction;

// A hint may hold two parts separated by "|": the part before it is the tool
// tip, the part after it the text for the information panel (empty when the
// hint ends with "|"). A hint without "|" serves as both.
namespace hints {

QString toolTipPart(const QString& hint);
QString statusPart(const QString& hint);

// Sets the action's tool tip and status tip by the rule, and keeps the whole hint.
void set(QAction* action, const QString& hint);
QString of(const QAction* action);

} // namespace hints
