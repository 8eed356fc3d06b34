/*
 * Supplies the current moment, which an override can pin, and writes moments out by a pattern. For
 * that, format breaks a QDateTime into plain numbers and into texts in the system locale, and
 * hands both to the core formatter.
 */
#include "platform/SystemClock.h"

#include <QLocale>
#include <QRegularExpression>

namespace systemclock {
namespace {

std::optional<QDateTime>& fixed()
{
    // Made on first use, so the order in which files are initialised does not matter.
    static std::optional<QDateTime> value;
    return value;
}

} // namespace

QDateTime now()
{
    // A fixed clock does not advance: the same moment comes back until the override changes.
    return fixed() ? *fixed() : QDateTime::currentDateTime();
}

void setOverride(std::optional<QDateTime> moment)
{
    fixed() = std::move(moment);
}

datetime::Moment momentOf(const QDateTime& moment)
{
    datetime::Moment result;
    result.year = moment.date().year();
    result.month = moment.date().month();
    result.day = moment.date().day();
    result.hour = moment.time().hour();
    result.minute = moment.time().minute();
    result.second = moment.time().second();
    result.millisecond = moment.time().msec();
    return result;
}

datetime::SystemTexts systemTextsOf(const QDateTime& moment)
{
    const QLocale locale = QLocale::system();
    datetime::SystemTexts texts;
    texts.shortDate = locale.toString(moment.date(), QLocale::ShortFormat).toStdString();
    texts.longDate = locale.toString(moment.date(), QLocale::LongFormat).toStdString();
    texts.shortTime = locale.toString(moment.time(), QLocale::ShortFormat).toStdString();
    // The stamp's long time runs from hours to seconds: the locale's long
    // format loses its time zone.
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    // Takes the zone with the blanks before it: "h:mm:ss AP t" becomes "h:mm:ss AP". A zone at the
    // front leaves a blank behind, which trimmed removes below.
    longTime.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    texts.longTime = locale.toString(moment.time(), longTime.trimmed()).toStdString();
    return texts;
}

QString format(std::string_view pattern, const QDateTime& moment)
{
    return QString::fromStdString(datetime::formatDateTime(pattern, momentOf(moment), systemTextsOf(moment)));
}

} // namespace systemclock
