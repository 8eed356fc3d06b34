#pragma once

#include "core/DateTimeFormat.h"

#include <QDateTime>

#include <optional>

// The program's clock and the system's date and time formats. Tests set the
// clock; the formats come from the user's locale.
namespace systemclock {

QDateTime now();
// Tests fix the clock; nullopt lets it run again.
void setOverride(std::optional<QDateTime> moment);

datetime::Moment momentOf(const QDateTime& moment);
// The moment in the locale's short and long date and time formats.
datetime::SystemTexts systemTextsOf(const QDateTime& moment);

// A pattern of the stamp's language applied to a moment.
QString format(std::string_view pattern, const QDateTime& moment);

} // namespace systemclock
