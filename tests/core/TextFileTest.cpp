/*
 * Checks how text files are loaded and saved: the bytes are classified, decoded to UTF-16 with
 * "\n" as the only break, and encoded again in the format that was found. The format travels with
 * the text in a Document, which is what lets an unedited file come back byte for byte. Some tests
 * call decode, encode and the size functions directly, while others go through load on real files,
 * where capacity, file kind and permissions also count. Sizes are always those of the stored
 * bytes, not of the text in memory.
 */
#include "core/TextFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using textfile::Encoding;
using textfile::LineBreak;
using textfile::LoadError;

namespace {

// Every byte from 0x80 to 0xFF, the five that Windows-1252 leaves undefined
// among them.
std::string highBytes()
{
    std::string bytes;
    // An int, because an unsigned char could never pass 0xFF and the loop would not end. The
    // result is 128 bytes long.
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

std::string saved(const textfile::Document& document)
{
    // The placeholder makes a text that cannot be encoded show up as a plain mismatch instead of
    // an exception.
    return textfile::encode(document.text, document.format).value_or("<unencodable>");
}

// load() as an unprivileged user, so that permission refusals happen even when
// the tests run as root. nullopt when the privileges cannot be dropped.
std::optional<LoadError> loadAsNobody(const std::string& path)
{
    // Privileges are dropped in a child, so the test process keeps its own for the tests that
    // follow.
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: once the user id is changed, the process may no longer change its
        // groups. Exit code 100 reports a failure here, so no LoadError may have that value. _exit
        // leaves without running the exit handlers copied from the test program.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(textfile::load(path).error));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 100)
        return std::nullopt;
    return static_cast<LoadError>(WEXITSTATUS(status));
}

} // namespace

TEST(TextFile, CapacityIsExactly32758BytesAsStored)
{
    TempFolder folder;
    const auto full = textfile::load(folder.write("full.txt", std::string(32758, 'a')));
    ASSERT_EQ(full.error, LoadError::None);
    EXPECT_EQ(full.document->text.size(), 32758u);

    const auto over = textfile::load(folder.write("over.txt", std::string(32759, 'a')));
    EXPECT_EQ(over.error, LoadError::TooLarge);
    EXPECT_FALSE(over.document);

    // The byte-order mark is part of the file, so it counts.
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(textfile::load(folder.write("bom.txt", bom + std::string(32755, 'a'))).error, LoadError::None);
    // The mark takes three bytes: 3 + 32755 = 32758 just fits, and one more letter does not.
    EXPECT_EQ(textfile::load(folder.write("bomover.txt", bom + std::string(32756, 'a'))).error, LoadError::TooLarge);

    // A CR LF file is measured as stored, not as the shorter text it loads as.
    std::string breaks;
    // 16379 breaks of two bytes make 32758 bytes, exactly the capacity, and load as 16379
    // characters.
    for (int i = 0; i < 16379; ++i)
        breaks += "\r\n";
    const auto crlf = textfile::load(folder.write("crlf.txt", breaks));
    ASSERT_EQ(crlf.error, LoadError::None);
    EXPECT_EQ(crlf.document->text.size(), 16379u);
    EXPECT_EQ(textfile::encodedSize(crlf.document->text, crlf.document->format), 32758u);
    EXPECT_EQ(textfile::load(folder.write("crlfover.txt", breaks + "x")).error, LoadError::TooLarge);
}

TEST(TextFile, AFileWhoseSavedFormPassesTheCapacityDoesNotLoad)
{
    // Mostly CR LF with three lone LF: saved, each lone LF becomes CR LF, so
    // a file of exactly the capacity would save three bytes over it.
    TempFolder folder;
    // The first six bytes and 16376 pairs make 32758, so the resize after the loop leaves the
    // length as it is. Saved with CR LF throughout, the file would take 32761 bytes.
    std::string bytes = "a\nb\nc\n";
    while (bytes.size() + 2 <= 32758)
        bytes += "\r\n";
    bytes.resize(32758, 'x');
    EXPECT_EQ(textfile::load(folder.write("mixed.txt", bytes)).error, LoadError::TooLarge);

    // Cuts off two whole pairs, so no break is split. With the "x" the file has 32755 bytes, and
    // the three bytes added on saving bring it to exactly 32758.
    bytes.resize(32754);
    bytes += 'x';
    const auto fits = textfile::load(folder.write("fits.txt", bytes));
    ASSERT_EQ(fits.error, LoadError::None);
    EXPECT_EQ(textfile::encodedSize(fits.document->text, fits.document->format), 32758u);
}

TEST(TextFile, FilesComeBackByteForByte)
{
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        LineBreak lineBreak;
        // Left empty where only the bytes, the encoding and the break are checked.
        std::optional<std::u16string> text;
    };
    // Strings holding NUL bytes are built with an explicit length, because a std::string made from
    // a plain literal stops at the first NUL. Only one leading mark is taken off: a second stays
    // in the text as U+FEFF. When invalid bytes follow a UTF-8 mark, the mark itself becomes three
    // Windows-1252 characters.
    const Case cases[] = {
        {"LF", "one\ntwo\n", Encoding::Utf8, LineBreak::Lf, u"one\ntwo\n"},
        {"CR LF", "one\r\ntwo\r\n\r\n", Encoding::Utf8, LineBreak::CrLf, u"one\ntwo\n\n"},
        {"CR", "one\rtwo\r", Encoding::Utf8, LineBreak::Cr, u"one\ntwo\n"},
        {"no break", "one", Encoding::Utf8, LineBreak::Lf, u"one"},
        {"empty", "", Encoding::Utf8, LineBreak::Lf, u""},
        {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E\r\n", Encoding::Utf8, LineBreak::CrLf,
         u"caf\u00E9 \u20AC \U0001D11E\n"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" "caf\xC3\xA9\n", Encoding::Utf8WithBom, LineBreak::Lf, u"caf\u00E9\n"},
        {"BOM only", "\xEF\xBB\xBF", Encoding::Utf8WithBom, LineBreak::Lf, u""},
        {"two BOMs", "\xEF\xBB\xBF\xEF\xBB\xBFx", Encoding::Utf8WithBom, LineBreak::Lf, u"\uFEFFx"},
        {"Windows-1252 high bytes", highBytes() + "\r\n", Encoding::Windows1252, LineBreak::CrLf, std::nullopt},
        {"Windows-1252 word", "caf\xE9\r\n", Encoding::Windows1252, LineBreak::CrLf, u"caf\u00E9\n"},
        {"BOM then invalid", "\xEF\xBB\xBF\xFF", Encoding::Windows1252, LineBreak::Lf, u"\u00EF\u00BB\u00BF\u00FF"},
        {"UTF-16 LE", std::string("\xFF\xFE" "h\0i\0\r\0\n\0" "\x3D\xD8\x00\xDE" "\r\0\n\0", 18), Encoding::Utf16Le,
         LineBreak::CrLf, u"hi\n\U0001F600\n"},
        {"UTF-16 BE", std::string("\xFE\xFF" "\0h\0i\0\n\0\xE9", 10), Encoding::Utf16Be, LineBreak::Lf, u"hi\n\u00E9"},
        {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8" "a\0", 6), Encoding::Utf16Le, LineBreak::Lf,
         u"\xD800" u"a"},
        {"UTF-16 mark only", "\xFF\xFE", Encoding::Utf16Le, LineBreak::Lf, u""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = textfile::load(folder.write("file.txt", c.bytes));
        ASSERT_EQ(result.error, LoadError::None);
        const textfile::Document& document = *result.document;
        EXPECT_EQ(document.format.encoding, c.encoding);
        EXPECT_EQ(document.format.lineBreak, c.lineBreak);
        if (c.text) {
            EXPECT_EQ(document.text, *c.text);
        }
        EXPECT_EQ(saved(document), c.bytes);
        EXPECT_EQ(textfile::encodedSize(document.text, document.format), c.bytes.size());
    }
}

TEST(TextFile, EveryWindows1252ByteHasACharacter)
{
    // The character at index i comes from byte 0x80 + i, so index 0x1F is byte 0x9F. The five
    // bytes Windows-1252 leaves undefined, such as 0x81, become the control characters of the same
    // number, so they can be saved again.
    const textfile::Document document = textfile::decode(highBytes());
    ASSERT_EQ(document.format.encoding, Encoding::Windows1252);
    ASSERT_EQ(document.text.size(), 128u);
    EXPECT_EQ(document.text[0x00], u'\u20AC');
    EXPECT_EQ(document.text[0x01], u'\u0081');
    EXPECT_EQ(document.text[0x0D], u'\u008D');
    EXPECT_EQ(document.text[0x0F], u'\u008F');
    EXPECT_EQ(document.text[0x10], u'\u0090');
    EXPECT_EQ(document.text[0x1D], u'\u009D');
    EXPECT_EQ(document.text[0x1F], u'\u0178');
    EXPECT_EQ(document.text[0x7F], u'\u00FF');
}

TEST(TextFile, MixedBreaksAreSavedInTheMajorityConvention)
{
    struct Case {
        const char* name;
        std::string bytes;
        LineBreak lineBreak;
        std::string saved;
    };
    // The breaks are counted by kind. The first case has two CR LF against one LF and one CR, so
    // all four are saved as CR LF. Without a single winner the result is LF, even for "a\r\nb\rc",
    // which holds no lone LF at all. "\r\r\n" counts as one CR and one CR LF.
    const Case cases[] = {
        {"CR LF wins", "a\r\nb\r\nc\nd\re", LineBreak::CrLf, "a\r\nb\r\nc\r\nd\r\ne"},
        {"LF wins", "a\nb\nc\r\nd", LineBreak::Lf, "a\nb\nc\nd"},
        {"CR wins", "a\rb\rc\r\nd", LineBreak::Cr, "a\rb\rc\rd"},
        {"tie gives LF", "a\r\nb\nc", LineBreak::Lf, "a\nb\nc"},
        {"CR LF and CR tie", "a\r\nb\rc", LineBreak::Lf, "a\nb\nc"},
        {"CR before CR LF", "a\r\r\nb", LineBreak::Lf, "a\n\nb"},
        {"LF CR is two breaks", "a\n\rb\n\r", LineBreak::Lf, "a\n\nb\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const textfile::Document document = textfile::decode(c.bytes);
        EXPECT_EQ(document.format.lineBreak, c.lineBreak);
        EXPECT_EQ(document.text.find(u'\r'), std::u16string::npos);
        EXPECT_EQ(saved(document), c.saved);
    }
}

// A NUL never cuts a text: outside UTF-16 it makes the file binary, which
// does not load, so that no save can drop what follows it.
TEST(TextFile, ANulByteOutsideUtf16MakesTheFileBinary)
{
    // Both too large and binary. The expected answer is Binary, so the NUL is noticed although the
    // file passes the capacity.
    std::string largeBinary(40000, 'a');
    largeBinary[100] = '\0';
    // Every second byte after the mark is NUL here, as usual for Latin letters in UTF-16. That
    // must not count as binary, so the size is the only ground for refusal.
    std::string largeUtf16 = "\xFF\xFE";
    while (largeUtf16.size() < 40000)
        largeUtf16 += std::string("a\0", 2);
    const struct {
        const char* name;
        std::string bytes;
        LoadError error;
    } cases[] = {
        {"a NUL inside", std::string("one\r\ntwo\0three\n", 14), LoadError::Binary},
        {"a NUL at the end", std::string("text\0", 5), LoadError::Binary},
        {"UTF-16 holding U+0000", std::string("\xFF\xFEh\0\0\0", 6), LoadError::Binary},
        {"a UTF-16 mark and an odd byte count", std::string("\xFF\xFEh\0i", 5), LoadError::Binary},
        // Windows-1252 would load it, and a save that changed a break could
        // make it even, so that it came back as UTF-16.
        {"a UTF-16 mark, an odd byte count and no NUL", "\xFE\xFF" "caf\xE9\r\n\n", LoadError::Binary},
        {"a UTF-8 mark and UTF-16 after it", std::string("\xEF\xBB\xBFh\0", 5), LoadError::Binary},
        {"binary and larger than the capacity", largeBinary, LoadError::Binary},
        {"UTF-16 larger than the capacity", largeUtf16, LoadError::TooLarge},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = textfile::load(folder.write("file.bin", c.bytes));
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.document);
    }
    EXPECT_EQ(textfile::classify("plain"), textfile::Content::Text);
    EXPECT_EQ(textfile::classify(std::string("\xFE\xFF\0a", 4)), textfile::Content::Utf16Be);
}

TEST(TextFile, InvalidUtf8FallsBackToWindows1252)
{
    const std::string cases[] = {
        "caf\xE9",              // a Windows-1252 letter
        "\x80",                 // a continuation byte alone
        "\xC3",                 // a sequence cut by the end
        "\xC3(",                // a sequence cut by ASCII
        "\xC0\xAF",             // overlong "/"
        "\xE0\x80\xAF",         // overlong, three bytes
        "\xED\xA0\x80",         // a surrogate
        "\xF4\x90\x80\x80",     // past U+10FFFF
        "\xF8\x88\x80\x80\x80", // five bytes
        "ok \xC3\xA9 then \xE9",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        const textfile::Document document = textfile::decode(bytes);
        EXPECT_EQ(document.format.encoding, Encoding::Windows1252);
        // One character for each byte, so a single bad sequence turns the whole file into
        // Windows-1252. In the last case even the valid pair C3 A9 becomes two characters, 12 in
        // all.
        EXPECT_EQ(document.text.size(), bytes.size());
        EXPECT_EQ(saved(document), bytes);
    }
}

TEST(TextFile, CharactersTheEncodingCannotHoldAreReported)
{
    const textfile::Format ansi{Encoding::Windows1252, LineBreak::CrLf};
    const textfile::Format utf8{Encoding::Utf8, LineBreak::Lf};
    const std::u16string ansiText = u"\u20AC\u0081\u00FF\u0178";
    EXPECT_EQ(textfile::firstUnencodable(ansiText, Encoding::Windows1252), std::nullopt);
    EXPECT_EQ(textfile::encode(ansiText, ansi), "\x80\x81\xFF\x9F");

    const std::u16string tooWide = u"ab\n\u0101c\u4E2D";
    // The result is an index into the UTF-16 text, where the line break counts as one whatever it
    // is saved as: "a", "b" and the break come before U+0101 at 3.
    EXPECT_EQ(textfile::firstUnencodable(tooWide, Encoding::Windows1252), 3u);
    EXPECT_EQ(textfile::encode(tooWide, ansi), std::nullopt);
    EXPECT_EQ(textfile::firstUnencodable(tooWide, Encoding::Utf8), std::nullopt);
    // The literal is split because "c" is a hexadecimal digit and would be read as part of \x81.
    EXPECT_EQ(textfile::encode(tooWide, utf8), "ab\n\xC4\x81" "c\xE4\xB8\xAD");

    const std::u16string pair = u"x\U0001F600";
    EXPECT_EQ(textfile::firstUnencodable(pair, Encoding::Utf8), std::nullopt);
    // A surrogate pair is reported at its first half.
    EXPECT_EQ(textfile::firstUnencodable(pair, Encoding::Windows1252), 1u);

    // Half of a surrogate pair has no form in any encoding.
    const std::u16string loneHigh = {u'a', char16_t(0xD83D), u'b'};
    const std::u16string loneLow = {char16_t(0xDE00)};
    // The position is counted in the text alone; the mark this encoding writes does not shift it.
    EXPECT_EQ(textfile::firstUnencodable(loneHigh, Encoding::Utf8WithBom), 1u);
    EXPECT_EQ(textfile::encode(loneHigh, utf8), std::nullopt);
    EXPECT_EQ(textfile::firstUnencodable(loneLow, Encoding::Utf8), 0u);
}

TEST(TextFile, EncodedSizeCountsTheFileAsStored)
{
    struct Case {
        std::u16string text;
        textfile::Format format;
        std::size_t size;
    };
    // The first three accented cases add up per character: 2 + 3 + 4 = 9 in UTF-8, and 1 + 1 + 2 =
    // 4 in Windows-1252 with CR LF. In UTF-16 the mark counts too: 2 + 4 × 2 = 10, and 2 + 4 + 2 =
    // 8 with a surrogate pair.
    const Case cases[] = {
        {u"", {Encoding::Utf8, LineBreak::Lf}, 0},
        {u"", {Encoding::Utf8WithBom, LineBreak::Lf}, 3},
        {u"a\nb", {Encoding::Utf8, LineBreak::CrLf}, 4},
        {u"a\nb", {Encoding::Utf8, LineBreak::Cr}, 3},
        {u"\u00E9\u20AC\U0001D11E", {Encoding::Utf8, LineBreak::Lf}, 9},
        {u"\u00E9\u20AC\n", {Encoding::Windows1252, LineBreak::CrLf}, 4},
        {u"\u4E2D", {Encoding::Windows1252, LineBreak::Lf}, 1},
        {u"a\nb", {Encoding::Utf16Le, LineBreak::CrLf}, 10},
        {u"\U0001D11E\n", {Encoding::Utf16Be, LineBreak::Lf}, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textfile::encodedSize(c.text, c.format), c.size);
        const auto bytes = textfile::encode(c.text, c.format);
        // U+4E2D has no Windows-1252 form, so encode gives nothing, yet encodedSize counts it as
        // one byte. A size is thus no proof that the text can be saved.
        if (bytes) {
            EXPECT_EQ(bytes->size(), c.size);
        }
    }
    // A piece is measured without the mark, which belongs to the file as a whole. The second piece
    // takes two bytes for the letter and two for CR LF.
    EXPECT_EQ(textfile::encodedPieceSize(u"", {Encoding::Utf8WithBom, LineBreak::Lf}), 0u);
    EXPECT_EQ(textfile::encodedPieceSize(u"\u00E9\n", {Encoding::Utf8WithBom, LineBreak::CrLf}), 4u);
}

TEST(TextFile, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    TempFolder folder;
    // An ordinary open of a FIFO for reading waits for a writer. None ever comes here, so a load
    // that did this would hang the test.
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = folder.file("link.txt");
    ASSERT_EQ(::symlink(folder.write("target.txt", "through a link").c_str(), link.c_str()), 0);

    EXPECT_EQ(textfile::load(folder.path()).error, LoadError::NotAFile);
    EXPECT_EQ(textfile::load(fifo).error, LoadError::NotAFile);
    EXPECT_EQ(textfile::load("/dev/zero").error, LoadError::NotAFile);
    EXPECT_EQ(textfile::load("/dev/null").error, LoadError::NotAFile);
    EXPECT_EQ(textfile::load(folder.file("missing.txt")).error, LoadError::Missing);
    // A path that runs through a regular file counts as missing, like a name that does not exist.
    EXPECT_EQ(textfile::load(folder.file("target.txt/below")).error, LoadError::Missing);
    const auto linked = textfile::load(link);
    ASSERT_EQ(linked.error, LoadError::None);
    EXPECT_EQ(linked.document->text, u"through a link");
}

TEST(TextFile, AFileThatHoldsMoreThanItsSizeSaysIsStoppedAtTheCapacity)
{
    // The kernel's symbol list reports a size of 0 and holds megabytes.
    const std::string lying = "/proc/kallsyms";
    struct stat info {};
    // The test makes sense only where the file exists, may be read and really reports a size of 0.
    if (::stat(lying.c_str(), &info) != 0 || info.st_size != 0 || ::access(lying.c_str(), R_OK) != 0)
        GTEST_SKIP() << "no readable /proc/kallsyms here";
    EXPECT_EQ(textfile::load(lying).error, LoadError::TooLarge);
}

TEST(TextFile, AnUnreadableFileIsRefused)
{
    TempFolder folder;
    // Lets the unprivileged user reach the file, so that a refusal comes from the file's own mode
    // and not from the folder's.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string path = folder.write("secret.txt", "hidden");
    ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
    // Mode 0000 stops an ordinary user even as the file's owner, but not root, who needs the
    // detour through a child process.
    if (!runningAsRoot()) {
        EXPECT_EQ(textfile::load(path).error, LoadError::Unreadable);
        return;
    }
    const std::optional<LoadError> error = loadAsNobody(path);
    if (!error)
        GTEST_SKIP() << "running as root and cannot drop privileges to check a permission refusal";
    EXPECT_EQ(*error, LoadError::Unreadable);
}
