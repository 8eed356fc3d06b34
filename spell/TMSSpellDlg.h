#pragma once

#include "spell/TAbsSpellDialog.h"

#include <QRect>

#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TEnterEdit;
class TNewListBox;

// The spelling dialog of the program: the word in question, a replacement
// box with completions as the user types, a list of suggestions and the
// buttons Ignore, Ignore All, Change, Change All, Add, Suggest and Cancel.
//
// Controls keep the arrangement of the form's design (512 x 242); when the
// font needs more room, every position and size grows by the same factor.
class TMSSpellDlg : public TAbsSpellDialog {
    Q_OBJECT
public:
    explicit TMSSpellDlg(QWidget* owner);

    void SetFoundLabel(const QString& text) override;
    void SetCurrentWord(const QString& text) override;
    void SetReplacement(const QString& text) override;
    QString GetReplacement() const override;
    void FocusReplacement() override;
    void SetLabels() override;
    void SetAccents(TAccentSet accents) override;
    void ClearSuggestions() override;
    void ShowSuggestions(const QStringList& suggestions) override;
    void ShowCompletions(const QStringList& completions) override;

    // Where a control lies in the form's design, before any growth.
    QRect designGeometry(const QWidget* control) const;
    // The factor by which the design has grown for the font.
    double scale() const { return m_scale; }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Placement {
        QWidget* control;
        QRect design;
    };

    void createControls();
    void connectHandlers();
    void arrangeTabOrder();
    QPushButton* pictureButton(const char* caption, const char* icon);
    QToolButton* accentButton(const QString& caption, int left);
    void btnHelpClick();
    Placement& placementOf(const QWidget* control);
    // Computes the growth for the present font and places every control.
    void arrange();
    double neededScale() const;

    // Button handlers: each sets the action code and nothing else.
    void btnCloseClick();
    void btnReplaceClick();
    void btnAddClick();
    void btnSkipClick();
    void btnSkipAllClick();
    void btnReplaceAllClick();
    void btnSuggestClick();
    // Completions of the replacement box's text, after a key is released in it.
    void QuickSuggest(int key, Qt::KeyboardModifiers modifiers);
    void lstSuggestChange();
    void lstSuggestDblClick();
    void AccentClick(QToolButton* sender);

    QLabel* lblFound = nullptr;
    QLabel* lblReplace = nullptr;
    QLabel* lblSuggestions = nullptr;
    TEnterEdit* edtCurWord = nullptr;
    TEnterEdit* edtWord = nullptr;
    TNewListBox* lstSuggest = nullptr;
    QPushButton* btnSkip = nullptr;
    QPushButton* btnSkipAll = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnSuggest = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QFrame* pnlIcons = nullptr;
    QPushButton* btnAutoCorrect = nullptr;
    QPushButton* btnOptions = nullptr;
    QPushButton* btnUndo = nullptr;
    QToolButton* btnA = nullptr;
    QToolButton* btnE = nullptr;
    QToolButton* btnI = nullptr;
    QToolButton* btnO = nullptr;
    QToolButton* btnU = nullptr;
    QToolButton* btnN = nullptr;
    QToolButton* btnN2 = nullptr;

    std::vector<Placement> m_placements;
    double m_scale = 1.0;
};
