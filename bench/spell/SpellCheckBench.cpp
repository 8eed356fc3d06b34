// Measures, in one run, the whole spell check of a clean document of the
// editor's full capacity in the editor (the spelling dialog shown, no
// question asked) against wrenlet-spell on the same file, and wrenlet-spell
// against "aspell list" and "hunspell -l" on a text of 1.1 MB. Prints the
// median times and their ratios.

#include "core/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextArea.h"
#include "spell/TSpellDlg.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 15;
constexpr std::size_t kLargeText = 1'100'000;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

double medianMilliseconds(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs a program with its input from a file and its output thrown away; false when it did not start.
bool runQuietly(const std::vector<std::string>& command, const std::string& input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

// A document of known words only, exactly the editor's capacity in bytes.
std::string cleanDocument(const std::string& wordList)
{
    std::vector<std::string> words;
    std::istringstream list(readAll(wordList));
    for (std::string line; std::getline(list, line);) {
        if (line.size() >= 3 && line.size() <= 9
            && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            words.push_back(line);
    }
    std::string text;
    std::size_t column = 0;
    for (std::size_t i = 0; !words.empty(); i = (i + 7919) % words.size()) {
        const std::string& word = words[i];
        if (text.size() + word.size() + 1 > textfile::kCapacity)
            break;
        text += word;
        column += word.size() + 1;
        text += column > 64 ? '\n' : ' ';
        if (column > 64)
            column = 0;
    }
    text.append(textfile::kCapacity - text.size(), '\n');
    return text;
}

std::map<std::string, std::string> parseArguments(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    for (const char* required : {"--program-dir", "--words", "--corpus", "--hunspell-dictionary"}) {
        if (!options.count(required)) {
            std::cerr << "usage: spell_check_bench --program-dir DIR --words WORDLIST --corpus FOLDER "
                         "--hunspell-dictionary NAME\n";
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = parseArguments(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ScriptedDialogs scripted;
    dialogs::install(&scripted);

    const std::string programDir = options.at("--program-dir");
    const std::string spellProgram = programDir + "/wrenlet-spell";
    const std::string dictionary = programDir + "/ENGLISH.DCT";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("spell-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string documentFile = (folder / "clean.txt").string();
    const std::string document = cleanDocument(options.at("--words"));
    std::ofstream(documentFile, std::ios::binary) << document;

    // The editor: the whole run over a clean document, as the Spell Check button starts it.
    QWidget window;
    auto* memo = new TextArea(&window);
    window.resize(600, 400);
    window.show();
    TSpellDlg component(&window);
    component.SetDictionaryPath(QString::fromStdString(programDir));
    component.SetShowCompletedDialog(false);
    memo->loadText(QString::fromStdString(document));
    RunResult result = RunResult::Cancelled;
    QObject::connect(&component, &TSpellDlg::runFinished, [&result](RunResult finished) { result = finished; });
    // The run scans from the event queue, as it does under the program's event loop.
    const double editor = medianMilliseconds([&] {
        component.CheckControl(*memo);
        while (component.isRunning())
            QCoreApplication::processEvents();
    });
    if (result != RunResult::CompletedNoChanges) {
        std::cerr << "spell_check_bench: the document is not clean for ENGLISH.DCT\n";
        return 2;
    }
    const double commandLine =
        medianMilliseconds([&] { runQuietly({spellProgram, "-d", dictionary, documentFile}, "/dev/null"); });
    std::printf("clean document of %zu bytes, median of %d runs\n", document.size(), kRounds);
    std::printf("  editor whole run       %8.2f ms\n", editor);
    std::printf("  wrenlet-spell          %8.2f ms\n", commandLine);
    std::printf("  editor / command line  %8.2f (goal: at most 3)\n\n", editor / commandLine);

    // The command line against aspell and hunspell on a large English text.
    std::vector<std::filesystem::path> texts;
    for (const auto& entry : std::filesystem::directory_iterator(options.at("--corpus"))) {
        if (entry.is_regular_file() && !entry.is_symlink())
            texts.push_back(entry.path());
    }
    std::sort(texts.begin(), texts.end());
    std::string large;
    while (large.size() < kLargeText && !texts.empty()) {
        for (const auto& path : texts)
            large += readAll(path.string());
    }
    large.resize(std::min(large.size(), kLargeText));
    large = large.substr(0, large.rfind('\n') + 1);
    const std::string largeFile = (folder / "large.txt").string();
    std::ofstream(largeFile, std::ios::binary) << large;

    const double ours = medianMilliseconds([&] { runQuietly({spellProgram, "-d", dictionary, largeFile}, "/dev/null"); });
    const double aspell = medianMilliseconds([&] { runQuietly({"/usr/bin/aspell", "list", "--lang=en_US"}, largeFile); });
    const double hunspell = medianMilliseconds(
        [&] { runQuietly({"/usr/bin/hunspell", "-l", "-d", options.at("--hunspell-dictionary"), largeFile}, "/dev/null"); });
    std::printf("text of %zu bytes from %s, median of %d runs\n", large.size(), options.at("--corpus").c_str(), kRounds);
    std::printf("  wrenlet-spell          %8.2f ms\n", ours);
    std::printf("  aspell list            %8.2f ms\n", aspell);
    std::printf("  hunspell -l            %8.2f ms\n", hunspell);
    std::printf("  wrenlet-spell / aspell %8.2f (goal: at most 1)   wrenlet-spell / hunspell %8.2f\n", ours / aspell,
                ours / hunspell);

    dialogs::install(nullptr);
    std::filesystem::remove_all(folder);
    return 0;
}
