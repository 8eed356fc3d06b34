#include "spell/TSpellDlg.h"

#include "core/Places.h"
#include "core/TextFile.h"
#include "platform/Dialogs.h"
#include "platform/FileName.h"
#include "platform/TextArea.h"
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
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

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

QString languageName(TLanguages language)
{
    switch (language) {
    case TLanguages::lgEnglish:
        return QStringLiteral("English");
    }
    return QStringLiteral("English");
}

constexpr char kApplicationPath[] = "APPLICATIONPATH";
constexpr char kDictionaryExtension[] = ".DCT";
constexpr char kDefaultUserDictionary[] = "CUSTOM.DIC";
// An auto-correct list is a short text; more than this is no such list.
constexpr qint64 kLargestAutoCorrectList = 1024 * 1024;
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

QScreen* screenOf(const QWidget* widget)
{
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

TSpellDlg::TSpellDlg(QWidget* owner)
    : QObject(owner), m_owner(owner), m_state(std::make_shared<RunState>())
{
    m_font = QFont(QStringLiteral("MS Sans Serif"));
    m_font.setPixelSize(11);
    m_font.setBold(true);
    m_dictionaryPath = qtext(kApplicationPath);
    m_userDictionary = qtext(kDefaultUserDictionary);
    // The dialog itself is made when a run first shows it: most windows never check their spelling.
    SetSuggestions(10);
    SetLabelLanguage(TLanguages::lgEnglish);
}

TSpellDlg::~TSpellDlg()
{
    // A run that waits must let go of everything here before it goes on.
    m_state->destroyed = true;
    if (m_state->wake)
        m_state->wake();
    programdictionary::release();
    CloseDialog();
    delete m_dialog.data();
}

void TSpellDlg::SetDialogStyle(TDialogTypes style)
{
    delete m_dialog.data();
    m_dialogStyle = style;
    // The other styles have no layout of their own in this program: they use this one.
    TAbsSpellDialog* dialog = new TMSSpellDlg(m_owner);
    m_dialog = dialog;
    dialog->setDictionarySource([this] { return dictionaryForUse(); });
    if (!m_showGlyphs)
        dialog->RemoveGlyphs();
    dialog->setFont(m_font);
    dialog->SetAccents(m_accentIcons);
    dialog->SetSuggestionCount(m_suggestions);
    dialog->SetHelpContext(m_helpContext);
    dialog->SetLanguage(m_labelLanguage);
    dialog->SetLabels();
}

void TSpellDlg::SetAccentIcons(TAccentSet accents)
{
    m_accentIcons = accents;
    if (m_dialog)
        m_dialog->SetAccents(accents);
}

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

RunResult TSpellDlg::CheckControl(QWidget& control)
{
    auto* area = qobject_cast<TextArea*>(&control);
    if (!area) {
        dialogs::error(messageParent(), QStringLiteral("Error : Unknown control."));
        return RunResult::CompletedNoChanges;
    }
    if (m_state->running) {
        // The new run begins once the one under way has ended.
        m_restartControl = area;
        cancelRun();
        return RunResult::Cancelled;
    }
    const QPointer<TextArea> guarded(area);
    const int start = area->selectionStart();
    const int length = area->selectionLength();
    const SelectionColours colours = showSelectionWhenInactive(*area);
    const std::shared_ptr<RunState> state = m_state;
    ensureDialog();
    m_checkedControl = area;
    RunResult result = RunResult::Cancelled;
    try {
        TCEBuffer scanner(*area);
        scanner.setMessageParent(m_dialog);
        result = CheckBuffer(scanner);
    } catch (...) {
        if (!state->destroyed) {
            m_checkedControl = nullptr;
            restoreSelection(guarded, start, length, colours);
        }
        throw;
    }
    if (state->destroyed)
        return result;
    m_checkedControl = nullptr;
    restoreSelection(guarded, start, length, colours);
    emit selectionMoved();
    scheduleRestart();
    return result;
}

// The run's window side: the component, its dialog and the message boxes.
// Once the component is gone it does nothing and the run hears Abandon.
class TSpellDlg::RunHost final : public SpellRunHost {
public:
    RunHost(TSpellDlg& component, std::shared_ptr<RunState> state)
        : m_component(component), m_state(std::move(state))
    {
    }

    bool begin() override
    {
        if (!m_component.OpenDictionary() || m_state->destroyed)
            return false;
        m_component.ensureDialog();
        m_state->dialog = m_component.m_dialog;
        if (m_component.m_forceModal && m_component.m_disabledWindows.empty())
            m_component.disableOtherWindows();
        m_component.ShowDialog();
        m_component.m_dialog->SetActionCode(SpellAction::None);
        m_component.m_dialog->ClearSuggestions();
        return true;
    }

    Interruption interruption() const override { return TSpellDlg::interruption(*m_state); }

    void handleEvents() override { QCoreApplication::processEvents(); }

    void showBusy(bool busy) override
    {
        MousePointer::set(busy ? MousePointer::Shape::Hourglass : MousePointer::Shape::Normal);
    }

    spell::TDictionary* dictionary() override
    {
        return alive() ? m_component.dictionaryForUse() : nullptr;
    }

    void showProgress(const QString& word) override
    {
        if (TAbsSpellDialog* dialog = dialogIfAlive()) {
            dialog->SetFoundLabel(qtext(texts().wordFound));
            dialog->SetCurrentWord(word);
            dialog->SetReplacement(word);
        }
    }

    bool cancelPressed() const override
    {
        const TAbsSpellDialog* dialog = dialogIfAlive();
        return dialog && dialog->ActionCode() == SpellAction::Cancel;
    }

    void selectionMoved() override
    {
        if (alive())
            emit m_component.selectionMoved();
    }

    SpellAction ask(const QString& word, int wordScreenY) override
    {
        if (!dialogIfAlive())
            return SpellAction::Cancel;
        m_component.ShowControl(m_state->control);
        if (!m_component.m_dialog->isVisible())
            m_component.ShowDialog();
        if (m_component.m_autoShift)
            m_component.ShiftDialog(wordScreenY);
        QCoreApplication::processEvents();
        if (!dialogIfAlive())
            return SpellAction::Cancel;
        TAbsSpellDialog* dialog = m_component.m_dialog;
        dialog->SetFoundLabel(qtext(texts().notFound));
        dialog->SetCurrentWord(word);
        dialog->SetReplacement(word);
        QCoreApplication::processEvents();
        if (!dialogIfAlive())
            return SpellAction::Cancel;
        if (m_component.m_autoSuggest) {
            m_component.m_dialog->ShowSuggestions();
            if (!dialogIfAlive())
                return SpellAction::Cancel;
        }
        m_component.m_dialog->SetActionCode(SpellAction::None);
        m_component.m_dialog->FocusReplacement();
        return m_component.waitForUser(m_state);
    }

    QString replacement() const override
    {
        const TAbsSpellDialog* dialog = dialogIfAlive();
        return dialog ? dialog->GetReplacement() : QString();
    }

    void clearReplacement() override
    {
        if (TAbsSpellDialog* dialog = dialogIfAlive())
            dialog->SetReplacement(QString());
    }

    void focusReplacement() override
    {
        if (TAbsSpellDialog* dialog = dialogIfAlive())
            dialog->FocusReplacement();
    }

    void clearSuggestions() override
    {
        if (TAbsSpellDialog* dialog = dialogIfAlive())
            dialog->ClearSuggestions();
    }

    bool confirmAdd(const QString& word) override
    {
        if (!alive())
            return false;
        if (!m_component.m_confirmAdd)
            return true;
        const dialogs::Button answer = dialogs::confirm(m_component.messageParent(), qtext(texts().addQuestion).arg(word),
                                                        dialogs::Button::Yes | dialogs::Button::No);
        return alive() && answer == dialogs::Button::Yes;
    }

    void tellAlreadyKnown(const QString& word) override
    {
        if (alive())
            dialogs::inform(m_component.messageParent(), qtext(texts().alreadyKnown).arg(word));
    }

    void tellCannotAdd(const QString& word) override
    {
        if (alive())
            dialogs::inform(m_component.messageParent(), qtext(texts().cannotAdd).arg(word));
    }

    void tellDoesNotFit(const QString& word, const QString& replacement) override
    {
        if (alive())
            dialogs::warn(m_component.messageParent(),
                          qtext(texts().doesNotFit).arg(word, replacement, QLocale(QLocale::English, QLocale::UnitedStates).toString(qulonglong{textfile::kCapacity})));
    }

    void tellCompleted(Completion completion) override
    {
        if (!alive() || !m_component.m_showCompletedDialog)
            return;
        switch (completion) {
        case Completion::NoErrors:
            dialogs::inform(m_component.messageParent(), qtext(texts().noErrors));
            break;
        case Completion::Complete:
            dialogs::inform(m_component.messageParent(), qtext(texts().complete));
            break;
        }
    }

    void closeDialog() override
    {
        if (alive())
            m_component.CloseDialog();
    }

private:
    bool alive() const { return !m_state->destroyed; }
    TAbsSpellDialog* dialogIfAlive() const { return alive() ? m_component.m_dialog.data() : nullptr; }
    const RunTexts& texts() const { return textsOf(m_component.m_labelLanguage); }

    TSpellDlg& m_component;
    std::shared_ptr<RunState> m_state;
};

RunResult TSpellDlg::CheckBuffer(spell::TAbsBuffer& scanner)
{
    if (m_state->running) {
        cancelRun();
        return RunResult::Cancelled;
    }
    const std::shared_ptr<RunState> state = m_state;
    struct RunningScope {
        RunState& state;
        ~RunningScope() { state.running = false; }
    } running{*state};
    state->running = true;
    state->cancelRequested = false;
    state->control = m_checkedControl.data();
    state->hasControl = !m_checkedControl.isNull();
    const MousePointer pointer;

    RunHost host(*this, state);
    SpellRun run(scanner, host, m_memory, m_supportHtml);
    return run.Run();
}

SpellAction TSpellDlg::waitForUser(const std::shared_ptr<RunState>& state)
{
    const QPointer<TAbsSpellDialog> dialog = state->dialog;
    if (!dialog)
        return SpellAction::Cancel;
    QEventLoop loop;
    bool woken = false;
    auto wake = [&loop, &woken] {
        woken = true;
        loop.exit();
    };
    struct WakeScope {
        RunState& state;
        ~WakeScope() { state.wake = nullptr; }
    } scope{*state};
    state->wake = wake;
    connect(dialog.data(), &TAbsSpellDialog::actionCodeSet, &loop, wake);
    connect(dialog.data(), &TAbsSpellDialog::dialogHidden, &loop, wake);
    connect(dialog.data(), &QObject::destroyed, &loop, wake);
    // The dialog stays in front of the program's windows while the program is active.
    connect(qApp, &QGuiApplication::applicationStateChanged, &loop, [dialog](Qt::ApplicationState applicationState) {
        if (applicationState == Qt::ApplicationActive && dialog && dialog->isVisible())
            dialog->raise();
    });
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        dialog->raise();
    emit waitingForUser();
    for (;;) {
        switch (interruption(*state)) {
        case Interruption::None:
            break;
        case Interruption::Cancel:
        case Interruption::Abandon:
            return SpellAction::Cancel;
        }
        if (!dialog->isVisible())
            return SpellAction::Cancel;
        if (dialog->ActionCode() != SpellAction::None)
            return dialog->ActionCode();
        woken = false;
        loop.exec();
        if (!woken) {
            // The application quits: it ended every event loop.
            return SpellAction::Cancel;
        }
    }
}

SpellRunHost::Interruption TSpellDlg::interruption(const RunState& state)
{
    if (state.destroyed)
        return Interruption::Abandon;
    if (state.cancelRequested || !state.dialog || (state.hasControl && !state.control))
        return Interruption::Cancel;
    return Interruption::None;
}

bool TSpellDlg::OpenDictionary()
{
    return openDictionary(Report::WithMessages);
}

bool TSpellDlg::openDictionary(Report report)
{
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
        const std::shared_ptr<RunState> state = m_state;
        dialogs::error(messageParent(), QStringLiteral("Error opening dictionary ") + fullName);
        if (state->destroyed)
            return false;
        CloseDictionary();
        return false;
    }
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

spell::TDictionary* TSpellDlg::dictionaryForUse()
{
    if (!programdictionary::current())
        openDictionary(Report::Quietly);
    return programdictionary::current();
}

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
    QString name = m_autoCorrectList;
    if (!QFileInfo(name).isFile())
        name = m_dictionaryPath + m_autoCorrectList;
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (report == Report::WithMessages)
            dialogs::error(messageParent(), m_autoCorrectList + QStringLiteral(" file not found."));
        return;
    }
    const QByteArray bytes = file.read(kLargestAutoCorrectList);
    const textfile::Document document =
        textfile::decode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const QStringList lines = spelltext::fromU16(document.text).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString from = line.left(equals);
        const QString to = line.mid(equals + 1);
        if (!from.isEmpty() && !to.isEmpty()) {
            m_memory.changeFrom.append(from);
            m_memory.changeTo.append(to);
        }
    }
}

