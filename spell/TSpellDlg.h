#pragma once

#include "platform/TextArea.h"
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
// knows, and shows the modeless dialog for every other word; while it waits
// the application goes on handling its events.
//
// A run ends cleanly, as Cancel would end it, when cancelRun() is called,
// when another run of the same component starts (which then begins once the
// old one is over) and when the application quits. The component may also be
// destroyed while its run waits: the run then touches nothing of the
// component, its dialog or the text area and returns Cancelled.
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

    // Checks the spelling of a text area. Any other control gets an error
    // box and CompletedNoChanges. The text area's selection comes back as it was.
    virtual RunResult CheckControl(QWidget& control);
    // The run proper over a scanner.
    RunResult CheckBuffer(spell::TAbsBuffer& scanner);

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
    bool isRunning() const;
    // Ends the run under way as Cancel does, at once when it waits and at the
    // next word when it scans. Nothing happens when no run is under way.
    void cancelRun();

    TAbsSpellDialog* dialog() const { return m_dialog.data(); }
    const QStringList& IgnoreAllList() const { return m_memory.ignoreAll; }
    const QStringList& ChangeFromList() const { return m_memory.changeFrom; }
    const QStringList& ChangeToList() const { return m_memory.changeTo; }

signals:
    // The run shows an unknown word and begins to wait for the user.
    void waitingForUser();
    // A run moved the text area's selection to a word, or back where it was.
    void selectionMoved();

private:
    // What a run keeps beside the component, so that it can tell when the
    // component went away while the run handled events.
    struct RunState {
        bool destroyed = false;
        bool running = false;
        bool cancelRequested = false;
        // Ends the wait for the user, while the run waits.
        std::function<void()> wake;
        // The dialog and the text area of the run; a run that loses either ends.
        QPointer<TAbsSpellDialog> dialog;
        QPointer<QWidget> control;
        bool hasControl = false;
    };
    class RunHost;
    using Interruption = SpellRunHost::Interruption;
    enum class Report { WithMessages, Quietly };

    bool openDictionary(Report report);
    void loadAutoCorrectList(Report report);
    spell::TDictionary* dictionaryForUse();
    // After events were handled: whether the run must stop. It reads only
    // the state, which outlives the component.
    static Interruption interruption(const RunState& state);
    // The user's choice; Cancel when the dialog was closed or the run must end.
    SpellAction waitForUser(const std::shared_ptr<RunState>& state);
    void ensureDialog();
    void disableOtherWindows();
    QWidget* messageParent() const;
    void scheduleRestart();

    QWidget* m_owner;
    QPointer<TAbsSpellDialog> m_dialog;
    std::shared_ptr<RunState> m_state;
    // The text area of the run under way, and one whose run waits for it to end.
    QPointer<TextArea> m_checkedControl;
    QPointer<TextArea> m_restartControl;
    std::vector<QPointer<QWidget>> m_disabledWindows;

    SpellMemory m_memory;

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
