/*
 * Times how long the main window takes to close when the settings file has grown past 60 MB.
 * Places points the program at a temporary folder tree, a first start and close runs there, and
 * growSettings then appends sections to the settings file. Each iteration builds and shows a new
 * window with the clock paused, and times only the close and the events that follow it. The
 * overrides must stand before the first window is made and until the last one is gone.
 */
#include "app/TfrmMain.h"
#include "core/Places.h"
#include "platform/ScriptedDialogs.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A lower bound: growSettings adds whole sections of 1000 keys, so the file ends somewhat above
// it.
constexpr std::size_t kSettingsBytes = 60 * 1024 * 1024;

// A fresh folder for the program's places, removed at the end.
class Places {
public:
    Places()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/wrenlet-bench-XXXXXX";
        // mkdtemp fills in the X's in place, so m_root may take the string only after the call.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        places::Overrides overrides;
        overrides.windowsDirectory = m_root + "/windows";
        overrides.programDirectory = m_root + "/program";
        overrides.programFilePath = m_root + "/program/wrenlet";
        overrides.configHome = m_root + "/config";
        overrides.dataHome = m_root + "/data";
        for (const auto& folder : {*overrides.windowsDirectory, *overrides.programDirectory})
            std::filesystem::create_directories(folder);
        places::setOverrides(overrides);
    }
    // The error code keeps a failed removal from throwing, which would end the program from a
    // destructor.
    ~Places()
    {
        places::setOverrides({});
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string settingsFile() const { return m_root + "/windows/wrenlet.ini"; }

private:
    std::string m_root;
};

void startAndClose()
{
    TfrmMain window{QStringList{}};
    window.show();
    QCoreApplication::processEvents();
    window.close();
    QCoreApplication::processEvents();
}

// The user's own sections after the program's, to 60 MB.
void growSettings(const std::string& path)
{
    // The size is read once and then counted by hand, since the stream buffers its output and the
    // file on disk may lag behind.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    std::size_t size = std::filesystem::file_size(path);
    for (int section = 0; size < kSettingsBytes; ++section) {
        std::string text = "\r\n[Notes " + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 1000; ++key)
            text += "Entry" + std::to_string(key) + "=a line of the user's own notes, kept as it stands\r\n";
        out << text;
        size += text.size();
    }
}

void closeOverALargeSettingsFile(benchmark::State& state)
{
    Places folders;
    ScriptedDialogs dialogs;
    dialogs.onUnscripted = [](const QString& what) { std::fprintf(stderr, "unexpected: %s\n", qPrintable(what)); };
    dialogs::install(&dialogs);
    // A first run writes the program's sections, as on any later close.
    startAndClose();
    growSettings(folders.settingsFile());

    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TfrmMain>(QStringList{});
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->close();
        QCoreApplication::processEvents();
        state.PauseTiming();
        // The window is destroyed with the clock paused, so its destructor does not count as part
        // of the close.
        window.reset();
        state.ResumeTiming();
    }
    state.counters["settings MB"] =
        static_cast<double>(std::filesystem::file_size(folders.settingsFile())) / (1024.0 * 1024.0);
    dialogs::install(nullptr);
}
BENCHMARK(closeOverALargeSettingsFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
