// Time per key while typing at the end of a 32,558-byte document in a real
// document window, with emergency copies off and then on. Keys come at a
// steady pace for a while (a letter and a Backspace by turns), so that copies
// fall due as they would for a user who types on without a pause:
//   recovery_typing_bench [SECONDS per run, default 25] [MS between keys, default 40]
// Prints, for each run, the keys typed, the copies written and the per-key
// time (median, 99th percentile, the slowest).
#include "app/TfrmMain.h"
#include "core/Places.h"
#include "document/TfrmEdit.h"
#include "platform/Application.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextArea.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

struct Figures {
    int keys = 0;
    int copies = 0;
    double median = 0, p99 = 0, slowest = 0;
};

Figures typeFor(const QTemporaryDir& places, bool copiesOn, int seconds, int pace)
{
    places::Overrides overrides;
    overrides.windowsDirectory = places.filePath(QStringLiteral("windows")).toStdString();
    overrides.programDirectory = places.filePath(QStringLiteral("program")).toStdString();
    overrides.configHome = places.filePath(QStringLiteral("config")).toStdString();
    overrides.dataHome = places.filePath(QStringLiteral("data")).toStdString();
    // Copies off: a state folder that cannot exist (a file stands in its way).
    overrides.stateHome = places.filePath(copiesOn ? QStringLiteral("state") : QStringLiteral("document.txt")).toStdString();
    places::setOverrides(overrides);

    const QString document = places.filePath(QStringLiteral("document.txt"));
    TfrmMain main({document});
    main.show();
    QApplication::processEvents();
    auto* memo = main.documentWindows().constFirst()->findChild<TextArea*>(QStringLiteral("mmoMemo"));
    memo->moveCursor(QTextCursor::End);

    const QString recovery = QString::fromStdString(places::recoveryDirectory());
    std::vector<double> times;
    QDateTime lastCopy;
    Figures figures;
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < seconds * 1000) {
        QElapsedTimer key;
        key.start();
        // A letter, then Backspace: the document stays within its capacity.
        if (times.size() % 2 == 0)
            QTest::keyClick(memo, static_cast<char>('a' + times.size() % 26));
        else
            QTest::keyClick(memo, Qt::Key_Backspace);
        QApplication::processEvents();
        times.push_back(static_cast<double>(key.nsecsElapsed()) / 1e6);
        for (const QFileInfo& copy : QDir(recovery).entryInfoList({QStringLiteral("*.copy")}, QDir::Files))
            if (copy.lastModified() != lastCopy) {
                lastCopy = copy.lastModified();
                ++figures.copies;
            }
        QTest::qWait(pace);
    }
    memo->document()->setModified(false);
    main.close();

    std::sort(times.begin(), times.end());
    figures.keys = static_cast<int>(times.size());
    figures.median = times[times.size() / 2];
    figures.p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    figures.slowest = times.back();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 25;
    const int pace = argc > 2 ? std::atoi(argv[2]) : 40;
    Application application(argc, argv);
    ScriptedDialogs dialogs;
    dialogs::install(&dialogs);
    QTemporaryDir places(QDir::currentPath() + QStringLiteral("/typing-bench-XXXXXX"));
    std::string text;
    while (text.size() + 32 <= 32558)
        text += "The quick brown fox jumps over\n";
    text.append(32558 - text.size(), 'x');
    std::ofstream(places.filePath(QStringLiteral("document.txt")).toStdString()) << text;

    std::printf("%-12s %6s %7s %10s %10s %10s\n", "copies", "keys", "written", "median ms", "p99 ms", "slowest ms");
    for (const bool on : {false, true}) {
        const Figures figures = typeFor(places, on, seconds, pace);
        std::printf("%-12s %6d %7d %10.3f %10.3f %10.3f\n", on ? "on" : "off", figures.keys, figures.copies,
                    figures.median, figures.p99, figures.slowest);
    }
    return 0;
}
