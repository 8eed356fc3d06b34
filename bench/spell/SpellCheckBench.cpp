// Measures, in one run, the whole spell check of a document of the editor's
// full capacity that holds misspellings, in the editor (the spelling dialog
// shown at each unknown word and answered Ignore at once) against
// wrenlet-spell on the same file, both cold (the dictionary read anew: a new
// program dictionary in the editor, a new process of wrenlet-spell) and both
// warm (the dictionary already open: a second run in the editor, a further
// copy of the file in the same wrenlet-spell process); then wrenlet-spell
// against "aspell list" and "hunspell -l" on a text of 1.1 MB. Prints the
// median times and their ratios.

#include "core/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextArea.h"
#include "spell/ProgramDictionary.h"
#include "spell/TMSSpellDlg.h"
#include "spell/TSpellDlg.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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
// An odd count gives a true middle value: index 7 of the 15 sorted times.
constexpr int kRounds = 15;
constexpr std::size_t kLargeText = 1'100'000;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every round counts, the first with cold caches included. The median keeps one slow round from
// moving the result as it would move a mean.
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
    // The child gets the input file as descriptor 0 and the null device as descriptor 1. Its error
    // output is still ours, so its complaints stay visible.
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // posix_spawn wants pointers to writable characters, so the command is copied. argv points
    // into these strings, which must stay unchanged until the call is over.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // This call does not search PATH, so the first word must be the path of the program. It
    // returns the error number itself instead of setting errno.
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal or leaving with a status above 1 also gives false. That covers
    // status 127, which a child reports when the program could not be executed after the spawn
    // itself succeeded.
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

// Unknown words for the document: a known word with a tail no English word has.
constexpr int kMisspellings = 40;

// A document of known words and misspellings unknown ones spread through it,
// exactly the editor's capacity in bytes.
std::string documentWithMisspellings(const std::string& wordList, int misspellings)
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
    int misspelt = 0;
    for (std::size_t i = 0; !words.empty(); i = (i + 7919) % words.size()) {
        std::string word = words[i];
        if (misspelt < misspellings &&
            text.size() >= static_cast<std::size_t>(misspelt) * (textfile::kCapacity - 100) / misspellings) {
            word += "qxz";
            ++misspelt;
        }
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
    const std::string documentFile = (folder / "misspelt.txt").string();
    const std::string document = documentWithMisspellings(options.at("--words"), kMisspellings);
    std::ofstream(documentFile, std::ios::binary) << document;

    // The editor: the whole run, as the Spell Check button starts it, each
    // unknown word answered Ignore as soon as the dialog waits.
    QWidget window;
    auto* memo = new TextArea(&window);
    window.resize(600, 400);
    window.show();
    TSpellDlg component(&window);
    component.SetDictionaryPath(QString::fromStdString(programDir));
    component.SetShowCompletedDialog(false);
    int questions = 0;
    QObject::connect(&component, &TSpellDlg::waitingForUser, &component, [&] {
        ++questions;
        const QPointer<TAbsSpellDialog> dialog = component.dialog();
        QTimer::singleShot(0, &component, [dialog] {
            if (dialog)
                dialog->findChild<QPushButton*>(QStringLiteral("btnSkip"))->click();
        });
    });
    memo->loadText(QString::fromStdString(document));
    // The run scans from the event queue and takes each answer from it, as under the program's event loop.
    const auto editorRun = [&] {
        questions = 0;
        component.CheckControl(*memo);
        while (component.isRunning())
            QCoreApplication::processEvents();
    };
    const double editorCold = medianMilliseconds([&] {
        component.CloseDictionary();
        programdictionary::release();
        editorRun();
    });
    const double editorWarm = medianMilliseconds(editorRun);
    if (questions != kMisspellings) {
        std::cerr << "spell_check_bench: the editor asked " << questions << " questions, not " << kMisspellings << "\n";
        return 2;
    }
    // What the questions cost: the same run over the same words, all known.
    memo->loadText(QString::fromStdString(documentWithMisspellings(options.at("--words"), 0)));
    const double editorClean = medianMilliseconds(editorRun);
    if (questions != 0) {
        std::cerr << "spell_check_bench: the editor asked " << questions << " questions over known words\n";
        return 2;
    }

    // wrenlet-spell: a process for the file (cold); what each further copy of
    // it adds in one process (warm); and a process that checks nothing.
    constexpr int kCopies = 9;
    std::vector<std::string> copies{spellProgram, "-d", dictionary};
    for (int copy = 0; copy < kCopies; ++copy)
        copies.push_back(documentFile);
    const double commandCold =
        medianMilliseconds([&] { runQuietly({spellProgram, "-d", dictionary, documentFile}, "/dev/null"); });
    const double commandAll = medianMilliseconds([&] { runQuietly(copies, "/dev/null"); });
    const double commandWarm = (commandAll - commandCold) / (kCopies - 1);
    const double processStart = medianMilliseconds([&] { runQuietly({spellProgram, "--version"}, "/dev/null"); });
    std::printf("document of %zu bytes with %d unknown words, median of %d runs\n", document.size(), kMisspellings,
                kRounds);
    std::printf("  %-34s %8s %8s\n", "", "cold", "warm");
    std::printf("  %-34s %8.2f %8.2f ms\n", "editor whole run", editorCold, editorWarm);
    std::printf("  %-34s %8.2f %8.2f ms\n", "wrenlet-spell", commandCold, commandWarm);
    std::printf("  %-34s %8.2f %8.2f (goal: at most 3)\n", "editor / command line", editorCold / commandCold,
                editorWarm / commandWarm);
    std::printf("  %-34s %8.2f ms (in the cold figure of wrenlet-spell)\n", "a process of wrenlet-spell, --version",
                processStart);
    std::printf("  %-34s %17.2f ms (the same words, all known)\n\n", "editor whole run, no question", editorClean);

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
