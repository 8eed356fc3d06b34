#pragma once

#include "platform/TextArea.h"
#include "spell/engine/SuggestionSource.h"
#include "spell/SpellRun.h"
#include "spell/SpellTypes.h"
#include "spell/TAbsSpellDialog.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace spell {
class TAbsBuffer;
class TDictionary;
}

// The spell-check component of a document window. It holds the spell-check
// settings, the window's spelling dialog and the Ignore All and Change All
// decisions, which apply to every later run in the same window and never to
// another. A run walks the text word by word, skips what the dictionary
// knows, and shows the modeless dialog for every other word.
//
// The component owns the run under way (at most one). The run never holds
// the program: it scans in short slices from the event queue and, at an
// unknown word, returns and waits in its state; the dialog's buttons resume
// it. It ends at the end of the text, with Cancel or the dialog's close box,
// with cancelRun(), when another run of the same component starts (which
// then begins afresh) and when the component goes away: then it touches
// nothing more of the window, and if a message box of the run was on the
// screen, the step that showed it frees the rest when the box returns.
class TSpellDlg : public QObject {
    Q_OBJECT
public:
    // The owner is the document window: the dialog is one of its windows.
    explicit TSpellDlg(QWidget* owner);
    ~TSpellDlg() override;

    // The published settings, with the document window's values.
    TAccentSet AccentIcons() const { return m_accentIcons; }
    void SetAccentIcons(TAccentSet accents);
    QString AutoCorrectList() const { return m_autoCorrectList; }
    void SetAutoCorrectList(const QString& fileName) { m_autoCorrectList = fileName; }
    bool AutoShift() const { return m_autoShift; }
    void SetAutoShift(bool on) { m_autoShift = on; }
    bool AutoSuggest() const { return m_autoSuggest; }
    void SetAutoSuggest(bool on) { m_autoSuggest = on; }
    bool ConfirmAdd() const { return m_confirmAdd; }
    void SetConfirmAdd(bool on) { m_confirmAdd = on; }
    TDialogTypes DialogStyle() const { return m_dialogStyle; }
    virtual void SetDialogStyle(TDialogTypes style);
    QString DictionaryName() const { return m_dictionaryName; }
    void SetDictionaryName(const QString& fileName) { m_dictionaryName = fileName; }
    // "APPLICATIONPATH" stands for the program's folder.
    QString DictionaryPath() const { return m_dictionaryPath; }
    void SetDictionaryPath(const QString& folder) { m_dictionaryPath = folder; }
    TLanguages DictionaryType() const { return m_dictionaryType; }
    void SetDictionaryType(TLanguages language) { m_dictionaryType = language; }
    QString ExclusionList() const { return m_exclusionList; }
    void SetExclusionList(const QString& fileName);
    QFont Font() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    bool ForceModal() const { return m_forceModal; }
    void SetForceModal(bool on) { m_forceModal = on; }
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context);
    TLanguages LabelLanguage() const { return m_labelLanguage; }
    void SetLabelLanguage(TLanguages language);
    std::uint8_t Suggestions() const { return m_suggestions; }
    // 0 is refused with a message and becomes 1.
    void SetSuggestions(std::uint8_t count);
    bool ShowCompletedDialog() const { return m_showCompletedDialog; }
    void SetShowCompletedDialog(bool on) { m_showCompletedDialog = on; }
    bool ShowGlyphs() const { return m_showGlyphs; }
    void SetShowGlyphs(bool on) { m_showGlyphs = on; }
    bool SupportHTML() const { return m_supportHtml; }
    void SetSupportHTML(bool on) { m_supportHtml = on; }
    QString UserDictionary() const { return m_userDictionary; }
    void SetUserDictionary(const QString& fileName) { m_userDictionary = fileName; }

    // Starts checking the spelling of a text area; any other control gets an
    // error box and CompletedNoChanges. The result when the run ended within
    // the call; otherwise the run goes on and runFinished brings its result.
    // At the end the text area's selection comes back as it was.
    virtual std::optional<RunResult> CheckControl(QWidget& control);
    // The run proper over a scanner, which the run owns from now on.
    std::optional<RunResult> CheckBuffer(std::unique_ptr<spell::TAbsBuffer> scanner);
    // The ranking of the suggestions that later runs offer; the dictionary's
    // own unless set.
    void SetSuggestionSource(spell::SuggestionSource source) { m_suggestionSource = std::move(source); }

    bool OpenDictionary();
    void CloseDictionary();
    // Whether the dictionary knows the word (OEM bytes, as scanned); opens it
    // quietly when there is none.
    bool LookupWord(const std::string& word);
    void LoadAutoCorrectList();
    // Brings the pages that hold a control to the front.
    virtual void ShowControl(QWidget* control);
    void ShowDialog();
    // Moves the dialog away from a word at screen height y (0: nowhere known).
    void ShiftDialog(int y);
    void CloseDialog();

    // Whether a run is under way (scanning or waiting for the user).
    bool isRunning() const { return m_run != nullptr; }
    // Whether the run under way shows an unknown word and waits for the user's choice.
    bool isWaitingForUser() const;
    // Ends the run under way as Cancel does. Nothing happens when no run is under way.
    void cancelRun();
    // Another document window became active: the dialog of the run under way
    // hides and the run holds where it is, scanning or waiting.
    void stepAside();
    // The window is active again: the dialog that stepped aside comes back
    // and the run goes on from where it held.
    void comeBack();

    TAbsSpellDialog* dialog() const { return m_dialog.data(); }
    const QStringList& IgnoreAllList() const { return m_memory.ignoreAll; }
    const QStringList& ChangeFromList() const { return m_memory.changeFrom; }
    const QStringList& ChangeToList() const { return m_memory.changeTo; }

