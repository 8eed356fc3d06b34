/*
 * Breaks off a save at a named fault point, then checks what the next search for interrupted saves
 * offers, prints and leaves on disk. The fixture points the settings and state folders into a
 * temporary root and gives the document two names. A stopped save leaves a safety copy beside the
 * document and a record in the recovery folder; findInterruptedSaves works from the records, and
 * what it returns can put the old text back. The table test changes the files between the stop and
 * the search, so each case must start from a fresh document and an empty recovery folder.
 */
#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/FaultInjection.h"
#include "core/InterruptedSave.h"
#include "core/Places.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The new text is much shorter than the old, 7 bytes against 51, so a save in place must also
// truncate. Between the two steps the file equals neither text, which is the torn state these
// tests need.
const std::string kOld = "The first version.\nIts second line, which is long.\n";
const std::string kNew = "Short.\n";

// Thrown at a fault point: the save stops there as a killed program's would,
// leaving its safety copy and record; only the descriptors close.
struct Stopped {};
const char* g_stopAt = nullptr;

void stop(const char* point)
{
    // The handler is called with the name of each point it passes, and those that do not match let
    // the save go on. The names are compared by content, since equal literals in different source
    // files need not share an address.
    if (g_stopAt && std::strcmp(point, g_stopAt) == 0)
        throw Stopped{};
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // With an error code the iterator of a missing folder is simply at its end, so a recovery
    // folder that was never made counts as empty instead of throwing.
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// A document with a second name, so that it is written in place, and the
// recovery folder its save records the safety copy in.
class InterruptedSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        places::Overrides overrides;
        overrides.windowsDirectory = m_root.file("settings");
        overrides.stateHome = m_root.file("state");
        places::setOverrides(overrides);
        makeDocument();
    }
    void TearDown() override
    {
        // The handler and the overrides live outside the fixture object, so they would carry over
        // into the next test if they were not reset here.
        fault::setHandler(nullptr);
        places::setOverrides({});
    }

    void makeDocument()
    {
        // The table test calls this once for each case, and copies, links or renamed files from
        // the case before must not be counted again.
        std::filesystem::remove_all(m_root.file("doc"));
        std::filesystem::create_directories(m_root.file("doc"));
        m_path = m_root.write("doc/notes.txt", kOld);
        ::link(m_path.c_str(), m_root.file("doc/other.txt").c_str());
    }

    // The save of kNew, stopped at point.
    void saveStoppedAt(const char* point)
    {
        g_stopAt = point;
        fault::setHandler(stop);
        EXPECT_THROW(atomicfile::write(m_path, kNew), Stopped);
        fault::setHandler(nullptr);
    }

    std::string records() const { return places::recoveryDirectory(); }
    std::string recordFile() const
    {
        const std::vector<std::string> names = namesIn(records());
        // The name is given only when there is exactly one record. Otherwise the empty string
        // makes a tampering step fail on its own instead of changing the wrong file.
        return names.size() == 1 ? records() + "/" + names.front() : std::string();
    }
    std::vector<std::string> safetyCopies() const
    {
        std::vector<std::string> copies;
        for (const std::string& name : namesIn(m_root.file("doc")))
            if (name.starts_with(".notes.txt."))
                copies.push_back(m_root.file("doc/" + name));
        return copies;
    }

    TempFolder m_root;
    std::string m_path;
    int m_held = -1; // a record locked as a running save holds it
};

} // namespace

// The first byte written over the old tail, the truncation not yet done: the
// file is torn, and the old text is offered back whole.
TEST_F(InterruptedSaveTest, ASaveStoppedWithTheFileTornIsOfferedAndPutBackWhole)
{
    saveStoppedAt("in-place-written");
    ASSERT_NE(readFile(m_path), kOld);
    ASSERT_NE(readFile(m_path), kNew);
    ASSERT_EQ(safetyCopies().size(), 1u);

    std::vector<recovery::InterruptedSave> found = recovery::findInterruptedSaves(records());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file(), m_path);
    // While one program holds it, another starting leaves it alone.
    EXPECT_TRUE(recovery::findInterruptedSaves(records()).empty());
    found[0].putBack();
    EXPECT_EQ(readFile(m_path), kOld);
    // The second name shows the old text too, so putBack wrote into the same file. A new file
    // moved over the first name would have left this one torn.
    EXPECT_EQ(readFile(m_root.file("doc/other.txt")), kOld);
    EXPECT_TRUE(safetyCopies().empty());
    EXPECT_TRUE(namesIn(records()).empty());
}

