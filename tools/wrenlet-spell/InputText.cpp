#include "InputText.h"

#include "TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inputtext {
namespace {

enum class ByteOrder { Little, Big };

std::u16string utf16Text(std::string_view bytes, ByteOrder order)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    bool afterCr = false;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const char16_t unit =
            order == ByteOrder::Little ? static_cast<char16_t>(first | second << 8) : static_cast<char16_t>(first << 8 | second);
        // CR LF and a lone CR are one line break, as in every document.
        if (!(unit == u'\n' && afterCr))
            text.push_back(unit == u'\r' ? u'\n' : unit);
        afterCr = unit == u'\r';
    }
    return text;
}

} // namespace

std::optional<std::u16string> textOf(std::string_view bytes)
{
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return utf16Text(bytes.substr(2), ByteOrder::Little);
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return utf16Text(bytes.substr(2), ByteOrder::Big);
    if (bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    return textfile::decode(bytes).text;
}

Input read(const std::string& name)
{
    Input input;
    const bool standardInput = name == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        input.error = errno == ENOENT ? ReadError::Missing : ReadError::Unreadable;
        return input;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        input.error = ReadError::Unreadable;
    } else if (S_ISDIR(status.st_mode)) {
        input.error = ReadError::Folder;
    } else if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode) && !(standardInput && S_ISCHR(status.st_mode))) {
        // A device could feed it forever; a pipe or a terminal ends.
        input.error = ReadError::NotAFile;
    }
    std::string bytes;
    if (input.error == ReadError::None) {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                bytes.append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                input.error = ReadError::Unreadable;
                break;
            }
        }
    }
    if (!standardInput)
        ::close(fd);
    if (input.error != ReadError::None)
        return input;
    if (std::optional<std::u16string> text = textOf(bytes))
        input.text = std::move(*text);
    else
        input.error = ReadError::Binary;
    return input;
}

const char* describe(ReadError error)
{
    switch (error) {
    case ReadError::None:
        return "read";
    case ReadError::Missing:
        return "no such file";
    case ReadError::Folder:
        return "a folder, not a file";
    case ReadError::NotAFile:
        return "not a regular file";
    case ReadError::Unreadable:
        return "cannot be read";
    case ReadError::Binary:
        return "holds binary data, not text";
    }
    return "cannot be read";
}

} // namespace inputtext
