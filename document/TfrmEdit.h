#pragma once

#include "core/RecoveryCopy.h"
#include "document/core/Document.h"
#include "document/DocumentHost.h"
#include "document/FindDialog.h"
#include "document/ReplaceDialog.h"
#include "platform/FontValue.h"
#include "platform/TextArea.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class EmergencyCopy;
class FormStorage;
class QActionGroup;
class QLabel;
class QMenu;
class SpeedBar;
class SpeedItem;
class TSpellDlg;

// A document window: one document in a text area, with its status bar,
// tool bar, pop-up menu and the menus that the main window shows while this
// window is active. The document (its file, format and modified state) is a
// Document the text area views; the window turns what the document's open
// and save report into what the user sees and is asked.
class TfrmEdit : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmEdit(DocumentHost& host, QWidget* parent = nullptr);
    ~TfrmEdit() override;

    using MissingFile = Document::MissingFile;
    // Opened: the file is the window's document. NewFile: no such file, the
    // window is an empty document of that name, which Save creates. TooLarge:
    // the main window's large-file offer ran and the window holds nothing.
    // Refused: the user was told why, and the window holds nothing.
    using OpenResult = Document::Opened;
    // Loads a file into this window. Only a file too large for a document
    // goes to the main window's large-file offer; any other failure is told,
    // naming the file and the reason.
    OpenResult Open(const QString& path, MissingFile missing = MissingFile::Refuse);
    // Makes the window a new, unsaved document in folder.
    void makeUntitled(const QString& folder);
    // Gives back a document from its emergency copy: named after its path
    // (or untitled in folder), modified, in its format.
    void restoreUnsaved(const recovery::Copy& copy, const QString& folder);

    void mniSaveClick();
    void mniSaveAsClick();
    // The close query: true when the window may close (asks to save changes).
    bool FormCloseQuery();
    // The main window has asked already; the coming close asks nothing.
    void closeAgreed() { m_closeAgreed = true; }

    // The menus merged into the main window's menu bar, in order.
    QList<QMenu*> mergedMenus() const;

    // Refresh rules that other commands call.
    void UpdateCaretPos();
    // Which commands a refresh enables. The edit items after each text
    // change, click in the text, Select All, word-wrap toggle, alignment
    // button and Find; Capitalize alone when the Convert submenu opens, so
    // that a selection made with the keys reaches Cut and Copy only at the
    // next click or change.
    enum class Refresh { EditItems, ConvertMenu };
    // The one place that enables the window's commands, from the text, the
    // selection and the clipboard; the pop-up menu and the tool bar show them.
    void updateActions(Refresh refresh = Refresh::EditItems);
    void FormActivate();
    // Another document window became active: this window's find and replace
    // dialogs step aside until this window is active again.
    void windowDeactivated();

    // The window's document: its file, format and modified state.
    const Document& document() const { return m_document; }

    // Closes the window the way its Close command does.
    void closeHostWindow();

