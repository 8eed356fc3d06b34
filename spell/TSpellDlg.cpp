/*
 * Carries a spelling check through the window: it joins a scanner, the dialog and the program's
 * dictionary into one run at a time. CheckControl() and CheckBuffer() pass a scanner to
 * startRun(), which builds an ActiveRun from a RunHost, the run's view of the window, and a
 * SpellRun. Starting, scanning, resuming and cancelling go through step(), which refuses nested
 * calls and hands a finished run to endRun(). Between steps the event loop runs, and queued calls
 * from scheduleScan() and resumeOnceDelivered() continue the work. Message boxes and signals can
 * outlast the component, hence the QPointer checks after them.
 */
#include "spell/TSpellDlg.h"

#include "core/Places.h"
#include "core/TextFile.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/FileName.h"
#include "platform/TextArea.h"
#include "spell/engine/AutoCorrectList.h"
#include "spell/engine/DictionaryErrors.h"
#include "spell/engine/TDictionary.h"
#include "spell/MousePointer.h"
#include "spell/ProgramDictionary.h"
#include "spell/scanner/TAbsBuffer.h"
#include "spell/SpellRun.h"
#include "spell/SpellText.h"
#include "spell/TCEBuffer.h"
#include "spell/TMSSpellDlg.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

#include <exception>
#include <utility>

namespace {

// The run's texts for each language.
struct RunTexts {
    const char* wordFound;
    const char* notFound;
    const char* noErrors;
    const char* complete;
    const char* addQuestion;  // %1 stands for the word
    const char* alreadyKnown; // %1 stands for the word
    const char* cannotAdd;    // %1 stands for the word
    // %1 the word, %2 its replacement, %3 the capacity in bytes
    const char* doesNotFit;
};

// Filled by position, so the texts must keep the order of the fields in RunTexts.
constexpr RunTexts kEnglishTexts = {
    "Word found:",
    "Not found:",
    "No errors found. Spell checking complete...",
    "Spell checking complete.",
    "Add \"%1\" to dictionary?",
    "\"%1\" already in dictionary.",
    "\"%1\" cannot be added: the dictionary cannot hold its letters.",
    "\"%1\" cannot be changed to \"%2\": the document would hold more than %3 bytes.",
};

const RunTexts& textsOf(TLanguages language)
{
    switch (language) {
    case TLanguages::lgEnglish:
        return kEnglishTexts;
    }
    return kEnglishTexts;
}

// Not a caption: openDictionary() derives the dictionary's file name from it, so changing the text
// changes which file is opened.
QString languageName(TLanguages language)
{
    switch (language) {
    case TLanguages::lgEnglish:
        return QStringLiteral("English");
    }
    return QStringLiteral("English");
}

// A keyword, not a path: openDictionary() replaces it by the program's own directory when it first
// needs the path.
constexpr char kApplicationPath[] = "APPLICATIONPATH";
constexpr char kDictionaryExtension[] = ".DCT";
constexpr char kDefaultUserDictionary[] = "CUSTOM.DIC";
// Distance of a shifted dialog from the edge of the screen.
constexpr int kShiftMargin = 10;

QString qtext(const char* text)
{
    return QString::fromUtf8(text);
}

// The text area draws its selection in the inactive colours while the
// dialog has the focus; during a run it keeps the active ones, so that the
// word in question stays highlighted.
struct SelectionColours {
    QBrush highlight;
    QBrush highlightedText;
};

// Returns the inactive brushes as they were, read before they are overwritten, so that
// restoreSelection() can put them back.
SelectionColours showSelectionWhenInactive(TextArea& area)
{
    QPalette palette = area.palette();
    const SelectionColours remembered{palette.brush(QPalette::Inactive, QPalette::Highlight),
                                      palette.brush(QPalette::Inactive, QPalette::HighlightedText)};
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Active, QPalette::Highlight));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Active, QPalette::HighlightedText));
    area.setPalette(palette);
    return remembered;
}

// Does nothing once the area is gone. Only the two inactive brushes are put back into the area's
// present palette, so other colours changed during the run are kept.
void restoreSelection(TextArea* area, int start, int length, const SelectionColours& colours)
{
    if (!area)
        return;
    area->setSelection(start, length);
    QPalette palette = area->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, colours.highlight);
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, colours.highlightedText);
    area->setPalette(palette);
}

