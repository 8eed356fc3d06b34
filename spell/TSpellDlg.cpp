#include "TSpellDlg.h"

#include "Dialogs.h"
#include "DictionaryErrors.h"
#include "MousePointer.h"
#include "Places.h"
#include "ProgramDictionary.h"
#include "SpellText.h"
#include "TAbsBuffer.h"
#include "TCEBuffer.h"
#include "TDictionary.h"
#include "TMSSpellDlg.h"
#include "TextArea.h"
#include "TextFile.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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
};

constexpr RunTexts kEnglishTexts = {
    "Word found:",
    "Not found:",
    "No errors found. Spell checking complete...",
    "Spell checking complete.",
    "Add \"%1\" to dictionary?",
    "\"%1\" already in dictionary.",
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
// How often the run handles the application's events while it scans, in milliseconds.
constexpr qint64 kScanEventInterval = 20;
enum class EventPace { Scanning, EveryCall };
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
    SetDialogStyle(TDialogTypes::dtMSWord);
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
        dictionary->SetExclusionList(QFile::encodeName(fileName).toStdString());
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

int TSpellDlg::CheckControl(QWidget& control)
{
    auto* area = qobject_cast<TextArea*>(&control);
    if (!area) {
        dialogs::error(messageParent(), QStringLiteral("Error : Unknown control."));
        return kCompletedNoChanges;
    }
    if (m_state->running) {
        // The new run begins once the one under way has ended.
        m_restartControl = area;
        cancelRun();
        return kCancelled;
    }
    const QPointer<TextArea> guarded(area);
    const int start = area->selectionStart();
    const int length = area->selectionLength();
    const SelectionColours colours = showSelectionWhenInactive(*area);
    const std::shared_ptr<RunState> state = m_state;
    ensureDialog();
    m_checkedControl = area;
    int result = kCancelled;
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
    scheduleRestart();
    return result;
}

int TSpellDlg::CheckBuffer(spell::TAbsBuffer& scanner)
{
    if (m_state->running) {
        cancelRun();
        return kCancelled;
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

    int action = actioncode::kNone;
    bool changed = false;
    const bool wasModified = scanner.GetModified();
    scanner.SetModified(false);
    scanner.SetSupportHTML(m_supportHtml);
    if (!OpenDictionary()) {
        if (!state->destroyed)
            scanner.SetModified(wasModified);
        return kCancelled;
    }

    bool noErrors = true;
    try {
        ensureDialog();
        state->dialog = m_dialog;
        if (m_forceModal && m_disabledWindows.empty())
            disableOtherWindows();
        ShowDialog();
        m_dialog->SetActionCode(actioncode::kNone);
        m_dialog->ClearSuggestions();
        const RunTexts& texts = textsOf(m_labelLanguage);

        std::string word;
        // Whether the run must end here after events were handled; a cancelled
        // run closes its dialog.
        auto stopped = [&state, &action, this]() {
            switch (interruption(*state)) {
            case Interruption::None:
                return false;
            case Interruption::Cancel:
                CloseDialog();
                action = actioncode::kCancel;
                return true;
            case Interruption::Abandon:
                return true;
            }
            return true;
        };
        // While the run scans, the events are handled often enough to keep
        // the program responsive, but not at every word: painting the
        // progress for each of thousands of words would take most of the run.
        QElapsedTimer sinceEvents;
        auto handleEvents = [&stopped, &sinceEvents](EventPace pace) {
            if (pace == EventPace::EveryCall || !sinceEvents.isValid() || sinceEvents.elapsed() >= kScanEventInterval) {
                QCoreApplication::processEvents();
                sinceEvents.start();
            }
            return !stopped();
        };
        for (;;) {
            if (!handleEvents(EventPace::Scanning))
                break;
            MousePointer::set(MousePointer::Shape::Hourglass);
            if (scanner.GetModified()) {
                // Replacements and the user's own edits: the copy is stale.
                changed = true;
                scanner.LoadText();
                scanner.BackToWordStart();
            }
            word = scanner.GetNextWord();
            if (state->destroyed)
                break;
            const bool known = word.size() < 2 || scanner.AllDigits() || LookupWord(word);
            if (!known && !programdictionary::current()) {
                // Another window freed the dictionary and it did not open again.
                CloseDialog();
                action = actioncode::kCancel;
                break;
            }
            if (known) {
                if (!word.empty()) {
                    const QString shown = spelltext::textOfOemWord(word);
                    m_dialog->SetFoundLabel(qtext(texts.wordFound));
                    m_dialog->SetCurrentWord(shown);
                    m_dialog->SetReplacement(shown);
                }
                if (!handleEvents(EventPace::Scanning))
                    break;
                if (m_dialog->ActionCode() == actioncode::kCancel) {
                    // Cancel pressed while the run scanned.
                    CloseDialog();
                    action = actioncode::kCancel;
                    break;
                }
                if (word.empty())
                    break;
                continue;
            }

            const QString shown = spelltext::textOfOemWord(word);
            const QString lowered = spelltext::lowerAscii(shown);
            bool refused = false;
            if (const int index = spelltext::indexIgnoringAsciiCase(m_changeFromList, shown); index >= 0) {
                scanner.SelectWord();
                refused = !scanner.ReplaceWord(spelltext::toU16(m_changeToList[index]));
            } else if (spelltext::indexIgnoringAsciiCase(m_ignoreAllList, shown) < 0) {
                MousePointer::set(MousePointer::Shape::Normal);
                ShowControl(state->control);
                scanner.SelectWord();
                if (!m_dialog->isVisible())
                    ShowDialog();
                if (m_autoShift)
                    ShiftDialog(scanner.GetWordScreenY());
                if (!handleEvents(EventPace::EveryCall))
                    break;
                m_dialog->SetFoundLabel(qtext(texts.notFound));
                m_dialog->SetCurrentWord(shown);
                m_dialog->SetReplacement(shown);
                if (!handleEvents(EventPace::EveryCall))
                    break;
                if (m_autoSuggest) {
                    m_dialog->ShowSuggestions();
                    if (stopped())
                        break;
                }
                m_dialog->SetActionCode(actioncode::kNone);
                m_dialog->FocusReplacement();

                action = waitForUser(state);
                if (action == kAbandoned)
                    break;
                const QString replacement = action == actioncode::kCancel ? QString() : m_dialog->GetReplacement();
                const bool sameWord = lowered == spelltext::lowerAscii(replacement);
                switch (action) {
                case actioncode::kChange:
                    changed = true;
                    noErrors = false;
                    if (!sameWord) {
                        refused = !scanner.ReplaceWord(spelltext::toU16(replacement));
                        m_dialog->SetReplacement(QString());
                    }
                    break;
                case actioncode::kChangeAll:
                    changed = true;
                    noErrors = false;
                    if (!sameWord) {
                        m_changeFromList.append(lowered);
                        m_changeToList.append(replacement);
                        refused = !scanner.ReplaceWord(spelltext::toU16(replacement));
                        m_dialog->SetReplacement(QString());
                    }
                    break;
                case actioncode::kAdd:
                    addWord(word, shown);
                    if (!stopped())
                        m_dialog->FocusReplacement();
                    break;
                case actioncode::kIgnoreAll:
                    m_ignoreAllList.append(lowered);
                    break;
                case actioncode::kCancel:
                    CloseDialog();
                    break;
                default:
                    // Ignore, and any code the dialog does not define.
                    break;
                }
                if (action == actioncode::kCancel || state->destroyed || !m_dialog)
                    break;
            }
            // A replacement that does not fit ends the run's changes here.
            if (refused)
                break;
            m_dialog->ClearSuggestions();
        }
    } catch (...) {
        if (!state->destroyed) {
            CloseDialog();
            scanner.SetModified(changed || wasModified || scanner.GetModified());
        }
        throw;
    }
    if (state->destroyed)
        return kCancelled;

    MousePointer::set(MousePointer::Shape::Normal);
    // Edits made after the last word was read count too.
    scanner.SetModified(changed || wasModified || scanner.GetModified());
    if (spell::TDictionary* dictionary = programdictionary::current())
        dictionary->SaveUserDictionary();

    const RunTexts& texts = textsOf(m_labelLanguage);
    QString message;
    int result = kCancelled;
    if (action != actioncode::kCancel) {
        message = qtext(noErrors ? texts.noErrors : texts.complete);
        result = noErrors ? kCompletedNoChanges : kCompletedWithChanges;
    }
    if (m_showCompletedDialog && !message.isEmpty()) {
        dialogs::inform(messageParent(), message);
        if (state->destroyed)
            return result;
    }
    CloseDialog();
    return result;
}

void TSpellDlg::addWord(const std::string& word, const QString& shown)
{
    const RunTexts& texts = textsOf(m_labelLanguage);
    const std::shared_ptr<RunState> state = m_state;
    if (LookupWord(word)) {
        dialogs::inform(messageParent(), qtext(texts.alreadyKnown).arg(shown));
        return;
    }
    if (m_confirmAdd) {
        const dialogs::Button answer = dialogs::confirm(messageParent(), qtext(texts.addQuestion).arg(shown),
                                                        dialogs::Button::Yes | dialogs::Button::No);
        if (state->destroyed || answer != dialogs::Button::Yes)
            return;
    }
    if (spell::TDictionary* dictionary = dictionaryForUse())
        dictionary->AddWord(word);
}

int TSpellDlg::waitForUser(const std::shared_ptr<RunState>& state)
{
    const QPointer<TAbsSpellDialog> dialog = state->dialog;
    if (!dialog)
        return actioncode::kCancel;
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
            return actioncode::kCancel;
        case Interruption::Abandon:
            return kAbandoned;
        }
        if (!dialog->isVisible())
            return actioncode::kCancel;
        if (dialog->ActionCode() != actioncode::kNone)
            return dialog->ActionCode();
        woken = false;
        loop.exec();
        if (!woken) {
            // The application quits: it ended every event loop.
            return state->destroyed ? kAbandoned : actioncode::kCancel;
        }
    }
}

TSpellDlg::Interruption TSpellDlg::interruption(const RunState& state)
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
        m_dictionaryPath = QString::fromStdString(places::programDirectory()) + QLatin1Char('/');
    else if (!m_dictionaryPath.isEmpty() && !m_dictionaryPath.endsWith(QLatin1Char('/')))
        m_dictionaryPath += QLatin1Char('/');
    const QString fullName = m_dictionaryPath + m_dictionaryName;

    bool opened = false;
    try {
        spell::TDictionary& dictionary = programdictionary::create();
        opened = dictionary.OpenMainDictionary(QFile::encodeName(fullName).toStdString());
        if (opened) {
            dictionary.OpenUserDictionary(QFile::encodeName(m_userDictionary).toStdString());
            if (!m_exclusionList.isEmpty())
                dictionary.SetExclusionList(QFile::encodeName(m_exclusionList).toStdString());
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
            m_changeFromList.append(from);
            m_changeToList.append(to);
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
