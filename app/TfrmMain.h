#pragma once

#include "app/RecentList.h"
#include "document/DocumentHost.h"
#include "document/TfrmEdit.h"
#include "preferences/PreferencesHost.h"
#include "preferences/TfrmTools.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class FormStorage;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class PathListMenu;
class SpeedBar;
class SpeedItem;

namespace recovery {
class Store;
}

// The main window: the frame that holds every document window, with the main
// menu, the main tool bar, the information panel and the program's shared
// state (options, recent and favourite lists, the open dialog's settings).
class TfrmMain : public QMainWindow, public DocumentHost, public PreferencesHost {
    Q_OBJECT
public:
    // arguments: the command line without the program's own name.
    explicit TfrmMain(QStringList arguments, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // DocumentHost
    TfrmEdit* NewChild() override;
    void OpenChild() override;
    void btnPrintSetupClick() override;
    void mniCustomizeClick() override;
    void setMainBarStyle(bool explore) override;
    void mniExitClick() override;
    void AddMRU(const QString& path) override;
    QMenu* recentFilesMenu() override { return mniReopen; }
    QMenu* favoriteFilesMenu() override { return mniFavoriteFiles; }
    void CatchLargeFile(const QString& path) override;
    OpenDialogState& openDialog() override { return dlgOpenFile; }
    QPrinter& printer() override;
    bool automaticBackups() const override;
    int dateChoice() const override { return DateChoice; }
    int timeChoice() const override { return TimeChoice; }
    std::shared_ptr<recovery::Store> recoveryStore() override { return m_recovery; }
    QList<TfrmEdit*> documentWindows() const override;
    void documentClosing(TfrmEdit* window) override;
    void showNotice(const QString& text) override;
    void clearNotice() override;
    void SuspendStayOnTop() override;
    void ResumeStayOnTop() override;

    // PreferencesHost (the rest is shared with DocumentHost)
    const QStringList& favoriteFiles() const override { return FavList; }
    QString wordProcessor() const override;
    void setWordProcessor(const QString& path) override;
    void setDateTimeChoice(int dateChoice, int timeChoice) override;
    void setStoredDateTimeCaptions(const QString& dateCaption, const QString& timeCaption) override;
    void setFavoriteFiles(const QStringList& files) override { FavList = recentlist::storable(files); }

    // The recent list, newest first.
    const QStringList& recentFiles() const { return MRUList; }
    // Opens a path from the recent or favourite list in a new document
    // window, or says it cannot.
    void RunMRU(const QString& path);

    // Files dropped on the main window, in the order given.
    void AppMessage(const QStringList& paths);
    // Files named on a command line, this program's or a later start's, in
    // order; a name without a file starts that file. False when none opened.
    bool openNamedFiles(const QStringList& paths);
    // The text shown in the information panel.
    void ShowAppHint(const QString& hint);

    // The help file beside the program.
    QString helpFile() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    // Offers the unsaved changes that programs which ended unexpectedly left;
    // true when documents were restored.
    bool restoreUnsavedChanges();
    // Offers back the old contents of each file whose save in place such a
    // program left half-way.
    void restoreInterruptedSaves();
    void createActions();
    void createToolBar();
    void createInformationPanel();
    void createStorage();
    // Merges the active document window's menus into the menu bar by group.
    void mergeMenus(TfrmEdit* active);
    TfrmEdit* createDocumentWindow();
    // Opens a file in a new document window; false when it was refused or
    // too large (it enters the recent list then) and no window stays.
    bool openInNewWindow(const QString& path, TfrmEdit::MissingFile missing = TfrmEdit::MissingFile::Refuse);
    void SaveMainBarStyle();
    // The one place that enables the main window's commands: the Window
    // items, and with them their tool-bar buttons, while a document window
    // remains (one that is closing no longer counts).
    void updateActions(const TfrmEdit* closing = nullptr);
    // The Window menu's list of the document windows.
    void rebuildWindowList();
    void mniMoreWindowsClick();
    // Before each help command: Stay On Top is switched off for good.
    void leaveTopmostForHelp();
    // F1 on an open menu: the topic of its top-level menu, or the contents.
    void menuHelp(const QMenu* menu);

    void UpdateMRUMenu();
    void UpdateFavMenu();
    void LoadFileLists();
    void SaveFileLists();
    void ActiveFormChange(const TfrmEdit* closing);
    void barToolPosChanged();
    void mniExploreClick();
    void mniStandardClick();
    void mniOptionsClick();
    void mniWindowClick();
    void mniTileClick();
    void mniCascadeClick();
    void mniArrangeIconsClick();
    void mniContentsClick();
    void mniSearchForHelpClick();
    void mniHowtoUseHelpClick();
    void mniWhatsNewClick();
    void mniAboutClick();
    void mniToolsClick();
    // The preferences dialog, open on a page or on the one shown last.
    void showPreferences(std::optional<TfrmTools::Page> page = std::nullopt);
    void mniButtonHintsClick();
    void mniAutomaticBackupsClick();
    void mniMainStatusBarClick();
    void mniStayOnTopClick();
    void mniSetDefaultClick();

    // Program-wide state.
    QStringList MRUList;
    QStringList FavList;
    int DateChoice = 0;
    int TimeChoice = -1;
    OpenDialogState dlgOpenFile;

    // Menus and items.
    QMenu *mniFile = nullptr, *mniReopen = nullptr, *mniFavoriteFiles = nullptr, *mniWindow = nullptr,
          *mniOptions = nullptr, *mniToolbars = nullptr, *mniHelp = nullptr;
    QAction *mniNew = nullptr, *mniOpen = nullptr, *mniCustomize = nullptr, *mniPrinterSetup = nullptr,
            *mniExit = nullptr;
    QAction *mniTile = nullptr, *mniCascade = nullptr, *mniArrangeIcons = nullptr;
    QAction *mniSetDefault = nullptr, *mniButtonHints = nullptr, *mniAutomaticBackups = nullptr,
            *mniMainStatusBar = nullptr, *mniStayOnTop = nullptr, *mniTools = nullptr;
    QAction *mniExplore = nullptr, *mniStandard = nullptr;
    QAction *mniContents = nullptr, *mniSearchForHelp = nullptr, *mniHowtoUseHelp = nullptr,
            *mniWhatsNew = nullptr, *mniAbout = nullptr;

    // Settings kept as the texts they are stored as, under the keys of the
    // labels that once held them: the word processor for large files, and
    // the date and time choices that the next start reads.
    QString m_wordProcessor = QStringLiteral("/usr/bin/lowriter");
    QString m_storedDateChoice = QStringLiteral("0");
    QString m_storedTimeChoice = QStringLiteral("-1");
    QLabel* pnlInformation = nullptr;
    QFrame* bvlInformation = nullptr;

    SpeedBar* barTool = nullptr;
    SpeedItem *btnNew = nullptr, *btnOpen = nullptr, *btnPrintSetup = nullptr, *btnExit = nullptr,
              *btnCascade = nullptr, *btnTile = nullptr, *btnArrangeAll = nullptr, *btnOptions = nullptr,
              *btnHelp = nullptr, *btnSearchHelp = nullptr, *btnHowHelp = nullptr, *btnWhatsNew = nullptr,
              *btnAbout = nullptr;

    QStringList m_arguments;
    // The document window active last, whose find dialogs are on the screen.
    QPointer<TfrmEdit> m_activeDocument;
    std::shared_ptr<recovery::Store> m_recovery;
    QMdiArea* m_mdiArea = nullptr;
    // Made when first printed to or set up: a printer brings in the print
    // system's libraries, which a start that prints nothing does without.
    std::shared_ptr<QPrinter> m_printer;
    std::unique_ptr<FormStorage> strMain;
    std::unique_ptr<PathListMenu> m_recentMenu;
    std::unique_ptr<PathListMenu> m_favoriteMenu;
    QList<QMenu*> m_ownMenus;
    QList<QAction*> m_windowListActions;
    // The notice the information panel shows, if no hint replaced it since.
    QString m_notice;
    bool m_toolTipsOn = true;
    bool m_shown = false;
    bool m_formShown = false;
    bool m_closeAgreed = false;
};
