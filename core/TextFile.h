#pragma once

#include "core/FileIdentity.h"

#include <optional>
#include <string>
#include <string_view>

// The text rules of a document file. A file that begins with a UTF-16
// byte-order mark is edited as UTF-16 of that byte order; any other file that
// holds a NUL byte is binary and does not load. A file whose bytes are valid
// UTF-8 is edited as UTF-8 (a byte-order mark is kept); any other file as
// Windows-1252, so that every byte comes back. CR LF, a lone CR and a lone LF
// each become one line break ("\n");
// saving writes every break in the convention held by most of the file's
// breaks (ties and new documents: LF). A document never holds more than
// kCapacity bytes as saved.
namespace textfile {

inline constexpr std::size_t kCapacity = 32758;

enum class Encoding { Utf8, Utf8WithBom, Windows1252, Utf16Le, Utf16Be };
enum class LineBreak { Lf, CrLf, Cr };

struct Format {
    Encoding encoding = Encoding::Utf8;
    LineBreak lineBreak = LineBreak::Lf;
};

struct Document {
    std::u16string text; // line breaks are "\n"
    Format format;
};

enum class LoadError {
    None,
    Missing,     // no such file
    NotAFile,    // a folder, FIFO, device or socket
    Unreadable,  // no read permission or a read error
    TooLarge,    // more than kCapacity bytes in the file or as saved, or it grew while it was read
    Binary,      // a NUL byte outside UTF-16 text
};

// What a file's bytes hold, decided on the bytes alone (the editor's loader
// and the command-line checker decide alike).
enum class Content {
    Text,    // UTF-8 or Windows-1252: no NUL byte
    Utf16Le, // the mark FF FE, then whole units, none of them U+0000
    Utf16Be, // the mark FE FF, likewise
    Binary,  // any other bytes holding a NUL, or a UTF-16 mark not followed
             // by whole units other than U+0000
};

Content classify(std::string_view bytes);

struct LoadResult {
    std::optional<Document> document; // set exactly when error is None
    LoadError error = LoadError::None;
    FileIdentity identity;
};

// Reads a document file. Checks that it is a regular file before opening it
// and again once it is open, never blocks, never reads more than
// kCapacity + 1 bytes and counts the bytes actually read (a reported size can
// lie). A file whose size grew between the start and the end of the read is
// refused as TooLarge: what was read may be torn. A binary file is refused as
// Binary, also when it is larger than the capacity (its first bytes tell).
// identity is the file's as it was read, for the check before a save.
LoadResult load(const std::string& path);

// The text of file bytes (at most kCapacity of them, not checked here). A NUL
// byte of bytes that are not UTF-16 stays in the text as U+0000; load()
// refuses such files before they get here.
Document decode(std::string_view bytes);

// The file bytes of a text in a format (with the byte-order mark for
// Utf8WithBom); nullopt when the encoding cannot hold one of its characters
// (Windows-1252 and a character outside it; in either encoding a lone half of
// a UTF-16 surrogate pair).
std::optional<std::string> encode(std::u16string_view text, const Format& format);

// The number of bytes encode() gives, byte-order mark included, without
// building them: the figure the byte count shows and the capacity is checked
// against. Linear and allocation-free, so it can run after every keystroke.
// A character that the encoding cannot hold counts one byte per UTF-16 unit
// in Windows-1252 and three bytes for a lone surrogate in UTF-8.
std::size_t encodedSize(std::u16string_view text, const Format& format);

// The bytes of a piece of a document (no byte-order mark): for the growth an
// edit brings, removed piece against inserted piece. The pieces of a text add
// up to its size, or more when a cut falls inside a surrogate pair.
std::size_t encodedPieceSize(std::u16string_view text, const Format& format);

// The position (in UTF-16 units) of the first character that the encoding
// cannot hold, or nullopt when it holds them all.
std::optional<std::size_t> firstUnencodable(std::u16string_view text, Encoding encoding);

} // namespace textfile