// Without a widget, or for one that has no screen, the primary screen is used.
QScreen* screenOf(const QWidget* widget)
{
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

// The run under way and what it holds of the window: its text area with the
// selection to give back, its dialog, and how far the window side let it go.
struct TSpellDlg::ActiveRun {
    QPointer<TextArea> area;
    // Tells a run that never had a text area, as from CheckBuffer(), from one whose area was
    // destroyed; the pointer is null in both cases, but only the second has to be cancelled.
    bool hasArea = false;
    int selectionStart = 0;
    int selectionLength = 0;
    SelectionColours colours;
    // Set once the dialog is shown; a run that loses its dialog or its text area ends.
    QPointer<TAbsSpellDialog> dialog;
    // The pointer's shape before the run, put back when the run goes.
    const MousePointer pointer;
    // A step of the run is under way (it may show a message box).
    bool inStep = false;
    // Set by cancelRun() when a step is under way; interruption() reports it to the run, and
    // step() acts on it when the body returns.
    bool cancelRequested = false;
    // Another document window is active: the run holds, its dialog hidden.
    bool aside = false;
    // The dialog was visible when the run stepped aside, so comeBack() shows it again only in that
    // case.
    bool dialogAside = false;
    // A queued scan has not arrived yet; it keeps scheduleScan() from posting a second one.
    bool scanPosted = false;
    // Counts the words at which the run waited.
    unsigned waits = 0;
    // Declared before the run, and therefore destroyed after it: the run is given a reference to
    // this host.
    std::unique_ptr<RunHost> host;
    std::unique_ptr<SpellRun> run;

    // Valid once startRun() has filled in the run, which happens before the ActiveRun is put into
    // m_run.
    bool waiting() const { return run->state() == SpellRun::State::WaitingForUser; }
};

TSpellDlg::TSpellDlg(QWidget* owner) : QObject(owner), m_owner(owner)
{
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    m_font.setPixelSize(11);
    m_font.setBold(true);
    m_dictionaryPath = qtext(kApplicationPath);
    m_userDictionary = qtext(kDefaultUserDictionary);
    // The dialog itself is made when a run first shows it: most windows never check their spelling.
    SetSuggestions(10);
    SetLabelLanguage(TLanguages::lgEnglish);
    // The dialog stays in front of the program's windows while the program is active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && m_run && m_run->waiting() && !m_run->aside && m_dialog &&
            m_dialog->isVisible())
            m_dialog->raise();
    });
}

// The run goes first, so that nothing that follows can reach it; the dialog goes last, after its
// signals have been cut off.
TSpellDlg::~TSpellDlg()
{
    // The run ends here touching nothing more of the window.
    m_run.reset();
    if (m_dialog)
        m_dialog->disconnect(this);
    programdictionary::release();
    // Also enables the windows that a modal run had disabled; without this they would stay
    // disabled after the component is gone.
    CloseDialog();
    delete m_dialog.data();
}

// Replaces any existing dialog and hands the new one all settings stored so far, since the setters
// may have been called before there was a dialog. A run that used the old one finds its dialog
// pointer null, and interruption() then answers Cancel.
void TSpellDlg::SetDialogStyle(TDialogTypes style)
{
    delete m_dialog.data();
    m_dialogStyle = style;
    // The other styles have no layout of their own in this program: they use this one.
    TAbsSpellDialog* dialog = new TMSSpellDlg(m_owner);
    m_dialog = dialog;
    connect(dialog, &TAbsSpellDialog::actionCodeSet, this, &TSpellDlg::dialogActed);
    connect(dialog, &TAbsSpellDialog::dialogHidden, this, &TSpellDlg::dialogHidden);
    connect(dialog, &TAbsSpellDialog::suggestionsWanted, this, &TSpellDlg::suggestionsWanted);
    connect(dialog, &TAbsSpellDialog::completionsWanted, this, &TSpellDlg::completionsWanted);
    if (!m_showGlyphs)
        dialog->RemoveGlyphs();
    dialog->setFont(m_font);
    dialog->SetAccents(m_accentIcons);
    dialog->SetSuggestionCount(m_suggestions);
    dialog->SetHelpContext(m_helpContext);
    // The language comes before SetLabels(), which picks the captions by it.
    dialog->SetLanguage(m_labelLanguage);
    dialog->SetLabels();
}