signals:
    void editItemsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class FindSender { FindDialog, ReplaceDialog };

    FontValue memoFont() const;
    void setMemoFont(const FontValue& font);
    // Selects the next match; false when there is none.
    bool FindInMemo(const QString& search, const find::FindOptions& options);

    void createActions();
    void createToolBar();
    void createStatusBar();
    void createStorage();
    void setEditBarStyle(bool explore);
    // The find and replace dialogs and the pop-up menu are made when first used.
    FindDialog& findDialog();
    ReplaceDialog& replaceDialog();
    QMenu& popupMenu();
    // The dialog's caption names the document it searches, and follows its name.
    void nameAfterDocument(QDialog& dialog, const QString& caption);
    void replaceAllInMemo(const QString& search, const QString& replacement, const find::FindOptions& options);
    static QString cannotFindText(const QString& search);
    static const find::CaseMap& systemCaseMap();
    void convertCase(std::u16string (*conversion)(std::u16string_view));

    // Editing commands.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void Delete();
    void SelectAll();
    // A menu item takes the mark; a button toggles its item's mark, so the
    // button that is down goes up and leaves none checked, the alignment as
    // it was.
    enum class AlignPress { MenuItem, ToolButton };
    void AlignClick(QAction* item, AlignPress press);
    void SetWordWrap();
    void mniCharacterClick();
    void btnWordWrapMouseMove();
    void btnFontClick();
    void SaveMemoFont();
    void mniConvertClick();
    void mniToUppercaseClick();
    void mniToLowercaseClick();
    void mniCapitalizeClick();
    void mniDateTimeClick();

    // Tool bar styles and customising.
    void mniEExploreClick();
    void mniEStandardClick();
    void mniMExploreClick();
    void mniMStandardClick();
    void mniCEditClick();
    void shareEditBarArrangement();
    void SaveEditBarStyle();
    void mniPrintClick();
    void puiPropertiesClick();
    void btnSpellClick();

    // Find and replace.
    void btnFindClick();
    void mniFindNextClick();
    void mniReplaceClick();
    void Find(FindSender sender);
    void Replace(ReplaceDialog::Mode mode);

    void mmoMemoChange();
    void tmrKeyStateTimer();
    // Saves the document under its name; false after an error was shown or
    // a question answered No.
    bool saveDocument();
    // The questions of a save that found something in its way; true for Yes.
    bool askToSaveInUtf8(const QString& text, std::size_t position);
    bool askToOverwrite(const Document::Save::Result& changed);
    bool askToSaveWithoutBackup(const Document::Save::Result& backup);
    // Shows the document's name and path, and after a load or Save As makes
    // its folder the open dialog's.
    void showName();
    // Why a file cannot be opened, for the user.
    static QString loadFailureText(const std::string& path, textfile::LoadError error);

    DocumentHost& m_host;
    Document m_document;
    TextArea* mmoMemo = nullptr;
    SpeedBar* barEdit = nullptr;
    std::unique_ptr<FormStorage> strEdit;
    FindDialog* dlgFind = nullptr;
    ReplaceDialog* dlgReplace = nullptr;
    // The dialogs that were open when another window became active.
    QList<QPointer<QDialog>> m_dialogsAside;
    TSpellDlg* dlgSpell = nullptr;

    // The panels of the status bar, as the user sees them.
    QLabel* pnlTypeEdit = nullptr;
    QLabel* pnlModified = nullptr;
    QLabel* pnlFilePath = nullptr;
    QLabel* pnlNumBytes = nullptr;
    QLabel* pnlInsert = nullptr;
    QLabel* pnlNumLock = nullptr;
    QLabel* pnlCapitals = nullptr;

    // Menus and the commands on them; the pop-up menu and the tool bar show
    // the same actions.
    QMenu* mniFile = nullptr;
    QMenu* mniEdit = nullptr;
    QMenu* mniCharacter = nullptr;
    QMenu* mniSearch = nullptr;
    QMenu* mniToolBar = nullptr;
    QMenu* mniConvert = nullptr;
    QMenu* pumPopup = nullptr;
    QAction *mniNew = nullptr, *mniOpen = nullptr, *mniClose = nullptr, *mniSave = nullptr, *mniSaveAs = nullptr,
            *mniCMain = nullptr, *mniCEdit = nullptr, *mniPrint = nullptr, *mniPrintSetup = nullptr,
            *mniExit = nullptr;
    QAction *mniCut = nullptr, *mniCopy = nullptr, *mniPaste = nullptr, *mniDelete = nullptr,
            *mniSelectAll = nullptr, *mniDateTime = nullptr;
    QAction *mniLeft = nullptr, *mniCenter = nullptr, *mniRight = nullptr, *mniWordWrap = nullptr,
            *mniFont = nullptr, *mniToUppercase = nullptr, *mniToLowercase = nullptr, *mniCapitalize = nullptr;
    // Left, Center and Right: at most one is checked (none when every
    // alignment button is up).
    QActionGroup* m_alignment = nullptr;
    QAction *mniFind = nullptr, *mniFindNext = nullptr, *mniReplace = nullptr;
    QAction *mniMExplore = nullptr, *mniMStandard = nullptr, *mniEExplore = nullptr, *mniEStandard = nullptr;
    QAction* puiProperties = nullptr;
    QAction* keySpell = nullptr;

    // The tool bar's buttons.
    SpeedItem *btnSave = nullptr, *btnSaveAs = nullptr, *btnPrint = nullptr, *btnClose = nullptr,
              *btnCut = nullptr, *btnCopy = nullptr, *btnPaste = nullptr, *btnDelete = nullptr,
              *btnSelectAll = nullptr, *btnDateTime = nullptr, *btnSpell = nullptr, *btnLeft = nullptr,
              *btnCenter = nullptr, *btnRight = nullptr, *btnWordWrap = nullptr, *btnFont = nullptr,
              *btnFind = nullptr, *btnReplace = nullptr;

    // The name chosen last in this window's save dialog.
    QString m_saveDialogFileName;
    bool m_shown = false;
    int m_memoColour = FontValue::kWindowTextColour;
    // The main window's close query already asked; closing asks nothing more.
    bool m_closeAgreed = false;
    // Watches the text area, and goes before it.
    std::unique_ptr<EmergencyCopy> m_emergencyCopy;
};
