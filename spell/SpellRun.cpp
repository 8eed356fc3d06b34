#include "spell/SpellRun.h"

#include "spell/engine/TDictionary.h"
#include "spell/scanner/TAbsBuffer.h"
#include "spell/scanner/TextConversion.h"
#include "spell/scanner/WordCheck.h"
#include "spell/SpellText.h"

#include <chrono>

namespace {

// How long the run scans before the application handles its events again:
// short enough to keep the program responsive; those are the only moments
// at which the progress can be seen.
constexpr std::chrono::milliseconds kScanSlice{20};

// The quotation marks that the scanner reads as the apostrophe.
QString asciiApostrophes(QString text)
{
    for (const char16_t mark : {u'\u2018', u'\u2019', u'\u02BC'})
        text.replace(QChar(mark), QLatin1Char('\''));
    return text;
}

// The check's questions to the dictionary, which may be gone (another window
// freed it and it did not open again): the run then stops.
class HostKnowledge : public spell::WordKnowledge {
public:
    explicit HostKnowledge(SpellRunHost& host) : m_host(host) {}

    bool Knows(std::string_view word) override
    {
        spell::TDictionary* dictionary = m_host.dictionary();
        m_missing = m_missing || !dictionary;
        return !dictionary || dictionary->KnowsAsWritten(word);
    }
    bool KnowsOnlyCapitalised(std::string_view word) override
    {
        spell::TDictionary* dictionary = m_host.dictionary();
        m_missing = m_missing || !dictionary;
        return dictionary && dictionary->CapitalisedForm(word);
    }
    bool Missing() const { return m_missing; }

private:
    SpellRunHost& m_host;
    bool m_missing = false;
};

} // namespace

SpellRun::SpellRun(std::unique_ptr<spell::TAbsBuffer> scanner, SpellRunHost& host, SpellMemory& memory, Options options,
                   spell::SuggestionSource suggestions)
    : m_scanner(std::move(scanner)), m_host(host), m_memory(memory), m_options(options),
      m_suggestions(std::move(suggestions))
{
}

SpellRun::~SpellRun() = default;

template <typename Body>
void SpellRun::guarded(Body body)
{
    try {
        body();
    } catch (...) {
        m_state = State::Finished;
        m_result = RunResult::Cancelled;
        if (m_abandoned || m_host.interruption() == SpellRunHost::Interruption::Abandon) {
            m_abandoned = true;
        } else {
            m_host.showBusy(false);
            m_host.closeDialog();
            settleModified();
        }
        throw;
    }
}

void SpellRun::start()
{
    if (m_state != State::NotStarted)
        return;
    guarded([this] {
        m_wasModified = m_scanner->GetModified();
        m_scanner->SetModified(false);
        m_scanner->SetSupportHTML(m_options.supportHtml);
        if (!m_host.begin()) {
            m_state = State::Finished;
            if (m_host.interruption() == SpellRunHost::Interruption::Abandon)
                m_abandoned = true;
            else
                m_scanner->SetModified(m_wasModified);
            return;
        }
        m_state = State::Scanning;
        m_host.showBusy(true);
        // The dialog is on the screen before the first word is read.
        m_host.scheduleScan();
    });
}

void SpellRun::continueScan()
{
    if (m_state != State::Scanning)
        return;
    guarded([this] { scan(); });
}

void SpellRun::resume(SpellAction action)
{
    if (m_state != State::WaitingForUser)
        return;
    m_state = State::Scanning;
    guarded([this, action] {
        // The window side may have gone while the run waited.
        if (stopped() || act(action) == Step::Stop)
            finish();
        else
            scan();
    });
}

void SpellRun::cancel()
{
    if (m_state != State::Scanning && m_state != State::WaitingForUser)
        return;
    guarded([this] {
        cancelled();
        finish();
    });
}