void TSpellDlg::SetAccentIcons(TAccentSet accents)
{
    m_accentIcons = accents;
    if (m_dialog)
        m_dialog->SetAccents(accents);
}

// Reaches a dictionary that is already open at once; otherwise the name waits for
// openDictionary(). An empty name is only stored.
void TSpellDlg::SetExclusionList(const QString& fileName)
{
    m_exclusionList = fileName;
    if (spell::TDictionary* dictionary = programdictionary::current(); dictionary && !fileName.isEmpty())
        dictionary->SetExclusionList(filename::toBytes(fileName));
}

void TSpellDlg::SetHelpContext(int context)
{
    m_helpContext = context;
    if (m_dialog)
        m_dialog->SetHelpContext(context);
}

void TSpellDlg::SetLabelLanguage(TLanguages language)
{
    m_labelLanguage = language;
    if (m_dialog) {
        m_dialog->SetLanguage(language);
        m_dialog->SetLabels();
    }
}

// A count of zero is reported and replaced by 1, so the stored value lies between 1 and 255.
void TSpellDlg::SetSuggestions(std::uint8_t count)
{
    if (count == 0) {
        dialogs::inform(messageParent(), QStringLiteral("Invlid number of suggestions."));
        count = 1;
    }
    m_suggestions = count;
    if (m_dialog)
        m_dialog->SetSuggestionCount(count);
}

// Returns a result only if the run ends within its first step, or if the control is no text area.
// An empty result means that the outcome comes later through runFinished.
std::optional<RunResult> TSpellDlg::CheckControl(QWidget& control)
{
    auto* area = qobject_cast<TextArea*>(&control);
    if (!area) {
        dialogs::error(messageParent(), QStringLiteral("Error : Unknown control."));
        return RunResult::CompletedNoChanges;
    }
    if (m_run) {
        // The new run begins once the one under way has ended.
        m_restartControl = area;
        // The area is noted before this call, because cancelling can end the run at once, and
        // endRun() then starts the new one from inside it.
        cancelRun();
        return std::nullopt;
    }
    // Made before the scanner, whose error box is to appear over the dialog.
    ensureDialog();
    auto scanner = std::make_unique<TCEBuffer>(*area);
    scanner->setMessageParent(m_dialog);
    return startRun(std::move(scanner), area);
}

// If a run is under way, it is cancelled and the new scanner is dropped on return; unlike
// CheckControl(), nothing is kept for a later start.
std::optional<RunResult> TSpellDlg::CheckBuffer(std::unique_ptr<spell::TAbsBuffer> scanner)
{
    if (m_run) {
        cancelRun();
        return std::nullopt;
    }
    return startRun(std::move(scanner), nullptr);
}

// The run's window side: the component, its dialog and the message boxes.
// Once the component is gone it does nothing and the run hears Abandon.
class TSpellDlg::RunHost final : public SpellRunHost {
public:
    // The reference to the ActiveRun holds because that object owns this host and so outlives it.
    RunHost(TSpellDlg& component, ActiveRun& run) : m_component(&component), m_run(run) {}

    // Called by the run to get its dictionary and dialog ready; false means that there is no
    // dictionary or that the component has gone.
    bool begin() override
    {
        TSpellDlg* component = m_component;
        // Opening may show an error box, and the component can be destroyed while it is up, so the
        // pointer is tested again before the component is used.
        if (!component->OpenDictionary() || !m_component)
            return false;
        component->ensureDialog();
        m_run.dialog = component->m_dialog;
        // A list that already has entries means the other windows are disabled; a second pass is
        // skipped.
        if (component->m_forceModal && component->m_disabledWindows.empty())
            component->disableOtherWindows();
        component->ShowDialog();
        // Clears a code left from an earlier run, which cancelPressed() could otherwise take for a
        // fresh Cancel.
        component->m_dialog->SetActionCode(SpellAction::None);
        component->m_dialog->ClearSuggestions();
        return true;
    }

    // Abandon is tested first, as the other tests concern a window side that may no longer exist.
    // Losing the dialog or the text area counts as Cancel.
    Interruption interruption() const override
    {
        if (!m_component)
            return Interruption::Abandon;
        if (m_run.cancelRequested || !m_run.dialog || (m_run.hasArea && !m_run.area))
            return Interruption::Cancel;
        return Interruption::None;
    }

