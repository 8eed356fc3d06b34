#include "TfrmMain.h"

#include "CommandGuard.h"
#include "DefaultEditor.h"
#include "Dialogs.h"
#include "Errors.h"
#include "FilterString.h"
#include "FormStorage.h"
#include "HelpViewer.h"
#include "Hints.h"
#include "MenuBuilder.h"
#include "PathListMenu.h"
#include "Paths.h"
#include "Places.h"
#include "RecentList.h"
#include "RunProgram.h"
#include "Settings.h"
#include "SpeedBar.h"
#include "SpeedButtons.h"
#include "StatusPanel.h"
#include "TfrmAbout.h"
#include "TfrmEdit.h"
#include "TfrmTools.h"
#include "TopmostBand.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUrl>

namespace {

QString menuCaptionOf(const QString& path)
{
    QString caption = path;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

// The decimal text of a hidden label, as the old conversion read it.
int integerCaption(const QLabel* label)
{
    long long value = 0;
    const QString text = label->text();
    if (!parseProfileInteger(text.toStdString(), value) || text.contains(QLatin1String("0x"), Qt::CaseInsensitive))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return static_cast<int>(value);
}

} // namespace

TfrmMain::TfrmMain(QStringList arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wrenlet+"));
    setGeometry(51, 109, 640, 466);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* subWindow) {
        auto* window = subWindow ? qobject_cast<TfrmEdit*>(subWindow->widget()) : nullptr;
        mergeMenus(window);
        if (window)
            commandguard::run(this, [window] { window->FormActivate(); });
    });

    lblCatchLargeFiles = new QLabel(QStringLiteral("/usr/bin/lowriter"), this);
    lblCatchLargeFiles->setObjectName(QStringLiteral("lblCatchLargeFiles"));
    lblDate = new QLabel(QStringLiteral("0"), this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblTime = new QLabel(QStringLiteral("-1"), this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    for (QLabel* hidden : {lblCatchLargeFiles, lblDate, lblTime})
        hidden->hide();
    dlgOpenFile.filter = QString::fromLatin1(filterstring::kDefault.data(), static_cast<int>(filterstring::kDefault.size()));

    createMenus();
    createToolBar();
    createInformationPanel();
    createStorage();
    setAcceptDrops(true);
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
}

void TfrmMain::FormCreate()
{
    qApp->installEventFilter(this);
    LoadFileLists();
    UpdateMRUMenu();
    UpdateFavMenu();
    if (dlgOpenFile.initialDirectory.isEmpty())
        dlgOpenFile.initialDirectory = QString::fromStdString(places::programDirectory());
}

QString TfrmMain::helpFile() const
{
    return QString::fromStdString(paths::join(places::programDirectory(), "Wren3x.hlp"));
}

void TfrmMain::createMenus()
{
    using namespace menubuilder;
    const auto guarded = [this](auto handler) { return commandguard::wrap(this, handler); };

    mniFile = topMenu(this, "mniFile", QStringLiteral("&File"), QStringLiteral("File"), 0, 1005);
    mniNew = item(mniFile, "mniNew", QStringLiteral("&New"), QStringLiteral("New workspace"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mniOpen = item(mniFile, "mniOpen", QStringLiteral("&Open..."), QStringLiteral("Open new file..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    mniReopen = submenu(mniFile, "mniReopen", QStringLiteral("&Reopen"), QStringLiteral("Reopen text files"));
    mniFavoriteFiles = submenu(mniFile, "mniFavoriteFiles", QStringLiteral("Favorite Files"), QStringLiteral("Open favorite text files"));
    m_recentMenu = std::make_unique<PathListMenu>(mniReopen, PathListMenu::Kind::Recent,
                                                  [this](const QString& path) { RunMRU(path); });
    m_favoriteMenu = std::make_unique<PathListMenu>(mniFavoriteFiles, PathListMenu::Kind::Favorite,
                                                    [this](const QString& path) { RunMRU(path); });
    for (int i = 0; i < kListItems; ++i) {
        mniMRU[i] = m_recentMenu->item(i);
        mniFav[i] = m_favoriteMenu->item(i);
    }
    mniMRUDiv = m_recentMenu->divider();
    mniFavDiv = m_favoriteMenu->divider();
    mniFile->addSeparator();
    mniCustomize = item(mniFile, "mniCustomize", QStringLiteral("Customize Toolbar..."), QStringLiteral("Customize main toolbar..."));
    mniFile->addSeparator();
    mniPrinterSetup = item(mniFile, "mniPrinterSetup", QStringLiteral("Prin&ter Setup..."), QStringLiteral("Printer setup..."));
    mniFile->addSeparator();
    mniExit = item(mniFile, "mniExit", QStringLiteral("E&xit"), QStringLiteral("Exit Wrenlet+"));
    connect(mniNew, &QAction::triggered, this, guarded([this] { NewChild(); }));
    connect(mniOpen, &QAction::triggered, this, guarded([this] { OpenChild(); }));
    connect(mniCustomize, &QAction::triggered, this, guarded([this] { mniCustomizeClick(); }));
    connect(mniPrinterSetup, &QAction::triggered, this, guarded([this] { btnPrintSetupClick(); }));
    connect(mniExit, &QAction::triggered, this, guarded([this] { mniExitClick(); }));

    mniWindow = topMenu(this, "mniWindow", QStringLiteral("&Window"), QStringLiteral("Window"), 9, 1010);
    mniTile = item(mniWindow, "mniTile", QStringLiteral("&Tile"), QStringLiteral("Tile windows"));
    mniCascade = item(mniWindow, "mniCascade", QStringLiteral("&Cascade"), QStringLiteral("Cascade windows"));
    mniArrangeIcons = item(mniWindow, "mniArrangeIcons", QStringLiteral("&Arrange All"), QStringLiteral("Arrange icons"));
    connect(mniWindow, &QMenu::aboutToShow, this, guarded([this] { mniWindowClick(); }));
    connect(mniTile, &QAction::triggered, this, guarded([this] { mniTileClick(); }));
    connect(mniCascade, &QAction::triggered, this, guarded([this] { mniCascadeClick(); }));
    connect(mniArrangeIcons, &QAction::triggered, this, guarded([this] { mniArrangeIconsClick(); }));

    mniOptions = topMenu(this, "mniOptions", QStringLiteral("&Options"), QString(), 10, 1008);
    mniSetDefault = checkItem(mniOptions, "mniSetDefault", QStringLiteral("Default Windows Notepad"), QStringLiteral("Default Windows notepad"), false);
    mniButtonHints = checkItem(mniOptions, "mniButtonHints", QStringLiteral("Button Hints"), QStringLiteral("Button Hints"), true);
    mniAutomaticBackups = checkItem(mniOptions, "mniAutomaticBackups", QStringLiteral("Automatic Backups"), QStringLiteral("Automatic backups"), false);
    mniMainStatusBar = checkItem(mniOptions, "mniMainStatusBar", QStringLiteral("Main Status Bar"), QStringLiteral("Main status bar"), true);
    mniStayOnTop = checkItem(mniOptions, "mniStayOnTop", QStringLiteral("Stay On Top"), QStringLiteral("Stay on top"), false);
    mniOptions->addSeparator();
    mniTools = item(mniOptions, "mniTools", QStringLiteral("&Preferences..."), QStringLiteral("Set Wrenlet+ preferences..."));
    if (!topmostband::supported())
        mniStayOnTop->setEnabled(false);
    connect(mniOptions, &QMenu::aboutToShow, this, guarded([this] { mniOptionsClick(); }));
    onClick(mniSetDefault, [this] { commandguard::run(this, [this] { mniSetDefaultClick(); }); });
    onClick(mniButtonHints, [this] { commandguard::run(this, [this] { mniButtonHintsClick(); }); });
    onClick(mniAutomaticBackups, [this] { commandguard::run(this, [this] { mniAutomaticBackupsClick(); }); });
    onClick(mniMainStatusBar, [this] { commandguard::run(this, [this] { mniMainStatusBarClick(); }); });
    onClick(mniStayOnTop, [this] { commandguard::run(this, [this] { mniStayOnTopClick(); }); });
    connect(mniTools, &QAction::triggered, this, guarded([this] { mniToolsClick(); }));

    mniToolbars = topMenu(this, "mniToolbars", QStringLiteral("&Tool Bar"), QString(), 11, 0);
    mniExplore = checkItem(mniToolbars, "mniExplore", QStringLiteral("I&Explorer Style"), QStringLiteral("Display tool bar with flat buttons"), true);
    mniStandard = checkItem(mniToolbars, "mniStandard", QStringLiteral("&Standard Style"), QStringLiteral("Display tool bar with raised buttons"), false);
    onClick(mniExplore, [this] { commandguard::run(this, [this] { mniExploreClick(); }); });
    onClick(mniStandard, [this] { commandguard::run(this, [this] { mniStandardClick(); }); });

    mniHelp = topMenu(this, "mniHelp", QStringLiteral("&Help"), QStringLiteral("Help"), 12, 1006);
    mniContents = item(mniHelp, "mniContents", QStringLiteral("&Contents..."), QStringLiteral("Help contents..."), QKeySequence(Qt::Key_F1));
    mniSearchForHelp = item(mniHelp, "mniSearchForHelp", QStringLiteral("&Search For Help On..."), QStringLiteral("Search for help on..."));
    mniHowtoUseHelp = item(mniHelp, "mniHowtoUseHelp", QStringLiteral("&How to Use Help..."), QStringLiteral("How to use help..."));
    mniWhatsNew = item(mniHelp, "mniWhatsNew", QStringLiteral("What's New"), QStringLiteral("What's new in this version of Wrenlet+"));
    mniHelp->addSeparator();
    mniAbout = item(mniHelp, "mniAbout", QStringLiteral("About Wrenlet+..."), QStringLiteral("About Wrenlet+..."));
    connect(mniContents, &QAction::triggered, this, guarded([this] { mniContentsClick(); }));
    connect(mniSearchForHelp, &QAction::triggered, this, guarded([this] { mniSearchForHelpClick(); }));
    connect(mniHowtoUseHelp, &QAction::triggered, this, guarded([this] { mniHowtoUseHelpClick(); }));
    connect(mniWhatsNew, &QAction::triggered, this, guarded([this] { mniWhatsNewClick(); }));
    connect(mniAbout, &QAction::triggered, this, guarded([this] { mniAboutClick(); }));

    m_ownMenus = {mniFile, mniWindow, mniOptions, mniToolbars, mniHelp};
    mergeMenus(nullptr);
}

void TfrmMain::createToolBar()
{
    barTool = new SpeedBar(QStringLiteral("barTool"), QStringLiteral("TfrmMain"), this);
    barTool->setWindowTitle(QStringLiteral("Main tool bar"));
    barTool->setLayoutVersion(3);
    barTool->setButtonSize({23, 23});
    barTool->setButtonOffsets(3, 3);
    barTool->setOptions(SpeedBar::AllowDrag | SpeedBar::FlatButtons);
    addToolBar(Qt::TopToolBarArea, barTool);
    addSpeedButtons<TfrmMain>(*barTool, *this, {
        {&btnNew, "File Menu", "btnNew", "New Workspace", "New workspace", &TfrmMain::newChild},
        {&btnOpen, "File Menu", "btnOpen", "Open File", "Open new file...", &TfrmMain::OpenChild},
        {&btnPrintSetup, "File Menu", "btnPrintSetup", "Printer Setup", "Printer setup...", &TfrmMain::btnPrintSetupClick},
        {&btnExit, "File Menu", "btnExit", "Exit Wrenlet+", "Exit Wrenlet+", &TfrmMain::mniExitClick},
        {&btnCascade, "Window Menu", "btnCascade", "Cascade", "Cascade windows", &TfrmMain::mniCascadeClick},
        {&btnTile, "Window Menu", "btnTile", "Tile", "Tile windows", &TfrmMain::mniTileClick},
        {&btnArrangeAll, "Window Menu", "btnArrangeAll", "Arrange icons", "Arrange icons", &TfrmMain::mniArrangeIconsClick},
        {&btnOptions, "Options Menu", "btnOptions", "Wrenlet+ Preferences", "Set Wrenlet+ preferences...", &TfrmMain::mniToolsClick},
        {&btnHelp, "Help Menu", "btnHelp", "Help Contents", "Help contents...", &TfrmMain::mniContentsClick},
        {&btnSearchHelp, "Help Menu", "btnSearchHelp", "Search For Help On", "Search for help on...", &TfrmMain::mniSearchForHelpClick},
        {&btnHowHelp, "Help Menu", "btnHowHelp", "How to Use Help", "How to use help...", &TfrmMain::mniHowtoUseHelpClick},
        {&btnWhatsNew, "Help Menu", "btnWhatsNew", "What's New", "What's new in this version of Wrenlet+", &TfrmMain::mniWhatsNewClick},
        {&btnAbout, "Help Menu", "btnAbout", "About Wrenlet+", "About Wrenlet+...", &TfrmMain::mniAboutClick},
    });
    connect(barTool, &SpeedBar::positionChanged, this, [this] { barToolPosChanged(); });
}

void TfrmMain::createInformationPanel()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("pnlInformationBar"));
    bar->setAccessibleName(QStringLiteral("Information bar"));
    bar->setSizeGripEnabled(false);
    bvlInformation = new QFrame(bar);
    bvlInformation->setObjectName(QStringLiteral("bvlInformation"));
    bvlInformation->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bvlInformation->setFixedHeight(22);
    auto* layout = new QHBoxLayout(bvlInformation);
    layout->setContentsMargins(2, 0, 2, 0);
    pnlInformation = new StatusPanel(QStringLiteral("Information"), bvlInformation);
    pnlInformation->setObjectName(QStringLiteral("pnlInformation"));
    pnlInformation->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(pnlInformation);
    bar->addPermanentWidget(bvlInformation, 1);
    setStatusBar(bar);
}

void TfrmMain::createStorage()
{
    strMain = std::make_unique<FormStorage>(this, QString::fromLatin1(settings::section::kMainForm),
                                            &settings::settingsFilePath, FormStorage::Placement::SaveAndRestore);
    FormStorage& storage = *strMain;
    storage.addString(QStringLiteral("dlgOpenFile.Filter"), [this] { return dlgOpenFile.filter; },
                      [this](const QString& text) { dlgOpenFile.filter = text; });
    storage.addInteger(QStringLiteral("dlgOpenFile.FilterIndex"), [this] { return dlgOpenFile.filterIndex; },
                       [this](int index) { dlgOpenFile.filterIndex = index; });
    storage.addString(QStringLiteral("dlgOpenFile.InitialDir"), [this] { return dlgOpenFile.initialDirectory; },
                      [this](const QString& text) { dlgOpenFile.initialDirectory = text; });
    storage.addCaption(QStringLiteral("lblCatchLargeFiles.Caption"), lblCatchLargeFiles);
    storage.addCaption(QStringLiteral("lblDate.Caption"), lblDate);
    storage.addCaption(QStringLiteral("lblTime.Caption"), lblTime);
    const auto checked = [&storage](const char* entry, QAction* action) {
        storage.addBoolean(QString::fromLatin1(entry), [action] { return action->isChecked(); },
                           [action](bool on) { action->setChecked(on); });
    };
    checked("mniAutomaticBackups.Checked", mniAutomaticBackups);
    checked("mniButtonHints.Checked", mniButtonHints);
    checked("mniMainStatusBar.Checked", mniMainStatusBar);
    checked("mniStayOnTop.Checked", mniStayOnTop);
    storage.addSet(QStringLiteral("barTool.Options"), SpeedBar::optionNames(),
                   [this] { return static_cast<unsigned>(barTool->options().toInt()); },
                   [this](unsigned options) { barTool->setOptions(SpeedBar::Options::fromInt(static_cast<int>(options))); });
    storage.addInteger(QStringLiteral("barTool.Height"), [this] { return barTool->thickness(); },
                       [this](int height) { barTool->setThickness(height); });
    storage.addInteger(QStringLiteral("barTool.BtnOffsetVert"), [this] { return barTool->buttonOffsetVertical(); },
                       [this](int offset) { barTool->setButtonOffsetVertical(offset); });
    storage.addInteger(QStringLiteral("barTool.BtnHeight"), [this] { return barTool->buttonHeight(); },
                       [this](int height) { barTool->setButtonHeight(height); });
    storage.addInteger(QStringLiteral("barTool.BtnWidth"), [this] { return barTool->buttonWidth(); },
                       [this](int width) { barTool->setButtonWidth(width); });
    for (SpeedItem* button : {btnNew, btnArrangeAll, btnAbout, btnCascade, btnExit, btnHelp, btnHowHelp, btnOpen,
                              btnOptions, btnPrintSetup, btnTile, btnWhatsNew, btnSearchHelp})
        storage.addString(button->name() + QStringLiteral(".BtnCaption"), [button] { return button->buttonCaption(); },
                          [button](const QString& text) { button->setButtonCaption(text); });
    // A button's place comes back through the bar's layout section; its
    // stored top is written for the file's sake only.
    for (SpeedItem* button : {btnAbout, btnArrangeAll, btnCascade, btnExit, btnHelp, btnHowHelp, btnNew, btnOpen,
                              btnOptions, btnPrintSetup, btnSearchHelp, btnTile, btnWhatsNew})
        storage.addInteger(button->name() + QStringLiteral(".Top"), [button] { return button->top(); }, [](int) {});
    storage.addVisible(QStringLiteral("bvlInformation.Visible"), bvlInformation);
    storage.addVisible(QStringLiteral("pnlInformation.Visible"), statusBar());
    checked("mniExplore.Checked", mniExplore);
    checked("mniStandard.Checked", mniStandard);
    storage.addLayout(barTool);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        strMain->restore();
        if (strMain->restoredMaximized())
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMainWindow::showEvent(event);
    if (!m_formShown) {
        m_formShown = true;
        commandguard::run(this, [this] { FormShow(); });
    }
}

void TfrmMain::FormShow()
{
    if (m_arguments.size() == 1)
        openInNewWindow(m_arguments.constFirst());
    else
        NewChild();
    DateChoice = integerCaption(lblDate);
    TimeChoice = integerCaption(lblTime);
    m_toolTipsOn = mniButtonHints->isChecked();
    ResumeStayOnTop();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Every document may refuse; only when all agree does any window close.
    for (TfrmEdit* window : documentWindows()) {
        if (!window->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    m_closeAgreed = true;
    for (TfrmEdit* window : documentWindows())
        window->closeAgreed();
    m_mdiArea->closeAllSubWindows();
    commandguard::run(this, [this] { strMain->save(); });
    HelpViewer::quit();
    commandguard::run(this, [this] { SaveFileLists(); });
    event->accept();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ShowAppHint(static_cast<QStatusTipEvent*>(event)->tip());
    } else if (event->type() == QEvent::ToolTip && !m_toolTipsOn) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::ShowAppHint(const QString& hint)
{
    pnlInformation->setText(QLatin1Char(' ') + hint);
}

void TfrmMain::mergeMenus(TfrmEdit* active)
{
    QList<QMenu*> menus = m_ownMenus;
    if (active) {
        const QList<QMenu*> childMenus = active->mergedMenus();
        QList<int> childGroups;
        for (QMenu* menu : childMenus)
            childGroups << menubuilder::groupOf(menu);
        menus.erase(std::remove_if(menus.begin(), menus.end(),
                                   [&](QMenu* menu) { return childGroups.contains(menubuilder::groupOf(menu)); }),
                    menus.end());
        menus << childMenus;
        std::stable_sort(menus.begin(), menus.end(), [](QMenu* a, QMenu* b) {
            return menubuilder::groupOf(a) < menubuilder::groupOf(b);
        });
    }
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* menu : menus)
        bar->addMenu(menu);
}

TfrmEdit* TfrmMain::createDocumentWindow()
{
    auto* window = new TfrmEdit(*this);
    QMdiSubWindow* subWindow = m_mdiArea->addSubWindow(window);
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    subWindow->setWindowIcon(windowIcon());
    return window;
}

void TfrmMain::openInNewWindow(const QString& path)
{
    TfrmEdit* window = createDocumentWindow();
    window->Open(path);
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        subWindow->showMaximized();
    AddMRU(path);
}

TfrmEdit* TfrmMain::NewChild()
{
    TfrmEdit* window = createDocumentWindow();
    window->makeUntitled(dlgOpenFile.initialDirectory);
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        subWindow->showMaximized();
    return window;
}

void TfrmMain::OpenChild()
{
    SuspendStayOnTop();
    dialogs::FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = dlgOpenFile.filter;
    request.filterIndex = dlgOpenFile.filterIndex;
    request.initialDirectory = dlgOpenFile.initialDirectory;
    request.fileName = dlgOpenFile.fileName;
    const auto answer = dialogs::current().openFile(this, request);
    if (answer) {
        dlgOpenFile.fileName = answer->path;
        dlgOpenFile.filterIndex = answer->filterIndex;
        if (!commandguard::run(this, [this, &answer] { openInNewWindow(answer->path); }))
            CatchLargeFile();
    }
    ResumeStayOnTop();
}

void TfrmMain::AppMessage(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            openInNewWindow(url.toLocalFile());
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    commandguard::run(this, [this, urls] { AppMessage(urls); });
}

void TfrmMain::RunMRU(const QString& path)
{
    if (paths::isRegularFile(path.toStdString())) {
        openInNewWindow(path);
        return;
    }
    dialogs::warn(this,
                  dialogs::headed(path + QStringLiteral(" could not be loaded.\rPath and/or file information is incorrect.")),
                  dialogs::Button::Yes);
}

void TfrmMain::CatchLargeFile()
{
    SuspendStayOnTop();
    const QString program = lblCatchLargeFiles->text();
    const QString question =
        dialogs::headed(CurrentFileName + QStringLiteral(" is larger than 32k. Would you like to use \r")
                        + QString::fromStdString(std::string(paths::fileNamePart(program.toStdString())))
                        + QStringLiteral(" to edit this file?"));
    if (dialogs::confirm(this, question, dialogs::Button::Ok | dialogs::Button::Cancel) == dialogs::Button::Ok) {
        AddMRU(CurrentFileName);
        const QString failure = runprogram::start(program, CurrentFileName);
        if (!failure.isEmpty())
            dialogs::error(this, dialogs::headed(QStringLiteral("%1 could not be started.\r%2").arg(program, failure)));
    }
    ResumeStayOnTop();
}

void TfrmMain::addRecent(const QString& path)
{
    recentlist::add(MRUList, path);
}

void TfrmMain::AddMRU(const QString& path)
{
    recentlist::add(MRUList, path);
    UpdateMRUMenu();
}

void TfrmMain::UpdateMRUMenu()
{
    m_recentMenu->show(MRUList);
}

void TfrmMain::UpdateFavMenu()
{
    m_favoriteMenu->show(FavList);
}

void TfrmMain::LoadFileLists()
{
    ProfileFile file = settings::openList();
    const auto read = [&file](const char* section, const char* prefix, QStringList& list) {
        for (int n = 1; n <= settings::key::kListLength; ++n) {
            const std::string value = file.readString(section, prefix + std::to_string(n), "");
            if (!value.empty())
                list << QString::fromStdString(value);
        }
    };
    read(settings::section::kRecentFiles, settings::key::kRecentPrefix, MRUList);
    read(settings::section::kFavoriteFiles, settings::key::kFavoritePrefix, FavList);
    file.close();
}

void TfrmMain::SaveFileLists()
{
    ProfileFile file = settings::openList();
    for (int i = 0; i < MRUList.size() && i < kListItems; ++i)
        file.writeString(settings::section::kRecentFiles, settings::key::kRecentPrefix + std::to_string(i + 1),
                         MRUList.at(i).toStdString());
    for (int n = 1; n <= kListItems; ++n) {
        const QAction* item = mniFav[n - 1];
        file.writeString(settings::section::kFavoriteFiles, settings::key::kFavoritePrefix + std::to_string(n),
                         item->isVisible() ? PathListMenu::pathOf(item).toStdString() : std::string());
    }
    file.close();
}

bool TfrmMain::automaticBackups() const
{
    return mniAutomaticBackups->isChecked();
}

bool TfrmMain::stayOnTop() const
{
    return mniStayOnTop->isChecked();
}

void TfrmMain::SuspendStayOnTop()
{
    topmostband::set(this, false);
}

void TfrmMain::ResumeStayOnTop()
{
    if (mniStayOnTop->isChecked())
        topmostband::set(this, true);
}

QList<TfrmEdit*> TfrmMain::documentWindows() const
{
    QList<TfrmEdit*> windows;
    for (QMdiSubWindow* subWindow : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* window = qobject_cast<TfrmEdit*>(subWindow->widget()))
            windows << window;
    return windows;
}

void TfrmMain::setWindowButtonsEnabled(bool enabled)
{
    for (SpeedItem* button : {btnCascade, btnTile, btnArrangeAll})
        button->setEnabled(enabled);
}

void TfrmMain::documentActivated(TfrmEdit*)
{
    setWindowButtonsEnabled(!documentWindows().isEmpty());
}

void TfrmMain::documentClosing(TfrmEdit*)
{
    ActiveFormChange();
}

void TfrmMain::ActiveFormChange()
{
    setWindowButtonsEnabled(documentWindows().size() > 1);
}

void TfrmMain::mniExitClick()
{
    close();
}

void TfrmMain::btnPrintSetupClick()
{
    SuspendStayOnTop();
    dialogs::current().printerSetup(this, m_printer);
    ResumeStayOnTop();
}

void TfrmMain::mniWindowClick()
{
    const bool any = !documentWindows().isEmpty();
    for (QAction* item : {mniTile, mniCascade, mniArrangeIcons})
        item->setEnabled(any);
    rebuildWindowList();
}

void TfrmMain::rebuildWindowList()
{
    for (QAction* action : m_windowListActions) {
        mniWindow->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListActions << mniWindow->addSeparator();
    int number = 1;
    for (QMdiSubWindow* subWindow : windows) {
        QAction* action = mniWindow->addAction(
            QStringLiteral("&%1 %2").arg(number++).arg(menuCaptionOf(subWindow->windowTitle())));
        action->setCheckable(true);
        action->setChecked(subWindow == m_mdiArea->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, subWindow] { m_mdiArea->setActiveSubWindow(subWindow); });
        m_windowListActions << action;
    }
}

void TfrmMain::mniTileClick()
{
    m_mdiArea->tileSubWindows();
}

void TfrmMain::mniCascadeClick()
{
    m_mdiArea->cascadeSubWindows();
}

void TfrmMain::mniArrangeIconsClick()
{
    // The minimised windows line up along the bottom edge, left to right.
    int left = 0;
    const int bottom = m_mdiArea->viewport()->height();
    for (QMdiSubWindow* subWindow : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!subWindow->isMinimized())
            continue;
        const QSize size = subWindow->size();
        if (left > 0 && left + size.width() > m_mdiArea->viewport()->width())
            left = 0;
        subWindow->move(left, bottom - size.height());
        left += size.width();
    }
}

void TfrmMain::leaveTopmostForHelp()
{
    if (mniStayOnTop->isChecked())
        mniStayOnTopClick();
}

void TfrmMain::mniContentsClick()
{
    leaveTopmostForHelp();
    HelpViewer::showContext(helpFile(), 1002);
}

void TfrmMain::mniSearchForHelpClick()
{
    leaveTopmostForHelp();
    HelpViewer::showPartialKey(helpFile(), QString());
}

void TfrmMain::mniHowtoUseHelpClick()
{
    leaveTopmostForHelp();
    HelpViewer::showHelpOnHelp(helpFile());
}

void TfrmMain::mniWhatsNewClick()
{
    RunMRU(QString::fromStdString(paths::join(places::programDirectory(), "readme.txt")));
}

void TfrmMain::mniAboutClick()
{
    SuspendStayOnTop();
    {
        TfrmAbout about(this);
        dialogs::current().showModal(about);
    }
    ResumeStayOnTop();
}

void TfrmMain::mniToolsClick()
{
    SuspendStayOnTop();
    {
        TfrmTools dialog(*this, this);
        dialogs::current().showModal(dialog);
    }
    UpdateFavMenu();
    ResumeStayOnTop();
}

QString TfrmMain::wordProcessor() const
{
    return lblCatchLargeFiles->text();
}

void TfrmMain::setWordProcessor(const QString& path)
{
    lblCatchLargeFiles->setText(path);
}

void TfrmMain::setDateTimeChoice(int dateChoice, int timeChoice)
{
    DateChoice = dateChoice;
    TimeChoice = timeChoice;
}

void TfrmMain::setStoredDateTimeCaptions(const QString& dateCaption, const QString& timeCaption)
{
    lblDate->setText(dateCaption);
    lblTime->setText(timeCaption);
}

void TfrmMain::mniOptionsClick()
{
    mniSetDefault->setChecked(defaulteditor::isDefault());
    const auto hint = [](QAction* item, const char* on, const char* off) {
        hints::set(item, QString::fromLatin1(item->isChecked() ? on : off));
    };
    hint(mniSetDefault, "Restore Window's notepad", "Set as default Windows notepad");
    hint(mniButtonHints, "Turn button hints off", "Turn button hints on");
    hint(mniAutomaticBackups, "Turn automatic backups off", "Turn automatic backups on");
    hint(mniMainStatusBar, "Remove main status bar", "Display main status bar");
    hint(mniStayOnTop, "Let Wrenlet+ behave normally", "Keep Wrenlet+ on top");
}

void TfrmMain::mniSetDefaultClick()
{
    // The mark moves only once the files are written.
    if (mniSetDefault->isChecked()) {
        defaulteditor::restore();
        mniSetDefault->setChecked(false);
    } else {
        defaulteditor::makeDefault();
        mniSetDefault->setChecked(true);
    }
}

void TfrmMain::mniButtonHintsClick()
{
    mniButtonHints->setChecked(!mniButtonHints->isChecked());
    m_toolTipsOn = mniButtonHints->isChecked();
}

void TfrmMain::mniAutomaticBackupsClick()
{
    mniAutomaticBackups->setChecked(!mniAutomaticBackups->isChecked());
}

void TfrmMain::mniMainStatusBarClick()
{
    mniMainStatusBar->setChecked(!mniMainStatusBar->isChecked());
    bvlInformation->setVisible(mniMainStatusBar->isChecked());
    statusBar()->setVisible(mniMainStatusBar->isChecked());
}

void TfrmMain::mniStayOnTopClick()
{
    mniStayOnTop->setChecked(!mniStayOnTop->isChecked());
    if (mniStayOnTop->isChecked())
        topmostband::set(this, true);
    else
        SuspendStayOnTop();
}

void TfrmMain::mniCustomizeClick()
{
    barTool->openCustomizeDialog();
}

void TfrmMain::mniExploreClick()
{
    if (mniExplore->isChecked())
        return;
    setMainBarStyle(true);
    SaveMainBarStyle();
}

void TfrmMain::mniStandardClick()
{
    if (mniStandard->isChecked())
        return;
    setMainBarStyle(false);
    SaveMainBarStyle();
}

void TfrmMain::setMainBarStyle(bool explore)
{
    mniExplore->setChecked(explore);
    mniStandard->setChecked(!explore);
    barTool->setOptions(explore ? SpeedBar::AllowDrag | SpeedBar::FlatButtons : SpeedBar::Options(SpeedBar::AllowDrag));
}

void TfrmMain::SaveMainBarStyle()
{
    ProfileFile file = settings::openSettings();
    file.writeString(settings::section::kEditForm, settings::keyOf(settings::entry::kMainExplore),
                     settings::booleanText(mniExplore->isChecked()));
    file.writeString(settings::section::kEditForm, settings::keyOf(settings::entry::kMainStandard),
                     settings::booleanText(mniStandard->isChecked()));
    file.close();
}

void TfrmMain::barToolPosChanged()
{
    barTool->fitThickness();
}
