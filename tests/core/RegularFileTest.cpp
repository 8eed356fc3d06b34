/*
 * Checks a bounded read of a whole file, which accepts regular files only and reports why it
 * refused anything else. Both tests use a limit of 4 bytes, so files of four and five letters sit
 * on either side of it. The second test covers the mode that hands back the start of a file that
 * is too large.
 */
#include "core/RegularFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using regularfile::ReadError;

TEST(RegularFile, ReadsOnlyARegularFileUpToItsLimit)
{
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        ReadError error;
        // Null where the read is refused; the bytes are then not compared.
        const char* bytes;
    };
    const Case cases[] = {
        {"at the limit", folder.write("four", "abcd"), ReadError::None, "abcd"},
        {"empty", folder.write("empty", ""), ReadError::None, ""},
        {"one byte over", folder.write("five", "abcde"), ReadError::TooLarge, nullptr},
        {"missing", folder.file("absent"), ReadError::Missing, nullptr},
        {"in a missing folder", folder.file("absent/file"), ReadError::Missing, nullptr},
        {"a folder", folder.path(), ReadError::NotAFile, nullptr},
        // Never opened for a read that would wait for a writer.
        {"a FIFO", fifo, ReadError::NotAFile, nullptr},
        {"a device", "/dev/zero", ReadError::NotAFile, nullptr},
    };
    for (const Case& c : cases) {
        const regularfile::ReadResult result = regularfile::read(c.path, 4);
        EXPECT_EQ(result.error, c.error) << c.what;
        if (c.bytes) {
            EXPECT_EQ(result.bytes, c.bytes) << c.what;
        }
    }
}

TEST(RegularFile, AFileOverTheLimitCanGiveItsStart)
{
    TempFolder folder;
    const std::string large = folder.write("large", "abcdefgh");
    const regularfile::ReadResult nothing = regularfile::read(large, 4);
    EXPECT_EQ(nothing.error, ReadError::TooLarge);
    EXPECT_EQ(nothing.bytes, "");
    // One byte past the limit: the caller sees that there is more.
    const regularfile::ReadResult start = regularfile::read(large, 4, regularfile::Beyond::KeepTheStart);
    // The error stays TooLarge although bytes are returned, so a caller has to look at the error
    // before taking them for the whole file.
    EXPECT_EQ(start.error, ReadError::TooLarge);
    EXPECT_EQ(start.bytes, "abcde");
    // For a file within the limit the mode changes nothing.
    const regularfile::ReadResult whole = regularfile::read(folder.write("small", "abc"), 4,
                                                            regularfile::Beyond::KeepTheStart);
    EXPECT_EQ(whole.error, ReadError::None);
    EXPECT_EQ(whole.bytes, "abc");
}
