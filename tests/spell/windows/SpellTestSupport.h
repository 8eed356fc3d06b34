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
};

// Steps that answer a run's waits one after another: each runs, from the
// event queue, when the run begins to wait. A wait with no step left fails
// the test and is cancelled, so that no test hangs.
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

private:
    void waiting();

    QPointer<TSpellDlg> m_component;
    QMetaObject::Connection m_connection;
    std::deque<Step> m_steps;
    QStringList m_words;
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
    // Shows the window with text and checks it; the result of the run.
    static RunResult check(SpellHost& host, const QString& text);
};