void TSpellDlg::ShowControl(QWidget* control)
{
    if (!control)
        return;
    for (QWidget* page = control->parentWidget(); page && !page->isVisible(); page = page->parentWidget()) {
        auto* pages = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!pages)
            continue;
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
    dialog.move(screen.left() + screen.width() / 2 - dialog.width() / 2, dialog.y());
    if (m_autoShift)
        ShiftDialog(kShiftMargin);
    dialogs::current().showModeless(dialog);
    if (!m_showGlyphs)
        dialog.RemoveGlyphs();
    dialog.setFont(m_font);
}

void TSpellDlg::ShiftDialog(int y)
{
    if (y == 0 || !m_dialog)
        return;
    TAbsSpellDialog& dialog = *m_dialog;
    const QRect screen = screenOf(m_owner)->geometry();
    const int top = y > screen.height() / 2 ? screen.top() + kShiftMargin
                                            : screen.top() + screen.height() - dialog.height() - kShiftMargin;
    const int distance = top - dialog.y();
    if (distance == 0)
        return;
    dialog.move(dialog.x(), top);
    // The pointer stays over the same spot of the dialog.
    QCursor::setPos(QCursor::pos() + QPoint(0, distance));
}

void TSpellDlg::CloseDialog()
{
    for (const QPointer<QWidget>& window : m_disabledWindows)
        if (window)
            window->setEnabled(true);
    m_disabledWindows.clear();
    if (m_dialog && m_dialog->isVisible())
        m_dialog->hide();
}

bool TSpellDlg::isRunning() const
{
    return m_state->running;
}

void TSpellDlg::cancelRun()
{
    if (!m_state->running)
        return;
    m_state->cancelRequested = true;
    if (m_state->wake)
        m_state->wake();
}

void TSpellDlg::ensureDialog()
{
    if (!m_dialog)
        SetDialogStyle(m_dialogStyle);
}

void TSpellDlg::disableOtherWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == m_dialog || !window->isVisible() || !window->isEnabled())
            continue;
        window->setEnabled(false);
        m_disabledWindows.emplace_back(window);
    }
}

QWidget* TSpellDlg::messageParent() const
{
    if (m_dialog && m_dialog->isVisible())
        return m_dialog;
    return m_owner;
}

void TSpellDlg::scheduleRestart()
{
    const QPointer<TextArea> next = m_restartControl;
    m_restartControl = nullptr;
    if (!next)
        return;
    QTimer::singleShot(0, this, [this, next] {
        if (next)
            CheckControl(*next);
    });
}
