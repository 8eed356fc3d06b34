/*
 * Rewrites each description and pattern pair as one Qt name filter, with its wildcards made
 * case-blind, and keeps the order of the pairs, so that a filter index means the same in both
 * lists.
 */
#include "platform/FilterPatterns.h"

#include "core/FilterString.h"

namespace filterpatterns {

QString caseBlindWildcard(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Digits, signs and letters without case stay as they are; a set of two equal characters
        // would add nothing.
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            result += QLatin1Char('[');
            result += c.toLower();
            result += c.toUpper();
            result += QLatin1Char(']');
        } else {
            result += c;
        }
    }
    return result;
}

QStringList qtNameFilters(const QString& filterText)
{
    QStringList result;
    // "Text|*.txt;*.md" gives "Text (*.[tT][xX][tT] *.[mM][dD])".
    for (const auto& filter : filterstring::split(filterText.toStdString())) {
        QStringList wildcards;
        for (const QString& part : QString::fromStdString(filter.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        {
            // "*.*" meant every file; here a name needs no dot.
            const QString wildcard = part.trimmed();
            wildcards << (wildcard == QLatin1String("*.*") ? QStringLiteral("*") : caseBlindWildcard(wildcard));
        }
        // A pair with an empty pattern lists every file.
        if (wildcards.isEmpty())
            wildcards << QStringLiteral("*");
        // Qt reads the patterns from the last parentheses; the dialog hides them.
        result << QString::fromStdString(filter.description) + QStringLiteral(" (") + wildcards.join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return result;
}

} // namespace filterpatterns
