// Find and Replace All over a full document: the string algorithm alone, and
// Replace All as the user waits for it in a document window (Qt offscreen),
// from the click on the Replace dialog's button until the text area has
// painted the replaced text. Both Replace All figures take the same document
// and the same request.
#include "app/TfrmMain.h"
#include "core/Places.h"
#include "core/TextFile.h"
#include "document/core/FindScan.h"
#include "document/ReplaceDialog.h"
#include "document/TfrmEdit.h"
#include "platform/Application.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextArea.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

// A document of exactly the capacity with a match every four characters.
std::u16string denseDocument()
{
    std::u16string text;
    while (text.size() + 4 <= textfile::kCapacity)
        text += u"cat ";
    text.append(textfile::kCapacity - text.size(), u'x');
    return text;
}

// A document of the capacity in lines as a user writes them, two matches a line.
std::u16string proseDocument()
{
    const std::u16string line = u"the cat sat on the mat and looked at another cat\n";
    std::u16string text;
    while (text.size() + line.size() <= textfile::kCapacity)
        text += line;
    text.append(textfile::kCapacity - text.size(), u'x');
    return text;
}

std::size_t replaceAll(const std::u16string& text, std::u16string_view search, std::u16string_view replacement)
{
    const textfile::Format format;
    const find::CapacityBudget budget{
        [&format](std::u16string_view piece) { return textfile::encodedPieceSize(piece, format); },
        textfile::kCapacity - textfile::encodedSize(text, format)};
    const find::ReplaceAllRequest request{search, replacement, find::CaseMatch::IgnoreCase, find::WordMatch::AnyText};
    const find::ReplaceAllResult result = find::replaceAll(text, {0, 0}, request, budget);
    benchmark::DoNotOptimize(result.text.data());
    return result.count;
}

// The string algorithm alone, on the dense document (0) and on prose (1).
void replaceAllOnAFullDocument(benchmark::State& state)
{
    const std::u16string text = state.range(0) ? proseDocument() : denseDocument();
    std::size_t count = 0;
    for (auto _ : state)
        count = replaceAll(text, u"cat", u"dog");
    state.counters["replacements"] = static_cast<double>(count);
}
BENCHMARK(replaceAllOnAFullDocument)->ArgName("prose")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void findWithoutAMatch(benchmark::State& state)
{
    const std::u16string text = denseDocument();
    const find::FindOptions options{find::Direction::Down,
                                    state.range(0) ? find::CaseMatch::MatchCase : find::CaseMatch::IgnoreCase,
                                    state.range(1) ? find::WordMatch::WholeWord : find::WordMatch::AnyText};
    for (auto _ : state) {
        const auto found = find::ScanBuffer(text, {0, 0}, u"cattle", options);
        if (found)
            state.SkipWithError("found a match in a document without one");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(findWithoutAMatch)
    ->ArgNames({"matchCase", "wholeWord"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// Counts the text area's paints, so that a run ends when the user sees the result.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The program over places of its own, one window showing the prose document.
struct Program {
    QTemporaryDir places{QDir::tempPath() + QStringLiteral("/find-bench-XXXXXX")};
    std::unique_ptr<TfrmMain> main;
    TfrmEdit* window = nullptr;
    TextArea* memo = nullptr;
    ReplaceDialog* dialog = nullptr;
    QPushButton* replaceAllButton = nullptr;
    PaintCounter counter;

    Program()
    {
        const auto place = [this](const char* name) { return places.filePath(QString::fromLatin1(name)).toStdString(); };
        places::Overrides overrides;
        overrides.windowsDirectory = place("windows");
        overrides.programDirectory = place("program");
        overrides.configHome = place("config");
        overrides.dataHome = place("data");
        overrides.stateHome = place("state");
        places::setOverrides(overrides);
        const QString document = places.filePath(QStringLiteral("prose.txt"));
        std::ofstream(document.toStdString(), std::ios::binary) << QString::fromStdU16String(proseDocument()).toStdString();
        main = std::make_unique<TfrmMain>(QStringList{document});
        main->show();
        QApplication::processEvents();
        window = main->documentWindows().constFirst();
        memo = window->findChild<TextArea*>(QStringLiteral("mmoMemo"));
        window->findChild<QAction*>(QStringLiteral("mniReplace"))->trigger();
        dialog = window->findChild<ReplaceDialog*>(QStringLiteral("dlgReplace"));
        replaceAllButton = dialog->findChild<QPushButton*>(QStringLiteral("btnReplaceAll"));
        memo->viewport()->installEventFilter(&counter);
        QApplication::processEvents();
    }

    ~Program()
    {
        memo->document()->setModified(false);
        main->close();
    }

    // One Replace All from the top, clicked, until the text area has painted it.
    void clickReplaceAll(const QString& search, const QString& replacement)
    {
        dialog->setTexts(search, replacement);
        memo->moveCursor(QTextCursor::Start);
        QApplication::processEvents();
        const int before = counter.paints;
        replaceAllButton->click();
        while (counter.paints == before)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

Program* program = nullptr;

void replaceAllInTheWindow(benchmark::State& state)
{
    bool forth = true;
    for (auto _ : state) {
        program->clickReplaceAll(forth ? QStringLiteral("cat") : QStringLiteral("dog"),
                                 forth ? QStringLiteral("dog") : QStringLiteral("cat"));
        forth = !forth;
    }
    const QString text = program->memo->text();
    state.counters["replacements"] = static_cast<double>(text.count(forth ? QStringLiteral("cat") : QStringLiteral("dog")));
}
BENCHMARK(replaceAllInTheWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    Application application(argc, argv);
    ScriptedDialogs dialogs;
    dialogs::install(&dialogs);
    {
        Program window;
        program = &window;
        benchmark::RunSpecifiedBenchmarks();
        program = nullptr;
    }
    dialogs::install(nullptr);
    benchmark::Shutdown();
    return 0;
}
