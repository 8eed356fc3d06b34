/*
 * Works out how much of three system resources is free and gives each as a whole percentage. Each
 * figure pairs a free amount with a total in the same unit, so percentOf can compare them without
 * conversion. Where a first source fails, a second is tried if there is one, and otherwise the
 * figure is 0.
 */
#include "platform/SystemResources.h"

#include "core/Paths.h"
#include "core/Places.h"

#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>

namespace systemresources {
namespace {

// Descriptors above this are not counted one by one when /proc is missing.
constexpr unsigned long long kMaxProbedDescriptors = 65536;

unsigned long long openDescriptors(unsigned long long limit)
{
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        unsigned long long count = 0;
        while (const dirent* entry = ::readdir(folder))
            count += entry->d_name[0] != '.';
        ::closedir(folder);
        // Entries 0, 1, 2 and 3 count as 4, of which one is the descriptor opendir holds while
        // reading, so 3 are reported.
        return count > 0 ? count - 1 : 0; // the folder's own descriptor
    }
    unsigned long long count = 0;
    // F_GETFD changes nothing and fails for a number that is not open.
    for (unsigned long long fd = 0; fd < limit && fd < kMaxProbedDescriptors; ++fd)
        count += ::fcntl(static_cast<int>(fd), F_GETFD) != -1;
    return count;
}

// A "Name: value kB" line of /proc/meminfo, or 0.
unsigned long long memInfoValue(const std::string& contents, const std::string& name)
{
    // stoull skips the blanks after the colon and stops before "kB". It throws when no number
    // follows, which freeSystemPercent catches.
    std::istringstream lines(contents);
    std::string line;
    while (std::getline(lines, line))
        if (line.starts_with(name + ":"))
            return std::stoull(line.substr(name.size() + 1));
    return 0;
}

} // namespace

int percentOf(unsigned long long free, unsigned long long total)
{
    if (total == 0)
        return 0;
    if (free >= total)
        return 100;
    // Floating point keeps free * 100 from overflowing, and the cast drops the fraction: 2 of 3
    // gives 66.
    return static_cast<int>(static_cast<long double>(free) * 100 / static_cast<long double>(total));
}

std::string percentText(int percent)
{
    return std::to_string(percent) + ".0 %";
}

int freeGraphicsPercent()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY)
        return 100;
    const unsigned long long total = limit.rlim_cur;
    const unsigned long long open = openDescriptors(total);
    // The limit can be lowered below the number already open; the unsigned difference would then
    // wrap round.
    return percentOf(open < total ? total - open : 0, total);
}

int freeSystemPercent()
{
    // If the file cannot be opened the contents stay empty, both values read 0 and sysinfo below
    // answers instead.
    std::ifstream file("/proc/meminfo");
    std::stringstream contents;
    contents << file.rdbuf();
    try {
        const unsigned long long total = memInfoValue(contents.str(), "MemTotal");
        const unsigned long long available = memInfoValue(contents.str(), "MemAvailable");
        if (total > 0 && available > 0)
            return percentOf(available, total);
    } catch (const std::exception&) {
        // A line that is not a number: ask the kernel directly.
    }
    struct sysinfo info {};
    if (::sysinfo(&info) != 0)
        return 0;
    // Both amounts are in units of mem_unit, which cancels out in the percentage.
    return percentOf(static_cast<unsigned long long>(info.freeram) + info.bufferram,
                     static_cast<unsigned long long>(info.totalram));
}

int freeUserPercent()
{
    // The settings folder is made by the first write; until then its parent holds it.
    std::string folder = places::windowsDirectory();
    struct statvfs info {};
    // Climbs one folder at a time until one exists, and gives up when there is no higher one.
    while (::statvfs(folder.c_str(), &info) != 0) {
        const std::string parent = paths::initialDirectoryOf(folder);
        if (parent.empty() || parent == folder)
            return 0;
        folder = parent;
    }
    // f_bavail leaves out blocks reserved for the superuser, so this is what the user can still
    // fill.
    return percentOf(static_cast<unsigned long long>(info.f_bavail), static_cast<unsigned long long>(info.f_blocks));
}

} // namespace systemresources
