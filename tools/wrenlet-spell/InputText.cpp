#include "tools/wrenlet-spell/InputText.h"

#include "core/Charsets.h"
#include "core/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace inputtext {
namespace {

constexpr std::size_t kChunk = 256 * 1024;

enum class Encoding { Utf16Le, Utf16Be, Utf8, Windows1252 };

// What the standard input may hold in memory; a longer one goes to a file.
constexpr std::size_t kMemoryLimit = 4 * 1024 * 1024;

// A new file that only this process can reach: unnamed where the file
// system allows it, else made new under a name that is removed at once.
// Either way nothing of it is left once it is closed, and it is never
// reached through a link someone else put in its place.
int privateTemporaryFile()
{
    const char* variable = std::getenv("TMPDIR");
    const std::string folder = variable && *variable ? variable : "/tmp";
#ifdef O_TMPFILE
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (unnamed >= 0)
        return unnamed;
#endif
    std::string name = folder + "/wrenlet-spell-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
    return fd;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The bytes of the input, chunk by chunk, as often as asked: from a file
// that can be read again, or from memory.
class Source {
public:
    Source() = default;
    Source(Source&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)), m_owned(std::exchange(other.m_owned, false)), m_memory(std::move(other.m_memory))
    {
    }
    Source& operator=(Source&&) = delete;
    ~Source()
    {
        if (m_owned)
            ::close(m_fd);
    }

    // Reads a file descriptor that can seek; other input is read first, into
    // memory while it is short and into a private temporary file beyond that.
    static std::optional<Source> open(int fd, bool seekable)
    {
        Source source;
        source.m_fd = fd;
        if (seekable)
            return source;
        source.m_fd = -1;
        std::string chunk(65536, '\0');
        for (;;) {
            const ssize_t n = ::read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                return source;
            const std::string_view bytes(chunk.data(), static_cast<std::size_t>(n));
            if (source.m_fd >= 0) {
                if (!writeAll(source.m_fd, bytes))
                    return std::nullopt;
                continue;
            }
            source.m_memory.append(bytes);
            if (source.m_memory.size() > kMemoryLimit) {
                source.m_fd = privateTemporaryFile();
                if (source.m_fd < 0)
                    return std::nullopt;
                source.m_owned = true;
                if (!writeAll(source.m_fd, source.m_memory))
                    return std::nullopt;
                std::string().swap(source.m_memory);
            }
        }
    }

    // Hands every chunk on from the start; false on a read error.
    bool each(const std::function<bool(std::string_view)>& handle) const
    {
        if (m_fd < 0) {
            for (std::size_t at = 0; at < m_memory.size(); at += kChunk) {
                if (!handle(std::string_view(m_memory).substr(at, kChunk)))
                    return true;
            }
            return true;
        }
        if (::lseek(m_fd, 0, SEEK_SET) != 0)
            return false;
        std::string chunk(kChunk, '\0');
        for (;;) {
            const ssize_t n = ::read(m_fd, chunk.data(), chunk.size());
            if (n == 0)
                return true;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (!handle(std::string_view(chunk.data(), static_cast<std::size_t>(n))))
                return true;
        }
    }

private:
    int m_fd = -1;
    bool m_owned = false;
    std::string m_memory;
};

// Cuts bytes into pieces that end at a line break, which never falls inside
// a character or a CR LF pair.
class Pieces {
public:
    explicit Pieces(std::optional<Encoding> utf16) : m_utf16(utf16) {}

    // The pieces that the bytes complete, handed on in order.
    void add(std::string_view bytes, const std::function<void(std::string_view)>& handle)
    {
        m_pending.append(bytes);
        const std::size_t cut = lastBreak();
        if (cut == 0)
            return;
        handle(std::string_view(m_pending).substr(0, cut));
        m_pending.erase(0, cut);
    }

    void finish(const std::function<void(std::string_view)>& handle)
    {
        if (!m_pending.empty())
            handle(m_pending);
        m_pending.clear();
    }

private:
    // The length up to and with the last LF, 0 when there is none.
    std::size_t lastBreak() const
    {
        if (!m_utf16) {
            const std::size_t at = m_pending.rfind('\n');
            return at == std::string::npos ? 0 : at + 1;
        }
        const bool little = *m_utf16 == Encoding::Utf16Le;
        for (std::size_t at = m_pending.size() & ~std::size_t{1}; at >= 2; at -= 2) {
            const char first = m_pending[at - 2];
            const char second = m_pending[at - 1];
            if (little ? (first == '\n' && second == '\0') : (first == '\0' && second == '\n'))
                return at;
        }
        return 0;
    }