    void scheduleScan() override
    {
        if (m_component)
            m_component->scheduleScan();
    }

    void showBusy(bool busy) override
    {
        MousePointer::set(busy ? MousePointer::Shape::Hourglass : MousePointer::Shape::Normal);
    }

    spell::TDictionary* dictionary() override { return m_component ? m_component->dictionaryForUse() : nullptr; }

    unsigned suggestionCount() const override
    {
        const TAbsSpellDialog* dialog = this->dialog();
        return dialog ? dialog->SuggestionCount() : 0;
    }

    void showProgress(const QString& word) override
    {
        if (TAbsSpellDialog* dialog = this->dialog()) {
            dialog->SetFoundLabel(qtext(texts().wordFound));
            dialog->SetCurrentWord(word);
            dialog->SetReplacement(word);
        }
    }

    // Asked during a scan, when dialogActed() ignores the buttons; the code set by the Cancel
    // button is read here instead.
    bool cancelPressed() const override
    {
        const TAbsSpellDialog* dialog = this->dialog();
        return dialog && dialog->ActionCode() == SpellAction::Cancel;
    }

    void selectionMoved() override
    {
        if (m_component)
            emit m_component->selectionMoved();
    }

    // Brings the text area and the dialog into view for a word. A non-null dialog also proves that
    // the component is there, which the calls through m_component rely on.
    void showQuestion(const QString& word, int wordScreenY) override
    {
        TAbsSpellDialog* dialog = this->dialog();
        if (!dialog)
            return;
        m_component->ShowControl(m_run.area);
        // While the run is aside the dialog stays hidden, so that it does not appear over another
        // document's window.
        if (!m_run.aside && !dialog->isVisible())
            m_component->ShowDialog();
        if (m_component->m_autoShift)
            m_component->ShiftDialog(wordScreenY);
        dialog->SetFoundLabel(qtext(texts().notFound));
        dialog->SetCurrentWord(word);
        dialog->SetReplacement(word);
    }

    void showSuggestions(const QStringList& suggestions) override
    {
        if (TAbsSpellDialog* dialog = this->dialog())
            dialog->ShowSuggestions(suggestions);
    }

    void waitForChoice() override
    {
        TAbsSpellDialog* dialog = this->dialog();
        if (!dialog)
            return;
        // A choice still queued for an earlier word carries the old number and is refused in
        // resumeOnceDelivered().
        ++m_run.waits;
        // Whatever this signals arrives while the step is under way and is ignored by
        // dialogActed(), so the reset is not taken for a choice.
        dialog->SetActionCode(SpellAction::None);
        dialog->FocusReplacement();
        // Raised only if the program is active, so as not to push in front of another program's
        // windows.
        if (QGuiApplication::applicationState() == Qt::ApplicationActive && !m_run.aside)
            dialog->raise();
        emit m_component->waitingForUser();
    }

    QString replacement() const override
    {
        const TAbsSpellDialog* dialog = this->dialog();
        return dialog ? dialog->GetReplacement() : QString();
    }

    void clearReplacement() override
    {
        if (TAbsSpellDialog* dialog = this->dialog())
            dialog->SetReplacement(QString());
    }

    void focusReplacement() override
    {
        if (TAbsSpellDialog* dialog = this->dialog())
            dialog->FocusReplacement();
    }

    void clearSuggestions() override
    {
        if (TAbsSpellDialog* dialog = this->dialog())
            dialog->ClearSuggestions();
    }

    // Without the confirmation setting the word is accepted unasked. The component is tested again
    // after the box, since a Yes must not count once it has gone.
    bool confirmAdd(const QString& word) override
    {
        if (!m_component)
            return false;
        if (!m_component->m_confirmAdd)
            return true;
        const dialogs::Button answer = dialogs::confirm(m_component->messageParent(),
                                                        qtext(texts().addQuestion).arg(word),
                                                        dialogs::Button::Yes | dialogs::Button::No);
        return m_component && answer == dialogs::Button::Yes;
    }

    void tellAlreadyKnown(const QString& word) override
    {
        if (m_component)
            dialogs::inform(m_component->messageParent(), qtext(texts().alreadyKnown).arg(word));
    }

    void tellCannotAdd(const QString& word) override
    {
        if (m_component)
            dialogs::inform(m_component->messageParent(), qtext(texts().cannotAdd).arg(word));
    }

