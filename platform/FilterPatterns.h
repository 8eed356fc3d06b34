#pragma once

#include <QString>
#include <QStringList>

// The program's filter text turned into the name filters of Qt's file
// dialogs. Patterns match without regard to case, so "*.TXT" lists notes.txt.
namespace filterpatterns {

// One name filter per description and pattern pair, in order.
QStringList qtNameFilters(const QString& filterText);

// "*.TXT" as "*.[tT][xX][tT]": the case-blind form of one wildcard.
QString caseBlindWildcard(const QString& pattern);

} // namespace filterpatterns