signals:
    // The run shows an unknown word and waits for the user from now on.
    void waitingForUser();
    // A run moved the text area's selection to a word, or back where it was.
    void selectionMoved();
    // A run that CheckControl or CheckBuffer started is over (not told when
    // the component goes away during a run).
    void runFinished(RunResult result);

private:
    struct ActiveRun;
    class RunHost;
    enum class Report { WithMessages, Quietly };

    std::optional<RunResult> startRun(std::unique_ptr<spell::TAbsBuffer> scanner, TextArea* area);
    // Runs one step of the run under way (nothing while another step runs);
    // a run that it finished is ended, and an error is shown once it has.
    void step(const std::function<void(SpellRun&)>& body);
    void endRun(const std::shared_ptr<ActiveRun>& run);
    void scheduleScan();
    // The dialog's signals, for the run under way.
    void dialogActed();
    void dialogHidden();
    // Resumes the waiting run with the user's choice once the event that made it is over.
    void resumeOnceDelivered(SpellAction action);
    void suggestionsWanted(const QString& text);
    void completionsWanted(const QString& prefix);

    bool openDictionary(Report report);
    void loadAutoCorrectList(Report report);
    spell::TDictionary* dictionaryForUse();
    void ensureDialog();
    void disableOtherWindows();
    QWidget* messageParent() const;

    QWidget* m_owner;
    QPointer<TAbsSpellDialog> m_dialog;
    std::shared_ptr<ActiveRun> m_run;
    // A text area whose run begins once the run under way has ended.
    QPointer<TextArea> m_restartControl;
    std::vector<QPointer<QWidget>> m_disabledWindows;

    SpellMemory m_memory;
    spell::SuggestionSource m_suggestionSource = spell::DictionarySuggestions();

    TAccentSet m_accentIcons;
    QString m_autoCorrectList;
    bool m_autoShift = false;
    bool m_autoSuggest = true;
    bool m_confirmAdd = true;
    TDialogTypes m_dialogStyle = TDialogTypes::dtMSWord;
    QString m_dictionaryName;
    QString m_dictionaryPath;
    TLanguages m_dictionaryType = TLanguages::lgEnglish;
    QString m_exclusionList;
    QFont m_font;
    bool m_forceModal = false;
    int m_helpContext = 0;
    TLanguages m_labelLanguage = TLanguages::lgEnglish;
    std::uint8_t m_suggestions = 10;
    bool m_showCompletedDialog = true;
    bool m_showGlyphs = true;
    bool m_supportHtml = false;
    QString m_userDictionary;
};
