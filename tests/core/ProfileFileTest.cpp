/*
 * Checks reading and editing of settings files made of sections and key=value lines. The expected
 * files are compared byte for byte, because an edit must leave the other lines, their order and
 * their line ends as they were. A write reaches the disk at once unless a batch is open; then the
 * changes are visible to the same ProfileFile only, until commitBatch writes them together. A
 * write that fails throws ProfileWriteError and leaves the earlier contents in place. Many tests
 * read back through a new ProfileFile, so they see what is on disk and not what an object
 * remembers.
 */
#include "core/ProfileFile.h"

#include "core/Errors.h"
#include "core/Paths.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Opens the file afresh on each call. The fallback "default" appears in none of the test files, so
// it tells a key that was not found from one that is there but empty.
std::string read(const std::string& path, const char* section, const char* key, const char* fallback = "default")
{
    return ProfileFile(path).readString(section, key, fallback);
}

} // namespace

TEST(ProfileFile, ReadsFollowTheOldRules)
{
    TempFolder folder;
    // Three characters longer than the 127 that count in a name, so the line is found by its first
    // 127, and also by a longer name that starts with them.
    const std::string longKey(130, 'k');
    const std::string file = folder.write("a.ini",
        "; a comment=not a key\n"
        "[Main Form]\n"
        "  Spaced Key  =  spaced value  \n"
        "empty=\n"
        "dup=first\n"
        "dup=second\n"
        "no equals sign here\n"
        ";commented=yes\n"
        + longKey + "=cut key\n"
        "long=" + std::string(300, 'v') + "\n"
        "[main form]\n"
        "dup=from the second section\n"
        "only=in the second section\n"
        "[Other]\r\n"
        "crlf=value\r\n");
    struct Case {
        const char* section;
        std::string key;
        std::string expected;
    };
    // Names match without regard to case or to blanks around them. Only the first section of a
    // name is searched, and in it the first line with the key: "dup" gives "first", and "only",
    // which stands in the second copy, gives the default. Values are cut at 255 characters.
    const Case cases[] = {
        {"Main Form", "Spaced Key", "spaced value"},
        {"MAIN FORM", "spaced key", "spaced value"},
        {"  Main Form ", "Spaced Key", "spaced value"},
        {"Main Form", "empty", ""},
        {"Main Form", "dup", "first"},
        {"Main Form", "only", "default"},
        {"Main Form", "commented", "default"},
        {"Main Form", "no equals sign here", "default"},
        {"Main Form", std::string(127, 'k'), "cut key"},
        {"Main Form", std::string(127, 'k') + "zzz", "cut key"},
        {"Main Form", "long", std::string(255, 'v')},
        {"Other", "crlf", "value"},
        {"Missing", "x", "default"},
        {"; a comment", "not a key", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(file, c.section, c.key.c_str()), c.expected) << c.section << "/" << c.key;
    // The fallback goes through the same cut as a stored value, 300 characters down to 255.
    EXPECT_EQ(read(file, "Missing", "x", std::string(300, 'd').c_str()), std::string(255, 'd'));
}

TEST(ProfileFile, WritesChangeOnlyTheirLine)
{
    TempFolder folder;
    // The last line has no line end, so adding a key after it must first finish that line, or the
    // two would run together as "z=9y=8".
    const std::string original =
        "; kept comment\n"
        "\n"
        "[Unknown]\n"
        "foo = bar\n"
        "\n"
        "[Main Form]\n"
        "a=1\n"
        "junk line\n"
        "b=2\n"
        "\n"
        "[Last]\n"
        "z=9";
    const std::string file = folder.write("a.ini", original);
    {
        // An existing key keeps the spelling it has in the file, so writing "A" changes the value
        // of "a" in place. A new key goes after the last line of its section that is not blank,
        // which puts c=3 before the empty line. A new section is added at the end, after an empty
        // line.
        ProfileFile profile(file);
        profile.writeString("main form", "A", "one");
        profile.writeString("Main Form", "c", "3");
        profile.writeString("Last", "y", "8");
        profile.writeString("New Section", "key", "value");
        profile.close();
    }
    EXPECT_EQ(readFile(file),
              "; kept comment\n"
              "\n"
              "[Unknown]\n"
              "foo = bar\n"
              "\n"
              "[Main Form]\n"
              "a=one\n"
              "junk line\n"
              "b=2\n"
              "c=3\n"
              "\n"
              "[Last]\n"
              "z=9\n"
              "y=8\n"
              "\n"
              "[New Section]\n"
              "key=value\n");
}

TEST(ProfileFile, KeepsLineEndsAndOddBytes)
{
    TempFolder folder;
    // The second part is built with its length, 13, because a string made from a bare literal
    // would end at the NUL. The text mixes three line ends: CR LF, a lone CR and a lone LF.
    const std::string original = std::string("[S]\r\nk=v\r\nbin=\x01\x02\xff\xfe\r\n[T]\rcr=only\r") + std::string("nul\0inside=x\n", 13);
    const std::string file = folder.write("a.ini", original);
    ProfileFile profile(file);
    EXPECT_EQ(profile.readString("T", "cr", ""), "only");
    profile.writeString("S", "k", "w");
    // The added line must end in CR LF like the rest of its section, and it goes before [T], not
    // at the end of the file.
    profile.writeString("S", "added", "1");
    EXPECT_EQ(readFile(file), std::string("[S]\r\nk=w\r\nbin=\x01\x02\xff\xfe\r\nadded=1\r\n[T]\rcr=only\r") + std::string("nul\0inside=x\n", 13));
}

TEST(ProfileFile, AValueHoldsOneLine)
{
    TempFolder folder;
    const std::string file = folder.file("a.ini");
    // Only the text before the first line end is stored. Written whole, the rest of the value
    // would become a section and a key of its own.
    ProfileFile(file).writeString("S", "path", "/home/a/evil\n[Main Form]\nmniStayOnTop_Checked=True");
    EXPECT_EQ(read(file, "S", "path"), "/home/a/evil");
    EXPECT_EQ(read(file, "Main Form", "mniStayOnTop_Checked"), "default");
}

TEST(ProfileFile, ANameCutAtABlankReadsBack)
{
    // The 127-character cut of these names ends in a blank.
    TempFolder folder;
    const std::string file = folder.file("a.ini");
    const std::string section = std::string(126, 's') + " section";
    const std::string key = std::string(126, 'k') + " key";
    ProfileFile(file).writeString(section, key, "value");
    EXPECT_EQ(read(file, section.c_str(), key.c_str()), "value");
    // Blanks around a name do not count, so the cut name, 126 letters and a blank, is also found
    // by the 126 letters alone.
    EXPECT_EQ(read(file, section.substr(0, 126).c_str(), key.substr(0, 126).c_str()), "value");
}

TEST(ProfileFile, EraseSectionRemovesEveryCopy)
{
    TempFolder folder;
    const std::string file = folder.write("a.ini", "[Keep]\nx=1\n[Bar]\na=1\n; note\n[keep2]\ny=2\n[BAR]\nb=2\n");
    // Both [Bar] and [BAR] go, along with the comment line inside the first. If a later copy were
    // left, its old keys would become the ones that are read.
    ProfileFile(file).eraseSection("bar");
    EXPECT_EQ(readFile(file), "[Keep]\nx=1\n[keep2]\ny=2\n");
    ProfileFile(file).eraseSection("absent");
    EXPECT_EQ(readFile(file), "[Keep]\nx=1\n[keep2]\ny=2\n");
}

TEST(ProfileFile, DeleteKeyRemovesOnlyThatKeyOfTheSectionThatCounts)
{
    TempFolder folder;
    const std::string original = "; head\r\n[Default Applications]\r\ntext/plain = old.desktop;other.desktop\r\n"
                                 "image/png=viewer.desktop\r\nTEXT/PLAIN=duplicate.desktop\r\n\r\n"
                                 "[Added Associations]\r\ntext/plain=kept.desktop;\r\n"
                                 "[default applications]\r\ntext/plain=second section\r\n";
    const std::string file = folder.write("mimeapps.list", original);
    // In the first matching section both text/plain and its duplicate in capitals are removed,
    // since the next read would otherwise find the duplicate. The second section of the same name
    // is not touched, as reads do not reach it.
    ProfileFile(file).deleteKey("default applications", "text/plain");
    EXPECT_EQ(readFile(file), "; head\r\n[Default Applications]\r\nimage/png=viewer.desktop\r\n\r\n"
                              "[Added Associations]\r\ntext/plain=kept.desktop;\r\n"
                              "[default applications]\r\ntext/plain=second section\r\n");
    EXPECT_EQ(read(file, "Default Applications", "text/plain"), "default");
    EXPECT_EQ(read(file, "Added Associations", "text/plain"), "kept.desktop;");

    // Nothing to remove: the file is not even rewritten (a rewrite is a new inode).
    struct stat before {}, after {};
    ::stat(file.c_str(), &before);
    ProfileFile(file).deleteKey("Default Applications", "text/plain");
    ProfileFile(file).deleteKey("Absent", "text/plain");
    ::stat(file.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_FALSE(paths::exists(folder.file("absent.ini")));
    // Deleting from a file that does not exist must not create it.
    ProfileFile(folder.file("absent.ini")).deleteKey("Default Applications", "text/plain");
    EXPECT_FALSE(paths::exists(folder.file("absent.ini")));
}

// Removed lines take their line ends with them. A line that ends in a lone
// CR just before them then meets the LF of an empty line just after them,
// and the two read as one CR LF: that empty line is gone as well. Only a
// blank line is ever lost this way; every key and section stays.
TEST(ProfileFile, DeletingAKeyAfterALoneCrAlsoRemovesTheEmptyLineAfterIt)
{
    TempFolder folder;
    const std::string keys = folder.write("keys.ini", "[s]\r\nfirst=1\rk=2\n\n[t]\nx=3\n");
    ProfileFile(keys).deleteKey("s", "k");
    EXPECT_EQ(readFile(keys), "[s]\r\nfirst=1\r\n[t]\nx=3\n");
    EXPECT_EQ(read(keys, "s", "first"), "1");
    EXPECT_EQ(read(keys, "t", "x"), "3");
}

TEST(ProfileFile, MissingFileReadsDefaultsAndIsCreatedByAWrite)
{
    TempFolder folder;
    const std::string file = folder.file("sub/dir/wrenlet.ini");
    EXPECT_EQ(read(file, "Main Form", "x", "dflt"), "dflt");
    // The folders sub/dir do not exist, so the write depends on createFolder. The first section of
    // an empty file gets no empty line before it.
    ProfileFile profile(file, {.createFolder = true});
    profile.writeString("Main Form", "x", "1");
    EXPECT_EQ(readFile(file), "[Main Form]\nx=1\n");
}

TEST(ProfileFile, BadFilesNeverCrashOrLoseLines)
{
    TempFolder folder;
    std::string junk;
    // 7919 leaves 239 when divided by 256. That is odd, so each run of 256 steps yields every byte
    // value once, NUL, CR, LF and brackets among them.
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    const std::string cases[] = {
        junk,
        "[Main Form]\nhuge=" + std::string(10 * 1024 * 1024, 'x') + "\nafter=1\n",
        std::string("[Main Form]\0\nk=\0v\n", 17),
        "[Main Form]\rk=v\rother=2",
        "[Main Form",
        "[]\n=value\n[\n]\n",
    };
    for (const std::string& contents : cases) {
        const std::string file = folder.write("bad.ini", contents);
        ProfileFile profile(file);
        // The value is ignored; what matters is that the read returns and that a write after it
        // still works.
        profile.readString("Main Form", "k", "d");
        profile.writeString("Main Form", "written", "yes");
        EXPECT_EQ(ProfileFile(file).readString("Main Form", "written", ""), "yes");
        const std::string after = readFile(file);
        // Every byte that was there before is still there, in order.
        std::size_t at = 0;
        // Each byte is looked for after the place where the one before it was found. Added bytes
        // are skipped over, while a lost or reordered one makes the search run off the end.
        for (char c : contents) {
            at = after.find(c, at);
            ASSERT_NE(at, std::string::npos);
            ++at;
        }
    }
    // A line of ten megabytes is read as its first 255 characters, and the key after it is still
    // found.
    const std::string huge = folder.write("huge.ini", "[Main Form]\nhuge=" + std::string(10 * 1024 * 1024, 'x') + "\nafter=1\n");
    EXPECT_EQ(read(huge, "Main Form", "huge").size(), 255u);
    EXPECT_EQ(read(huge, "Main Form", "after"), "1");
}

// The superuser too: a read-only settings file is not replaced.
TEST(ProfileFile, AFailedWriteSaysUnableToWriteAndKeepsEarlierKeys)
{
    TempFolder folder;
    const std::string file = folder.file("wrenlet.ini");
    ProfileFile profile(file);
    // The first key is written while the file may still be changed, so there is something for the
    // failed write to lose.
    profile.writeString("Main Form", "first", "1");
    ::chmod(folder.path().c_str(), 0500);
    ::chmod(file.c_str(), 0400);
    try {
        profile.writeString("Main Form", "second", "2");
        // Reached only when nothing was thrown; without it a write that wrongly succeeds would
        // pass over the catch in silence.
        ADD_FAILURE() << "the write should fail";
    } catch (const ProfileWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + file);
    }
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(read(file, "Main Form", "first"), "1");
    EXPECT_EQ(read(file, "Main Form", "second"), "default");
}

TEST(ProfileFile, AFailedWriteAsAnUnprivilegedUser)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "covered by the test above when not the superuser";
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const std::string file = folder.file("wrenlet.ini");
    ProfileFile(file).writeString("Main Form", "first", "1");
    ::chmod(file.c_str(), 0644);
    // The child drops to the user "nobody", for whom the folder and file are read-only.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        try {
            ProfileFile(file).writeString("Main Form", "second", "2");
        } catch (const ProfileWriteError& error) {
            ::_exit(std::string(error.what()) == "Unable to write to " + file ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so a normal exit is checked before the code is
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(file, "Main Form", "first"), "1");
    EXPECT_EQ(read(file, "Main Form", "second"), "default");
}

