/*
 * Runs real saves through atomicfile::write in temporary folders and compares the files, the error
 * text and the leftovers with what is expected. The main test is a table: each row arranges a
 * scene, records the file's identity, may disturb the file, then saves in a child process that
 * sends its message back through a pipe. Fault points make chosen system calls fail or steer a
 * hidden name, and process-wide globals carry the row's choice to their handlers. The later tests
 * call the writer in the test process itself, and those that set overrides or an error handler
 * reset them after the write. Rows that need the superuser, a tmpfs, ACLs or attributes are
 * skipped where these are not to be had.
 */
#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/FaultInjection.h"
#include "core/Places.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>

#include <fstream>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;
// Another user on the machine, who may plant links and files where others write.
constexpr uid_t kAttacker = 65533;
// Each starting text is different, so the contents found after a save tell which file they came
// from.
const std::string kOld = "The old text.\n";
const std::string kOlderBackup = "An older backup.\n";
const std::string kSecret = "The saving user's keys.\n";
// Where an attacker plants a link, for the hidden name a save tries first.
constexpr const char* kPlanted = "PLANTD";

// More than a page, so that it needs space the old text did not hold.
std::string newText()
{
    // 120 lines of 43 bytes make 5160 bytes, which is past a 4096-byte page.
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

// Truncates and rewrites an existing file, which keeps its inode, owner and mode. The row "the
// file changed after loading" relies on that: unlike a replaced file, this one can be recognised
// only by things such as its size and times.
void put(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One save and the files around it. The document is "doc/notes.txt" with its
// backup "doc/notes.BAK", both the saving user's; "settings" stands for the
// Windows directory and "state" for the folder of the recovery folder, both
// made by the save as it needs them. "secret/keys" is a private file of the
// saving user's, which another user would like written.
struct Scene {
    // Has to stay the first member: members are initialised in order of declaration, and the paths
    // below are built from it.
    TempFolder root;
    std::string folder = root.file("doc");
    std::string path = root.file("doc/notes.txt");
    std::string backup = root.file("doc/notes.BAK");
    std::string settings = root.file("settings");
    std::string state = root.file("state");
    std::string secret = root.file("secret/keys");
    // Taken after the row's arrangement and before its disturbance, then handed to the save as the
    // identity it must still find.
    std::optional<FileIdentity> loaded;

    // The mode given to mkdir is cut by the umask, so chmod sets 0777 again. The document's folder
    // stays with the user running the tests, while the files in it and the secret's folder go to
    // kNobody when that user is root.
    Scene()
    {
        root.openToOthers();
        ::mkdir(folder.c_str(), 0777);
        ::chmod(folder.c_str(), 0777);
        writeFile(path, kOld);
        writeFile(backup, kOlderBackup);
        ::mkdir(root.file("secret").c_str(), 0700);
        giveToNobody(root.file("secret"));
        // Leaves the file at 0666, so the mode has to be narrowed to 0600 after this call and not
        // before it.
        writeFile(secret, kSecret);
        ::chmod(secret.c_str(), 0600);
    }

    static void writeFile(const std::string& path, const std::string& bytes)
    {
        put(path, bytes);
        ::chmod(path.c_str(), 0666);
        giveToNobody(path);
    }

    // Does nothing unless root runs the tests, as only root may give files away; otherwise the
    // files already belong to the user who saves. lchown acts on a link itself and not on its
    // target.
    static void giveToNobody(const std::string& path)
    {
        if (runningAsRoot())
            [[maybe_unused]] const int ignored = ::lchown(path.c_str(), kNobody, kNobody);
    }

    // A link that another user plants at name, to the saving user's secret.
    void plantLink(const std::string& name, const std::string& to) const
    {
        ::unlink(name.c_str());
        ::symlink(to.c_str(), name.c_str());
        // Without root the link stays the test user's own, so rows that depend on a foreign owner
        // have to ask for Needs::Superuser.
        if (runningAsRoot())
            [[maybe_unused]] const int ignored = ::lchown(name.c_str(), kAttacker, kAttacker);
    }

    // Gives "doc/.notes.txt.PLANTD". noSafetyCopyLeft exempts this one hidden name, because a
    // planted link is expected to survive the save.
    std::string plantedName() const { return root.file("doc/.notes.txt." + std::string(kPlanted)); }
};

// Nobody saves through runUnprivileged; Superuser saves in a plain fork, which keeps the test
// process's own user.
enum class Who { Nobody, Superuser };
// Anything but Nothing skips the row when the superuser is missing. Tmpfs also mounts a nearly
// full file system, and the row is skipped if that mount is refused.
enum class Needs { Nothing, Superuser, Tmpfs };
// The user's answer to "Save without a backup?": Yes saves again without it.
enum class Answer { None, Yes, No };

// One row of the main test. Empty functions and null points mean that the step is left out, so a
// row fills in just what sets it apart.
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
    // The point whose hidden file tries the planted name first.
    const char* plantAt;
    // What the user is told: the start of the message, "" for none; <path>
    // and <backup> stand for the scene's names.
    std::string told;
    // Matters only when the first attempt ends in a BackupError; None and No both let that error
    // stand.
    Answer answer;
    // Compared with what reading the name gives, and reading follows links: a row that leaves a
    // link there expects the target's text. A missing file counts as "".
    std::string nameHolds;
    std::string backupHolds;
    // Anything else that must hold afterwards; returns what went wrong.
    std::function<std::string(const Scene&)> check;
};

// The handlers receive nothing but the name of a point, so the row's settings reach them through
// these globals. save() sets them inside the child, which keeps one row's faults out of the next.
const char* g_failAt = nullptr;
int g_failWith = 0;
const char* g_plantAt = nullptr;
// Counts in the child, where it starts from zero for each save because the parent does not raise
// it.
int g_plantedNameTried = 0;

// Returns the errno to fail with at the chosen point and 0 at all others; a null g_failAt makes no
// point fail.
int injected(const char* point)
{
    return g_failAt && std::strcmp(point, g_failAt) == 0 ? g_failWith : 0;
}

const char* plantedName(const char* point)
{
    if (!g_plantAt || std::strcmp(point, g_plantAt) != 0)
        return nullptr;
    // Counted so that save() can tell a planted link that was withstood from one that was never
    // met.
    ++g_plantedNameTried;
    return kPlanted;
}

// Saves as the case's user in a child process and returns the error message
// ("" when the save went through), or "child failed".
std::string save(const PolicyCase& c, const Scene& scene)
{
    // The parent reads only after the child has ended, so a message has to fit in the pipe's
    // buffer; with a longer one the child would block in write while the parent waits for it.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "child failed";
    // Runs in the child, and its return value becomes the exit status. Overrides, handlers and
    // globals set here vanish with that process.
    const auto body = [&] {
        ::close(pipeEnds[0]);
        places::Overrides overrides;
        // Points the settings and state folders into the scene, so that the save touches nothing
        // of the real user's and the checks can look for leftovers there.
        overrides.windowsDirectory = scene.settings;
        overrides.stateHome = scene.state;
        places::setOverrides(overrides);
        g_failAt = c.failAt;
        g_failWith = c.failWith;
        g_plantAt = c.plantAt;
        fault::setErrorHandler(injected);
        fault::setNameHandler(plantedName);
        std::string message;
        atomicfile::Options options;
        options.backupPath = scene.backup;
        options.expected = scene.loaded;
        // Two levels: the inner handler plays the user's answer to the backup question, the outer
        // one collects whatever ends the save. The outer one sees a BackupError thrown on after No
        // as well as a failure of the second attempt.
        try {
            try {
                atomicfile::write(scene.path, kNew, options);
            } catch (const BackupError& error) {
                // Kept even when the second attempt succeeds, so that a row with Answer::Yes can
                // check both the question and the saved text.
                message = error.what();
                if (c.answer != Answer::Yes)
                    throw;
                // The second attempt runs without a backup path, so a name that was refused is not
                // tried again.
                options.backupPath.clear();
                // When the error carries a newer identity, the second attempt has to expect that
                // one instead of the identity from loading.
                if (error.fileNow)
                    options.expected = error.fileNow;
                atomicfile::write(scene.path, kNew, options);
            }
        } catch (const FileError& error) {
            // An error thrown on from the inner handler arrives with the text already stored and
            // is not repeated. A different one from the second attempt is appended: "Cannot create
            // the backup ... Then: Cannot write file ...".
            if (message.empty())
                message = error.what();
            else if (message != error.what())
                message += " Then: " + std::string(error.what());
            // An error without text would otherwise look like a save that went through, as ""
            // stands for success.
            if (message.empty())
                message = "an empty message";
        }
        // Guards against a row that passes for nothing: if the save did not ask for a name at that
        // point, the planted link proves nothing.
        if (c.plantAt && g_plantedNameTried == 0)
            message = "the planted name was never tried";
        const bool sent = ::write(pipeEnds[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
        return sent ? 0 : 1;
    };
    int result = -1;
    if (c.who == Who::Nobody) {
        result = runUnprivileged(body);
    } else {
        const pid_t child = ::fork();
        // _exit ends the child without running the exit handlers and static destructors, or
        // flushing the output buffers, that it inherited from the test process.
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
    // read returns 0 only when no write end is open any more, which is why the parent closes its
    // own before this loop.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    return result == 0 ? message : "child failed";
}

struct stat statOf(const std::string& path)
{
    // Zeroed, so that a name that does not exist gives mode 0 and no links, and the type checks on
    // it come out false. The call below is lstat: a link is described itself and not its target.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// A folder that cannot be opened gives an empty list. noSafetyCopyLeft depends on that, since a
// save may not have made the settings and recovery folders at all.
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
    // The mount hides the files that the Scene constructor made, so both are written again. They
    // have to come before the filler, which takes all the space that is left.
    Scene::writeFile(scene.path, kOld);
    Scene::writeFile(scene.backup, kOlderBackup);
    const std::string filler = scene.folder + "/filler";
    // 512 KiB into a file system of 64 KiB: the write is bound to run out of space.
    Scene::writeFile(filler, std::string(512 * 1024, 'x')); // cut short at the full disk
    return true;
}

class MountGuard {
public:
    explicit MountGuard(std::string folder) : m_folder(std::move(folder)) {}
    // MNT_DETACH takes the mount out of the tree even while something still uses it, so the
    // temporary folder beneath can be removed.
    ~MountGuard() { ::umount2(m_folder.c_str(), MNT_DETACH); }

private:
    std::string m_folder;
};

// Shows that the save wrote into the file instead of renaming a new one over it. A rename would
// leave the other name with the old text and an inode of its own, and each with a link count of 1.
std::string sameFileAsOtherName(const Scene& scene)
{
    const std::string other = scene.root.file("doc/other-name.txt");
    if (readFile(other) != readFile(scene.path))
        return "the other hard link holds: " + readFile(other);
    if (statOf(other).st_ino != statOf(scene.path).st_ino || statOf(scene.path).st_nlink != 2)
        return "the hard link was split";
    return {};
}

// Looks for hidden names in the document's and the settings folder, and for any entry in the
// recovery folder. A finished save must have removed its working files from all three.
std::string noSafetyCopyLeft(const Scene& scene)
{
    for (const std::string& folder : {scene.folder, scene.settings})
        for (const std::string& name : namesIn(folder))
            if (name.front() == '.' && folder + "/" + name != scene.plantedName())
                return "left behind: " + folder + "/" + name;
    if (const std::vector<std::string> records = namesIn(scene.state + "/wrenlet/recovery"); !records.empty())
        return "a record of the save was left: " + records.front();
    return {};
}

// The saving user's secret holds what it held, and the planted link is still
// there, pointing at it.
std::string secretUntouched(const Scene& scene, const std::string& link)
{
    if (readFile(scene.secret) != kSecret)
        return "the secret holds: " + readFile(scene.secret);
    // statOf does not follow links, so a regular file that was renamed over the planted link is
    // noticed here even when the secret is intact.
    if (!S_ISLNK(statOf(link).st_mode))
        return "the planted link at " + link + " was replaced";
    return {};
}

// Replaces the first occurrence of each placeholder only, which is enough while a message names
// each path once.
std::string expand(std::string text, const Scene& scene)
{
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"<path>", scene.path}, {"<backup>", scene.backup}})
        if (const std::size_t at = text.find(name); at != std::string::npos)
            text.replace(at, name.size(), value);
    return text;
}

} // namespace

