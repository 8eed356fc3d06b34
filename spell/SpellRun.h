#pragma once

#include "spell/SpellTypes.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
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

// What a run needs of the window side: the dialog, the message boxes, the
// application's events and the dictionary. Whatever handles events may end
// the run; the run asks interruption() after each such call.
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
    virtual void handleEvents() = 0;
    virtual void showBusy(bool busy) = 0;
    // The dictionary for a look-up, opened again when another window freed
    // it; nullptr when it does not open.
    virtual spell::TDictionary* dictionary() = 0;

    // A known word, as progress while the run scans.
    virtual void showProgress(const QString& word) = 0;
    // Whether Cancel was pressed while the run scanned.
    virtual bool cancelPressed() const = 0;
    // The document's selection moved to the word in question, or back.
    virtual void selectionMoved() = 0;
    // Shows an unknown word (already selected in the document; wordScreenY
    // is its screen height, 0 when not known) and waits for the user's
    // choice; Cancel when the dialog was closed.
    virtual SpellAction ask(const QString& word, int wordScreenY) = 0;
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

// One spell-check run over a scanner: it walks the text word by word, skips
// what the dictionary knows, applies the window's remembered decisions and
// asks the host about every other word. Corrections go into the scanner's
// source; nothing is changed that the user did not choose, and a change that
// cannot be made is told, never dropped.
class SpellRun {
public:
    SpellRun(spell::TAbsBuffer& scanner, SpellRunHost& host, SpellMemory& memory, bool supportHtml);

    RunResult Run();
    // Whether the window side went away during the run; the result is
    // Cancelled then and nothing of the window side may be touched.
    bool Abandoned() const { return m_abandoned; }

private:
    enum class Step { Next, Stop };

    Step scanWord();
    Step known(const std::string& word);
    Step unknown(const std::string& word);
    Step act(SpellAction action, const std::string& word, const QString& key);
    // Replaces the last word found; false (told to the user) when it does not fit.
    bool replace(const QString& replacement);
    // Whether the run must end after events were handled; a cancelled run closes the dialog.
    bool stopped();
    // Shows the known word that waits to be shown, if any.
    void finishProgress();

    spell::TAbsBuffer& m_scanner;
    SpellRunHost& m_host;
    SpellMemory& m_memory;
    bool m_supportHtml;

    SpellAction m_action = SpellAction::None;
    bool m_changed = false;
    bool m_noErrors = true;
    // A word too long to check was skipped: the run never says it found no errors.
    bool m_skippedUnchecked = false;
    bool m_abandoned = false;
    // The last known word not shown yet: progress is shown only when the
    // events are handled, as nobody sees it in between.
    std::string m_pendingProgress;
    std::optional<std::chrono::steady_clock::time_point> m_lastEvents;
};
