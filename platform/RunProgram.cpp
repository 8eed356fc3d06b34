#include "platform/RunProgram.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

bool isInstalled(const QString& program)
{
    if (program.isEmpty())
        return false;
    if (!program.contains(QLatin1Char('/')))
        return !QStandardPaths::findExecutable(program).isEmpty();
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable();
}

} // namespace runprogram