    void tellDoesNotFit(const QString& word, const QString& replacement) override
    {
        if (!m_component)
            return;
        // This locale groups the digits, as in 12,345.
        const QString capacity =
            QLocale(QLocale::English, QLocale::UnitedStates).toString(qulonglong{textfile::kCapacity});
        // The three values go in with one call to arg(), so a word that itself contains %2 is not
        // mistaken for a placeholder.
        dialogs::warn(m_component->messageParent(), qtext(texts().doesNotFit).arg(word, replacement, capacity));
    }

    // Silent when the completion message is switched off; the result still reaches listeners
    // through runFinished.
    void tellCompleted(Completion completion) override
    {
        if (!m_component || !m_component->m_showCompletedDialog)
            return;
        switch (completion) {
        case Completion::NoErrors:
            dialogs::inform(m_component->messageParent(), qtext(texts().noErrors));
            break;
        case Completion::Complete:
            dialogs::inform(m_component->messageParent(), qtext(texts().complete));
            break;
        }
    }

    void closeDialog() override
    {
        if (m_component)
            m_component->CloseDialog();
    }

private:
    // Null both without a dialog and without the component, so callers need only one test.
    TAbsSpellDialog* dialog() const { return m_component ? m_component->m_dialog.data() : nullptr; }
    // Needs a living component, so callers test for it first, directly or through dialog().
    const RunTexts& texts() const { return textsOf(m_component->m_labelLanguage); }

    // Null once the component is gone.
    QPointer<TSpellDlg> m_component;
    ActiveRun& m_run;
};

std::optional<RunResult> TSpellDlg::startRun(std::unique_ptr<spell::TAbsBuffer> scanner, TextArea* area)
{
    auto run = std::make_shared<ActiveRun>();
    if (area) {
        run->area = area;
        run->hasArea = true;
        // Taken before the first step, because scanning selects words in the area and would
        // overwrite the user's selection.
        run->selectionStart = area->selectionStart();
        run->selectionLength = area->selectionLength();
        run->colours = showSelectionWhenInactive(*area);
    }
    run->host = std::make_unique<RunHost>(*this, *run);
    run->run = std::make_unique<SpellRun>(std::move(scanner), *run->host, m_memory,
                                          SpellRun::Options{m_supportHtml, m_autoSuggest}, m_suggestionSource);
    // Set before the first step, as step() works on m_run and calls from the dialog look for the
    // run there.
    m_run = run;
    const QPointer<TSpellDlg> self(this);
    step([](SpellRun& spellRun) { spellRun.start(); });
    // The local pointer keeps the run readable here, although endRun() has already cleared m_run
    // if the first step finished it.
    if (!self || run->run->state() != SpellRun::State::Finished)
        return std::nullopt;
    return run->run->result();
}

// The one way into the run. It marks the run as busy, catches what the body throws, and ends the
// run if it has finished. A call made during another step, for instance from a message box, is
// dropped.
void TSpellDlg::step(const std::function<void(SpellRun&)>& body)
{
    // The step keeps the run: a message box it shows may outlast the component.
    const std::shared_ptr<ActiveRun> run = m_run;
    if (!run || run->inStep)
        return;
    const QPointer<TSpellDlg> self(this);
    std::exception_ptr failure;
    run->inStep = true;
    try {
        body(*run->run);
        // Asked for while a message box of the step was on the screen.
        if (self && run->cancelRequested)
            run->run->cancel();
    } catch (...) {
        // Kept instead of passed on, so that the busy mark is cleared and a finished run is ended
        // before the error is reported.
        failure = std::current_exception();
    }
    // The component died during the step: no member may be touched, and a caught error is dropped
    // with it.
    if (!self)
        return;
    run->inStep = false;
    if (run->run->state() == SpellRun::State::Finished)
        endRun(run);
    // endRun() sends signals whose receivers may delete the component, so it is tested once more.
    // The error is rethrown inside the guard, which gets it as if its own command had failed.
    if (failure && self)
        commandguard::run(m_owner, [failure] { std::rethrow_exception(failure); });
}

