/*
 * Launches a detached process that can outlive this one, and reports an unset program or a failed
 * start as readable text.
 */
#include "platform/RunProgram.h"

#include <QProcess>

namespace runprogram {

QString start(const QString& program, const QString& file)
{
    if (program.isEmpty())
        return QStringLiteral("No program is set.");
    QProcess process;
    process.setProgram(program);
    process.setArguments({file});
    qint64 pid = 0;
    if (process.startDetached(&pid))
        return {};
    return process.errorString();
}

} // namespace runprogram
