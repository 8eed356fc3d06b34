/*
 * Runs the main window: it builds the menus, tool bar and information panel, holds the document
 * windows in an MDI area and carries settings and file lists from start to exit. The constructor
 * builds the parts in an order they depend on; the first show restores the stored state and then
 * opens documents; closeEvent asks the documents and saves. Paths from the file menus, drops and
 * the command line meet in openInNewWindow, which also feeds the recent list. The marks of the
 * option items are themselves the options' state, which other methods read back.
 */
#include "app/TfrmMain.h"

#include "app/PathListMenu.h"
#include "app/RecentList.h"
#include "app/TfrmAbout.h"
#include "core/Errors.h"
#include "core/FilterString.h"
#include "core/InterruptedSave.h"
#include "core/Paths.h"
#include "core/Places.h"
#include "core/RecoveryStore.h"
#include "document/TfrmEdit.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/FileName.h"
#include "platform/FormStorage.h"
#include "platform/HelpViewer.h"
#include "platform/Hints.h"
#include "platform/MenuBuilder.h"
#include "platform/PrintSystem.h"
#include "platform/RunProgram.h"
#include "platform/SpeedBar.h"
#include "platform/SpeedButtons.h"
#include "platform/StatusPanel.h"
#include "platform/TopmostBand.h"
#include "preferences/TfrmTools.h"
#include "settings/DefaultEditor.h"
#include "settings/Settings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {

// The design place, wholly on the screen where the screen is smaller (as it
// is at a high scale).
QRect firstPlace()
{
    const QRect design(51, 109, 640, 466);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return design;
    // The frame allowance is added before the fit and taken off after it, so the borders count
    // when the place is moved onto the screen, while the result is still the inner rectangle that
    // setGeometry takes.
    const QMargins frame = FormStorage::kFrameAllowance;
    return FormStorage::withinArea(design.marginsAdded(frame), screen->availableGeometry()).marginsRemoved(frame);
}

QString menuCaptionOf(const QString& path)
{
    // Window titles come from file names, and a single "&" in a menu text would vanish and
    // underline the next letter: "R&D.txt" becomes "R&&D.txt".
    QString caption = path;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

// A stored choice as FormShow takes it: an integer with an optional sign, in
// the settings file's notations except "0x"; anything else is the
// conversion error that ends FormShow.
int storedChoice(const QString& text)
{
    const std::optional<long long> value = parseProfileInteger(text.toStdString());
    // "0x10" is refused even where the parser gives it a value, and the test ignores case, so
    // "0X10" fails too. The exception passes through FormShow, and what stands after the failing
    // call there is not done.
    if (!value || text.contains(QLatin1String("0x"), Qt::CaseInsensitive))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return static_cast<int>(*value);
}

} // namespace

TfrmMain::TfrmMain(QStringList arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(std::move(arguments)),
      m_recovery(std::make_shared<recovery::Store>(places::recoveryDirectory()))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wrenlet+"));
    setGeometry(firstPlace());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    // The area has to exist before createActions, whose closing updateActions call already asks it
    // for the document windows.
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    // Keeps menus, the active document and the Window commands in step with the area. A null or
    // foreign subwindow puts the main window's own menus back but leaves m_activeDocument as it
    // was.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* subWindow) {
        auto* window = subWindow ? qobject_cast<TfrmEdit*>(subWindow->widget()) : nullptr;
        mergeMenus(window);
        if (!window)
            return; // a dialog or another program became active: the document keeps its dialogs
        // The old document is told before the member changes, because the lambda reaches it
        // through m_activeDocument. Activating the same document again skips this part, so its
        // notice and its dialogs stay, but FormActivate still runs below.
        if (m_activeDocument && m_activeDocument != window) {
            clearNotice();
            commandguard::run(this, [this] { m_activeDocument->windowDeactivated(); });
        }
        m_activeDocument = window;
        commandguard::run(this, [window] { window->FormActivate(); });
        // The Window commands follow the document windows.
        updateActions();
    });

    // The length is passed along, so the conversion does not depend on a terminating zero in the
    // constant.
    dlgOpenFile.filter = QString::fromLatin1(filterstring::kDefault.data(), static_cast<int>(filterstring::kDefault.size()));

    // The tool bar takes the actions made here, and the storage takes pointers to actions, buttons
    // and panels, so these calls cannot be swapped freely. FormCreate comes last because it fills
    // the two file menus and starts the event filter, which writes to the information panel.
    createActions();
    createToolBar();
    createInformationPanel();
    createStorage();
    setAcceptDrops(true);
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The filter reads members such as m_toolTipsOn, so it is taken off the application while they
    // still exist.
    qApp->removeEventFilter(this);
}

void TfrmMain::FormCreate()
{
    qApp->installEventFilter(this);
    // The lists are read before the menus are filled from them. This runs in the constructor,
    // ahead of the restore in showEvent, so a stored open directory can still replace the default
    // set below.
    LoadFileLists();
    UpdateMRUMenu();
    UpdateFavMenu();
    if (dlgOpenFile.initialDirectory.isEmpty())
        dlgOpenFile.initialDirectory = filename::fromBytes(places::untitledDirectory());
}

QString TfrmMain::helpFile() const
{
    return filename::fromBytes(paths::join(places::programDirectory(), "Wren3x.hlp"));
}

