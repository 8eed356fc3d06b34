#include "InputText.h"

#include "TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inputtext {
std::optional<std::u16string> textOf(std::string_view bytes)
{
    if (textfile::classify(bytes) == textfile::Content::Binary)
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