// Gives the window back and reports the result. The caller must hold its own pointer to the run:
// the parameter is a reference, and clearing m_run drops the component's share.
void TSpellDlg::endRun(const std::shared_ptr<ActiveRun>& run)
{
    // Cleared before the signals go out, so that a receiver of runFinished finds no run in the way
    // of a new one.
    if (m_run == run)
        m_run.reset();
    if (run->hasArea && run->area) {
        restoreSelection(run->area, run->selectionStart, run->selectionLength, run->colours);
        emit selectionMoved();
    }
    const QPointer<TSpellDlg> self(this);
    emit runFinished(run->run->result());
    if (!self)
        return;
    // The request is cleared as it is taken, so one restart leads to one new run; with no request
    // pending, or the area gone, nothing starts.
    if (const QPointer<TextArea> next = std::exchange(m_restartControl, nullptr))
        CheckControl(*next);
}

// Posts the next stretch of scanning to the event loop instead of calling it, which lets painting
// and a click on Cancel come in between. Calls made while one is pending add nothing.
void TSpellDlg::scheduleScan()
{
    if (!m_run || m_run->scanPosted)
        return;
    m_run->scanPosted = true;
    // The queued call holds only a weak pointer, so it does not prolong a run that ends first.
    // With the component as context, the call is discarded if the component is destroyed.
    QMetaObject::invokeMethod(
        this,
        [this, weak = std::weak_ptr<ActiveRun>(m_run)] {
            const std::shared_ptr<ActiveRun> run = weak.lock();
            // The scan may belong to a run that has ended, even with a new one in its place.
            if (!run || run != m_run)
                return;
            // Cleared before the step, in which the run may ask for its next scan; a flag still
            // set would swallow that request and stop the scanning.
            run->scanPosted = false;
            // While aside the run holds; comeBack() asks for the scan again.
            if (!run->aside)
                step([](SpellRun& spellRun) { spellRun.continueScan(); });
        },
        Qt::QueuedConnection);
}

void TSpellDlg::dialogActed()
{
    // While the run scans, the code waits for the next known word (only Cancel counts there).
    if (!m_run || m_run->inStep || !m_run->waiting() || !m_dialog)
        return;
    resumeOnceDelivered(m_dialog->ActionCode());
}

void TSpellDlg::dialogHidden()
{
    // The close box, or anyone but the run hiding the dialog: a waiting run takes it as Cancel.
    if (!m_run || m_run->inStep || m_run->aside || !m_run->waiting())
        return;
    if (m_dialog && m_dialog->isVisible())
        return; // only minimised
    resumeOnceDelivered(SpellAction::Cancel);
}

// Needs a run in m_run, as the number of its present wait is read here; both callers have checked
// for one.
void TSpellDlg::resumeOnceDelivered(SpellAction action)
{
    // The run may hide the dialog, which inside the dialog's own key or mouse
    // event would leave no window of the program active. A choice made twice
    // at the same word counts once.
    QMetaObject::invokeMethod(
        this,
        [this, action, weak = std::weak_ptr<ActiveRun>(m_run), wait = m_run->waits] {
            const std::shared_ptr<ActiveRun> run = weak.lock();
            // Two quick clicks at wait 3 both carry 3. The first resumes the run, and the second
            // then finds it no longer waiting, or waiting at number 4, and does nothing.
            if (!run || run != m_run || run->waits != wait || !run->waiting())
                return;
            step([action](SpellRun& spellRun) { spellRun.resume(action); });
        },
        Qt::QueuedConnection);
}

// Answers the Suggest button from the run without moving it on: the run keeps waiting at the same
// word.
void TSpellDlg::suggestionsWanted(const QString& text)
{
    if (!m_run || m_run->inStep || !m_dialog)
        return;
    // Remembers the pointer's shape and puts it back at the end of this method.
    const MousePointer remembered;
    MousePointer::set(MousePointer::Shape::Hourglass);
    m_dialog->ShowSuggestions(m_run->run->suggestionsFor(text));
}

void TSpellDlg::completionsWanted(const QString& prefix)
{
    if (!m_run || m_run->inStep || !m_dialog)
        return;
    m_dialog->ShowCompletions(m_run->run->completionsOf(prefix));
}

bool TSpellDlg::OpenDictionary()
{
    return openDictionary(Report::WithMessages);
}