void SpellRun::scan()
{
    if (stopped()) {
        finish();
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kScanSlice;
    for (;;) {
        switch (scanWord()) {
        case Step::Next:
            break;
        case Step::Wait:
            return;
        case Step::Stop:
            finish();
            return;
        }
        if (std::chrono::steady_clock::now() >= until) {
            finishProgress();
            m_host.scheduleScan();
            return;
        }
    }
}

SpellRun::Step SpellRun::scanWord()
{
    m_host.showBusy(true);
    if (m_scanner->GetModified()) {
        // Replacements and the user's own edits: the copy is stale.
        m_changed = true;
        m_scanner->LoadText();
        m_scanner->BackToWordStart();
    }
    HostKnowledge knowledge(m_host);
    const spell::CheckedWord checked = spell::CheckNextWord(*m_scanner, knowledge);
    // A word too long is told in a message box.
    if (m_host.interruption() == SpellRunHost::Interruption::Abandon) {
        m_abandoned = true;
        return Step::Stop;
    }
    if (knowledge.Missing())
        return cancelled();
    switch (checked.verdict) {
    case spell::Verdict::End:
        return known({});
    case spell::Verdict::NotChecked:
    case spell::Verdict::Known:
        return known(checked.word);
    case spell::Verdict::TooLong:
        // Told and skipped: the text after it is checked, but the run cannot say it found no errors.
        m_skippedUnchecked = true;
        return stopped() ? Step::Stop : Step::Next;
    case spell::Verdict::Unknown:
        break;
    }
    return unknown(checked.word);
}

SpellRun::Step SpellRun::known(const std::string& word)
{
    if (word.empty())
        finishProgress(); // the end of the text: the last word is shown
    else
        m_pendingProgress = word;
    if (m_host.cancelPressed())
        return cancelled();
    return word.empty() ? Step::Stop : Step::Next;
}

SpellRun::Step SpellRun::unknown(const std::string& word)
{
    // The lists hold words as the scanner reads them (with the plain apostrophe).
    const QString key = asciiApostrophes(spelltext::fromU16(m_scanner->WordText()));
    if (const int index = spelltext::indexIgnoringAsciiCase(m_memory.changeFrom, key); index >= 0) {
        m_scanner->SelectWord();
        if (!replace(m_memory.changeTo[index]))
            m_noErrors = false;
        if (stopped())
            return Step::Stop;
        m_host.clearSuggestions();
        return Step::Next;
    }
    if (spelltext::indexIgnoringAsciiCase(m_memory.ignoreAll, key) >= 0) {
        m_host.clearSuggestions();
        return Step::Next;
    }

    m_pendingProgress.clear();
    m_scanner->SelectWord();
    m_host.selectionMoved();
    m_host.showQuestion(key, m_scanner->GetWordScreenY());
    if (m_options.autoSuggest)
        m_host.showSuggestions(suggestionsFor(m_host.replacement()));
    m_host.showBusy(false);
    m_word = word;
    m_key = key;
    m_state = State::WaitingForUser;
    m_host.waitForChoice();
    return Step::Wait;
}

SpellRun::Step SpellRun::act(SpellAction action)
{
    // The user may have edited the document while the run waited.
    const bool wordInPlace = m_scanner->ReloadFollowingWord();
    switch (action) {
    case SpellAction::Change:
    case SpellAction::ChangeAll: {
        const QString replacement = m_host.replacement();
        if (spelltext::lowerAscii(m_key) == spelltext::lowerAscii(asciiApostrophes(replacement))) {
            m_changed = true;
            m_noErrors = false;
            break;
        }
        // An edit inside the word itself: the word is read again from its start.
        if (!wordInPlace)
            break;
        m_noErrors = false;
        if (!replace(replacement))
            break;
        m_changed = true;
        if (action == SpellAction::ChangeAll) {
            m_memory.changeFrom.append(spelltext::lowerAscii(m_key));
            m_memory.changeTo.append(replacement);
        }
        m_host.clearReplacement();
        break;
    }
    case SpellAction::Add: {
        spell::TDictionary* dictionary = m_host.dictionary();
        if (spell::HoldsLetterWithoutOemForm(m_word)) {
            m_host.tellCannotAdd(m_key);
        } else if (dictionary && dictionary->KnowsAsWritten(m_word)) {
            m_host.tellAlreadyKnown(m_key);
        } else if (m_host.confirmAdd(m_key) && m_host.interruption() == SpellRunHost::Interruption::None) {
            if ((dictionary = m_host.dictionary()))
                dictionary->AddWord(m_word);
        }
        if (stopped())
            return Step::Stop;
        m_host.focusReplacement();
        break;
    }
    case SpellAction::Ignore:
    case SpellAction::None:
        break;
    case SpellAction::IgnoreAll:
        m_memory.ignoreAll.append(spelltext::lowerAscii(m_key));
        break;
    case SpellAction::Cancel:
        return cancelled();
    }
    if (stopped())
        return Step::Stop;
    m_host.clearSuggestions();
    return Step::Next;
}

SpellRun::Step SpellRun::cancelled()
{
    m_host.closeDialog();
    m_cancelled = true;
    return Step::Stop;
}

void SpellRun::finish()
{
    m_state = State::Finished;
    m_result = RunResult::Cancelled;
    if (m_abandoned)
        return;
    m_host.showBusy(false);
    settleModified();
    // The user's words are written only when this run added some: an
    // unwritable file must not spoil every run with an error.
    if (spell::TDictionary* dictionary = m_host.dictionary(); dictionary && dictionary->UserWordsModified())
        dictionary->SaveUserDictionary();
    if (m_cancelled)
        return;
    m_result = m_noErrors ? RunResult::CompletedNoChanges : RunResult::CompletedWithChanges;
    m_host.tellCompleted(m_noErrors && !m_skippedUnchecked ? SpellRunHost::Completion::NoErrors
                                                           : SpellRunHost::Completion::Complete);
    if (m_host.interruption() == SpellRunHost::Interruption::Abandon) {
        m_abandoned = true;
        return;
    }
    m_host.closeDialog();
}

void SpellRun::settleModified()
{
    // Edits made after the last word was read count too.
    m_scanner->SetModified(m_changed || m_wasModified || m_scanner->GetModified());
}

QStringList SpellRun::suggestionsFor(const QString& text)
{
    spell::TDictionary* dictionary = m_host.dictionary();
    if (!dictionary || !m_suggestions)
        return {};
    QStringList suggestions;
    for (const std::string& word : m_suggestions(*dictionary, spelltext::oemOfText(text), m_host.suggestionCount()))
        suggestions << spelltext::textOfAnsiWord(word);
    return suggestions;
}

QStringList SpellRun::completionsOf(const QString& prefix)
{
    spell::TDictionary* dictionary = m_host.dictionary();
    if (!dictionary)
        return {};
    QStringList completions;
    for (const std::string& word : dictionary->CompleteWord(spelltext::ansiOfText(prefix), m_host.suggestionCount()))
        completions << spelltext::textOfAnsiWord(word);
    return completions;
}

bool SpellRun::replace(const QString& replacement)
{
    // A word written with the typographic apostrophe keeps it.
    const std::u16string wordText = m_scanner->WordText();
    QString text = replacement;
    if (wordText.find(spell::kTypographicApostrophe) != std::u16string::npos)
        text.replace(QLatin1Char('\''), QChar(spell::kTypographicApostrophe));
    if (m_scanner->ReplaceWord(spelltext::toU16(text)))
        return true;
    m_host.tellDoesNotFit(spelltext::fromU16(wordText), text);
    return false;
}

bool SpellRun::stopped()
{
    switch (m_host.interruption()) {
    case SpellRunHost::Interruption::None:
        return false;
    case SpellRunHost::Interruption::Cancel:
        cancelled();
        return true;
    case SpellRunHost::Interruption::Abandon:
        m_abandoned = true;
        return true;
    }
    return true;
}

void SpellRun::finishProgress()
{
    if (m_pendingProgress.empty())
        return;
    m_host.showProgress(spelltext::textOfOemWord(m_pendingProgress));
    m_pendingProgress.clear();
}