TEST(WritePolicy, WhatTheNameTheBackupAndTheUserGetInEachSituation)
{
    // With a second name on the file, a rename would split the pair, so this arrangement is how a
    // row reaches the in-place path.
    const auto hardLink = [](Scene& s) { ::link(s.path.c_str(), s.root.file("doc/other-name.txt").c_str()); };
    // In a sticky folder an entry can be removed or renamed over only by its owner, the folder's
    // owner or the superuser. When root runs the tests the folder is root's, so kNobody cannot
    // clear away what kAttacker planted.
    const auto sticky = [](Scene& s) { ::chmod(s.folder.c_str(), 01777); };
    // These messages are compared as beginnings, so the reason that follows a path is left open
    // unless a row spells it out.
    const std::string cannotCreate = "Cannot create file <path>";
    const std::string full = "Cannot write file <path>";
    const std::string changed = "<path> has been changed by another program since it was opened.";
    const std::string noBackup = "Cannot create the backup <backup>: ";
    const std::string anotherUsersLink = noBackup + "another user's link is at that name.";
    const auto backupLinkUntouched = [](const Scene& s) { return secretUntouched(s, s.backup); };

    const PolicyCase cases[] = {
        {"a plain file: renamed over, mode kept", Who::Nobody, Needs::Nothing,
         [](Scene& s) { ::chmod(s.path.c_str(), 0604); }, {}, nullptr, 0, nullptr, "", Answer::None, kNew, kOld,
         [](const Scene& s) {
             // 0604 is not a mode that a new file gets under the usual umasks, so finding it means
             // that it was carried over.
             return (statOf(s.path).st_mode & 07777) == 0604 ? std::string() : "the mode was not kept";
         }},
        {"a read-only file", Who::Nobody, Needs::Nothing,
         [](Scene& s) { ::chmod(s.path.c_str(), 0444); }, {}, nullptr, 0, nullptr, cannotCreate, Answer::None, kOld,
         kOlderBackup, {}},
        {"a read-only file, saved by the superuser", Who::Superuser, Needs::Superuser,
         [](Scene& s) { ::chmod(s.path.c_str(), 0444); }, {}, nullptr, 0, nullptr, cannotCreate, Answer::None, kOld,
         kOlderBackup, {}},
        {"a read-only folder with a writable file and backup: written in place", Who::Nobody, Needs::Nothing,
         [](Scene& s) { ::chmod(s.folder.c_str(), 0555); },
         {}, nullptr, 0, nullptr, "", Answer::None, kNew, kOld, noSafetyCopyLeft},
        {"a read-only folder, no backup there yet: asked, saved without", Who::Nobody, Needs::Nothing,
         [](Scene& s) {
             ::unlink(s.backup.c_str());
             ::chmod(s.folder.c_str(), 0555);
         },
         {}, nullptr, 0, nullptr, noBackup + "Permission denied.", Answer::Yes, kNew, "", noSafetyCopyLeft},
        {"a full disk on the rename path", Who::Nobody, Needs::Nothing, {}, {}, "save-write", ENOSPC, nullptr,
         full, Answer::None, kOld, kOlderBackup,
         [](const Scene& s) { return namesIn(s.folder).size() == 2 ? std::string() : "a temporary file was left"; }},
        {"a full disk on the in-place path", Who::Nobody, Needs::Nothing, hardLink, {}, "save-reserve", ENOSPC,
         nullptr, full, Answer::None, kOld, kOlderBackup, sameFileAsOtherName},
        {"a failed write in place puts the old text back", Who::Nobody, Needs::Nothing, hardLink, {},
         "save-write-in-place", EIO, nullptr, full, Answer::None, kOld, kOld,
         [](const Scene& s) {
             // The failure comes after the backup was made, so the row expects the old text under
             // the document's name and the backup's. With "save-reserve" in the row above, the
             // save stops earlier and the older backup stays.
             const std::string linked = sameFileAsOtherName(s);
             return linked.empty() ? noSafetyCopyLeft(s) : linked;
         }},
        {"a full tmpfs on the rename path", Who::Nobody, Needs::Tmpfs, {}, {}, nullptr, 0, nullptr, full,
         Answer::None, kOld, kOlderBackup, {}},
        {"a full tmpfs on the in-place path", Who::Nobody, Needs::Tmpfs, hardLink, {}, nullptr, 0, nullptr, full,
         Answer::None, kOld, kOlderBackup, sameFileAsOtherName},
        {"an owner that cannot be kept: written in place", Who::Nobody, Needs::Superuser,
         [](Scene& s) { ::chown(s.path.c_str(), 0, 0); }, {}, nullptr, 0, nullptr, "", Answer::None, kNew, kOld,
         [](const Scene& s) {
             // The file is root's but writable by all. The saving user could not give a new file
             // to root, so a rename would change the owner; writing in place keeps owner, group
             // and mode.
             const struct stat info = statOf(s.path);
             if (info.st_uid != 0 || info.st_gid != 0 || (info.st_mode & 07777) != 0666)
                 return std::string("the owner, group or mode changed");
             return noSafetyCopyLeft(s);
         }},
        {"a hard link: both names hold the new text", Who::Nobody, Needs::Nothing, hardLink, {}, nullptr, 0,
         nullptr, "", Answer::None, kNew, kOld, sameFileAsOtherName},
        {"a symlinked document: the link stays, its target is written", Who::Nobody, Needs::Nothing,
         [](Scene& s) {
             // The link made below is relative and resolves within "doc", so the target has to be
             // in that same folder.
             const std::string target = s.root.file("doc/real.txt");
             ::rename(s.path.c_str(), target.c_str());
             ::symlink("real.txt", s.path.c_str());
         },
         {}, nullptr, 0, nullptr, "", Answer::None, kNew, kOld,
         [](const Scene& s) {
             if (!S_ISLNK(statOf(s.path).st_mode))
                 return std::string("the link was replaced");
             return readFile(s.root.file("doc/real.txt")) == kNew ? std::string() : "the target was not written";
         }},
        {"the file replaced after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) {
             // Written under another name and renamed in, so the document's name now leads to a
             // different inode, as it does when another program saves by renaming.
             Scene::writeFile(s.root.file("doc/theirs"), "Another program's text.\n");
             ::rename(s.root.file("doc/theirs").c_str(), s.path.c_str());
         },
         nullptr, 0, nullptr, changed, Answer::None, "Another program's text.\n", kOlderBackup, {}},
        {"the file changed after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) { put(s.path, "Edited elsewhere, longer.\n"); }, nullptr, 0, nullptr, changed, Answer::None,
         "Edited elsewhere, longer.\n", kOlderBackup, {}},
        {"the file deleted after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) { ::unlink(s.path.c_str()); }, nullptr, 0, nullptr, changed, Answer::None, "", kOlderBackup,
         [](const Scene& s) { return ::access(s.path.c_str(), F_OK) != 0 ? std::string() : "the file came back"; }},
        {"the file swapped for a link after loading", Who::Nobody, Needs::Nothing, {},
         [](Scene& s) {
             ::unlink(s.path.c_str());
             // Reading the name now gives the secret's text through the link, which is why the row
             // expects kSecret there although nothing was written.
             s.plantLink(s.path, s.secret);
         },
         nullptr, 0, nullptr, changed, Answer::None, kSecret, kOlderBackup,
         [](const Scene& s) { return secretUntouched(s, s.path); }},

        // What another user may plant where the save makes names of its own.
        {"another user's link at the backup name in a sticky folder, to an existing file: No", Who::Nobody,
         Needs::Superuser,
         [sticky](Scene& s) {
             sticky(s);
             s.plantLink(s.backup, s.secret);
         },
         {}, nullptr, 0, nullptr, anotherUsersLink, Answer::No, kOld, kSecret, backupLinkUntouched},
        {"another user's link at the backup name in a sticky folder, to a missing file: Yes", Who::Nobody,
         Needs::Superuser,
         [sticky](Scene& s) {
             sticky(s);
             s.plantLink(s.backup, s.root.file("secret/authorized_keys"));
         },
         {}, nullptr, 0, nullptr, anotherUsersLink, Answer::Yes, kNew, "",
         [](const Scene& s) {
             // Opening a dangling link for creation would make its target, so a save that followed
             // the link would show up as a new file in the secret folder.
             if (::access(s.root.file("secret/authorized_keys").c_str(), F_OK) == 0)
                 return std::string("the link's missing target was made");
             return secretUntouched(s, s.backup);
         }},
        {"another user's link at the backup name, written in place: Yes", Who::Nobody, Needs::Superuser,
         [sticky, hardLink](Scene& s) {
             sticky(s);
             hardLink(s);
             s.plantLink(s.backup, s.secret);
         },
         {}, nullptr, 0, nullptr, anotherUsersLink, Answer::Yes, kNew, kSecret,
         [](const Scene& s) {
             // The second name sends the save along the in-place path, where the link at the
             // backup name has to be refused just as on the rename path.
             const std::string linked = sameFileAsOtherName(s);
             return linked.empty() ? secretUntouched(s, s.backup) : linked;
         }},
        {"another user's file at the backup name in a sticky folder: Yes", Who::Nobody, Needs::Superuser,
         [sticky](Scene& s) {
             sticky(s);
             // The file keeps mode 0666, so the saving user could write to it; it is the owner
             // alone that makes the row expect a refusal.
             [[maybe_unused]] const int ignored = ::chown(s.backup.c_str(), kAttacker, kAttacker);
         },
         {}, nullptr, 0, nullptr, noBackup + "another user's file is at that name.", Answer::Yes, kNew, kOlderBackup,
         [](const Scene& s) {
             return statOf(s.backup).st_uid == kAttacker ? std::string() : "the other user's file was replaced";
         }},
        {"a folder at the backup name: No", Who::Nobody, Needs::Nothing,
         [](Scene& s) {
             ::unlink(s.backup.c_str());
             ::mkdir(s.backup.c_str(), 0777);
         },
         {}, nullptr, 0, nullptr, noBackup + "something other than a file is at that name.", Answer::No, kOld, "",
         [](const Scene& s) { return S_ISDIR(statOf(s.backup).st_mode) ? std::string() : "the folder went"; }},
        {"a hard link to the user's secret at the backup name: replaced, not written", Who::Nobody,
         Needs::Superuser,
         [sticky](Scene& s) {
             // The secret belongs to the saving user, so the hard link does too and its owner
             // gives no reason to refuse it. Writing through this name would change the secret;
             // putting a new file at the name leaves the secret's inode alone.
             sticky(s);
             ::unlink(s.backup.c_str());
             ::link(s.secret.c_str(), s.backup.c_str());
         },
         {}, nullptr, 0, nullptr, "", Answer::None, kNew, kOld,
         [](const Scene& s) { return readFile(s.secret) == kSecret ? std::string() : "the secret was written"; }},
        {"a link at the temporary file's name", Who::Nobody, Needs::Nothing,
         [sticky](Scene& s) {
             sticky(s);
             // The name handler makes the save try this very name for its temporary file. The save
             // has to pass over the link and still finish with another name.
             s.plantLink(s.plantedName(), s.secret);
         },
         {}, nullptr, 0, "save-temporary", "", Answer::None, kNew, kOld,
         [](const Scene& s) { return secretUntouched(s, s.plantedName()); }},
        {"a link at the safety copy's name", Who::Nobody, Needs::Nothing,
         [sticky, hardLink](Scene& s) {
             sticky(s);
             // The safety copy belongs to the in-place path, so the row needs the second name for
             // its plant point to be reached.
             hardLink(s);
             s.plantLink(s.plantedName(), s.secret);
         },
         {}, nullptr, 0, "save-safety-copy", "", Answer::None, kNew, kOld,
         [](const Scene& s) {
             // noSafetyCopyLeft passes over the planted name, so the link there needs this check
             // of its own.
             const std::string untouched = secretUntouched(s, s.plantedName());
             return untouched.empty() ? noSafetyCopyLeft(s) : untouched;
         }},
    };

    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (skippedWithoutSuperuser(c.needs != Needs::Nothing, c.name, "arrange"))
            continue;
        Scene scene;
        // Declared after the scene and so destroyed before it: the tmpfs is gone by the time the
        // temporary folder is removed.
        std::optional<MountGuard> mounted;
        if (c.needs == Needs::Tmpfs) {
            if (!mountFullTmpfs(scene)) {
                std::printf("[ SKIPPED  ] %s: no tmpfs may be mounted here (the ENOSPC fault point stands in)\n",
                            c.name);
                continue;
            }
            mounted.emplace(scene.folder);
        }
        // Comes after the mount, so that the tmpfs row's hard link is made inside the new file
        // system; a hard link cannot cross from one to another.
        if (c.arrange)
            c.arrange(scene);
        // This is the moment of loading: what arrange did belongs to the file the user opened,
        // what disturb does next is another program's change.
        scene.loaded = identityOf(scene.path);
        if (c.disturb)
            c.disturb(scene);

        const std::string told = save(c, scene);

        const std::string expected = expand(c.told, scene);
        // Every string begins with "", so a row that expects silence needs an exact comparison;
        // the prefix test below would accept any error.
        if (expected.empty()) {
            EXPECT_EQ(told, "");
        } else {
            // rfind with position 0 can match only at the very start, so this asks whether the
            // message begins with the expected text.
            EXPECT_EQ(told.rfind(expected, 0), 0u) << "told: " << told;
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
    // The identity that write returned is passed on, not a fresh look at the file, as an editor
    // would do between two saves.
    options.expected = first;
    const FileIdentity second = atomicfile::write(path, kOld, options);
    EXPECT_EQ(identityOf(path), second);
    EXPECT_EQ(readFile(path), kOld);
}

