#include "spell/SpellRun.h"

#include "../scanner/FakeEditControl.h"
#include "spell/engine/TDictionary.h"
#include "spell/scanner/EditControlBuffer.h"
#include "spell/SpellText.h"
#include "tests/spell/windows/SpellTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace {

// The window side of a run, scripted: each question is answered by the next
// step, which may edit the document first, and what the run tells is kept.
class ScriptedHost : public SpellRunHost {
public:
    struct Answer {
        SpellAction action;
        QString replacement;
        // Called inside ask() before the action is returned, so it stands for the user editing the
        // document while the run waits. Empty means no edit.
        std::function<void()> meanwhile;
    };

    explicit ScriptedHost(spell::TDictionary& dictionary) : m_dictionary(&dictionary) {}

    std::deque<Answer> answers;
    QStringList asked;
    QStringList told;
    std::optional<Completion> completion;
    // What the window side says after the first answer.
    Interruption after = Interruption::None;
    int closed = 0;
    int scansWanted = 0;

    // The user's choice at the question just asked; Cancel when none is left.
    SpellAction answer()
    {
        if (answers.empty())
            return SpellAction::Cancel;
        Answer next = answers.front();
        answers.pop_front();
        if (next.meanwhile)
            next.meanwhile();
        m_replacement = next.replacement;
        m_interruption = after;
        return next.action;
    }

    bool begin() override { return true; }
    Interruption interruption() const override { return m_interruption; }
    void scheduleScan() override { ++scansWanted; }
    void showBusy(bool) override {}
    spell::TDictionary* dictionary() override { return m_dictionary; }
    unsigned suggestionCount() const override { return 10; }
    void showProgress(const QString&) override {}
    bool cancelPressed() const override { return false; }
    void selectionMoved() override {}
    void showQuestion(const QString& word, int) override { asked << word; }
    void showSuggestions(const QStringList&) override {}
    void waitForChoice() override {}
    QString replacement() const override { return m_replacement; }
    void clearReplacement() override { m_replacement.clear(); }
    void focusReplacement() override {}
    void clearSuggestions() override {}
    bool confirmAdd(const QString&) override { return true; }
    void tellAlreadyKnown(const QString& word) override { told << word + " known"; }
    void tellCannotAdd(const QString& word) override { told << word + " cannot be added"; }
    void tellDoesNotFit(const QString& word, const QString& replacement) override
    {
        told << word + " -> " + replacement + " does not fit";
    }
    void tellCompleted(Completion done) override { completion = done; }
    void closeDialog() override { ++closed; }

private:
    spell::TDictionary* m_dictionary;
    Interruption m_interruption = Interruption::None;
    QString m_replacement;
};

class SpellRunSteps : public ::testing::Test {
protected:
    SpellRunSteps()
    {
        writeDictionary(m_folder.file("SMALL.DCT"), {"abc", "end", "the", "world", "xyz"});
        m_dictionary.OpenMainDictionary(m_folder.file("SMALL.DCT"));
    }

    // Drives a run to its end as its owner does: a scan for each one it
    // wants, and the host's answer for each question.
    RunResult run(FakeEditControl& control)
    {
        SpellRun spellRun(std::make_unique<spell::EditControlBuffer>(control), host, memory, {});
        spellRun.start();
        while (spellRun.state() != SpellRun::State::Finished) {
            if (spellRun.state() == SpellRun::State::WaitingForUser)
                spellRun.resume(host.answer());
            else
                spellRun.continueScan();
        }
        abandoned = spellRun.abandoned();
        return spellRun.result();
    }

    // Declared before the dictionary, so that the folder is removed only after the dictionary
    // opened from it has been destroyed.
    TempFolder m_folder;
    spell::TDictionary m_dictionary;

public:
    ScriptedHost host{m_dictionary};
    SpellMemory memory;
    bool abandoned = false;
};

