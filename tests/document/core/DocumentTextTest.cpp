/*
 * Checks three helpers for document text and files: ASCII case conversion, the path of a backup
 * file and the wording of a byte count. Each is called with plain values and compared with a table
 * of expected results, so no window or file is needed.
 */
#include "document/core/BackupName.h"
#include "document/core/ByteCountText.h"
#include "document/core/CaseConversion.h"

#include <gtest/gtest.h>

TEST(CaseConversion, AsciiLettersOnly)
{
    struct Case {
        std::u16string text;
        std::u16string upper;
        std::u16string lower;
        std::u16string capitalized;
    };
    // Accented letters pass through unchanged in both directions. Capitalizing touches just the
    // first character of the whole text: "Mixed CASE" keeps its capitals, and the word after a
    // line break stays lower case.
    const Case cases[] = {
        {u"hello world", u"HELLO WORLD", u"hello world", u"Hello world"},
        {u"a1b", u"A1B", u"a1b", u"A1b"},
        {u"Mixed CASE", u"MIXED CASE", u"mixed case", u"Mixed CASE"},
        {u"\u00E9t\u00E9 \u00C9T\u00C9", u"\u00E9T\u00E9 \u00C9T\u00C9", u"\u00E9t\u00E9 \u00C9t\u00C9",
         u"\u00E9t\u00E9 \u00C9T\u00C9"},
        {u"line\nbreak", u"LINE\nBREAK", u"line\nbreak", u"Line\nbreak"},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textcase::toUppercase(c.text), c.upper);
        EXPECT_EQ(textcase::toLowercase(c.text), c.lower);
        EXPECT_EQ(textcase::capitalize(c.text), c.capitalized);
    }
}

TEST(CaseConversion, LongTextsAreConvertedWhole)
{
    std::u16string text;
    for (int i = 0; i < 2000; ++i)
        text += u"ab\u00E9";
    const std::u16string upper = textcase::toUppercase(text);
    ASSERT_EQ(upper.size(), text.size());
    // The text has 6000 characters, and its last six show that conversion reaches the end.
    EXPECT_EQ(upper.substr(upper.size() - 6), u"AB\u00E9AB\u00E9");
    EXPECT_EQ(textcase::toLowercase(upper), text);
    EXPECT_EQ(textcase::capitalize(text).size(), text.size());
}

TEST(BackupName, ExtensionBecomesBak)
{
    // Only a dot inside the file name starts an extension, so the one in "/docs.old" is ignored. A
    // dot that begins the name does not count either: ".bashrc" gains .BAK, while ".config.ini"
    // loses just ".ini".
    const std::pair<const char*, const char*> cases[] = {
        {"/docs/notes.txt", "/docs/notes.BAK"},
        {"/docs/readme", "/docs/readme.BAK"},
        {"/Docs/Notes.Txt", "/Docs/Notes.BAK"},
        {"/docs/archive.tar.gz", "/docs/archive.tar.BAK"},
        {"/docs/notes.", "/docs/notes.BAK"},
        {"/docs/notes.bak", "/docs/notes.BAK"},
        {"/docs/notes.BAK", "/docs/notes.BAK"},
        {"/docs.old/readme", "/docs.old/readme.BAK"},
        {"/home/a/.bashrc", "/home/a/.bashrc.BAK"},
        {"/home/a/.config.ini", "/home/a/.config.BAK"},
        {".profile", ".profile.BAK"},
        {"notes.txt", "notes.BAK"},
    };
    for (const auto& [path, backup] : cases)
        EXPECT_EQ(documentfile::backupPathOf(path), backup) << path;
}

TEST(ByteCountText, ThousandsSeparatorFromTheSystem)
{
    struct Case {
        std::size_t count;
        const char* separator;
        const char* text;
    };
    // The separator may be empty or several bytes long. The literals are split after \xAF because
    // a hex escape would otherwise take the following digits as part of itself.
    const Case cases[] = {
        {0, ",", "0 bytes"},
        {1, ",", "1 bytes"},
        {999, ",", "999 bytes"},
        {1000, ",", "1,000 bytes"},
        {1234, ",", "1,234 bytes"},
        {32758, ",", "32,758 bytes"},
        {1234567, ",", "1,234,567 bytes"},
        {1234, ".", "1.234 bytes"},
        {1234567, "\xE2\x80\xAF", "1\xE2\x80\xAF" "234\xE2\x80\xAF" "567 bytes"},
        {1234, "", "1234 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documentfile::byteCountText(c.count, c.separator), c.text);
}