// Completes the file name, opens the main dictionary, then the user's, and loads the exclusion and
// autocorrect lists. On failure the dictionary is released again, so a half-opened one is not left
// as the current one.
bool TSpellDlg::openDictionary(Report report)
{
    // For English this gives ENGLISH.DCT. The name is stored, so it is derived only while none is
    // set.
    if (m_dictionaryName.isEmpty())
        m_dictionaryName = spelltext::upperAscii(languageName(m_dictionaryType)) + qtext(kDictionaryExtension);
    // Paths keep their case here: only the keyword is compared without it.
    if (spelltext::equalIgnoringAsciiCase(m_dictionaryPath, qtext(kApplicationPath)))
        m_dictionaryPath = filename::fromBytes(places::programDirectory()) + QLatin1Char('/');
    else if (!m_dictionaryPath.isEmpty() && !m_dictionaryPath.endsWith(QLatin1Char('/')))
        m_dictionaryPath += QLatin1Char('/');
    const QString fullName = m_dictionaryPath + m_dictionaryName;

    bool opened = false;
    try {
        spell::TDictionary& dictionary = programdictionary::create();
        opened = dictionary.OpenMainDictionary(filename::toBytes(fullName));
        if (opened) {
            dictionary.OpenUserDictionary(filename::toBytes(m_userDictionary));
            if (!m_exclusionList.isEmpty())
                dictionary.SetExclusionList(filename::toBytes(m_exclusionList));
        }
    } catch (const WrenletError&) {
        // Released before the error goes on. With messages the exception travels to the caller,
        // which within a run is step(); a quiet look-up just gets false.
        programdictionary::release();
        if (report == Report::WithMessages)
            throw;
        return false;
    }
    if (!opened) {
        programdictionary::release();
        // Quietly, for a look-up: the run that asked decides what follows.
        if (report == Report::Quietly)
            return false;
        const QPointer<TSpellDlg> self(this);
        dialogs::error(messageParent(), QStringLiteral("Error opening dictionary ") + fullName);
        if (!self)
            return false;
        // Hides the dialog and enables windows that were disabled for it, as no check can follow.
        CloseDictionary();
        return false;
    }
    // Comes after the path has been worked out above, because the list is looked up with the help
    // of that path.
    if (!m_autoCorrectList.isEmpty())
        loadAutoCorrectList(report);
    return true;
}

void TSpellDlg::CloseDictionary()
{
    if (m_dialog)
        CloseDialog();
    programdictionary::release();
}

// Opens the dictionary on first use without message boxes, and tries again at each call until it
// succeeds. Callers have to expect null.
spell::TDictionary* TSpellDlg::dictionaryForUse()
{
    if (!programdictionary::current())
        openDictionary(Report::Quietly);
    return programdictionary::current();
}

// False means either that the word is unknown or that no dictionary could be opened.
bool TSpellDlg::LookupWord(const std::string& word)
{
    spell::TDictionary* dictionary = dictionaryForUse();
    return dictionary && dictionary->Lookup(word);
}


void TSpellDlg::LoadAutoCorrectList()
{
    loadAutoCorrectList(Report::WithMessages);
}

void TSpellDlg::loadAutoCorrectList(Report report)
{
    const std::optional<std::vector<spell::AutoCorrectPair>> pairs =
        spell::ReadAutoCorrectList(filename::toBytes(m_autoCorrectList), filename::toBytes(m_dictionaryPath));
    if (!pairs) {
        if (report == Report::WithMessages)
            dialogs::error(messageParent(), m_autoCorrectList + QStringLiteral(" file not found."));
        return;
    }
    // The two lists run in parallel: a word and its replacement share one index, so both must grow
    // together. Pairs are added behind those already in the memory, which startRun() passes to the
    // run.
    for (const spell::AutoCorrectPair& pair : *pairs) {
        m_memory.changeFrom.append(spelltext::fromU16(pair.word));
        m_memory.changeTo.append(spelltext::fromU16(pair.replacement));
    }
}

// Climbs from the control to its first visible ancestor and turns to each hidden page on the way,
// so a text area inside nested tabs comes into view.
void TSpellDlg::ShowControl(QWidget* control)
{
    if (!control)
        return;
    for (QWidget* page = control->parentWidget(); page && !page->isVisible(); page = page->parentWidget()) {
        auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!pages)
            continue;
        // A tab widget keeps its pages in a stacked widget of its own. Switching through the tab
        // widget keeps the selected tab in step with the page.
        if (auto* notebook = qobject_cast<QTabWidget*>(pages->parentWidget()))
            notebook->setCurrentWidget(page);
        else
            pages->setCurrentWidget(page);
    }
}

