#pragma once

#include "platform/TextArea.h"
#include "spell/TMSSpellDlg.h"
#include "spell/TSpellDlg.h"
#include "tests/support/WrenletFixture.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The words of the tests' main dictionary (UTF-8).
extern const std::vector<std::string> kTestWords;

// Builds a main dictionary from UTF-8 words into path.
void writeDictionary(const std::string& path, const std::vector<std::string>& words);

// A window as the document window holds them: a text area and the
// spell-check component, destroyed before the window's controls.
class SpellHost : public QWidget {
public:
    explicit SpellHost(QWidget* parent = nullptr);

    TextArea* memo = nullptr;
    TSpellDlg dlgSpell{this};
    // The results of the runs that ended, in order.
    std::vector<RunResult> results;
};

// Steps that answer a run's waits one after another, the way the user
// answers them: each step runs when the test drives the run on while it
// waits (SpellFixture::finish). A wait with no step left fails the test and
// is cancelled, so that no test hangs.
class RunScript {
public:
    using Step = std::function<void(TMSSpellDlg&)>;

    explicit RunScript(TSpellDlg& component);
    ~RunScript();
    RunScript(const RunScript&) = delete;
    RunScript& operator=(const RunScript&) = delete;

    RunScript& then(Step step);
    RunScript& ignore();
    RunScript& change(const QString& replacement);
    RunScript& changeAll(const QString& replacement);
    RunScript& add();
    RunScript& cancel();

    // The word the dialog showed at each wait, in order.
    const QStringList& words() const { return m_words; }

    // The script of a component's runs, if there is one.
    static RunScript* of(const TSpellDlg& component);
    // Answers the latest wait with the next step; false when it was answered already.
    bool answer();

private:
    void waiting();

    QPointer<TSpellDlg> m_component;
    QMetaObject::Connection m_connection;
    std::deque<Step> m_steps;
    QStringList m_words;
    qsizetype m_answered = 0;
};

// Fresh places with the tests' dictionary as ENGLISH.DCT in the program's folder.
class SpellFixture : public WrenletFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string dictionaryPath() const;
    std::string userDictionaryPath() const;
    // The text of the message boxes shown so far, in order.
    QStringList messageTexts() const;
    static TMSSpellDlg& dialogOf(TSpellDlg& component);
    // Shows the window with text and checks it to the end; the result of the run.
    static RunResult check(SpellHost& host, const QString& text);
    // Checks the text area as it stands, to the end.
    static RunResult checkMemo(SpellHost& host);
    // Lets the run under way go on to its end, as the program's event loop
    // does: the scans it posted run, and each wait is answered by the
    // component's script. Cancelled when the window went away meanwhile.
    static RunResult finish(SpellHost& host);
    // What the event loop does next: posted events, deletions included.
    static void handlePostedEvents();
};
