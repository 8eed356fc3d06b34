/*
 * Turns raw fuzzer bytes into bounded numbers and pieces, and gives targets a temporary folder for
 * real files. Reads share one position that only moves forward, so the order of a target's calls
 * decides what each byte means. A broken property ends in an abort.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fuzz {

std::size_t Input::number(std::size_t limit)
{
    if (limit == 0)
        return 0;
    std::size_t value = 0;
    // Takes one byte for each byte limit needs: with limit 300, the bytes 02 00 make 512, and 512
    // % 301 gives 211.
    for (std::size_t range = limit; range > 0; range >>= 8)
        value = (value << 8) | byte();
    return value % (limit + 1);
}

std::string_view Input::bytes(std::size_t count)
{
    const std::size_t taken = count < left() ? count : left();
    const std::string_view piece(reinterpret_cast<const char*>(m_data + m_position), taken);
    m_position += taken;
    return piece;
}

void check(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    std::abort();
}

namespace {

// Files in memory where the system has such a folder: the targets that write
// files then run at memory speed, and a flush costs nothing.
std::string makeFolder()
{
    std::string base = "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0)
        base = std::filesystem::temp_directory_path().string();
    // mkdtemp overwrites the six X characters in place, so this string becomes the folder's path.
    std::string pattern = base + "/wrenlet-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

struct Folder {
    Folder() : path(makeFolder()) {}
    ~Folder()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

const std::string& folder()
{
    // The first call makes the folder; normal exit removes it.
    static const Folder made;
    return made.path;
}

std::string writeFile(std::string_view name, std::string_view bytes)
{
    const std::string path = folder() + "/" + std::string(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes first, so the check also sees a write that fails late.
    out.close();
    check(static_cast<bool>(out), "the fuzz folder takes the input file");
    return path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace fuzz
