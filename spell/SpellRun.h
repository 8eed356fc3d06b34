#pragma once

#include "spell/engine/SuggestionSource.h"
#include "spell/SpellTypes.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace spell {
class TAbsBuffer;
class TDictionary;
} // namespace spell

// The decisions of one document window that hold for every later run in it:
// the Ignore All words and the Change All pairs, compared ignoring A-Z case.
struct SpellMemory {
    QStringList ignoreAll;
    QStringList changeFrom;
    QStringList changeTo;
};

// What a run needs of the window side: the dialog, the message boxes and the
// dictionary. No call waits for the user but the message boxes; whatever
// happens while one is shown may end the run, which asks interruption()
// after each of them.
class SpellRunHost {
public:
    enum class Interruption { None, Cancel, Abandon };
    enum class Completion { NoErrors, Complete };

    virtual ~SpellRunHost() = default;

    // Opens the dictionary and shows the dialog; false (after saying why)
    // when the dictionary does not open.
    virtual bool begin() = 0;
    // Cancel: the run ends as if the user cancelled. Abandon: the window
    // side is gone; the run touches nothing more of it.
    virtual Interruption interruption() const = 0;
    // The run has scanned for a while: it wants SpellRun::continueScan()
    // once the application has handled its pending events.
    virtual void scheduleScan() = 0;
    virtual void showBusy(bool busy) = 0;
    // The dictionary for a look-up, opened again when another window freed
    // it; nullptr when it does not open.
    virtual spell::TDictionary* dictionary() = 0;
    // How many suggestions the dialog asks for.
    virtual unsigned suggestionCount() const = 0;

    // A known word, as progress while the run scans.
    virtual void showProgress(const QString& word) = 0;
    // Whether Cancel was pressed while the run scanned.
    virtual bool cancelPressed() const = 0;
    // The document's selection moved to the word in question.
    virtual void selectionMoved() = 0;
    // Shows an unknown word, already selected in the document (wordScreenY
    // is its screen height, 0 when not known), in the replacement box too.
    virtual void showQuestion(const QString& word, int wordScreenY) = 0;
    // The list of suggestions, the best one put into the replacement box.
    virtual void showSuggestions(const QStringList& suggestions) = 0;
    // The run waits for the user's choice (SpellRun::resume) from now on.
    virtual void waitForChoice() = 0;
    virtual QString replacement() const = 0;
    virtual void clearReplacement() = 0;
    virtual void focusReplacement() = 0;
    virtual void clearSuggestions() = 0;

    // Add: whether the user confirms adding the word (asked only when so set).
    virtual bool confirmAdd(const QString& word) = 0;
    virtual void tellAlreadyKnown(const QString& word) = 0;
    // Add of a word whose letters the dictionary cannot hold.
    virtual void tellCannotAdd(const QString& word) = 0;
    // A replacement that would take the document past its capacity.
    virtual void tellDoesNotFit(const QString& word, const QString& replacement) = 0;
    virtual void tellCompleted(Completion completion) = 0;
    virtual void closeDialog() = 0;
};

// One spell-check run over a scanner, which it owns: it walks the text word
// by word, skips what the dictionary knows, applies the window's remembered
// decisions and asks the user about every other word. Corrections go into
// the scanner's source; nothing is changed that the user did not choose, and
// a change that cannot be made is told, never dropped.
//
// The run never waits. start() opens it and asks the host for a scan;
// continueScan() reads words for a short while and either asks for another
// scan, stops at an unknown word (WaitingForUser), or ends (Finished).
// resume() takes the user's choice at that word and scans on. An error
// that escapes a call ends the run (Finished, Cancelled) before it goes on.
class SpellRun {
public:
    enum class State { NotStarted, Scanning, WaitingForUser, Finished };

    struct Options {
        bool supportHtml = false;
        // Fill the suggestion list for each unknown word.
        bool autoSuggest = true;
    };

    SpellRun(std::unique_ptr<spell::TAbsBuffer> scanner, SpellRunHost& host, SpellMemory& memory, Options options,
             spell::SuggestionSource suggestions = spell::DictionarySuggestions());
    ~SpellRun();
    SpellRun(const SpellRun&) = delete;
    SpellRun& operator=(const SpellRun&) = delete;

    void start();
    void continueScan();
    // The user's choice at the word in question; nothing unless the run waits.
    void resume(SpellAction action);
    // Ends a run that scans or waits as Cancel does.
    void cancel();

    // What the run offers for a text of the replacement box (the Suggest
    // button), and the completions of a prefix typed there.
    QStringList suggestionsFor(const QString& text);
    QStringList completionsOf(const QString& prefix);

    State state() const { return m_state; }
    // Once Finished.
    RunResult result() const { return m_result; }
    // Whether the window side went away during the run; the result is
    // Cancelled then and nothing of the window side was touched after.
    bool abandoned() const { return m_abandoned; }
    // The word in question while the run waits (OEM bytes, as scanned).
    const std::string& word() const { return m_word; }

private:
    enum class Step { Next, Wait, Stop };

    // Runs a step of the run; an error ends the run before it goes on.
    template <typename Body>
    void guarded(Body body);
    void scan();
    Step scanWord();
    Step known(const std::string& word);
    Step unknown(const std::string& word);
    Step act(SpellAction action);
    Step cancelled();
    void finish();
    // Replaces the last word found; false (told to the user) when it does not fit.
    bool replace(const QString& replacement);
    // Whether the run must end after a message box; a cancelled run closes the dialog.
    bool stopped();
    // Shows the known word that waits to be shown, if any.
    void finishProgress();
    // The modified state the run leaves: set when the run or the user changed the text.
    void settleModified();

    std::unique_ptr<spell::TAbsBuffer> m_scanner;
    SpellRunHost& m_host;
    SpellMemory& m_memory;
    Options m_options;
    spell::SuggestionSource m_suggestions;

    State m_state = State::NotStarted;
    RunResult m_result = RunResult::Cancelled;
    bool m_wasModified = false;
    bool m_cancelled = false;
    bool m_changed = false;
    bool m_noErrors = true;
    // A word too long to check was skipped: the run never says it found no errors.
    bool m_skippedUnchecked = false;
    bool m_abandoned = false;
    // The word in question and its key in the remembered lists (the plain
    // apostrophe for the typographic one), while the run waits.
    std::string m_word;
    QString m_key;
    // The last known word not shown yet: progress is shown only when the
    // application handles its events, as nobody sees it in between.
    std::string m_pendingProgress;
};