void TSpellDlg::ShowDialog()
{
    ensureDialog();
    TAbsSpellDialog& dialog = *m_dialog;
    const QRect screen = screenOf(m_owner)->geometry();
    // Centres the dialog across the screen and leaves its height alone: on a screen 1920 wide
    // starting at 0, a dialog 512 wide goes to 960 - 256 = 704.
    dialog.move(screen.left() + screen.width() / 2 - dialog.width() / 2, dialog.y());
    if (m_autoShift)
        ShiftDialog(kShiftMargin);
    dialogs::current().showModeless(dialog);
    if (!m_showGlyphs)
        dialog.RemoveGlyphs();
    dialog.setFont(m_font);
}

// Moves the dialog to the half of the screen away from the word at height y, where 0 means that
// there is no position to avoid.
void TSpellDlg::ShiftDialog(int y)
{
    if (y == 0 || !m_dialog)
        return;
    TAbsSpellDialog& dialog = *m_dialog;
    const QRect screen = screenOf(m_owner)->geometry();
    // On a screen 1080 high starting at 0, with a dialog 242 high, a word at 700 sends the dialog
    // to 10 and a word at 300 sends it to 1080 - 242 - 10 = 828.
    const int top = y > screen.height() / 2 ? screen.top() + kShiftMargin
                                            : screen.top() + screen.height() - dialog.height() - kShiftMargin;
    const int distance = top - dialog.y();
    if (distance == 0)
        return;
    dialog.move(dialog.x(), top);
    // The pointer stays over the same spot of the dialog.
    QCursor::setPos(QCursor::pos() + QPoint(0, distance));
}

// The windows are enabled before the dialog hides, so that one of them can become active in its
// place. Windows destroyed in the meantime have null pointers and are passed over.
void TSpellDlg::CloseDialog()
{
    for (const QPointer<QWidget>& window : m_disabledWindows)
        if (window)
            window->setEnabled(true);
    m_disabledWindows.clear();
    if (m_dialog && m_dialog->isVisible())
        m_dialog->hide();
}

bool TSpellDlg::isWaitingForUser() const
{
    return m_run && m_run->waiting();
}

// The run may have ended when this returns, or it may still be inside a step and end later;
// callers cannot count on either.
void TSpellDlg::cancelRun()
{
    if (!m_run)
        return;
    if (m_run->inStep) {
        // A message box of the run is on the screen: the step ends the run when it returns.
        m_run->cancelRequested = true;
        return;
    }
    step([](SpellRun& spellRun) { spellRun.cancel(); });
}

void TSpellDlg::stepAside()
{
    if (!m_run || m_run->aside)
        return;
    // Set before the dialog is hidden, because dialogHidden() would otherwise take the hiding for
    // a Cancel by the user.
    m_run->aside = true;
    if (m_dialog && m_dialog->isVisible()) {
        m_run->dialogAside = true;
        m_dialog->hide();
    }
    // The hourglass is no business of the window now active.
    MousePointer::set(MousePointer::Shape::Normal);
}

// Undoes stepAside() in the reverse sense and does nothing for a run that was not aside.
void TSpellDlg::comeBack()
{
    if (!m_run || !m_run->aside)
        return;
    m_run->aside = false;
    if (std::exchange(m_run->dialogAside, false) && m_dialog) {
        m_dialog->show();
        m_dialog->raise();
    }
    // A scan that arrived while the run was aside was dropped, so a new one is requested; if the
    // old one is still queued, scheduleScan() posts no second. A waiting run needs only its
    // dialog.
    if (m_run->run->state() == SpellRun::State::Scanning)
        scheduleScan();
}

void TSpellDlg::ensureDialog()
{
    if (!m_dialog)
        SetDialogStyle(m_dialogStyle);
}

// Notes just the windows it disables itself, so one that was disabled before stays so when
// CloseDialog() enables the others.
void TSpellDlg::disableOtherWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == m_dialog || !window->isVisible() || !window->isEnabled())
            continue;
        window->setEnabled(false);
        m_disabledWindows.emplace_back(window);
    }
}

// A box belongs to the dialog while that is visible; a hidden dialog would be no use as its
// parent, so the owner takes over.
QWidget* TSpellDlg::messageParent() const
{
    if (m_dialog && m_dialog->isVisible())
        return m_dialog;
    return m_owner;
}

