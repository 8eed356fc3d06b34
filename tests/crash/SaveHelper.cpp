// The program's saves, run alone in a process that the crash tests kill at
// a chosen fault point (see SaveScenarios.h for how the point is named):
//   save_helper document PATH TEXT [backup]  a document window's save
//   save_helper settings PATH                the settings writes of a close
//   save_helper dictionary PATH WORD...      the user's words added and saved
//   save_helper race PATH NAME COUNT         COUNT settings keys of its own,
//                                            after a byte on standard input
// Exit status 0 when the save went through, 1 when it failed, 2 on a usage error.
#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/FaultInjection.h"
#include "core/ProfileFile.h"
#include "core/TextFile.h"
#include "document/core/BackupName.h"
#include "spell/engine/TDictionary.h"
#include "tests/crash/SaveScenarios.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string g_stopPoint;
int g_stopCount = 1;

void stopAtFault(const char* point)
{
    if (g_stopPoint != point || --g_stopCount > 0)
        return;
    // No clean-up, no flush: as if the power went or the process was shot.
    ::kill(::getpid(), SIGKILL);
}

void installStop()
{
    const char* wanted = std::getenv(savescenarios::kStopAtVariable);
    if (!wanted || !*wanted)
        return;
    g_stopPoint = wanted;
    if (const auto colon = g_stopPoint.find(':'); colon != std::string::npos) {
        g_stopCount = std::atoi(g_stopPoint.c_str() + colon + 1);
        g_stopPoint.resize(colon);
    }
    fault::setHandler(stopAtFault);
}

// As the document window saves: the text in the file's own format, with the
// backup beside it when backups are on.
int saveDocument(const std::string& path, const std::string& utf8Text, bool backup)
{
    const textfile::LoadResult loaded = textfile::load(path);
    const textfile::Format format = loaded.document ? loaded.document->format : textfile::Format{};
    const textfile::Document edited = textfile::decode(utf8Text);
    const std::optional<std::string> bytes = textfile::encode(edited.text, format);
    if (!bytes)
        return 1;
    atomicfile::Options options;
    if (backup)
        options.backupPath = documentfile::backupPathOf(path);
    atomicfile::write(path, *bytes, options);
    return 0;
}

int saveSettings(const std::string& path)
{
    ProfileFile file(path);
    for (int i = 0; i < savescenarios::kSettingsWrites; ++i)
        savescenarios::applySettingsWrite(file, i);
    file.close();
    return 0;
}

int saveDictionary(const std::string& path, char** words, int count)
{
    spell::TDictionary dictionary;
    dictionary.OpenUserDictionary(path);
    for (int i = 0; i < count; ++i)
        dictionary.AddWord(words[i]);
    dictionary.SaveUserDictionary();
    return 0;
}

int race(const std::string& path, const std::string& name, int count)
{
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1)
        return 1;
    ProfileFile file(path);
    for (int i = 0; i < count; ++i)
        file.writeString("Race", name + "-" + std::to_string(i), name + " value " + std::to_string(i));
    file.close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    installStop();
    const std::string command = argv[1];
    const std::string path = argv[2];
    try {
        if (command == "document" && argc >= 4)
            return saveDocument(path, argv[3], argc >= 5 && std::strcmp(argv[4], "backup") == 0);
        if (command == "settings")
            return saveSettings(path);
        if (command == "dictionary")
            return saveDictionary(path, argv + 3, argc - 3);
        if (command == "race" && argc >= 5)
            return race(path, argv[3], std::atoi(argv[4]));
    } catch (const WrenletError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 2;
}
