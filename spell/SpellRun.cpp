#include "spell/SpellRun.h"

#include "spell/engine/TDictionary.h"
#include "spell/scanner/TAbsBuffer.h"
#include "spell/scanner/TextConversion.h"
#include "spell/scanner/WordCheck.h"
#include "spell/SpellText.h"

namespace {

// How often the run handles the application's events while it scans: often
// enough to keep the program responsive, and the only moments at which the
// progress can be seen.
constexpr std::chrono::milliseconds kScanEventInterval{20};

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

SpellRun::SpellRun(spell::TAbsBuffer& scanner, SpellRunHost& host, SpellMemory& memory, bool supportHtml)
    : m_scanner(scanner), m_host(host), m_memory(memory), m_supportHtml(supportHtml)
{
}

RunResult SpellRun::Run()
{
    const bool wasModified = m_scanner.GetModified();
    m_scanner.SetModified(false);
    m_scanner.SetSupportHTML(m_supportHtml);
    if (!m_host.begin()) {
        if (m_host.interruption() == SpellRunHost::Interruption::Abandon) {
            m_abandoned = true;
            return RunResult::Cancelled;
        }
        m_scanner.SetModified(wasModified);
        return RunResult::Cancelled;
    }

    // Edits made after the last word was read count too.
    const auto settleModified = [&] { m_scanner.SetModified(m_changed || wasModified || m_scanner.GetModified()); };
    try {
        while (scanWord() == Step::Next) {
        }
        if (m_abandoned)
            return RunResult::Cancelled;
        m_host.showBusy(false);
        settleModified();
        // The user's words are written only when this run added some: an
        // unwritable file must not spoil every run with an error.
        if (spell::TDictionary* dictionary = m_host.dictionary(); dictionary && dictionary->UserWordsModified())
            dictionary->SaveUserDictionary();
    } catch (...) {
        if (m_host.interruption() != SpellRunHost::Interruption::Abandon) {
            m_host.closeDialog();
            settleModified();
        }
        throw;
    }

    RunResult result = RunResult::Cancelled;
    if (m_action != SpellAction::Cancel) {
        result = m_noErrors ? RunResult::CompletedNoChanges : RunResult::CompletedWithChanges;
        m_host.tellCompleted(m_noErrors && !m_skippedUnchecked ? SpellRunHost::Completion::NoErrors
                                                               : SpellRunHost::Completion::Complete);
        if (m_host.interruption() == SpellRunHost::Interruption::Abandon) {
            m_abandoned = true;
            return result;
        }
    }
    m_host.closeDialog();
    return result;
}

SpellRun::Step SpellRun::scanWord()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_lastEvents || now - *m_lastEvents >= kScanEventInterval) {
        finishProgress();
        m_host.handleEvents();
        m_lastEvents = now;
        if (stopped())
            return Step::Stop;
    }
    m_host.showBusy(true);
    if (m_scanner.GetModified()) {
        // Replacements and the user's own edits: the copy is stale.
        m_changed = true;
        m_scanner.LoadText();
        m_scanner.BackToWordStart();
    }
    HostKnowledge knowledge(m_host);
    const spell::CheckedWord checked = spell::CheckNextWord(m_scanner, knowledge);
    // A word too long is told in a message box, which handles events.
    if (m_host.interruption() == SpellRunHost::Interruption::Abandon) {
        m_abandoned = true;
        return Step::Stop;
    }
    if (knowledge.Missing()) {
        m_host.closeDialog();
        m_action = SpellAction::Cancel;
        return Step::Stop;
    }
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
    if (!word.empty()) {
        m_pendingProgress = word;
    } else {
        // The end of the text: the last word is shown, and a Cancel pressed meanwhile still counts.
        finishProgress();
        m_host.handleEvents();
        if (stopped())
            return Step::Stop;
    }
    if (m_host.cancelPressed()) {
        m_host.closeDialog();
        m_action = SpellAction::Cancel;
        return Step::Stop;
    }
    return word.empty() ? Step::Stop : Step::Next;
}

SpellRun::Step SpellRun::unknown(const std::string& word)
{
    // The lists hold words as the scanner reads them (with the plain apostrophe).
    const QString key = asciiApostrophes(spelltext::fromU16(m_scanner.WordText()));
    if (const int index = spelltext::indexIgnoringAsciiCase(m_memory.changeFrom, key); index >= 0) {
        m_scanner.SelectWord();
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
    m_host.showBusy(false);
    m_scanner.SelectWord();
    m_host.selectionMoved();
    const SpellAction action = m_host.ask(key, m_scanner.GetWordScreenY());
    if (stopped())
        return Step::Stop;
    return act(action, word, key);
}

SpellRun::Step SpellRun::act(SpellAction action, const std::string& word, const QString& key)
{
    // The user may have edited the document while the dialog waited.
    const bool wordInPlace = m_scanner.ReloadFollowingWord();
    switch (action) {
    case SpellAction::Change:
    case SpellAction::ChangeAll: {
        const QString replacement = m_host.replacement();
        if (spelltext::lowerAscii(key) == spelltext::lowerAscii(asciiApostrophes(replacement))) {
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
            m_memory.changeFrom.append(spelltext::lowerAscii(key));
            m_memory.changeTo.append(replacement);
        }
        m_host.clearReplacement();
        break;
    }
    case SpellAction::Add: {
        spell::TDictionary* dictionary = m_host.dictionary();
        if (spell::HoldsLetterWithoutOemForm(word)) {
            m_host.tellCannotAdd(key);
        } else if (dictionary && dictionary->KnowsAsWritten(word)) {
            m_host.tellAlreadyKnown(key);
        } else if (m_host.confirmAdd(key) && m_host.interruption() == SpellRunHost::Interruption::None) {
            if ((dictionary = m_host.dictionary()))
                dictionary->AddWord(word);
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
        m_memory.ignoreAll.append(spelltext::lowerAscii(key));
        break;
    case SpellAction::Cancel:
        m_host.closeDialog();
        m_action = SpellAction::Cancel;
        return Step::Stop;
    }
    if (stopped())
        return Step::Stop;
    m_host.clearSuggestions();
    return Step::Next;
}

bool SpellRun::replace(const QString& replacement)
{
    // A word written with the typographic apostrophe keeps it.
    const std::u16string wordText = m_scanner.WordText();
    QString text = replacement;
    if (wordText.find(spell::kTypographicApostrophe) != std::u16string::npos)
        text.replace(QLatin1Char('\''), QChar(spell::kTypographicApostrophe));
    if (m_scanner.ReplaceWord(spelltext::toU16(text)))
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
        m_host.closeDialog();
        m_action = SpellAction::Cancel;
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