// Defaults written over a file that could not be read would drop the
// user's own sections.
TEST(ProfileFile, AFileThatCannotBeReadIsNeverRewritten)
{
    TempFolder folder;
    folder.openToOthers();
    const std::string contents = "[Mine]\nkept=yes\n";
    const std::string file = folder.write("wrenlet.ini", contents);
    // The file must belong to the user who runs the check. With mode 0200 that user may write it
    // but not read it, so nothing but the failed read can stop the rewrite.
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    ::chmod(file.c_str(), 0200);
    const int result = runUnprivileged([&] {
        ProfileFile profile(file);
        // A file that cannot be read gives the fallback without an error; only the write that
        // follows is refused. The results 1, 2 and 3 stand for a value that was read, a wrong
        // message and a write that went through.
        if (profile.readString("Mine", "kept", "default") != "default")
            return 1;
        try {
            profile.writeString("Main Form", "Left", "10");
        } catch (const ProfileWriteError& error) {
            return std::string(error.what()) == "Unable to write to " + file ? 0 : 2;
        }
        return 3;
    });
    EXPECT_EQ(result, 0);
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(readFile(file), contents);
}

TEST(ProfileFile, ABatchOfWritesIsOneRewrite)
{
    TempFolder folder;
    const std::string before = "[Main Form]\nLeft=1\n[Old Bar]\nPosition=2\n[Kept]\nKey=value\n";
    const std::string file = folder.write("wrenlet.ini", before);
    {
        ProfileFile profile(file);
        // From here until commitBatch the edits change only what this object holds. Deleting a key
        // that is not there, as below, does not upset the batch.
        profile.beginBatch();
        profile.writeString("Main Form", "Left", "10");
        profile.writeString("Main Form", "Top", "20");
        profile.eraseSection("Old Bar");
        profile.deleteKey("Kept", "Missing");
        profile.writeString("New Form", "Width", "300");
        EXPECT_EQ(profile.readString("Main Form", "Top", ""), "20") << "the batch reads its own writes";
        EXPECT_EQ(readFile(file), before) << "nothing is written before the batch ends";
        profile.commitBatch();
    }
    // The edits come out as if made one by one: Top follows Left in its section, [Old Bar] is
    // gone, and the new section stands last after an empty line.
    EXPECT_EQ(readFile(file), "[Main Form]\nLeft=10\nTop=20\n[Kept]\nKey=value\n\n[New Form]\nWidth=300\n");

    // A batch that cannot be written leaves the file, and what is read, as before it.
    const std::string written = readFile(file);
    ::chmod(file.c_str(), 0444);
    ProfileFile profile(file);
    profile.beginBatch();
    // Nothing is thrown here although the file is read-only, because the write is put off; the
    // failure comes from commitBatch. The value 10 read afterwards shows that the pending 99 was
    // dropped.
    profile.writeString("Main Form", "Left", "99");
    EXPECT_THROW(profile.commitBatch(), ProfileWriteError);
    EXPECT_EQ(profile.readString("Main Form", "Left", ""), "10");
    EXPECT_EQ(readFile(file), written);
}

TEST(ProfileFile, IntegersAsTheToolBarLayoutWritesThem)
{
    struct Case {
        const char* text;
        bool valid;
        long long value;
    };
    // Blanks around the number are allowed, and 0x or 0X starts a hexadecimal one, so "0x1F" is
    // 31. Anything left over after the digits spoils the whole, so "12abc" gives no value rather
    // than 12. "99999999999" would fit a long long but is refused, so the accepted range is
    // narrower than the type returned.
    const Case cases[] = {
        {"12", true, 12}, {"-1", true, -1}, {" 7 ", true, 7}, {"0x1F", true, 31}, {"0X10", true, 16},
        {"", false, 0}, {"abc", false, 0}, {"12abc", false, 0}, {"0x", false, 0}, {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<long long> value = parseProfileInteger(c.text);
        // The optional keeps a text that is no number apart from a stored 0, so the presence of a
        // value is checked on its own.
        EXPECT_EQ(value.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
