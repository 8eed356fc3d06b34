// The program with documents typed into, run alone in a process that the
// recovery tests kill:
//   recovery_helper STATE CONFIG DATA WINDOWS PROGRAM FILE TEXT [TEXT2]
// starts the main window over those places (FILE, when not empty, on its
// command line), types TEXT into its document and, when given, TEXT2 into a
// new untitled one, waits until every document has its emergency copy, says
// "ready" on standard output and runs until it is killed.
// Exit status 1 when the copies never came, 2 on a usage error.
#include "app/TfrmMain.h"
#include "core/Places.h"
#include "document/TfrmEdit.h"
#include "platform/Application.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextArea.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {

int copiesIn(const QString& folder)
{
    return static_cast<int>(QDir(folder).entryList({QStringLiteral("*.copy")}, QDir::Files).size());
}

void typeInto(TfrmEdit* window, const char* text)
{
    QTest::keyClicks(window->findChild<TextArea*>(QStringLiteral("mmoMemo")), QString::fromUtf8(text));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 8)
        return 2;
    Application application(argc, argv);
    places::Overrides overrides;
    overrides.stateHome = argv[1];
    overrides.configHome = argv[2];
    overrides.dataHome = argv[3];
    overrides.windowsDirectory = argv[4];
    overrides.programDirectory = argv[5];
    overrides.programFilePath = std::string(argv[5]) + "/wrenlet";
    places::setOverrides(overrides);
    ScriptedDialogs dialogs;
    dialogs.onUnscripted = [](const QString& what) { std::fprintf(stderr, "unscripted: %s\n", qPrintable(what)); };
    dialogs::install(&dialogs);

    QStringList arguments;
    if (*argv[6])
        arguments << QString::fromUtf8(argv[6]);
    TfrmMain window(arguments);
    window.show();
    QApplication::processEvents();
    typeInto(window.documentWindows().constLast(), argv[7]);
    int documents = 1;
    if (argc > 8) {
        window.findChild<QAction*>(QStringLiteral("mniNew"))->trigger();
        QApplication::processEvents();
        typeInto(window.documentWindows().constLast(), argv[8]);
        ++documents;
    }

    const QString folder = QString::fromStdString(places::recoveryDirectory());
    QElapsedTimer waited;
    waited.start();
    while (copiesIn(folder) < documents) {
        if (waited.elapsed() > 30000)
            return 1;
        QTest::qWait(20);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