TEST_F(SpellRunSteps, AChangeFollowsTheWordThroughTheUsersEditsOrReadsAnEditedWordAgain)
{
    struct Case {
        const char16_t* initial;
        const char16_t* edited; // the document after the user's edit during the first wait
        const char16_t* result;
        QStringList asked;
    };
    // In the first case the user puts "X " in front: "wrold" moves from position 4 to 6 while the
    // question is open, and the change has to land at 6.
    const Case cases[] = {
        {u"abc wrold xyz teh", u"X abc wrold xyz teh", u"X abc world xyz the", {"wrold", "teh"}},
        {u"abc wrold xyz teh", u"abc wrold xyz teh!!", u"abc world xyz the!!", {"wrold", "teh"}},
        {u"abc wrold xyz teh", u"abc wrold teh", u"abc world the", {"wrold", "teh"}},
        // Text removed before the word makes the text shorter than where the scan stood.
        {u"abc abc abc abc wrold teh", u"wrold teh", u"world the", {"wrold", "teh"}},
        // An edit inside the word, or a letter joined to it, makes it another word.
        {u"abc wrold xyz teh", u"abc wrld xyz teh", u"abc world xyz the", {"wrold", "wrld", "teh"}},
        {u"abc wrold xyz teh", u"abc wroldy xyz teh", u"abc world xyz the", {"wrold", "wroldy", "teh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(spelltext::fromU16(c.edited).toStdString());
        FakeEditControl control(c.initial);
        // A new host empties asked, told and the answers, which would otherwise pile up from case
        // to case.
        host = ScriptedHost(m_dictionary);
        host.answers = {{SpellAction::Change, "world", [&] { control.setText(c.edited); }}};
        // Three words asked means that the edit altered the word in question. The first "world" is
        // then not applied, the new form is asked about, and it needs an answer of its own.
        if (c.asked.size() == 3)
            host.answers.push_back({SpellAction::Change, "world", {}});
        host.answers.push_back({SpellAction::Change, "the", {}});
        EXPECT_EQ(run(control), RunResult::CompletedWithChanges);
        EXPECT_EQ(control.text(), c.result);
        EXPECT_EQ(host.asked, c.asked);
        EXPECT_TRUE(host.told.isEmpty());
    }
}

TEST_F(SpellRunSteps, AReplacementThatDoesNotFitIsToldLeavesTheTextAndIsNotRemembered)
{
    FakeEditControl control(u"qzx abc qzx");
    // The text has 11 characters. The 16-letter replacement for "qzx" would make it 24, over the
    // capacity, while "the" keeps it at 11.
    control.capacity = 12;
    host.answers = {{SpellAction::ChangeAll, "quintessentially", {}}, {SpellAction::Change, "the", {}}};
    EXPECT_EQ(run(control), RunResult::CompletedWithChanges);
    EXPECT_EQ(control.text(), u"qzx abc the");
    // The second "qzx" is asked about again because the ChangeAll that did not fit left no pair to
    // replace it silently.
    EXPECT_EQ(host.asked, (QStringList{"qzx", "qzx"}));
    EXPECT_EQ(host.told, QStringList{"qzx -> quintessentially does not fit"});
    EXPECT_TRUE(memory.changeFrom.isEmpty());
    EXPECT_EQ(host.completion, SpellRunHost::Completion::Complete);

    // A remembered pair that does not fit is told at each word, and the run goes on.
    FakeEditControl full(u"qzx qzx");
    full.capacity = 7;
    // Seeded by hand, so both words are replaced without a question. The new host has no answers,
    // and a question would be met with Cancel.
    memory.changeFrom = QStringList{"qzx"};
    memory.changeTo = QStringList{"quintessentially"};
    host = ScriptedHost(m_dictionary);
    // The result says changes although neither replacement fitted, so it does not by itself prove
    // that the text was altered; the control's modified flag does.
    EXPECT_EQ(run(full), RunResult::CompletedWithChanges);
    EXPECT_EQ(full.text(), u"qzx qzx");
    EXPECT_FALSE(full.isModified());
    EXPECT_EQ(host.told.size(), 2);
}

TEST_F(SpellRunSteps, ARunWhoseWindowWentAwayTouchesNothingMore)
{
    FakeEditControl control(u"qzx teh");
    host.answers = {{SpellAction::Change, "the", {}}};
    // The window is reported gone as soon as the answer returns, so "the" is never written, and no
    // completion or closing call reaches the host.
    host.after = SpellRunHost::Interruption::Abandon;
    EXPECT_EQ(run(control), RunResult::Cancelled);
    EXPECT_TRUE(abandoned);
    EXPECT_EQ(control.text(), u"qzx teh");
    EXPECT_EQ(host.closed, 0);
    EXPECT_FALSE(host.completion);
}

} // namespace