TEST_F(InterruptedSaveTest, WhatIsFoundAfterEachKindOfStopAndTampering)
{
    // Each case gives where the save stops, what happens to the files afterwards, and what the
    // search must then do. In the first two the document is whole, old or new, so nothing is
    // offered and both the record and the copy are cleared away. In the others the file is torn
    // but something no longer fits, so nothing is offered and the safety copy stays.
    const struct {
        const char* what;
        const char* stopAt;
        bool needsSuperuser;
        // What another program or user does before the next start.
        std::function<void()> tamper;
        bool offered;
        // The start of the line on stderr; "" for none.
        std::string said;
        bool recordLeft;
        bool copyLeft;
    } cases[] = {
        {"stopped before a byte changed", "in-place-copied", false, {}, false, "", false, false},
        {"stopped after the last byte was flushed", "in-place-synced", false, {}, false, "", false, false},
        {"torn, and a program still saving holds the record", "in-place-written", false,
         [this] {
             const int fd = ::open(recordFile().c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(fd, LOCK_EX);
             // The lock lasts only while this descriptor is open, so it is kept in the fixture
             // until the search is over. A flock belongs to the open file and not to the process,
             // so it holds off the search even from within the same program.
             m_held = fd;
         },
         false, "", true, true},
        {"torn, the record open to others", "in-place-written", false,
         [this] { ::chmod(recordFile().c_str(), 0644); }, false, "Wrenlet+: ignored ", true,
         true},
        {"torn, the record another user's", "in-place-written", true,
         [this] {
             [[maybe_unused]] const int ignored = ::chown(recordFile().c_str(), 65533, 65533);
         },
         false, "Wrenlet+: ignored ", true, true},
        {"torn, the file's name now a link to another file", "in-place-written", false,
         [this] {
             ::rename(m_path.c_str(), m_root.file("doc/moved.txt").c_str());
             ::symlink(m_root.file("doc/other.txt").c_str(), m_path.c_str());
         },
         false, "Wrenlet+: a save of ", false, true},
        {"torn, the safety copy swapped for a link", "in-place-written", false,
         [this] {
             // The link leads to the genuine copy under another name, so its contents would still
             // be right; it is refused for being a link.
             const std::string copy = safetyCopies().front();
             ::rename(copy.c_str(), m_root.file("aside").c_str());
             ::symlink(m_root.file("aside").c_str(), copy.c_str());
         },
         false, "Wrenlet+: ignored ", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (skippedWithoutSuperuser(c.needsSuperuser, c.what, "give the record to another user"))
            continue;
        makeDocument();
        // Some cases leave their record behind, and recordFile needs the new one to be the only
        // one.
        std::filesystem::remove_all(records());
        saveStoppedAt(c.stopAt);
        if (c.tamper)
            c.tamper();

        testing::internal::CaptureStderr();
        const std::vector<recovery::InterruptedSave> found = recovery::findInterruptedSaves(records());
        const std::string said = testing::internal::GetCapturedStderr();
        // The descriptor is closed only after the search, which had to meet the lock. The exchange
        // puts back -1, so the next case does not close the same number again.
        if (m_held >= 0)
            ::close(std::exchange(m_held, -1));

        EXPECT_EQ(!found.empty(), c.offered);
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // of the prefix. The count below then checks that a single line was printed.
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
        EXPECT_EQ(!namesIn(records()).empty(), c.recordLeft);
        const std::vector<std::string> copies = safetyCopies();
        EXPECT_EQ(!copies.empty(), c.copyLeft);
    }
}