void TfrmMain::createActions()
{
    using namespace menubuilder;
    // Combines a modifier and a key with "|", so key(Qt::CTRL, Qt::Key_N) is Ctrl+N; a single key
    // such as F1 passes through unchanged.
    const auto key = [](auto... keys) { return QKeySequence((keys | ...)); };
    // Binds a handler of this class to the window, so the tables below can name methods without a
    // lambda for each row.
    const auto run = [this](void (TfrmMain::*handler)()) { return [this, handler] { (this->*handler)(); }; };

    mniFile = topMenu(this, "mniFile", QStringLiteral("&File"), QStringLiteral("File"), 0, 1005);
    addCommands(this, mniFile, {
        {&mniNew, "mniNew", QStringLiteral("&New"), QStringLiteral("New workspace"), key(Qt::CTRL, Qt::Key_N), [this] { NewChild(); }},
        {&mniOpen, "mniOpen", QStringLiteral("&Open..."), QStringLiteral("Open new file..."), key(Qt::CTRL, Qt::Key_O), run(&TfrmMain::OpenChild)},
    });
    mniReopen = submenu(mniFile, "mniReopen", QStringLiteral("&Reopen"), QStringLiteral("Reopen text files"));
    mniFavoriteFiles = submenu(mniFile, "mniFavoriteFiles", QStringLiteral("&Favorite Files"), QStringLiteral("Open favorite text files"));
    // Both menus open through RunMRU, so a listed file that has since gone gives a warning and no
    // empty window. The objects add their items to the submenus at once and must live on, since
    // the update methods fill them again later.
    m_recentMenu = std::make_unique<PathListMenu>(mniReopen, PathListMenu::Kind::Recent,
                                                  [this](const QString& path) { RunMRU(path); });
    m_favoriteMenu = std::make_unique<PathListMenu>(mniFavoriteFiles, PathListMenu::Kind::Favorite,
                                                    [this](const QString& path) { RunMRU(path); });
    // The File menu is filled in two calls because the submenus built in between have to stand
    // after Open and before Customize.
    addCommands(this, mniFile, {
        {},
        {&mniCustomize, "mniCustomize", QStringLiteral("&Customize Toolbar..."), QStringLiteral("Customize main toolbar..."), {}, run(&TfrmMain::mniCustomizeClick)},
        {},
        {&mniPrinterSetup, "mniPrinterSetup", QStringLiteral("Prin&ter Setup..."), QStringLiteral("Printer setup..."), {}, run(&TfrmMain::btnPrintSetupClick)},
        {},
        {&mniExit, "mniExit", QStringLiteral("E&xit"), QStringLiteral("Exit Wrenlet+"), {}, run(&TfrmMain::mniExitClick)},
    });

    mniWindow = topMenu(this, "mniWindow", QStringLiteral("&Window"), QStringLiteral("Window"), 9, 1010);
    // The window list is made when the menu is about to open, so titles and the active mark are
    // current without following every change of a document.
    connect(mniWindow, &QMenu::aboutToShow, this, commandguard::wrap(this, [this] { mniWindowClick(); }));
    addCommands(this, mniWindow, {
        {&mniTile, "mniTile", QStringLiteral("&Tile"), QStringLiteral("Tile windows"), {}, run(&TfrmMain::mniTileClick)},
        {&mniCascade, "mniCascade", QStringLiteral("&Cascade"), QStringLiteral("Cascade windows"), {}, run(&TfrmMain::mniCascadeClick)},
        {&mniArrangeIcons, "mniArrangeIcons", QStringLiteral("&Arrange All"), QStringLiteral("Arrange icons"), {}, run(&TfrmMain::mniArrangeIconsClick)},
    });

    mniOptions = topMenu(this, "mniOptions", QStringLiteral("&Options"), QString(), 10, 1008);
    connect(mniOptions, &QMenu::aboutToShow, this, commandguard::wrap(this, [this] { mniOptionsClick(); }));
    // The marks given here are the state of a first start. The stored ones replace them when
    // showEvent restores, and the click handlers flip them by hand.
    addCommands(this, mniOptions, {
        {&mniSetDefault, "mniSetDefault", QStringLiteral("&Default Windows Notepad"), QStringLiteral("Default Windows notepad"), {}, run(&TfrmMain::mniSetDefaultClick), Mark::Off},
        {&mniButtonHints, "mniButtonHints", QStringLiteral("&Button Hints"), QStringLiteral("Button Hints"), {}, run(&TfrmMain::mniButtonHintsClick), Mark::On},
        {&mniAutomaticBackups, "mniAutomaticBackups", QStringLiteral("&Automatic Backups"), QStringLiteral("Automatic backups"), {}, run(&TfrmMain::mniAutomaticBackupsClick), Mark::Off},
        {&mniMainStatusBar, "mniMainStatusBar", QStringLiteral("&Main Status Bar"), QStringLiteral("Main status bar"), {}, run(&TfrmMain::mniMainStatusBarClick), Mark::On},
        {&mniStayOnTop, "mniStayOnTop", QStringLiteral("&Stay On Top"), QStringLiteral("Stay on top"), {}, run(&TfrmMain::mniStayOnTopClick), Mark::Off},
        {},
        {&mniTools, "mniTools", QStringLiteral("&Preferences..."), QStringLiteral("Set Wrenlet+ preferences..."), {}, run(&TfrmMain::mniToolsClick)},
    });

    mniToolbars = topMenu(this, "mniToolbars", QStringLiteral("&Tool Bar"), QString(), 11, 0);
    QActionGroup* style = choice(this);
    addCommands(this, mniToolbars, {
        {&mniExplore, "mniExplore", QStringLiteral("I&Explorer Style"), QStringLiteral("Display tool bar with flat buttons"), {}, run(&TfrmMain::mniExploreClick), Mark::On, style},
        {&mniStandard, "mniStandard", QStringLiteral("&Standard Style"), QStringLiteral("Display tool bar with raised buttons"), {}, run(&TfrmMain::mniStandardClick), Mark::Off, style},
    });

    mniHelp = topMenu(this, "mniHelp", QStringLiteral("&Help"), QStringLiteral("Help"), 12, 1006);
    addCommands(this, mniHelp, {
        {&mniContents, "mniContents", QStringLiteral("&Contents..."), QStringLiteral("Help contents..."), key(Qt::Key_F1), run(&TfrmMain::mniContentsClick)},
        {&mniSearchForHelp, "mniSearchForHelp", QStringLiteral("&Search For Help On..."), QStringLiteral("Search for help on..."), {}, run(&TfrmMain::mniSearchForHelpClick)},
        {&mniHowtoUseHelp, "mniHowtoUseHelp", QStringLiteral("&How to Use Help..."), QStringLiteral("How to use help..."), {}, run(&TfrmMain::mniHowtoUseHelpClick)},
        {&mniWhatsNew, "mniWhatsNew", QStringLiteral("&What's New"), QStringLiteral("What's new in this version of Wrenlet+"), {}, run(&TfrmMain::mniWhatsNewClick)},
        {},
        {&mniAbout, "mniAbout", QStringLiteral("&About Wrenlet+..."), QStringLiteral("About Wrenlet+..."), {}, run(&TfrmMain::mniAboutClick)},
    });

    // mergeMenus builds the bar from this list, so it has to be filled first. With no document the
    // bar holds just these five, in this order.
    m_ownMenus = {mniFile, mniWindow, mniOptions, mniToolbars, mniHelp};
    mergeMenus(nullptr);
    updateActions();
}

