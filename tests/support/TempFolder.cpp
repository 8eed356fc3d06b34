/*
 * Gives tests a disposable folder and helpers around it: writing and reading files, staging an
 * installed program, and running code or shell commands in other processes. File paths are the
 * folder's path joined with a name, so what a test puts there goes when the object is destroyed.
 * Child processes report through their exit status, with -1 for a run that did not end normally.
 */
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/wrenlet-test-XXXXXX";
    // mkdtemp replaces the six X's in the string itself, so pattern holds the real path
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Permission tests may leave read-only folders behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             m_path, std::filesystem::directory_options::skip_permission_denied, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow,
                                     ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::file(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

std::string TempFolder::write(std::string_view name, std::string_view bytes) const
{
    const std::string path = file(name);
    // The stream makes no folders: one that is part of name must exist beforehand.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    try {
        // A file that did not open is at its end at once, which gives the empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {}; // a folder
    }
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

bool skippedWithoutSuperuser(bool needsSuperuser, const std::string& what, const std::string& why)
{
    if (!needsSuperuser || runningAsRoot())
        return false;
    std::printf("[ SKIPPED  ] %s: needs the superuser to %s\n", what.c_str(), why.c_str());
    return true;
}

void TempFolder::openToOthers() const
{
    ::chmod(m_path.c_str(), 0777);
}

std::string stageInstalledProgram(const TempFolder& folder)
{
    std::filesystem::create_directories(folder.file("lib/wrenlet"));
    std::filesystem::create_directories(folder.file("bin"));
    folder.write("lib/wrenlet/wrenlet", "a program\n");
    // The target is resolved from bin, so ../lib/wrenlet/wrenlet leads to the file just written.
    // create_symlink throws when the link exists: a folder can be staged once.
    std::filesystem::create_symlink("../lib/wrenlet/wrenlet", folder.file("bin/wrenlet"));
    return folder.file("lib/wrenlet");
}

int runUnprivileged(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // The child leaves through _exit, which skips the exit handlers and the flushing of buffers
    // copied from the parent.
    if (child == 0) {
        if (::geteuid() == 0) {
            const gid_t nobody = 65534;
            // The groups go before the user: after setuid the process may no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(255);
        }
        ::_exit(body());
    }
    int status = 0;
    // 255 stands for the failed drop of privileges, so a body returning 255 also reads as -1. A
    // status has eight bits: 256 would read as 0.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

std::pair<int, std::string> runCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, {}};
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
