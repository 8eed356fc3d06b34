#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/FaultInjection.h"
#include "core/Places.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;
const std::string kOld = "The old text.\n";
const std::string kOlderBackup = "An older backup.\n";

// More than a page, so that it needs space the old text did not hold.
std::string newText()
{
    std::string text;
    for (int line = 0; line < 120; ++line)
        text += "The new text, longer than the old one was.\n";
    return text;
}
const std::string kNew = newText();

// Texts as a failure shows them: the long new text by name.
std::string named(const std::string& contents)
{
    return contents == kNew ? "(the new text)" : contents;
}

void put(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One save and the files around it. The document is "doc/notes.txt" with its
// backup "doc/notes.BAK", both the saving user's; "settings" stands for the
// Windows directory.
struct Scene {
    TempFolder root;
    std::string folder = root.file("doc");
    std::string path = root.file("doc/notes.txt");
    std::string backup = root.file("doc/notes.BAK");
    std::string settings = root.file("settings");
    std::optional<FileIdentity> loaded;

    Scene()
    {
        root.openToOthers();
        ::mkdir(folder.c_str(), 0777);
        ::mkdir(settings.c_str(), 0777);
        ::chmod(folder.c_str(), 0777);
        ::chmod(settings.c_str(), 0777);
        writeFile(path, kOld);
        writeFile(backup, kOlderBackup);
    }

    static void writeFile(const std::string& path, const std::string& bytes)
    {
        put(path, bytes);
        ::chmod(path.c_str(), 0666);
        if (runningAsRoot())
            [[maybe_unused]] const int ignored = ::chown(path.c_str(), kNobody, kNobody);
    }
};

enum class Who { Nobody, Superuser };
enum class Needs { Nothing, Superuser, Tmpfs };

struct PolicyCase {
    const char* name;
    Who who;
    Needs needs;
    // Makes the files as they are when the document is loaded.
    std::function<void(Scene&)> arrange;
    // What another program does between the load and the save.
    std::function<void(Scene&)> disturb;
    // A system call made to fail: its fault point and errno.
    const char* failAt;
    int failWith;
    // What the user is told: the start of the message, "" for none.
    std::string told;
    std::string nameHolds;
    std::string backupHolds;
    // Anything else that must hold afterwards; returns what went wrong.
    std::function<std::string(const Scene&)> check;
};

const char* g_failAt = nullptr;
int g_failWith = 0;

int injected(const char* point)
{
    return g_failAt && std::strcmp(point, g_failAt) == 0 ? g_failWith : 0;
}

// Saves as the case's user in a child process and returns the error message
// ("" when the save went through), or "child failed".
std::string save(const PolicyCase& c, const Scene& scene)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "child failed";
    const auto body = [&] {
        ::close(pipeEnds[0]);
        places::Overrides overrides;
        overrides.windowsDirectory = scene.settings;
        places::setOverrides(overrides);
        g_failAt = c.failAt;
        g_failWith = c.failWith;
        fault::setErrorHandler(injected);
        std::string message;
        try {
            atomicfile::Options options;
            options.backupPath = scene.backup;
            options.expected = scene.loaded;
            atomicfile::write(scene.path, kNew, options);
        } catch (const FileError& error) {
            message = error.what();
            if (message.empty())
                message = "an empty message";
        }
        const bool sent = ::write(pipeEnds[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
        return sent ? 0 : 1;
    };
    int result = -1;
    if (c.who == Who::Nobody) {
        result = runUnprivileged(body);
    } else {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(body());
        int status = 0;
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
            result = WEXITSTATUS(status);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[1024];
    ssize_t got;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    return result == 0 ? message : "child failed";
}

struct stat statOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// A small tmpfs over the document's folder, nearly full, so that the new
// text does not fit; the old one is already there.
bool mountFullTmpfs(Scene& scene)
{
    if (::mount("tmpfs", scene.folder.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0)
        return false;
    Scene::writeFile(scene.path, kOld);
    Scene::writeFile(scene.backup, kOlderBackup);
    const std::string filler = scene.folder + "/filler";
    Scene::writeFile(filler, std::string(512 * 1024, 'x')); // cut short at the full disk
    return true;
}

class MountGuard {
public:
    explicit MountGuard(std::string folder) : m_folder(std::move(folder)) {}
    ~MountGuard() { ::umount2(m_folder.c_str(), MNT_DETACH); }

private:
    std::string m_folder;
};

std::string sameFileAsOtherName(const Scene& scene)
{
    const std::string other = scene.root.file("doc/other-name.txt");
    if (readFile(other) != readFile(scene.path))
        return "the other hard link holds: " + readFile(other);
    if (statOf(other).st_ino != statOf(scene.path).st_ino || statOf(scene.path).st_nlink != 2)
        return "the hard link was split";
    return {};
}

std::string noSafetyCopyLeft(const Scene& scene)
{
    for (const std::string& folder : {scene.folder, scene.settings})
        for (const std::string& name : namesIn(folder))
            if (name.front() == '.')
                return "left behind: " + folder + "/" + name;
    return {};
}

} // namespace

TEST(WritePolicy, WhatTheNameTheBackupAndTheUserGetInEachSituation)
{
    const auto hardLink = [](Scene& s) { ::link(s.path.c_str(), s.root.file("doc/other-name.txt").c_str()); };
    const std::string cannotCreate = "Cannot create file ";
    const std::string full = "Cannot write file ";
    const std::string changed = " has been changed by another program since it was opened.";

    const PolicyCase cases[] = {
        {"a plain file: renamed over, mode kept", Who::Nobody, Needs::Nothing,
         [](Scene& s) { ::chmod(s.path.c_str(), 0604); }, {}, nullptr, 0, "", kNew, kOld,
         [](const Scene& s) {
             return (statOf(s.path).st_mode & 07777) == 0604 ? std::string() : "the mode was not kept";
         }},
        {"a read-only file", Who::Nobody, Needs::Nothing,
         [](Scene& s) { ::chmod(s.path.c_str(), 0444); }, {}, nullptr, 0, cannotCreate, kOld,
         kOlderBackup, {}},
        {"a read-only file, saved by the superuser", Who::Superuser, Needs::Superuser,
         [](Scene& s) { ::chmod(s.path.c_str(), 0444); }, {}, nullptr, 0, cannotCreate, kOld, kOlderBackup, {}},
        {"a read-only folder with a writable file and backup: written in place", Who::Nobody, Needs::Nothing,
         [](Scene& s) { ::chmod(s.folder.c_str(), 0555); },
         {}, nullptr, 0, "", kNew, kOld, noSafetyCopyLeft},
        {"a read-only folder, no backup there yet", Who::Nobody, Needs::Nothing,
         [](Scene& s) {
             ::unlink(s.backup.c_str());
             ::chmod(s.folder.c_str(), 0555);
         },
         {}, nullptr, 0, "", kNew, "", noSafetyCopyLeft},
        {"a full disk on the rename path", Who::Nobody, Needs::Nothing, {}, {}, "save-write", ENOSPC,
         full, kOld, kOlderBackup,
         [](const Scene& s) { return namesIn(s.folder).size() == 2 ? std::string() : "a temporary file was left"; }},
        {"a full disk on the in-place path", Who::Nobody, Needs::Nothing, hardLink, {}, "save-reserve", ENOSPC, full,
         kOld, kOlderBackup, sameFileAsOtherName},
        {"a failed write in place puts the old text back", Who::Nobody, Needs::Nothing, hardLink, {},
         "save-write-in-place",
         EIO, full, kOld, kOld,
         [](const Scene& s) {
             const std::string linked = sameFileAsOtherName(s);
             return linked.empty() ? noSafetyCopyLeft(s) : linked;
         }},
        {"a full tmpfs on the rename path", Who::Superuser, Needs::Tmpfs, {}, {}, nullptr, 0, full, kOld,
         kOlderBackup, {}},
        {"a full tmpfs on the in-place path", Who::Superuser, Needs::Tmpfs, hardLink, {}, nullptr, 0, full, kOld,
         kOlderBackup, sameFileAsOtherName},
        {"an owner that cannot be kept: written in place", Who::Nobody, Needs::Superuser,
         [](Scene& s) { ::chown(s.path.c_str(), 0, 0); }, {}, nullptr, 0, "", kNew, kOld,
         [](const Scene& s) {
             const struct stat info = statOf(s.path);
             if (info.st_uid != 0 || info.st_gid != 0 || (info.st_mode & 07777) != 0666)
                 return std::string("the owner, group or mode changed");
             return noSafetyCopyLeft(s);
         }},
        {"a hard link: both names hold the new text", Who::Nobody, Needs::Nothing, hardLink, {}, nullptr, 0, "", kNew,
         kOld, sameFileAsOtherName},
        {"a symlinked document: the link stays, its target is written", Who::Nobody, Needs::Nothing,
         [](Scene& s) {
             const std::string target = s.root.file("doc/real.txt");
             ::rename(s.path.c_str(), target.c_str());
             ::symlink("real.txt", s.path.c_str());
         },
         {}, nullptr, 0, "", kNew, kOld,
         [](const Scene& s) {
             if (!S_ISLNK(statOf(s.path).st_mode))
                 return std::string("the link was replaced");
             return readFile(s.root.file("doc/real.txt")) == kNew ? std::string() : "the target was not written";
         }},
        {"the file replaced after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) {
             Scene::writeFile(s.root.file("doc/theirs"), "Another program's text.\n");
             ::rename(s.root.file("doc/theirs").c_str(), s.path.c_str());
         },
         nullptr, 0, changed, "Another program's text.\n", kOlderBackup, {}},
        {"the file changed after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) { put(s.path, "Edited elsewhere, longer.\n"); }, nullptr, 0, changed,
         "Edited elsewhere, longer.\n", kOlderBackup, {}},
        {"the file deleted after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) { ::unlink(s.path.c_str()); }, nullptr, 0, changed, "", kOlderBackup,
         [](const Scene& s) { return ::access(s.path.c_str(), F_OK) != 0 ? std::string() : "the file came back"; }},
        {"the file swapped for a link after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) {
             Scene::writeFile(s.root.file("victim.txt"), "Someone else's file.\n");
             ::unlink(s.path.c_str());
             ::symlink(s.root.file("victim.txt").c_str(), s.path.c_str());
         },
         nullptr, 0, changed, "Someone else's file.\n", kOlderBackup,
         [](const Scene& s) {
             return readFile(s.root.file("victim.txt")) == "Someone else's file.\n" ? std::string()
                                                                                       : "the link's target was written";
         }},
    };

    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs != Needs::Nothing && !runningAsRoot()) {
            std::printf("[ SKIPPED  ] %s: needs the superuser to arrange\n", c.name);
            continue;
        }
        Scene scene;
        std::optional<MountGuard> mounted;
        if (c.needs == Needs::Tmpfs) {
            if (!mountFullTmpfs(scene)) {
                std::printf("[ SKIPPED  ] %s: no tmpfs may be mounted here (the ENOSPC fault point stands in)\n",
                            c.name);
                continue;
            }
            mounted.emplace(scene.folder);
        }
        if (c.arrange)
            c.arrange(scene);
        scene.loaded = identityOf(scene.path);
        if (c.disturb)
            c.disturb(scene);

        const std::string told = save(c, scene);

        if (c.told.empty()) {
            EXPECT_EQ(told, "");
        } else if (c.told == changed) {
            EXPECT_EQ(told, scene.path + changed);
        } else {
            EXPECT_EQ(told.rfind(c.told + scene.path, 0), 0u) << "told: " << told;
        }
        ::chmod(scene.folder.c_str(), 0777);
        EXPECT_EQ(named(readFile(scene.path)), named(c.nameHolds));
        EXPECT_EQ(named(readFile(scene.backup)), named(c.backupHolds));
        if (c.check) {
            EXPECT_EQ(c.check(scene), "");
        }
    }
}

// After a save the identity is the file's as the next load sees it, so the
// next save goes through without a question.
TEST(WritePolicy, TheIdentityReturnedIsWhatTheNextSaveExpects)
{
    TempFolder folder;
    const std::string path = folder.write("notes.txt", kOld);
    atomicfile::Options options;
    options.expected = identityOf(path);
    const FileIdentity first = atomicfile::write(path, kNew, options);
    EXPECT_EQ(identityOf(path), first);
    options.expected = first;
    const FileIdentity second = atomicfile::write(path, kOld, options);
    EXPECT_EQ(identityOf(path), second);
    EXPECT_EQ(readFile(path), kOld);
}