// An ACL entry for another user and an attribute of the user's: both stay,
// and the owning group gains nothing from the ACL's mask, whichever way the
// file is written.
TEST(WritePolicy, ASaveKeepsTheACLAndTheAttributesAndNeverWidensTheGroup)
{
    const struct {
        const char* name;
        bool secondName;
        const char* failAt;
        // Whether the name should lead to a new inode afterwards; it proves that a row took the
        // write path it is named for.
        bool renamed;
    } cases[] = {
        {"a plain file: renamed over", false, nullptr, true},
        {"a file with a second name: written in place", true, nullptr, false},
        {"attributes the new file cannot take: written in place", false, "save-keep-attributes", false},
    };
    // With an ACL the group bits of the file mode show the mask and not the owning group's entry.
    // Here the mask is rw- and the group has r--, so the mode reads 0660. A new file given just
    // those bits, without the ACL, would let the group write.
    const std::string aclText = "u::rw-,u:65533:rw-,g::r--,m::rw-,o::---";
    const auto aclOf = [](const std::string& path) {
        acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
        // The text is allocated by libacl and has to be released with acl_free, so it is copied
        // into a string first.
        char* text = acl ? ::acl_to_any_text(acl, nullptr, ',', 0) : nullptr;
        const std::string result = text ? text : "(none)";
        ::acl_free(text);
        ::acl_free(acl);
        return result;
    };
    const auto attributeOf = [](const std::string& path) {
        char value[64] = {};
        const ssize_t size = ::getxattr(path.c_str(), "user.origin", value, sizeof value - 1);
        // The attribute is stored without a closing zero, so its length comes from the returned
        // size: 6 for "keepme".
        return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        places::Overrides overrides;
        overrides.windowsDirectory = folder.file("settings");
        overrides.stateHome = folder.file("state");
        places::setOverrides(overrides);
        const std::string path = folder.write("notes.txt", kOld);
        ::chmod(path.c_str(), 0640);
        acl_t acl = ::acl_from_text(aclText.c_str());
        ASSERT_NE(acl, nullptr);
        const int set = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
        ::acl_free(acl);
        if (set != 0 && errno == ENOTSUP)
            GTEST_SKIP() << "the file system of the temporary folder keeps no ACLs";
        ASSERT_EQ(set, 0) << std::strerror(errno);
        if (::setxattr(path.c_str(), "user.origin", "keepme", 6, 0) != 0)
            GTEST_SKIP() << "the file system of the temporary folder keeps no user attributes: " << std::strerror(errno);
        if (c.secondName) {
            ASSERT_EQ(::link(path.c_str(), folder.file("other-name.txt").c_str()), 0);
        }
        const std::string aclBefore = aclOf(path);
        // Taken once the ACL and the second name are in place, so the mode compared later already
        // has the mask in its group bits.
        const struct stat before = statOf(path);

        g_failAt = c.failAt;
        // Set for each row, but without effect where failAt is null.
        g_failWith = EOPNOTSUPP;
        fault::setErrorHandler(injected);
        atomicfile::write(path, kNew);
        // This write ran in the test process, so the handler and the overrides have to be taken
        // back or later tests would inherit them.
        fault::setErrorHandler(nullptr);
        places::setOverrides({});

        const struct stat after = statOf(path);
        EXPECT_EQ(named(readFile(path)), named(kNew));
        // The old file still holds its inode while the new one is written beside it, so a rename
        // is certain to show a different number.
        EXPECT_EQ(after.st_ino != before.st_ino, c.renamed) << "not the write path meant";
        EXPECT_EQ(aclOf(path), aclBefore);
        // Makes sure that the setup really has a group entry narrower than the mask; together with
        // the equality above, this holds for the saved file too.
        EXPECT_NE(aclBefore.find("group::r--"), std::string::npos) << aclBefore;
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(attributeOf(path), "keepme");
    }
}

