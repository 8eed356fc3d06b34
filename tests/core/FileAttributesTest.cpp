/*
 * Checks the status, the attribute bits and the last write time that FileAttributes::of reports
 * for real files in a temporary folder. The bits follow from the file's name, its owner and what
 * the caller may write, so the cases about refusal look through runUnprivileged, where the
 * superuser's rights do not hide them.
 */
#include "core/FileAttributes.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kReadOnly = FileAttributes::ReadOnly;
constexpr unsigned kHidden = FileAttributes::Hidden;
constexpr unsigned kSystem = FileAttributes::System;
constexpr unsigned kArchive = FileAttributes::Archive;

} // namespace

TEST(FileAttributes, OwnWritableFilesCarryArchiveAndDotNamesHidden)
{
    TempFolder folder;
    // The last path goes through notes.txt, which the first entry has already written. The system
    // reports a plain file used as a folder with a different error from a name that is not there,
    // and both must come out as Missing.
    const struct {
        std::string path;
        FileAttributes::Status status;
        unsigned bits;
    } cases[] = {
        {folder.write("notes.txt", "x"), FileAttributes::Status::Found, kArchive},
        {folder.write(".profile", "x"), FileAttributes::Status::Found, kHidden | kArchive},
        {folder.file("gone.txt"), FileAttributes::Status::Missing, 0},
        {folder.file("notes.txt/below"), FileAttributes::Status::Missing, 0},
    };
    for (const auto& c : cases) {
        const FileAttributes attributes = FileAttributes::of(c.path);
        EXPECT_EQ(attributes.status(), c.status) << c.path;
        EXPECT_EQ(attributes.bits(), c.bits) << c.path;
    }
}

TEST(FileAttributes, LastWriteIsTheFilesModificationTime)
{
    TempFolder folder;
    const std::string file = folder.write("dated.txt", "x");
    // The first time is the last access and the second the modification. They differ so that
    // reading the wrong one fails.
    const timespec times[2] = {{1'000'000'000, 0}, {1'700'000'123, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    const FileAttributes attributes = FileAttributes::of(file);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(attributes.lastWrite().time_since_epoch()).count(),
              1'700'000'123);
}

// Read-only, system and unreadable depend on who looks, so a plain user looks
// (the superuser may write anything).
TEST(FileAttributes, WhatTheUserMayNotWriteOrDoesNotOwn)
{
    TempFolder folder;
    folder.openToOthers();
    const std::string mine = folder.write("mine.txt", "x");
    if (runningAsRoot()) {
        ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
    }
    ::chmod(mine.c_str(), 0444);
    ::mkdir(folder.file("locked").c_str(), 0000);
    // The folder has mode 0000, so a plain user cannot look inside it. The answer must be
    // Unreadable and not Missing, although no such file was made.
    const std::string locked = folder.file("locked/inner.txt");

    const int failed = runUnprivileged([&] {
        // The user who looks owns mine.txt, so it is read-only without being a system file;
        // /etc/passwd belongs to the superuser and gets both bits.
        const struct {
            std::string path;
            FileAttributes::Status status;
            unsigned bits;
        } cases[] = {
            {mine, FileAttributes::Status::Found, kReadOnly | kArchive},
            {"/etc/passwd", FileAttributes::Status::Found, kReadOnly | kSystem | kArchive},
            {locked, FileAttributes::Status::Unreadable, 0},
        };
        int index = 0;
        for (const auto& c : cases) {
            // Counting starts before the check, which keeps 0 free to mean that every case passed.
            ++index;
            const FileAttributes attributes = FileAttributes::of(c.path);
            if (attributes.status() != c.status || attributes.bits() != c.bits)
                return index;
        }
        return 0;
    });
    EXPECT_EQ(failed, 0) << "the case that failed, counted from 1";
    struct stat info {};
    ASSERT_EQ(::stat(mine.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u) << "looking changes nothing";
}
