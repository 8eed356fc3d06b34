#pragma once

#include "spell/SpellTypes.h"

#include <QDialog>

#include <cstdint>
#include <functional>

namespace spell {
class TDictionary;
}

// The form of a spelling dialog. It is modeless: it shows the word in
// question and records the user's choice as an action code, which the
// waiting spell-check run reads and resets. Each dialog style implements the
// operations the run calls.
class TAbsSpellDialog : public QDialog {
    Q_OBJECT
public:
    // Gives the dialog the program's dictionary for suggestions and
    // completions; it may answer nullptr when no dictionary can be opened.
    using DictionarySource = std::function<spell::TDictionary*()>;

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
    // Fills the suggestion list for the replacement box's word and puts the
    // best suggestion into the box.
    virtual void ShowSuggestions() = 0;
    // Takes the pictures off the buttons.
    virtual void RemoveGlyphs();

    std::uint8_t SuggestionCount() const { return m_suggestionCount; }
    void SetSuggestionCount(std::uint8_t count) { m_suggestionCount = count; }
    TLanguages Language() const { return m_language; }
    void SetLanguage(TLanguages language) { m_language = language; }
    SpellAction ActionCode() const { return m_actionCode; }
    // A code other than SpellAction::None also tells a waiting run.
    void SetActionCode(SpellAction code);
    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int context) { m_helpContext = context; }

    void setDictionarySource(DictionarySource source) { m_dictionarySource = std::move(source); }

signals:
    void actionCodeSet();
    void dialogHidden();

protected:
    spell::TDictionary* dictionary() const;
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
    DictionarySource m_dictionarySource;
};