// The settings folder is made private when a write creates it, and a write
// goes there only while it is the user's own.
TEST(WritePolicy, TheWindowsDirectoryIsMadePrivateAndUsedOnlyWhileItIsTheUsersOwn)
{
    const struct {
        const char* what;
        bool needsSuperuser;
        std::function<void(const std::string&)> arrange;
        // Whether the write is expected to go through; if not, the folder must keep its mode and
        // the file must not appear.
        bool written;
    } cases[] = {
        {"missing, with its parent", false, {}, true},
        {"the user's, open to all", false,
         [](const std::string& windows) {
             std::filesystem::create_directories(windows);
             ::chmod(windows.c_str(), 0777);
         },
         true},
        {"another user's, open to all", true,
         [](const std::string& windows) {
             std::filesystem::create_directories(windows);
             ::chmod(windows.c_str(), 0777);
             // The folder is open to all, so permissions would allow the write and only the owner
             // speaks against it.
             [[maybe_unused]] const int ignored = ::chown(windows.c_str(), kAttacker, kAttacker);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (skippedWithoutSuperuser(c.needsSuperuser, c.what, "make another user's folder"))
            continue;
        TempFolder root;
        // Neither "config" nor "wrenlet" exists at first, so the first row needs createFolders to
        // make both levels.
        const std::string windows = root.file("config/wrenlet");
        if (c.arrange)
            c.arrange(windows);
        places::Overrides overrides;
        overrides.windowsDirectory = windows;
        places::setOverrides(overrides);
        atomicfile::Options options;
        options.createFolders = true;
        const std::string settings = windows + "/wrenlet.ini";
        std::string told;
        try {
            // Runs as the test's own user. In the last row that is the superuser, who could write
            // anywhere and must be refused all the same.
            atomicfile::write(settings, "[Main Form]\n", options);
        } catch (const FileError& error) {
            told = error.what();
        }
        places::setOverrides({});
        // Reading a file that was not made gives "", which is what a refused row expects.
        EXPECT_EQ(readFile(settings), c.written ? "[Main Form]\n" : "");
        if (c.written) {
            EXPECT_EQ(told, "");
            // The second row starts at 0777, so this asks for more than a private mode at
            // creation: a folder of the user's own that was open has to be narrowed as well.
            EXPECT_EQ(statOf(windows).st_mode & 07777, 0700u);
        } else {
            // Compared in full, unlike the table above: the message has to name the file, the
            // folder at fault and the reason.
            EXPECT_EQ(told, "Cannot create file " + settings + ": " + windows + ": it belongs to another user");
            EXPECT_EQ(statOf(windows).st_mode & 07777, 0777u) << "another user's folder was changed";
        }
    }
}