void TfrmMain::createToolBar()
{
    barTool = new SpeedBar(QStringLiteral("barTool"), QStringLiteral("TfrmMain"), this);
    barTool->setWindowTitle(QStringLiteral("Main tool bar"));
    barTool->setLayoutVersion(3);
    barTool->setButtonSize({23, 23});
    barTool->setButtonOffsets(3, 3);
    // The same set that setMainBarStyle(true) gives, in step with mniExplore being the style
    // marked at a first start.
    barTool->setOptions(SpeedBar::AllowDrag | SpeedBar::FlatButtons);
    addToolBar(Qt::TopToolBarArea, barTool);
    // The rows hand over actions made by createActions and receive the button pointers that
    // createStorage needs, which places this method between those two.
    addSpeedButtons(*barTool, *this, {
        {&btnNew, "File Menu", "btnNew", "New Workspace", mniNew},
        {&btnOpen, "File Menu", "btnOpen", "Open File", mniOpen},
        {&btnPrintSetup, "File Menu", "btnPrintSetup", "Printer Setup", mniPrinterSetup},
        {&btnExit, "File Menu", "btnExit", "Exit Wrenlet+", mniExit},
        {&btnCascade, "Window Menu", "btnCascade", "Cascade", mniCascade},
        {&btnTile, "Window Menu", "btnTile", "Tile", mniTile},
        {&btnArrangeAll, "Window Menu", "btnArrangeAll", "Arrange icons", mniArrangeIcons},
        {&btnOptions, "Options Menu", "btnOptions", "Wrenlet+ Preferences", mniTools},
        {&btnHelp, "Help Menu", "btnHelp", "Help Contents", mniContents},
        {&btnSearchHelp, "Help Menu", "btnSearchHelp", "Search For Help On", mniSearchForHelp},
        {&btnHowHelp, "Help Menu", "btnHowHelp", "How to Use Help", mniHowtoUseHelp},
        {&btnWhatsNew, "Help Menu", "btnWhatsNew", "What's New", mniWhatsNew},
        {&btnAbout, "Help Menu", "btnAbout", "About Wrenlet+", mniAbout},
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
    // A permanent widget is not covered when the status bar shows a temporary message of its own,
    // so the hints written to pnlInformation stay readable. The stretch of 1 gives the frame the
    // free width of the bar.
    bar->addPermanentWidget(bvlInformation, 1);
    setStatusBar(bar);
}

void TfrmMain::createStorage()
{
    // Only describes what is stored: a name with one function that reads the value for saving and
    // one that puts a stored value back. The window's state changes later, when showEvent calls
    // restore. The entry names are keys of the settings file, so renaming one loses the value a
    // user has stored under it.
    strMain = std::make_unique<FormStorage>(this, QString::fromLatin1(settings::section::kMainForm),
                                            &settings::settingsFilePath, FormStorage::Placement::SaveAndRestore);
    FormStorage& storage = *strMain;
    storage.addString(QStringLiteral("dlgOpenFile.Filter"), [this] { return dlgOpenFile.filter; },
                      [this](const QString& text) { dlgOpenFile.filter = text; });
    storage.addInteger(QStringLiteral("dlgOpenFile.FilterIndex"), [this] { return dlgOpenFile.filterIndex; },
                       [this](int index) { dlgOpenFile.filterIndex = index; });
    storage.addString(QStringLiteral("dlgOpenFile.InitialDir"), [this] { return dlgOpenFile.initialDirectory; },
                      [this](const QString& text) { dlgOpenFile.initialDirectory = text; });
    // The lambdas keep a reference to the field, so it must be a member of this window; a local
    // variable would be gone by the time the settings are restored or saved.
    const auto text = [&storage](const char* entry, QString& field) {
        storage.addString(QString::fromLatin1(entry), [&field] { return field; },
                          [&field](const QString& stored) { field = stored; });
    };
    // The entry names do not match the fields: the word processor and the date and time choices
    // are kept under the names of label captions. Both choices are held as text and turned into
    // numbers in FormShow.
    text("lblCatchLargeFiles.Caption", m_wordProcessor);
    text("lblDate.Caption", m_storedDateChoice);
    text("lblTime.Caption", m_storedTimeChoice);
    // Restoring sets the mark and nothing else here. FormShow then puts the tool tip and
    // stay-on-top marks into effect, and the visibility entries further down do it for the status
    // bar; an option added here needs such a step as well if its effect is not read from the mark.
    const auto checked = [&storage](const char* entry, QAction* action) {
        storage.addBoolean(QString::fromLatin1(entry), [action] { return action->isChecked(); },
                           [action](bool on) { action->setChecked(on); });
    };
    checked("mniAutomaticBackups.Checked", mniAutomaticBackups);
    checked("mniButtonHints.Checked", mniButtonHints);
    checked("mniMainStatusBar.Checked", mniMainStatusBar);
    checked("mniStayOnTop.Checked", mniStayOnTop);
    // The options travel as one number with a bit for each, and optionNames gives the words for
    // the bits. The stored set replaces the one from createToolBar as a whole.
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
    // This name stands for the whole status bar, not for the panel called pnlInformation inside
    // it. The frame has an entry of its own, so mniMainStatusBarClick has to change both.
    storage.addVisible(QStringLiteral("pnlInformation.Visible"), statusBar());
    checked("mniExplore.Checked", mniExplore);
    checked("mniStandard.Checked", mniStandard);
    storage.addLayout(barTool);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    // The stored place is applied before the base class handles the show, so the window does not
    // appear at the design place first. The flag limits this to the first show: a window hidden
    // and shown again keeps the place the user gave it.
    if (!m_shown) {
        m_shown = true;
        strMain->restore();
        if (strMain->restoredMaximized())
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMainWindow::showEvent(event);
    // FormShow can put questions to the user, so it waits until the base class has handled the
    // show. The flag is set before the call, so a show event that arrives while such a question is
    // open does not start it a second time.
    if (!m_formShown) {
        m_formShown = true;
        commandguard::run(this, [this] { FormShow(); });
    }
}

void TfrmMain::FormShow()
{
    // The files first: a restored document then compares with what they hold.
    restoreInterruptedSaves();
    const bool restored = restoreUnsavedChanges();
    // When nothing opened, one empty document stands ready.
    if (!openNamedFiles(m_arguments) && !restored)
        NewChild();
    // A stored text that is not a number throws here. The documents are open by then, but
    // TimeChoice, the tool tip switch and stay-on-top are not set from the stored values in that
    // case.
    DateChoice = storedChoice(m_storedDateChoice);
    TimeChoice = storedChoice(m_storedTimeChoice);
    // eventFilter reads this copy and not the mark, so a restored mark has no effect on tool tips
    // until this line.
    m_toolTipsOn = mniButtonHints->isChecked();
    // No dialog to bracket: this puts the stored option into effect.
    ResumeStayOnTop();
}

void TfrmMain::restoreInterruptedSaves()
{
    // Records are trusted only in a folder that is the user's own.
    if (!m_recovery->active())
        return;
    for (recovery::InterruptedSave& save : recovery::findInterruptedSaves(m_recovery->folder())) {
        // Declared inside the loop body, so it covers the question and also the error box that may
        // follow a failed putBack, and ends before the next record is asked about.
        const SuspendedStayOnTop suspended(*this);
        const dialogs::Button answer = dialogs::confirm(
            this,
            dialogs::headed(QStringLiteral("A save of %1 was interrupted and the file may be damaged.\r"
                                           "Put back the text it held before that save?")
                                .arg(filename::shown(filename::fromBytes(save.file())))),
            dialogs::Button::Yes | dialogs::Button::No | dialogs::Button::Cancel);
        if (answer == dialogs::Button::Yes) {
            // A file that cannot be put back is reported and the loop goes on, so one bad record
            // does not hide the others.
            try {
                save.putBack();
            } catch (const FileError& error) {
                commandguard::showError(this, QString::fromStdString(error.what()));
            }
        } else if (answer == dialogs::Button::No) {
            save.discard();
        }
        // Cancel, or the box closed without an answer: asked again next time.
    }
}

bool TfrmMain::restoreUnsavedChanges()
{
    // Copies taken here must be given back or discarded on the way out: releaseOrphans after no
    // clear answer, discardOrphans after Yes or No.
    const std::vector<recovery::Orphan> orphans = m_recovery->takeOrphans();
    if (orphans.empty())
        return false;
    QStringList documents;
    for (const recovery::Orphan& orphan : orphans)
        documents << (orphan.copy.path.empty() ? QString::fromLatin1(Document::kUntitledName)
                                               : filename::shown(filename::fromBytes(orphan.copy.path)));
    // Called on the spot, so the stay-on-top suspension ends when the box closes and does not last
    // while the documents are restored.
    const dialogs::Button answer = [&] {
        const SuspendedStayOnTop suspended(*this);
        return dialogs::confirm(
            this,
            QStringLiteral("Wrenlet+ found unsaved changes from a session that ended unexpectedly: %1\rRestore them?")
                .arg(documents.join(QStringLiteral(", "))),
            dialogs::Button::Yes | dialogs::Button::No | dialogs::Button::Cancel);
    }();
    if (answer != dialogs::Button::Yes && answer != dialogs::Button::No) {
        // Cancel, or the box closed without an answer: ask again next time.
        m_recovery->releaseOrphans();
        return false;
    }
    if (answer == dialogs::Button::Yes) {
        // Each restored document keeps a copy of its own before the old
        // copies go, so that a second crash now loses nothing.
        for (const recovery::Orphan& orphan : orphans) {
            TfrmEdit* window = createDocumentWindow();
            // An exception here leaves the method before discardOrphans, so the old copies are not
            // thrown away when a restore fails.
            window->restoreUnsaved(orphan.copy, dlgOpenFile.initialDirectory);
            if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                subWindow->showMaximized();
        }
    }
    m_recovery->discardOrphans();
    // After No the copies are gone and the result is false, so FormShow still opens an empty
    // document unless a named file opened.
    return answer == dialogs::Button::Yes;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Every document may refuse; only when all agree does any window close.
    const QList<TfrmEdit*> asked = documentWindows();
    for (TfrmEdit* window : asked) {
        // The first refusal stops the round. With A agreeing and B refusing, A has been asked, and
        // may have been saved, but stays open like the rest; asking and closing in one loop would
        // have closed A by then.
        if (!window->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    // A later start may hand files over while a question waits: the user
    // asked for them after asking to exit, so they stay open.
    for (TfrmEdit* window : documentWindows()) {
        if (!asked.contains(window)) {
            event->ignore();
            return;
        }
    }
    // Set and passed on to the documents before any subwindow closes, since closing them runs
    // their own close handling and the question has already been answered.
    m_closeAgreed = true;
    for (TfrmEdit* window : documentWindows())
        window->closeAgreed();
    m_mdiArea->closeAllSubWindows();
    // Settings and file lists are saved under separate guards, so trouble with one does not keep
    // the other from being written. The favourites are read from the menu items, which are still
    // there at this point.
    commandguard::run(this, [this] { strMain->save(); });
    HelpViewer::quit();
    commandguard::run(this, [this] { SaveFileLists(); });
    event->accept();
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    barToolPosChanged();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, so events of all its widgets pass through here, those of
    // dialogs and documents included. A hint is copied to the panel and the event goes on; a tool
    // tip event is swallowed while button hints are off.
    if (event->type() == QEvent::StatusTip) {
        ShowAppHint(static_cast<QStatusTipEvent*>(event)->tip());
    } else if (event->type() == QEvent::ToolTip && !m_toolTipsOn) {
        // Returning true ends the event here, so the widget never gets to show its tip.
        return true;
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // An open menu takes the keys, so F1 never reaches the Contents item.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isVisible()) {
            commandguard::run(this, [this, menu] { menuHelp(menu); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::ShowAppHint(const QString& hint)
{
    // The blank keeps the text off the sunken edge. clearNotice compares against the same form, so
    // the two have to change together.
    pnlInformation->setText(QLatin1Char(' ') + hint);
}

void TfrmMain::showNotice(const QString& text)
{
    ShowAppHint(text);
    // Kept without the leading blank, as the text was given, so that clearNotice can later tell
    // this notice from a hint.
    m_notice = text;
}

void TfrmMain::clearNotice()
{
    if (m_notice.isEmpty())
        return;
    // The panel is emptied only if it still shows the notice. Had a menu hint replaced "Saved",
    // the hint stays, and the notice is forgotten either way.
    if (pnlInformation->text() == QLatin1Char(' ') + m_notice)
        ShowAppHint(QString());
    m_notice.clear();
}

void TfrmMain::mergeMenus(TfrmEdit* active)
{
    // Works on a copy, since m_ownMenus must stay whole for the next call. A document's menu takes
    // the place of an own menu of the same group: own groups 0, 9 and 12 with document groups 0, 1
    // and 9 give the document's 0, 1 and 9, then the own 12.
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
        // The sort is stable, so menus that share a group keep the order in which the document
        // listed them.
        std::stable_sort(menus.begin(), menus.end(), [](QMenu* a, QMenu* b) {
            return menubuilder::groupOf(a) < menubuilder::groupOf(b);
        });
    }
    QMenuBar* bar = menuBar();
    // Clearing takes the menus off the bar without deleting them, which is why an own menu that
    // was replaced can come back later.
    bar->clear();
    for (QMenu* menu : menus)
        bar->addMenu(menu);
}

TfrmEdit* TfrmMain::createDocumentWindow()
{
    // Returns the window hidden and without content. addSubWindow makes the subwindow its parent,
    // which is how callers reach it through parentWidget. They must fill and show it or delete the
    // subwindow; once shown, closing it deletes both.
    auto* window = new TfrmEdit(*this);
    QMdiSubWindow* subWindow = m_mdiArea->addSubWindow(window);
    subWindow->setAttribute(Qt::WA_DeleteOnClose);
    subWindow->setWindowIcon(windowIcon());
    return window;
}

bool TfrmMain::openInNewWindow(const QString& path, TfrmEdit::MissingFile missing)
{
    TfrmEdit* window = createDocumentWindow();
    auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // Open decides the fate of the window made for it: refused or too large, the window is dropped
    // and the result is false; otherwise it is shown. True therefore means that a document window
    // stays open.
    const TfrmEdit::OpenResult result = window->Open(path, missing);
    if (result == TfrmEdit::OpenResult::Refused || result == TfrmEdit::OpenResult::TooLarge) {
        // Never shown and holding nothing: it goes without a close, so it
        // writes no settings either. A file too large still enters the
        // recent list, whatever was answered.
        delete subWindow;
        if (result == TfrmEdit::OpenResult::TooLarge)
            AddMRU(path);
        return false;
    }
    subWindow->showMaximized();
    // A name that no file has yet enters the recent list once it is saved and opened again.
    if (result != TfrmEdit::OpenResult::NewFile)
        AddMRU(path);
    return true;
}

TfrmEdit* TfrmMain::NewChild()
{
    TfrmEdit* window = createDocumentWindow();
    // The content is set before the window is shown, because showing can activate it, and
    // activation calls FormActivate on the document.
    window->makeUntitled(dlgOpenFile.initialDirectory);
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        subWindow->showMaximized();
    return window;
}

void TfrmMain::OpenChild()
{
    const SuspendedStayOnTop suspended(*this);
    dialogs::FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = dlgOpenFile.filter;
    request.filterIndex = dlgOpenFile.filterIndex;
    request.initialDirectory = dlgOpenFile.initialDirectory;
    request.fileName = dlgOpenFile.fileName;
    const auto answer = dialogs::current().openFile(this, request);
    // Cancel leaves the remembered name and filter as they were. After a choice both serve as the
    // start of the next dialog; the filter index is also stored between sessions, the file name is
    // not.
    if (answer) {
        dlgOpenFile.fileName = answer->path;
        dlgOpenFile.filterIndex = answer->filterIndex;
        // The lambda drops the result of openInNewWindow, so a refusal alone does not lead to the
        // word processor offer. The offer follows when the guarded run itself reports false.
        if (!commandguard::run(this, [this, &answer] { openInNewWindow(answer->path); }))
            CatchLargeFile(answer->path);
    }
}

void TfrmMain::AppMessage(const QStringList& paths)
{
    // Has no guard of its own: an exception ends the loop, and dropEvent holds the guard around
    // the whole list. openNamedFiles guards path by path and also accepts names that have no file
    // yet.
    for (const QString& path : paths)
        openInNewWindow(path);
}

bool TfrmMain::openNamedFiles(const QStringList& paths)
{
    // The shell has split the names already: each opens as if it were the
    // only one, and one that fails does not keep the rest from opening.
    bool opened = false;
    for (const QString& path : paths)
        commandguard::run(this, [this, &path, &opened] {
            // The call stands left of "||", so it is made even after an earlier success. Results
            // of false, true and false give true, which tells FormShow that no empty document is
            // needed.
            opened = openInNewWindow(path, TfrmEdit::MissingFile::StartNew) || opened;
        });
    return opened;
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without links is not accepted, so no drop of it follows.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    // The links' own bytes: the toolkit's URLs decode a name that is not UTF-8 lossily.
    const QStringList paths = filename::fromUriList(event->mimeData()->data(QStringLiteral("text/uri-list")));
    event->acceptProposedAction();
    commandguard::run(this, [this, paths] { AppMessage(paths); });
}

void TfrmMain::RunMRU(const QString& path)
{
    // Tested before a document window is made. A folder or a missing file gets the warning, and
    // the path stays in the list it came from, since the file may be on a disk that is not mounted
    // now.
    if (paths::isRegularFile(filename::toBytes(path))) {
        openInNewWindow(path);
        return;
    }
    dialogs::warn(this,
                  dialogs::headed(path + QStringLiteral(" could not be loaded.\rPath and/or file information is incorrect.")),
                  dialogs::Button::Yes);
}

void TfrmMain::CatchLargeFile(const QString& path)
{
    const SuspendedStayOnTop suspended(*this);
    // A word processor that is not there is named, and another can be chosen
    // where it is set; the offer follows once one is there.
    if (!runprogram::isInstalled(m_wordProcessor)) {
        const QString missing =
            dialogs::headed(QStringLiteral("%1 is larger than 32k, and the word processor %2 is not installed.\r"
                                           "Would you like to choose another in the Preferences?")
                                .arg(path, m_wordProcessor));
        if (dialogs::confirm(this, missing, dialogs::Button::Ok | dialogs::Button::Cancel) == dialogs::Button::Ok)
            showPreferences(TfrmTools::TabWordProcessor);
        // Tested again because the preferences can change m_wordProcessor while they are open.
        // This also ends the method when the user cancelled or chose another program that is not
        // installed.
        if (!runprogram::isInstalled(m_wordProcessor))
            return;
    }
    // Copied after the preferences have closed, so the question, the start and an error message
    // all speak of the same program.
    const QString program = m_wordProcessor;
    const QString question =
        dialogs::headed(path + QStringLiteral(" is larger than 32k. Would you like to use \r")
                        + QString::fromStdString(std::string(paths::fileNamePart(program.toStdString())))
                        + QStringLiteral(" to edit this file?"));
    if (dialogs::confirm(this, question, dialogs::Button::Ok | dialogs::Button::Cancel) == dialogs::Button::Ok) {
        // The file enters the recent list once the user agrees, before the start, so it is listed
        // even if the program then fails to start.
        AddMRU(path);
        const QString failure = runprogram::start(program, path);
        if (!failure.isEmpty())
            dialogs::error(this, dialogs::headed(QStringLiteral("%1 could not be started.\r%2").arg(program, failure)));
    }
}

void TfrmMain::AddMRU(const QString& path)
{
    // The rule in recentlist may leave the list unchanged, for instance for a path too long to
    // store; filling the menu again is harmless then.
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
        // Keys count from 1. Gaps close up on reading: with values under 1 and 3 and none under 2,
        // the list has two entries, and they appear as items 1 and 2.
        for (int n = 1; n <= settings::key::kListLength; ++n) {
            const std::string value = file.readString(section, prefix + std::to_string(n), "");
            if (!value.empty())
                list << filename::fromBytes(value);
        }
    };
    // The reader appends and does not clear the lists, so this method fits the single call from
    // FormCreate; a second call would double the entries.
    read(settings::section::kRecentFiles, settings::key::kRecentPrefix, MRUList);
    read(settings::section::kFavoriteFiles, settings::key::kFavoritePrefix, FavList);
    file.close();
}

void TfrmMain::SaveFileLists()
{
    ProfileFile file = settings::openList();
    // The writes below are gathered and go out together at commitBatch, so a return between the
    // two would leave the lists unwritten.
    file.beginBatch();
    // Recent paths come from the list. Keys past its end are not touched: with three entries, keys
    // 1 to 3 are written and whatever stood under 4 remains.
    for (int i = 0; i < MRUList.size() && i < settings::key::kListLength; ++i)
        file.writeString(settings::section::kRecentFiles, settings::key::kRecentPrefix + std::to_string(i + 1),
                         filename::toBytes(MRUList.at(i)));
    // Favourites come from the menu items and not from FavList, so UpdateFavMenu must have run
    // after a change for it to be saved. All the keys are written, and a hidden item writes an
    // empty text, which clears a favourite that was removed.
    for (int n = 1; n <= settings::key::kListLength; ++n) {
        const QAction* item = m_favoriteMenu->item(n - 1);
        file.writeString(settings::section::kFavoriteFiles, settings::key::kFavoritePrefix + std::to_string(n),
                         item->isVisible() ? filename::toBytes(PathListMenu::pathOf(item)) : std::string());
    }
    file.commitBatch();
    file.close();
}

bool TfrmMain::automaticBackups() const
{
    return mniAutomaticBackups->isChecked();
}

void TfrmMain::SuspendStayOnTop()
{
    // The mark is left alone, because ResumeStayOnTop reads it to decide whether the window goes
    // back on top.
    topmostband::set(this, false);
}

void TfrmMain::ResumeStayOnTop()
{
    if (mniStayOnTop->isChecked())
        topmostband::set(this, true);
}

QList<TfrmEdit*> TfrmMain::documentWindows() const
{
    // A new list on each call, in order of creation, so callers can go through it while windows
    // open or close. Subwindows that hold something other than a document are left out.
    QList<TfrmEdit*> windows;
    for (QMdiSubWindow* subWindow : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* window = qobject_cast<TfrmEdit*>(subWindow->widget()))
            windows << window;
    return windows;
}

void TfrmMain::updateActions(const TfrmEdit* closing)
{
    QList<TfrmEdit*> windows = documentWindows();
    // A document that reports its closing is still in the area at that moment and would keep the
    // commands enabled. With no closing window the argument is null and nothing is removed, since
    // the list holds no null entries.
    windows.removeAll(closing);
    for (QAction* item : {mniTile, mniCascade, mniArrangeIcons})
        item->setEnabled(!windows.isEmpty());
    // Where no program may keep itself on top, the option cannot be had.
    mniStayOnTop->setEnabled(topmostband::supported());
}

void TfrmMain::documentClosing(TfrmEdit* window)
{
    ActiveFormChange(window);
}

void TfrmMain::ActiveFormChange(const TfrmEdit* closing)
{
    // The closing window counts no more: the Window commands stay while another remains.
    updateActions(closing);
}

QPrinter& TfrmMain::printer()
{
    // Made on first use and kept, so printer setup and later callers work on the same object and
    // the chosen settings carry over.
    if (!m_printer)
        m_printer = PrintSystem::get().newPrinter();
    return *m_printer;
}

void TfrmMain::mniExitClick()
{
    // Goes through closeEvent, so Exit asks about unsaved documents just as closing the window
    // does.
    close();
}

void TfrmMain::btnPrintSetupClick()
{
    const SuspendedStayOnTop suspended(*this);
    dialogs::current().printerSetup(this, printer());
}

void TfrmMain::mniWindowClick()
{
    // The commands are set again before the menu appears, in case a change of windows did not come
    // with an activation.
    updateActions();
    rebuildWindowList();
}

void TfrmMain::rebuildWindowList()
{
    // The old entries go first, the separator included, as it is kept in the same list. Without
    // this each opening of the menu would add another set.
    for (QAction* action : m_windowListActions) {
        mniWindow->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListActions << mniWindow->addSeparator();
    // Nine, each under its digit; the rest are chosen from a list.
    constexpr int kListed = 9;
    for (int index = 0; index < windows.size() && index < kListed; ++index) {
        QMdiSubWindow* subWindow = windows.at(index);
        QAction* action = mniWindow->addAction(
            QStringLiteral("&%1 %2").arg(index + 1).arg(menuCaptionOf(subWindow->windowTitle())));
        action->setCheckable(true);
        action->setChecked(subWindow == m_mdiArea->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, subWindow] { m_mdiArea->setActiveSubWindow(subWindow); });
        m_windowListActions << action;
    }
    // With twelve windows the menu shows nine and this item, whose list holds all twelve and not
    // just the other three.
    if (windows.size() > kListed) {
        QAction* more = mniWindow->addAction(QStringLiteral("&More Windows..."));
        more->setObjectName(QStringLiteral("mniMoreWindows"));
        connect(more, &QAction::triggered, this, commandguard::wrap(this, [this] { mniMoreWindowsClick(); }));
        m_windowListActions << more;
    }
}

void TfrmMain::mniMoreWindowsClick()
{
    dialogs::ChoiceRequest request;
    request.caption = QStringLiteral("Select Window");
    request.label = QStringLiteral("&Select Window:");
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* subWindow : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (subWindow == m_mdiArea->activeSubWindow())
            request.current = static_cast<int>(windows.size());
        windows << subWindow;
        request.items << subWindow->windowTitle();
    }
    std::optional<int> chosen;
    {
        // The block ends the suspension when the list closes, before another window is activated.
        const SuspendedStayOnTop suspended(*this);
        chosen = dialogs::current().chooseFromList(this, request);
    }
    // The chosen window may have closed while the list was up.
    if (chosen && *chosen >= 0 && *chosen < windows.size() && windows.at(*chosen))
        m_mdiArea->setActiveSubWindow(windows.at(*chosen));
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
        // In an area 500 wide, windows 200 wide go to 0 and 200; the third would end at 600 and
        // starts at 0 again. The test for left > 0 keeps a window wider than the area at the edge.
        if (left > 0 && left + size.width() > m_mdiArea->viewport()->width())
            left = 0;
        subWindow->move(left, bottom - size.height());
        left += size.width();
    }
}

void TfrmMain::leaveTopmostForHelp()
{
    // Help stays open beside this window, so the option is truly switched off, mark included, and
    // not just suspended for a dialog. The test is needed because the click handler toggles:
    // without it, opening help would switch the option on.
    if (mniStayOnTop->isChecked())
        mniStayOnTopClick();
}

void TfrmMain::menuHelp(const QMenu* menu)
{
    // Read before the menus close, while the place of the open menu still tells which topic is
    // meant. A context of 0 or less leads to the contents.
    const int context = menubuilder::helpContextAround(menu);
    // Submenus are popups of their own, so closing goes on until none is active; otherwise an open
    // menu would hold the keyboard and mouse while help appears.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    leaveTopmostForHelp();
    HelpViewer::showContext(helpFile(), context > 0 ? context : helpfile::kContentsContext);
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
    // Opens the text as a normal document: it enters the recent list, and a missing file gives the
    // same warning as a lost recent file.
    RunMRU(filename::fromBytes(paths::join(places::programDirectory(), "readme.txt")));
}

void TfrmMain::mniAboutClick()
{
    // Declared before the dialog and so destroyed after it: the window goes back on top once the
    // about box is gone.
    const SuspendedStayOnTop suspended(*this);
    TfrmAbout about(this);
    dialogs::current().showModal(about);
}

void TfrmMain::mniToolsClick()
{
    showPreferences();
}

void TfrmMain::showPreferences(std::optional<TfrmTools::Page> page)
{
    // Lasts for the whole method. The inner block ends the dialog before the favourites menu is
    // filled again from FavList. Without a page the dialog opens where it does by default;
    // CatchLargeFile passes the word processor page.
    const SuspendedStayOnTop suspended(*this);
    {
        TfrmTools dialog(*this, this);
        if (page)
            dialog.openOnPage(*page);
        dialogs::current().showModal(dialog);
    }
    UpdateFavMenu();
}

QString TfrmMain::wordProcessor() const
{
    return m_wordProcessor;
}

void TfrmMain::setWordProcessor(const QString& path)
{
    // Takes effect at once for large files, and reaches the settings file when strMain saves at
    // exit.
    m_wordProcessor = path;
}

void TfrmMain::setDateTimeChoice(int dateChoice, int timeChoice)
{
    // Changes the numbers used in this session. What the next start reads are the stored texts,
    // which setStoredDateTimeCaptions sets; a lasting change needs both calls.
    DateChoice = dateChoice;
    TimeChoice = timeChoice;
}

void TfrmMain::setStoredDateTimeCaptions(const QString& dateCaption, const QString& timeCaption)
{
    m_storedDateChoice = dateCaption;
    m_storedTimeChoice = timeCaption;
}

void TfrmMain::mniOptionsClick()
{
    // Asked afresh whenever the menu opens, since the default editor can be changed outside this
    // program. It has to come before the hints, which are worded by the marks: each tells what a
    // click would do now.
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
    // The mark is what gets stored and the copy is what eventFilter tests, so both have to move
    // together.
    m_toolTipsOn = mniButtonHints->isChecked();
}

void TfrmMain::mniAutomaticBackupsClick()
{
    mniAutomaticBackups->setChecked(!mniAutomaticBackups->isChecked());
}

void TfrmMain::mniMainStatusBarClick()
{
    mniMainStatusBar->setChecked(!mniMainStatusBar->isChecked());
    // The frame and the bar have separate visibility entries in the storage. Hiding one alone
    // would bring back a mixed state at the next start.
    bvlInformation->setVisible(mniMainStatusBar->isChecked());
    statusBar()->setVisible(mniMainStatusBar->isChecked());
}

void TfrmMain::mniStayOnTopClick()
{
    mniStayOnTop->setChecked(!mniStayOnTop->isChecked());
    if (mniStayOnTop->isChecked())
        topmostband::set(this, true);
    else
        SuspendStayOnTop(); // the option's own effect, not a bracket
}

void TfrmMain::mniCustomizeClick()
{
    barTool->openCustomizeDialog();
}

void TfrmMain::mniExploreClick()
{
    // The choice is written at once and not left for the exit, so it is already in the settings
    // file while this program runs.
    setMainBarStyle(true);
    SaveMainBarStyle();
}

void TfrmMain::mniStandardClick()
{
    setMainBarStyle(false);
    SaveMainBarStyle();
}

void TfrmMain::setMainBarStyle(bool explore)
{
    mniExplore->setChecked(explore);
    mniStandard->setChecked(!explore);
    // setOptions replaces the whole set, so AllowDrag has to stand in both branches or the bar
    // could no longer be dragged in one style. The explicit Options gives both branches of the
    // conditional the same type.
    barTool->setOptions(explore ? SpeedBar::AllowDrag | SpeedBar::FlatButtons : SpeedBar::Options(SpeedBar::AllowDrag));
}

void TfrmMain::SaveMainBarStyle()
{
    ProfileFile file = settings::openSettings();
    // These keys lie in the section of the edit form, apart from the mniExplore and mniStandard
    // entries that strMain keeps for the main form. Both are written, so the mark that was just
    // cleared does not stay behind as true.
    file.writeString(settings::section::kEditForm, settings::keyOf(settings::entry::kMainExplore),
                     settings::booleanText(mniExplore->isChecked()));
    file.writeString(settings::section::kEditForm, settings::keyOf(settings::entry::kMainStandard),
                     settings::booleanText(mniStandard->isChecked()));
    file.close();
}

void TfrmMain::barToolPosChanged()
{
    // Called when the bar reports a new position and on each resize of the window, so it can run
    // many times in a row.
    barTool->fitThickness();
}