    std::optional<Encoding> m_utf16;
    std::string m_pending;
};

// Appends a character, making CR LF and a lone CR one line break.
void appendUnit(std::u16string& text, char16_t unit, bool& afterCr)
{
    if (!(unit == u'\n' && afterCr))
        text.push_back(unit == u'\r' ? u'\n' : unit);
    afterCr = unit == u'\r';
}

std::u16string textOf(std::string_view bytes, Encoding encoding, bool first)
{
    std::u16string text;
    bool afterCr = false;
    switch (encoding) {
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        text.reserve(bytes.size() / 2);
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            appendUnit(text, static_cast<char16_t>(encoding == Encoding::Utf16Le ? a | b << 8 : a << 8 | b), afterCr);
        }
        return text;
    case Encoding::Windows1252:
        text.reserve(bytes.size());
        for (const char byte : bytes)
            appendUnit(text, static_cast<char16_t>(charsets::ansiToUnicode(static_cast<unsigned char>(byte))), afterCr);
        return text;
    case Encoding::Utf8:
        if (first)
            return textfile::decode(bytes).text;
        // Only the file's start holds a byte-order mark: elsewhere the
        // character stays, so the piece is read behind a line break.
        text = textfile::decode(std::string("\n").append(bytes)).text;
        text.erase(0, 1);
        return text;
    }
    return text;
}

std::optional<Encoding> utf16Of(std::string_view start)
{
    if (start.substr(0, 2) == "\xFF\xFE")
        return Encoding::Utf16Le;
    if (start.substr(0, 2) == "\xFE\xFF")
        return Encoding::Utf16Be;
    return std::nullopt;
}

ReadError readSource(const Source& source, const PieceHandler& handle)
{
    // First what the input holds: a byte-order mark, a NUL, bytes that are no UTF-8.
    std::optional<Encoding> utf16;
    bool firstChunk = true;
    bool binary = false;
    bool utf8 = true;
    Pieces lines(std::nullopt);
    const auto classify = [&](std::string_view piece) {
        if (piece.find('\0') != std::string_view::npos)
            binary = true;
        else if (utf8 && textfile::decode(piece).format.encoding == textfile::Encoding::Windows1252)
            utf8 = false;
    };
    // UTF-16 is text as the editor takes it: whole units, none of them U+0000.
    std::optional<char> halfUnit;
    const auto checkUnits = [&](std::string_view bytes) {
        for (const char byte : bytes) {
            if (!halfUnit) {
                halfUnit = byte;
                continue;
            }
            if (*halfUnit == '\0' && byte == '\0')
                binary = true;
            halfUnit.reset();
        }
    };
    const bool read = source.each([&](std::string_view chunk) {
        if (firstChunk) {
            firstChunk = false;
            utf16 = utf16Of(chunk);
            if (utf16) {
                checkUnits(chunk.substr(2));
                return !binary;
            }
        }
        if (utf16)
            checkUnits(chunk);
        else
            lines.add(chunk, classify);
        return !binary;
    });
    if (!read)
        return ReadError::Unreadable;
    if (utf16 && halfUnit)
        binary = true;
    if (!utf16)
        lines.finish(classify);
    if (binary)
        return ReadError::Binary;

    const Encoding encoding = utf16 ? *utf16 : utf8 ? Encoding::Utf8 : Encoding::Windows1252;
    Pieces pieces(utf16);
    bool firstPiece = true;
    const auto hand = [&](std::string_view piece) {
        handle(textOf(piece, encoding, firstPiece));
        firstPiece = false;
    };
    firstChunk = true;
    const bool again = source.each([&](std::string_view chunk) {
        if (firstChunk && utf16)
            chunk.remove_prefix(std::min<std::size_t>(2, chunk.size()));
        firstChunk = false;
        pieces.add(chunk, hand);
        return true;
    });
    if (!again)
        return ReadError::Unreadable;
    pieces.finish(hand);
    return ReadError::None;
}

} // namespace

ReadError read(const std::string& name, const PieceHandler& handle)
{
    const bool standardInput = name == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadError::Missing : ReadError::Unreadable;
    struct Closer {
        int fd;
        bool own;
        ~Closer()
        {
            if (own)
                ::close(fd);
        }
    } closer{fd, !standardInput};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return ReadError::Unreadable;
    if (S_ISDIR(status.st_mode))
        return ReadError::Folder;
    // A device could feed it forever; a pipe or a terminal ends.
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode) && !(standardInput && S_ISCHR(status.st_mode)))
        return ReadError::NotAFile;
    const std::optional<Source> source = Source::open(fd, S_ISREG(status.st_mode) && ::lseek(fd, 0, SEEK_CUR) == 0);
    if (!source)
        return ReadError::Unreadable;
    return readSource(*source, handle);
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
