#pragma once

#include "spell/SpellTypes.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>

// The form of a spelling dialog. It is modeless: it shows the word in
// question and records the user's choice as an action code, which tells the
// spell-check run that waits for it. It looks nothing up itself: it asks for
// suggestions and completions, and shows the lists the run hands it. Each
// dialog style implements the operations the run calls.
class TAbsSpellDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAbsSpellDialog(QWidget* owner);

    virtual void SetFoundLabel(const QString& text) = 0;
    virtual void SetCurrentWord(const QString& text) = 0;
    virtual void SetReplacement(const QString& text) = 0;
    virtual QString GetReplacement() const = 0;
    // The input focus ends in the replacement box with its text selected.
    virtual void FocusReplacement() = 0;
    // The captions of Language.
    virtual void SetLabels();
    virtual void SetAccents(TAccentSet accents) = 0;
    virtual void ClearSuggestions() = 0;
    // Fills the suggestion list and puts the best suggestion (the first)
    // into the replacement box.
    virtual void ShowSuggestions(const QStringList& suggestions) = 0;
    // Fills the suggestion list with completions of the box's text; the box
    // keeps its text.
    virtual void ShowCompletions(const QStringList& completions) = 0;
    // Takes the pictures off the buttons.
    virtual void RemoveGlyphs();

    std::uint8_t SuggestionCount() const { return m_suggestionCount; }
    void SetSuggestionCount(std::uint8_t count) { m_suggestionCount = count; }
    TLanguages Language() const { return m_language; }
    void SetLanguage(TLanguages language) { m_language = language; }
    SpellAction ActionCode() const { return m_actionCode; }
    // A code other than SpellAction::None is also announced by actionCodeSet.
    void SetActionCode(SpellAction code);
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }

signals:
    void actionCodeSet();
    void dialogHidden();
    // The Suggest button, for the text of the replacement box.
    void suggestionsWanted(const QString& text);
    // A key typed into the replacement box, for its text (never empty).
    void completionsWanted(const QString& prefix);

protected:
    // Esc reports Cancel; it does not hide the dialog by itself.
    void reject() override;
    // The close box hides the dialog, which a waiting run takes as Cancel.
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::uint8_t m_suggestionCount = 10;
    TLanguages m_language = TLanguages::lgEnglish;
    SpellAction m_actionCode = SpellAction::None;
    int m_helpContext = 0;
};
