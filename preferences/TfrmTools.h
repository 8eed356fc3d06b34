#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class DateTimePage;
class FavoriteFilesPage;
class FileNameEdit;
class FilterPage;
class FormStorage;
class PreferencesHost;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;
class SpeedBar;
class SpeedItem;

// The preferences dialog: the word processor for large files, the open and
// save filters, the stamp's date and time formats and the favourite files,
// one notebook page each. It edits copies of the main window's state and
// writes them back on Close; its own layout (page, tool bar size and style,
// placement) is kept in [Options] whichever way it is left.
class TfrmTools : public QDialog {
    Q_OBJECT
public:
    // Tab numbers of the notebook's pages.
    enum Page { TabWordProcessor = 0, TabFilters = 1, TabDateTime = 2, TabFavorites = 3 };

    explicit TfrmTools(PreferencesHost& host, QWidget* parent = nullptr);
    ~TfrmTools() override;

    // The next showing opens on that page, whichever page was shown last.
    void openOnPage(Page page) { m_openingPage = page; }

    // Loads the pages from the main window (after the stored layout came back).
    void FormShow();
    // Writes the pages back to the main window and closes.
    void btnCloseClick();
    void btnCancelClick();
    // Releases the filter page's working lists.
    void FormClose();

    void mniWordProClick();
    void mniFiltersClick();
    void mniDateTimeClick();
    void mniFavoriteClick();
    // The user chose another page with the tabs.
    void nbkToolsChange(int NewTab);
    void mniLargeClick();
    void mniSmallClick();
    void mniExploreClick();
    void mniStandardClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way out (Close, Cancel, the window's close box, Escape) ends here.
    void done(int result) override;

private:
    QMenuBar* MainMenu1 = nullptr;
    QMenu *mniPreferences = nullptr, *mniToolbar = nullptr;
    // The page items: the one of the page shown is checked, none while no
    // page is.
    QActionGroup* m_pages = nullptr;
    QAction *mniWordPro = nullptr, *mniFilters = nullptr, *mniDateTime = nullptr, *mniFavorite = nullptr,
            *mniCancel = nullptr, *mniExit = nullptr;
    QAction *mniLarge = nullptr, *mniSmall = nullptr, *mniExplore = nullptr, *mniStandard = nullptr;

    SpeedBar* barOptions = nullptr;
    SpeedItem *btnClose = nullptr, *btnCancel = nullptr;
    QTabWidget* nbkTools = nullptr;
    QLabel* lblWordPro = nullptr;
    FileNameEdit* edtLargeFiles = nullptr;

    enum class ButtonSize { Large, Small };
    enum class ButtonStyle { Flat, Raised };

    void createMenus();
    void createToolBar();
    void createNotebook();
    void createStorage();
    // Checks the page's menu entry and shows the page, as the menu entries do.
    void choosePage(Page page);
    // Shows a page without running the tab handler.
    void showPage(Page page);
    // The page at a tab index of the notebook, if there is one.
    static std::optional<Page> pageAt(int index);
    void setButtonSize(ButtonSize size);
    void setButtonStyle(ButtonStyle style);
    QAction* pageEntry(Page page) const;

    PreferencesHost& m_host;
    FilterPage* m_filterPage = nullptr;
    DateTimePage* m_dateTimePage = nullptr;
    FavoriteFilesPage* m_favoriteFilesPage = nullptr;
    std::unique_ptr<FormStorage> strTools;
    bool m_shown = false;
    std::optional<Page> m_openingPage;
};
