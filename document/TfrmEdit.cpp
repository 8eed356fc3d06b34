/*
 * Runs one document window: a text area with its menus, tool bar, status panels and dialogs, and
 * the loading and saving of its file. Menu items, keys and tool buttons share actions whose
 * handlers work on the text area; its change signals lead to mmoMemoChange(), which refreshes the
 * panels and the enabled commands. Saving goes from mniSaveClick(), by way of mniSaveAsClick()
 * while there is no name, to writeTo(), which uses m_fileIdentity and m_fileAbsent to notice a
 * file that changed meanwhile. Font, edit bar style and bar arrangement are carried to the other
 * open windows through the host.
 */
#include "document/TfrmEdit.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "document/core/BackupName.h"
#include "document/core/ByteCountText.h"
#include "document/core/CaseConversion.h"
#include "document/EmergencyCopy.h"
#include "document/TfrmProperties.h"
#include "platform/ClipboardState.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/FileName.h"
#include "platform/FormStorage.h"
#include "platform/Hints.h"
#include "platform/KeyboardState.h"
#include "platform/MenuBuilder.h"
#include "platform/PopupMenu.h"
#include "platform/PrintChannel.h"
#include "platform/SpeedBar.h"
#include "platform/SpeedButtons.h"
#include "platform/StatusPanel.h"
#include "platform/SystemClock.h"
#include "platform/TextArea.h"
#include "settings/Settings.h"
#include "spell/TSpellDlg.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>

#include <limits>

namespace {

// Points into the QString's own buffer without copying, so the string has to outlive the view. A
// temporary lasts until the end of the full expression: view(mmoMemo->text()) may be an argument
// of a call, but must not be stored in a variable.
std::u16string_view view(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString byteCountText(std::size_t bytes)
{
    return QString::fromStdString(
        documentfile::byteCountText(bytes, QLocale::system().groupSeparator().toStdString()));
}

// The panels are placed by hand with one pixel between neighbours: pnlTypeEdit has left 2 and
// width 82, so it ends before 84, and pnlModified starts at 85. Widening one panel means moving
// those to its right. Top 2 and height 22 centre it in the bar's 26 pixels.
QLabel* statusPanel(QWidget* parent, const char* name, const char* shows, int left, int width,
                    Qt::Alignment alignment, const QString& caption)
{
    auto* panel = new StatusPanel(QString::fromLatin1(shows), parent);
    panel->setText(caption);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    panel->setGeometry(left, 2, width, 22);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    panel->setFont(font);
    return panel;
}

} // namespace

// The order of the steps counts. The tool bar's buttons and the stored check marks refer to
// actions, so createActions() comes first; restore() writes into the text area, the actions and
// the bar, so it runs once they all exist.
TfrmEdit::TfrmEdit(DocumentHost& host, QWidget* parent) : QMainWindow(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmEdit"));
    // Closing does not delete the object; closeEvent() reports the closing to the host instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(596, 422);

    mmoMemo = new TextArea(this);
    mmoMemo->setObjectName(QStringLiteral("mmoMemo"));
    mmoMemo->setAccessibleName(QStringLiteral("Document text"));
    mmoMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(mmoMemo);

    createActions();
    createToolBar();
    createStatusBar();
    createStorage();
    mmoMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mmoMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu().popup(mmoMemo->viewport()->mapToGlobal(at)); });
    dlgSpell = new TSpellDlg(this);
    dlgSpell->setObjectName(QStringLiteral("dlgSpell"));
    // A run moves the selection to each word in question and back at its end.
    connect(dlgSpell, &TSpellDlg::selectionMoved, this, [this] { UpdateCaretPos(); });

    connect(mmoMemo, &QPlainTextEdit::textChanged, this, [this] {
        // An edit went in: a refused one's notice no longer applies.
        m_host.clearNotice();
        mmoMemoChange();
    });
    // A save clears the modified mark without touching the text, so textChanged alone would leave
    // the Modified panel as it was.
    connect(mmoMemo, &QPlainTextEdit::modificationChanged, this, [this] { mmoMemoChange(); });
    // A click can make or drop a selection without any edit, and Cut, Copy and Delete depend on
    // the selection.
    connect(mmoMemo, &TextArea::clicked, this, [this] {
        updateActions();
        UpdateCaretPos();
    });
    connect(mmoMemo, &TextArea::keyReleased, this, [this] { UpdateCaretPos(); });
    connect(mmoMemo, &TextArea::mousePressed, this, [this] { UpdateCaretPos(); });
    // The text area refuses an edit that would not fit; the notice stays until the next edit goes
    // in, when the textChanged handler above clears it.
    connect(mmoMemo, &TextArea::editRefused, this, [this] {
        m_host.showNotice(QStringLiteral("The document is full (%1)").arg(byteCountText(textfile::kCapacity)));
    });

    // The toggle keys' panels follow the keyboard's state changes, program-wide.
    connect(&keyboardstate::Watcher::instance(), &keyboardstate::Watcher::changed, this,
            [this] { tmrKeyStateTimer(); });
    // The watcher's signal tells of changes only, so the first state is read here.
    tmrKeyStateTimer();

    // The stored settings go in first; the arrangement of a window that is already open then takes
    // the place of the stored one.
    strEdit->restore();
    shareEditBarArrangement();

    // Without a store m_emergencyCopy stays null, which is why closeEvent() and restoreUnsaved()
    // test it before use.
    if (std::shared_ptr<recovery::Store> store = m_host.recoveryStore())
        m_emergencyCopy = std::make_unique<EmergencyCopy>(std::move(store), *mmoMemo, [this] {
            recovery::Copy copy;
            // An untitled document leaves the path empty, and restoreUnsaved() takes an empty path
            // as the sign of an untitled document.
            if (!isUntitled())
                copy.path = filename::toBytes(m_path);
            copy.file = m_fileIdentity;
            return copy;
        });
}

// Defaulted here, where the included headers make EmergencyCopy and FormStorage complete types: a
// std::unique_ptr can delete only a complete type.
TfrmEdit::~TfrmEdit() = default;

// Each row passes the address of the member that receives its action. A member can therefore be
// used only after its addCommands() call, as the alignment group below, createToolBar() and
// createStorage() do.
void TfrmEdit::createActions()
{
    using namespace menubuilder;
    // Joins modifiers and key with a fold over the | operator: key(Qt::CTRL, Qt::Key_N) gives
    // Ctrl+N, and a single argument such as Qt::Key_F5 is taken as it is.
    const auto key = [](auto... keys) { return QKeySequence((keys | ...)); };
    // Turns a member function without parameters into the callable that a row needs, bound to this
    // window.
    const auto run = [this](void (TfrmEdit::*handler)()) { return [this, handler] { (this->*handler)(); }; };

    mniFile = topMenu(this, "mniFile", QStringLiteral("&File"), QStringLiteral("File"), 0, 1005);
    addCommands(this, mniFile, {
        {&mniNew, "mniNew", QStringLiteral("&New"), QStringLiteral("New workspace"), key(Qt::CTRL, Qt::Key_N), [this] { m_host.NewChild(); }},
        {&mniOpen, "mniOpen", QStringLiteral("&Open..."), QStringLiteral("Open..."), key(Qt::CTRL, Qt::Key_O), [this] { m_host.OpenChild(); }},
    });
    // The lists are the main window's, and so are their submenus: one pair
    // for every window instead of sixteen items in each.
    mniFile->addMenu(m_host.recentFilesMenu());
    mniFile->addMenu(m_host.favoriteFilesMenu());
    addCommands(this, mniFile, {
        {&mniClose, "mniClose", QStringLiteral("&Close"), QStringLiteral("Close current workspace"), {}, run(&TfrmEdit::closeHostWindow)},
        {},
        {&mniSave, "mniSave", QStringLiteral("&Save"), QStringLiteral("Save current workspace"), key(Qt::CTRL, Qt::Key_S), run(&TfrmEdit::mniSaveClick)},
        {&mniSaveAs, "mniSaveAs", QStringLiteral("Save &As..."), QStringLiteral("Save current workspace under new name..."), {}, run(&TfrmEdit::mniSaveAsClick)},
        {},
        {&mniCMain, "mniCMain", QStringLiteral("Customize &Main Tool Bar..."), QStringLiteral("Customize main tool bar..."), {}, [this] { m_host.mniCustomizeClick(); }},
        {&mniCEdit, "mniCEdit", QStringLiteral("Customize &Edit Tool Bar..."), QStringLiteral("Customize edit tool bar..."), {}, run(&TfrmEdit::mniCEditClick)},
        {},
        {&mniPrint, "mniPrint", QStringLiteral("&Print..."), QStringLiteral("Print current workspace..."), key(Qt::CTRL, Qt::Key_P), run(&TfrmEdit::mniPrintClick)},
        {&mniPrintSetup, "mniPrintSetup", QStringLiteral("P&rinter Setup..."), QStringLiteral("Printer Setup..."), {}, [this] { m_host.btnPrintSetupClick(); }},
        {},
        {&mniExit, "mniExit", QStringLiteral("E&xit"), QStringLiteral("Exit Wrenlet+"), {}, [this] { m_host.mniExitClick(); }},
    });

    mniEdit = topMenu(this, "mniEdit", QStringLiteral("&Edit"), QStringLiteral("Edit"), 1, 1003);
    addCommands(this, mniEdit, {
        {&mniCut, "mniCut", QStringLiteral("Cu&t"), QStringLiteral("Cut selected text to clipboard"), key(Qt::CTRL, Qt::Key_X), run(&TfrmEdit::CutToClipboard)},
        {&mniCopy, "mniCopy", QStringLiteral("&Copy"), QStringLiteral("Copy selected text to clipboard"), key(Qt::CTRL, Qt::Key_C), run(&TfrmEdit::CopyToClipboard)},
        {&mniPaste, "mniPaste", QStringLiteral("&Paste"), QStringLiteral("Paste text from clipboard"), key(Qt::CTRL, Qt::Key_V), run(&TfrmEdit::PasteFromClipboard)},
        {&mniDelete, "mniDelete", QStringLiteral("De&lete"), QStringLiteral("Delete highlighted text"), key(Qt::CTRL, Qt::Key_D), run(&TfrmEdit::Delete)},
        {},
        {&mniSelectAll, "mniSelectAll", QStringLiteral("Select &All"), QStringLiteral("Select all text"), key(Qt::CTRL, Qt::Key_A), run(&TfrmEdit::SelectAll)},
        {},
        {&mniDateTime, "mniDateTime", QStringLiteral("&Date && Time"), QStringLiteral("Date - time stamp current workspace"), key(Qt::Key_F5), run(&TfrmEdit::mniDateTimeClick)},
    });

    mniCharacter = topMenu(this, "mniCharacter", QStringLiteral("&Character"), QStringLiteral("Character"), 1, 1001);
    // The Word Wrap hint depends on the current state, so it is set just before the menu appears.
    connect(mniCharacter, &QMenu::aboutToShow, this, commandguard::wrap(this, [this] { mniCharacterClick(); }));
    addCommands(this, mniCharacter, {
        {&mniLeft, "mniLeft", QStringLiteral("&Left"), QStringLiteral("Left justify text"), {}, [this] { AlignClick(mniLeft, AlignPress::MenuItem); }, Mark::On},
        {&mniCenter, "mniCenter", QStringLiteral("&Center"), QStringLiteral("Center text"), {}, [this] { AlignClick(mniCenter, AlignPress::MenuItem); }, Mark::Off},
        {&mniRight, "mniRight", QStringLiteral("&Right"), QStringLiteral("Right justify text"), {}, [this] { AlignClick(mniRight, AlignPress::MenuItem); }, Mark::Off},
        {},
        {&mniWordWrap, "mniWordWrap", QStringLiteral("&Word Wrap"), QStringLiteral("Word wrap"), {}, run(&TfrmEdit::SetWordWrap), Mark::On},
        {},
        {&mniFont, "mniFont", QStringLiteral("&Font..."), QStringLiteral("Change font in current workspace..."), {}, run(&TfrmEdit::btnFontClick)},
        {},
    });
    // ExclusiveOptional allows at most one mark and also none, a state that a tool button press on
    // the marked alignment leads to (see AlignClick).
    m_alignment = new QActionGroup(this);
    m_alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* item : {mniLeft, mniCenter, mniRight})
        m_alignment->addAction(item);
    mniConvert = submenu(mniCharacter, "mniConvert", QStringLiteral("C&onvert"), QString());
    // Opening the submenu is the only time Capitalize is enabled or disabled; the general refresh
    // leaves that item alone.
    connect(mniConvert, &QMenu::aboutToShow, this, commandguard::wrap(this, [this] { mniConvertClick(); }));
    addCommands(this, mniConvert, {
        {&mniToUppercase, "mniToUppercase", QStringLiteral("to &Uppercase"), QStringLiteral("Convert text to uppercase"), {}, run(&TfrmEdit::mniToUppercaseClick)},
        {&mniToLowercase, "mniToLowercase", QStringLiteral("to &Lowercase"), QStringLiteral("Convert text to lowercase"), {}, run(&TfrmEdit::mniToLowercaseClick)},
        {&mniCapitalize, "mniCapitalize", QStringLiteral("&Capitalize"), QStringLiteral("Capitalize selected text"), {}, run(&TfrmEdit::mniCapitalizeClick)},
    });

    mniSearch = topMenu(this, "mniSearch", QStringLiteral("&Search"), QStringLiteral("Search"), 1, 1009);
    addCommands(this, mniSearch, {
        {&mniFind, "mniFind", QStringLiteral("&Find..."), QStringLiteral("Find selected text in workspace..."), key(Qt::CTRL, Qt::Key_F), run(&TfrmEdit::btnFindClick)},
        {&mniFindNext, "mniFindNext", QStringLiteral("Find &Next"), QStringLiteral("Find next"), key(Qt::Key_F3), run(&TfrmEdit::mniFindNextClick)},
        {&mniReplace, "mniReplace", QStringLiteral("&Replace..."), QStringLiteral("Find and replace selected text in workspace..."), key(Qt::CTRL, Qt::Key_H), run(&TfrmEdit::mniReplaceClick)},
    });

    mniToolBar = topMenu(this, "mniToolBar", QStringLiteral("&Tool Bar"), QString(), 11, 0);
    QMenu* mniMTool = submenu(mniToolBar, "mniMTool", QStringLiteral("&Main Tool Bar"), QString());
    // The main bar's style pair and the edit bar's pair each get a group of their own, so that a
    // choice in one leaves the marks of the other.
    QActionGroup* mainStyle = choice(this);
    addCommands(this, mniMTool, {
        {&mniMExplore, "mniMExplore", QStringLiteral("I&Explorer Style"), QStringLiteral("Display main tool bar with flat buttons"), {}, run(&TfrmEdit::mniMExploreClick), Mark::On, mainStyle},
        {&mniMStandard, "mniMStandard", QStringLiteral("&Standard Style"), QStringLiteral("Display main tool bar with raised buttons"), {}, run(&TfrmEdit::mniMStandardClick), Mark::Off, mainStyle},
    });
    QMenu* mniETool = submenu(mniToolBar, "mniETool", QStringLiteral("&Edit Tool Bar"), QString());
    QActionGroup* editStyle = choice(this);
    addCommands(this, mniETool, {
        {&mniEExplore, "mniEExplore", QStringLiteral("I&Explorer Style"), QStringLiteral("Display edit tool bar with flat buttons"), {}, run(&TfrmEdit::mniEExploreClick), Mark::On, editStyle},
        {&mniEStandard, "mniEStandard", QStringLiteral("&Standard Style"), QStringLiteral("Display edit tool bar with raised buttons"), {}, run(&TfrmEdit::mniEStandardClick), Mark::Off, editStyle},
    });
    // Only on the pop-up menu.
    addCommand(this, {&puiProperties, "puiProperties", QStringLiteral("Pr&operties..."), QStringLiteral("Display properties of current workspace..."), {}, [this] { puiPropertiesClick(); }});
    // Spell Check has no menu item, and Tab never reaches a tool bar: its key
    // belongs to the window, so that it works wherever the focus is in this
    // document window (and only there), with the button taken off the bar too.
    // The hint is the button's: the tool tip names the key, the information
    // panel shows nothing.
    addCommand(this, {&keySpell, "keySpell", QStringLiteral("Spell Check"), QStringLiteral("Spell Check (F7)|"), key(Qt::Key_F7), run(&TfrmEdit::btnSpellClick)});
    keySpell->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(keySpell);
}

// Builds the menu at the first request and keeps it in pumPopup for later ones. The constructor
// does not need it, and a window whose text is never right-clicked goes without.
QMenu& TfrmEdit::popupMenu()
{
    if (pumPopup)
        return *pumPopup;
    pumPopup = new PopupMenu(QStringLiteral("Document text menu"), *this);
    pumPopup->setObjectName(QStringLiteral("pumPopup"));
    // It gathers items of several menus, whose letters clash (Font and Find
    // both take F): it shows them as items of its own.
    const auto twin = [this](const char* name, const char* caption, QAction* command) {
        return menubuilder::twin(this, name, QString::fromLatin1(caption), command);
    };
    menubuilder::addActions(pumPopup, {twin("puiCut", "Cu&t", mniCut), twin("puiCopy", "&Copy", mniCopy),
                                       twin("puiPaste", "&Paste", mniPaste), twin("puiDelete", "De&lete", mniDelete),
                                       nullptr, twin("puiSelectAll", "Select &All", mniSelectAll), nullptr,
                                       twin("puiFont", "&Font...", mniFont), nullptr,
                                       twin("puiFind", "F&ind...", mniFind), twin("puiFindNext", "Find &Next", mniFindNext),
                                       twin("puiReplace", "&Replace...", mniReplace), nullptr, puiProperties});
    return *pumPopup;
}

// Runs after createActions(), because each row names the action whose command the button carries.
// Spell Check has no menu item, so its button takes keySpell.
void TfrmEdit::createToolBar()
{
    barEdit = new SpeedBar(QStringLiteral("barEdit"), QStringLiteral("TfrmEdit"), this);
    barEdit->setWindowTitle(QStringLiteral("Document tool bar"));
    barEdit->setButtonSize({23, 23});
    barEdit->setButtonOffsets(3, 3);
    // The same start as the edit style marks in createActions(), where the flat style is the
    // marked one. Change both together; the stored options may replace them in restore().
    barEdit->setOptions(SpeedBar::AllowDrag | SpeedBar::FlatButtons);
    addToolBar(Qt::TopToolBarArea, barEdit);
    // Every button shows its command's state; only the alignment buttons
    // press differently from their menu items.
    addSpeedButtons(*barEdit, *this, {
        {&btnSave, "File Menu", "btnSave", "Save Workspace", mniSave},
        {&btnSaveAs, "File Menu", "btnSaveAs", "Save Workspace As", mniSaveAs},
        {&btnPrint, "File Menu", "btnPrint", "Print Workspace", mniPrint},
        {&btnClose, "File Menu", "btnClose", "Close", mniClose},
        {&btnCut, "Edit Menu", "btnCut", "Cut Text", mniCut},
        {&btnCopy, "Edit Menu", "btnCopy", "Copy Text", mniCopy},
        {&btnPaste, "Edit Menu", "btnPaste", "Paste Text", mniPaste},
        {&btnDelete, "Edit Menu", "btnDelete", "Delete Text", mniDelete},
        {&btnSelectAll, "Edit Menu", "btnSelectAll", "Select All", mniSelectAll},
        {&btnDateTime, "Edit Menu", "btnDateTime", "Date - Time", mniDateTime},
        {&btnSpell, "Edit Menu", "btnSpell", "Spell Check", keySpell},
        {&btnLeft, "Character Menu", "btnLeft", "Left Justify", mniLeft, [this] { AlignClick(mniLeft, AlignPress::ToolButton); }},
        {&btnCenter, "Character Menu", "btnCenter", "Center Text", mniCenter, [this] { AlignClick(mniCenter, AlignPress::ToolButton); }},
        {&btnRight, "Character Menu", "btnRight", "Right Justify", mniRight, [this] { AlignClick(mniRight, AlignPress::ToolButton); }},
        {&btnWordWrap, "Character Menu", "btnWordWrap", "Word Wrap", mniWordWrap},
        {&btnFont, "Character Menu", "btnFont", "Change Font", mniFont},
        {&btnFind, "Search Menu", "btnFind", "Find", mniFind},
        {&btnReplace, "Search Menu", "btnReplace", "Replace", mniReplace},
    });
    // Renews the Word Wrap button's hint while the mouse moves over the bar, so that the hint
    // names what a press would do now.
    connect(barEdit, &SpeedBar::mouseMoved, this, [this] { btnWordWrapMouseMove(); });
}

void TfrmEdit::createStatusBar()
{
    auto* pnlStatusBar = new QWidget(this);
    pnlStatusBar->setObjectName(QStringLiteral("pnlStatusBar"));
    pnlStatusBar->setFixedHeight(26);
    pnlTypeEdit = statusPanel(pnlStatusBar, "pnlTypeEdit", "Line and column", 2, 82, Qt::AlignHCenter, QStringLiteral("Text Edit"));
    pnlModified = statusPanel(pnlStatusBar, "pnlModified", "Modified", 85, 79, Qt::AlignLeft, QString());
    pnlFilePath = statusPanel(pnlStatusBar, "pnlFilePath", "File path", 165, 235, Qt::AlignLeft, QString());
    // This caption stands only until Open() or the first mmoMemoChange() puts the size there.
    pnlNumBytes = statusPanel(pnlStatusBar, "pnlNumBytes", "Size in bytes", 401, 97, Qt::AlignHCenter, QStringLiteral("pnlNumBytes"));
    pnlInsert = statusPanel(pnlStatusBar, "pnlInsert", "Insert mode", 499, 33, Qt::AlignHCenter, QStringLiteral("INS"));
    pnlNumLock = statusPanel(pnlStatusBar, "pnlNumLock", "Num Lock", 533, 33, Qt::AlignHCenter, QStringLiteral("NUM"));
    pnlCapitals = statusPanel(pnlStatusBar, "pnlCapitals", "Caps Lock", 567, 33, Qt::AlignHCenter, QStringLiteral("CAP"));
    auto* bar = new QStatusBar(this);
    bar->setAccessibleName(QStringLiteral("Document status bar"));
    bar->setSizeGripEnabled(false);
    bar->setContentsMargins(0, 0, 0, 0);
    // A permanent widget, so that no passing message ever covers the panels.
    bar->addPermanentWidget(pnlStatusBar, 1);
    setStatusBar(bar);
}

// Ties entries of the settings file to functions that read and set the live objects; no value
// moves yet. The constructor calls restore(), closeEvent() calls save(), and Open() calls
// discard() for a window whose file did not load.
void TfrmEdit::createStorage()
{
    strEdit = std::make_unique<FormStorage>(this, QString::fromLatin1(settings::section::kEditForm),
                                            &settings::settingsFilePath, FormStorage::Placement::SaveOnly);
    strEdit->addFont(QString::fromLatin1(settings::entry::kMemoFont),
                     [this] { return FontValue::fromFont(mmoMemo->font(), m_memoColour); },
                     [this](const FontValue& font) { setMemoFont(font); });
    strEdit->addChecked(QStringLiteral("mniCenter.Checked"), mniCenter);
    strEdit->addChecked(QStringLiteral("mniLeft.Checked"), mniLeft);
    strEdit->addChecked(QStringLiteral("mniRight.Checked"), mniRight);
    // The index is cast to TextArea::Alignment and back, so the names have to stand in the order
    // of that enumeration's values.
    strEdit->addEnumeration(
        QStringLiteral("mmoMemo.Alignment"),
        {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"), QStringLiteral("taCenter")},
        [this] { return static_cast<int>(mmoMemo->alignment()); },
        [this](int index) { mmoMemo->setAlignment(static_cast<TextArea::Alignment>(index)); });
    // A button's stored down state is its item's check mark, kept again
    // under the button's name.
    for (SpeedItem* button : {btnCenter, btnLeft, btnRight})
        strEdit->addBoolean(button->name() + QStringLiteral(".Down"), [button] { return button->isDown(); },
                            [item = button->command()](bool down) {
                                // Only a true value acts. A false one is passed over, so the two
                                // buttons that are up cannot take away a mark that another entry
                                // has restored.
                                if (down)
                                    item->setChecked(true);
                            });
    strEdit->addSet(QString::fromLatin1(settings::entry::kEditBarOptions), SpeedBar::optionNames(),
                    [this] { return static_cast<unsigned>(barEdit->options().toInt()); },
                    [this](unsigned options) { barEdit->setOptions(SpeedBar::Options::fromInt(static_cast<int>(options))); });
    strEdit->addChecked(QString::fromLatin1(settings::entry::kMainExplore), mniMExplore);
    strEdit->addChecked(QString::fromLatin1(settings::entry::kMainStandard), mniMStandard);
    strEdit->addChecked(QString::fromLatin1(settings::entry::kEditExplore), mniEExplore);
    strEdit->addChecked(QString::fromLatin1(settings::entry::kEditStandard), mniEStandard);
    strEdit->addLayout(barEdit);
}

// Applies font and colour to this window only; btnFontClick() calls it for every open window, and
// the storage calls it on restore. The stored colour number is kept in m_memoColour because it may
// name a system colour, which the palette's resolved colour no longer shows.
void TfrmEdit::setMemoFont(const FontValue& font)
{
    m_memoColour = font.colour;
    QFont qfont = font.toFont();
    // A stored font without a name keeps the family in use, and takes its other attributes from
    // the stored value.
    if (font.name.isEmpty())
        qfont.setFamily(mmoMemo->font().family());
    mmoMemo->setFont(qfont);
    QPalette palette = mmoMemo->palette();
    palette.setColor(QPalette::Text, FontValue::toColour(font.colour));
    mmoMemo->setPalette(palette);
}

FontValue TfrmEdit::memoFont() const
{
    return FontValue::fromFont(mmoMemo->font(), m_memoColour);
}

bool TfrmEdit::isModified() const
{
    return mmoMemo->isModified();
}

const textfile::Format& TfrmEdit::fileFormat() const
{
    return mmoMemo->format();
}

QString TfrmEdit::pathCaption() const
{
    // The panel shows a name that is not UTF-8 as the user sees it.
    return m_naming == Naming::Named ? QLatin1Char(' ') + m_path : pnlFilePath->text();
}

QString TfrmEdit::sizeCaption() const
{
    return pnlNumBytes->text();
}

QList<QMenu*> TfrmEdit::mergedMenus() const
{
    return {mniFile, mniEdit, mniCharacter, mniSearch, mniToolBar};
}

// Brings the panels and the commands up to date at the first showing only. A later show, as when
// the user comes back to the window, finds them kept current by the signals.
void TfrmEdit::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    mmoMemoChange();
}

bool TfrmEdit::event(QEvent* event)
{
    // Status texts go to the main window's information panel, not to this
    // window's status bar.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

// Inside the main window the parent is the MDI frame. Closing the frame closes this window with
// it, so closeEvent() still asks about unsaved text; closing only the inner window would not be
// the same as the frame's own close button.
void TfrmEdit::closeHostWindow()
{
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
        subWindow->close();
    else
        close();
}

// The question comes before anything else: a refusal leaves the settings, the emergency copy and
// the host's list of windows untouched. Once the close is agreed, the settings are saved while the
// window still counts as open, and the host is told last.
void TfrmEdit::closeEvent(QCloseEvent* event)
{
    if (!m_closeAgreed && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // A spell check waiting for the user ends as if it was cancelled.
    dlgSpell->cancelRun();
    commandguard::run(this, [this] { strEdit->save(); });
    // Closed by the user's answer: the unsaved text is no longer wanted.
    if (m_emergencyCopy)
        m_emergencyCopy->discard();
    m_host.documentClosing(this);
    event->accept();
}

// Returns whether the window may close. An unmodified text passes without a question, No gives the
// text up, and Cancel keeps the window open.
bool TfrmEdit::FormCloseQuery()
{
    if (!mmoMemo->isModified())
        return true;
    const SuspendedStayOnTop suspended(m_host);
    const dialogs::Button answer = dialogs::confirm(
        this, dialogs::headed(QStringLiteral("Save Changes to '%1'?").arg(documentName())),
        dialogs::Button::Yes | dialogs::Button::No | dialogs::Button::Cancel);
    bool mayClose = answer == dialogs::Button::No;
    if (answer == dialogs::Button::Yes) {
        // A save that failed, or a save dialog the user cancelled, keeps the
        // window open rather than dropping the text.
        mniSaveClick();
        mayClose = !mmoMemo->isModified();
    }
    return mayClose;
}

// Leaves m_path empty although the panel shows a full path: that path is only where the document
// would go, and the first save asks for a name because m_naming is not Named.
void TfrmEdit::makeUntitled(const QString& folder)
{
    m_naming = Naming::Untitled;
    m_path.clear();
    setWindowTitle(QString::fromLatin1(kUntitledName));
    pnlFilePath->setText(QLatin1Char(' ') + filename::shown(filename::fromBytes(paths::join(filename::toBytes(folder), kUntitledName))));
}

// Rebuilds a window from a recovery copy. The text comes from the copy and not from the file, so
// the document starts out modified, and the file's state as the copy recorded it becomes the one
// that the next save expects to find.
void TfrmEdit::restoreUnsaved(const recovery::Copy& copy, const QString& folder)
{
    if (copy.path.empty())
        makeUntitled(folder);
    else
        takeName(filename::fromBytes(copy.path));
    // A file that another program changed since is not overwritten unasked.
    m_fileIdentity = copy.file;
    // A path without a recorded file means that the file did not exist when the copy was made. The
    // save then expects to find none, and asks if one has appeared since.
    m_fileAbsent = !copy.path.empty() && !copy.file;
    mmoMemo->setFormat(copy.format);
    mmoMemo->loadText(QString::fromStdU16String(copy.text));
    mmoMemo->setSelection(0, 0);
    // Has to follow loadText(), and to precede writeNow()'s follow-up work: EmergencyCopy discards
    // the copy of a text that is not modified.
    mmoMemo->setModified(true);
    mmoMemoChange();
    // Puts the copy on the disk before going on, without the usual pause, so that the restored
    // text is not held in memory alone.
    if (m_emergencyCopy)
        m_emergencyCopy->writeNow();
}

// Gives the document its name without touching the disk: "/home/me/notes.txt" puts "notes.txt" in
// the title and the whole path in the panel and its tool tip. Callers set m_fileIdentity and
// m_fileAbsent themselves, as what is known of the file differs between opening, restoring and
// Save As.
void TfrmEdit::takeName(const QString& path)
{
    m_naming = Naming::Named;
    m_path = path;
    setWindowTitle(filename::shown(path.section(QLatin1Char('/'), -1)));
    // The host's dialog state is shared, so the next Open or Save As dialog of any window starts
    // in this document's folder.
    m_host.openDialog().initialDirectory = filename::fromBytes(paths::initialDirectoryOf(filename::toBytes(path)));
    pnlFilePath->setText(QLatin1Char(' ') + filename::shown(path));
    pnlFilePath->setToolTip(filename::shown(path));
}

// Loads a file into this window and tells the caller how it went. Text, name and file identity
// change only once the load has succeeded; a refused file leaves them as they were. A missing file
// becomes a new, empty document under its name when the caller asks for StartNew.
TfrmEdit::OpenResult TfrmEdit::Open(const QString& givenPath, MissingFile missing)
{
    // A relative name from the command line is kept as the full path, so
    // that the recent list opens the same file from anywhere.
    const QString path = filename::absolute(givenPath);
    const textfile::LoadResult loaded = textfile::load(filename::toBytes(path));
    if (!loaded.document) {
        // No error box here: the host makes its own offer for a large file.
        if (loaded.error == textfile::LoadError::TooLarge) {
            strEdit->discard();
            m_host.CatchLargeFile(path);
            return OpenResult::TooLarge;
        }
        // An empty path cannot name a new document and falls through to the error box.
        if (loaded.error == textfile::LoadError::Missing && missing == MissingFile::StartNew && !path.isEmpty()) {
            takeName(path);
            // Remembers that there was no file, so that a save asks before it replaces one made in
            // the meantime.
            m_fileAbsent = true;
            pnlNumBytes->setText(byteCountText(mmoMemo->byteSize()));
            return OpenResult::NewFile;
        }
        // The window goes unseen; the settings stay those of the windows the user had.
        strEdit->discard();
        const SuspendedStayOnTop suspended(m_host);
        dialogs::error(this, dialogs::headed(loadFailureText(path, loaded.error)));
        return OpenResult::Refused;
    }
    mmoMemo->setFormat(loaded.document->format);
    mmoMemo->loadText(QString::fromStdU16String(loaded.document->text));
    mmoMemo->setSelection(0, 0);
    // Comes after loadText(): text that has just been read matches its file, and closing must not
    // ask about it.
    mmoMemo->setModified(false);
    takeName(path);
    pnlNumBytes->setText(byteCountText(mmoMemo->byteSize()));
    pnlModified->clear();
    // Kept for writeTo(), which hands it to the write as the state the file should still be in.
    m_fileIdentity = loaded.identity;
    // Only a file that was really read enters the recent list; the new, refused and too large
    // cases return earlier.
    m_host.AddMRU(path);
    return OpenResult::Opened;
}

// Looks at the path again to tell apart causes that share one error value: a folder from a device,
// and a missing permission from a failed read. None and TooLarge get no reason, since Open() does
// not come here with them.
QString TfrmEdit::loadFailureText(const QString& path, textfile::LoadError error)
{
    QString reason;
    switch (error) {
    case textfile::LoadError::None:
    case textfile::LoadError::TooLarge:
        break;
    case textfile::LoadError::Missing:
        reason = QStringLiteral("There is no such file.");
        break;
    case textfile::LoadError::NotAFile:
        reason = paths::isFolder(filename::toBytes(path)) ? QStringLiteral("It is a folder, not a file.")
                                         : QStringLiteral("It is a device or other special file, not a text file.");
        break;
    case textfile::LoadError::Unreadable:
        reason = paths::isReadable(filename::toBytes(path)) ? QStringLiteral("Reading it failed.")
                                              : QStringLiteral("You have no permission to read it.");
        break;
    case textfile::LoadError::Binary:
        return QStringLiteral("%1 holds binary data.\rWrenlet+ opens text files only.").arg(path);
    }
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a path containing "%2" would have the reason put inside it.
    return QStringLiteral("%1 could not be opened.\r%2").arg(path, reason);
}

// A document without a name goes through Save As, which comes back here once it has one. The
// modified mark is cleared only when writeTo() reports success; FormCloseQuery() reads that mark
// to learn whether the save worked.
void TfrmEdit::mniSaveClick()
{
    if (m_naming != Naming::Named) {
        // Only an untitled document gets the pattern as its suggestion; otherwise the dialog shows
        // the name it was given last.
        if (m_naming == Naming::Untitled)
            m_saveDialogFileName = QStringLiteral("*.txt");
        mniSaveAsClick();
        return;
    }
    if (writeTo(m_path)) {
        mmoMemo->setModified(false);
        pnlModified->clear();
    }
}

// Asks for a name and then saves under it. A cancelled dialog leaves the document's name, file
// state and text as they were, because nothing is taken over before an answer is final.
void TfrmEdit::mniSaveAsClick()
{
    const SuspendedStayOnTop suspended(m_host);
    const OpenDialogState& shared = m_host.openDialog();
    dialogs::FileRequest request;
    request.caption = QStringLiteral("Save As");
    request.filter = shared.filter;
    request.filterIndex = shared.filterIndex;
    request.initialDirectory = shared.initialDirectory;
    request.fileName = m_saveDialogFileName;
    std::optional<dialogs::FileAnswer> answer = dialogs::current().saveFile(this, request);
    // Another file's contents go only when the user says so; No goes back to the dialog.
    while (answer && !answer->path.isEmpty() && paths::exists(filename::toBytes(answer->path)) &&
           dialogs::confirm(this, dialogs::headed(QStringLiteral("%1 already exists.\rReplace it?").arg(answer->path)),
                            dialogs::Button::Yes | dialogs::Button::No) != dialogs::Button::Yes) {
        // The dialog opens again with the declined name in place, and the new answer goes through
        // the same check, so an existing file is asked about each time.
        request.fileName = answer->path;
        answer = dialogs::current().saveFile(this, request);
    }
    if (answer && !answer->path.isEmpty()) {
        m_saveDialogFileName = answer->path;
        takeName(answer->path);
        // The save dialog asked about an existing file; nothing to compare.
        m_fileIdentity.reset();
        // Looked up after the answer: a name that is free now is saved with the demand that it is
        // still free, while an existing file, already agreed to, is saved with no demand at all.
        m_fileAbsent = !paths::exists(filename::toBytes(answer->path));
        // Goes straight to writeTo() and not back to the dialog, as takeName() has made the
        // document Named.
        mniSaveClick();
    }
}

// Writes the text to the file and returns whether it is there. A false means that the user
// declined a question or that the write failed; the text, its modified mark and its format are
// then unchanged, and the caller must not report the document as saved.
bool TfrmEdit::writeTo(const QString& path)
{
    textfile::Format format = mmoMemo->format();
    const QString text = mmoMemo->text();
    // The position counts UTF-16 units. A character beyond U+FFFF, such as U+1F600, takes two of
    // them, and both are cut out so that the question shows the whole character.
    if (const auto bad = textfile::firstUnencodable(view(text), format.encoding)) {
        // Never replace a character silently: offer the encoding that holds it.
        const QString character = text.mid(static_cast<int>(*bad), text.at(static_cast<int>(*bad)).isHighSurrogate() ? 2 : 1);
        const auto answer = dialogs::confirm(
            this,
            dialogs::headed(QStringLiteral("%1 holds the character \"%2\", which its encoding (Windows-1252) "
                                           "cannot store.\rSave the file as UTF-8 instead?")
                                .arg(path, character)),
            dialogs::Button::Yes | dialogs::Button::Cancel);
        if (answer != dialogs::Button::Yes)
            return false;
        // Changes the local copy only. The document takes the new encoding at the end, after the
        // write, so a save that fails leaves it in its old one.
        format.encoding = textfile::Encoding::Utf8;
    }
    const std::optional<std::string> bytes = textfile::encode(view(text), format);
    if (!bytes)
        return false;
    atomicfile::Options options;
    if (m_host.automaticBackups())
        options.backupPath = filename::toBytes(backupPathOf(path));
    options.expected = m_fileIdentity;
    // A known identity outweighs the flag. After the first successful save of a new file
    // m_fileAbsent may still be set, but m_fileIdentity then holds the written file, and the next
    // save expects that one.
    options.expectAbsent = m_fileAbsent && !m_fileIdentity;
    // Where the text goes: the document's name, or the file a link there
    // leads to once the user has agreed to that file.
    std::string target = filename::toBytes(path);
    // Each pass ends the save or changes the options after the user's Yes, then tries again. The
    // bytes are encoded once, before the loop, so every try writes the same contents.
    for (;;) {
        try {
            // The identity of the file just written replaces the old one; otherwise the next save
            // would take this window's own write for another program's change.
            m_fileIdentity = atomicfile::write(target, *bytes, options);
            break;
        } catch (const FileChangedError& changed) {
            if (!askToOverwrite(changed))
                return false;
            // What the user was shown is what may be written: anything else
            // there by now is asked about again.
            options.expected = changed.found;
            options.expectAbsent = !changed.found;
            // A link whose target does not exist: the write goes to the place the link names,
            // which is what the question offered to create.
            if (!changed.found && !changed.linkTarget.empty())
                target = changed.linkTarget;
        } catch (const BackupError& backup) {
            // BackupError is also a FileError, so its handler has to stand before the general one,
            // which would end the save without this offer.
            expectWhatIsThere(backup, options);
            if (!askToSaveWithoutBackup(backup, path))
                return false;
            // The next try makes no backup. The choice holds for this save only, since options is
            // built anew on each call.
            options.backupPath.clear();
        } catch (const FileError& error) {
            expectWhatIsThere(error, options);
            commandguard::showError(this, QString::fromStdString(error.what()));
            return false;
        }
    }
    // A later save goes on in the encoding that was just written, without asking about the same
    // character again.
    mmoMemo->setFormat(format);
    return true;
}

// Takes over the file's state after a failed write, when the error brings one. Without this, the
// next try would see the moved time and ask whether to overwrite a change that this program made
// itself.
void TfrmEdit::expectWhatIsThere(const FileError& error, atomicfile::Options& options)
{
    // A failed write in place moved the file's time, not its contents.
    if (error.fileNow) {
        m_fileIdentity = error.fileNow;
        // Only an expectation that was there is renewed. After Save As to an existing file there
        // is none, and the retry should not gain one.
        if (options.expected)
            options.expected = error.fileNow;
    }
}

bool TfrmEdit::askToOverwrite(const FileChangedError& changed)
{
    QString question = QString::fromStdString(changed.what());
    if (changed.linkTarget.empty()) {
        question += QStringLiteral("\rOverwrite it?");
    } else {
        // Yes writes where the link leads: the user sees where that is.
        const QString target = filename::fromBytes(changed.linkTarget);
        // %1 stands twice and both places are filled. With a target of "/data/a.txt" that exists,
        // the user reads "It is a link to /data/a.txt." and then "Overwrite /data/a.txt?".
        question += QStringLiteral("\rIt is a link to %1.\r%2 %1?")
                        .arg(target, changed.found ? QStringLiteral("Overwrite") : QStringLiteral("Create"));
    }
    return dialogs::confirm(this, dialogs::headed(question), dialogs::Button::Yes | dialogs::Button::No)
        == dialogs::Button::Yes;
}

bool TfrmEdit::askToSaveWithoutBackup(const BackupError& backup, const QString& path)
{
    // arg() binds tighter than the plus sign, so the path goes into the second part only; a "%1"
    // in the error's own text stays as it is.
    const QString question =
        QString::fromStdString(backup.what()) + QStringLiteral("\rSave %1 without a backup?").arg(path);
    return dialogs::confirm(this, dialogs::headed(question), dialogs::Button::Yes | dialogs::Button::No)
        == dialogs::Button::Yes;
}

QString TfrmEdit::backupPathOf(const QString& path)
{
    return filename::fromBytes(documentfile::backupPathOf(filename::toBytes(path)));
}

// The common refresh after an edit, a change of the modified mark, a restore and the first
// showing. The size is counted afresh each time, which can be afforded as a document is limited to
// kCapacity bytes.
void TfrmEdit::mmoMemoChange()
{
    UpdateCaretPos();
    pnlNumBytes->setText(byteCountText(mmoMemo->byteSize()));
    pnlModified->setText(mmoMemo->isModified() ? QStringLiteral(" Modified") : QString());
    updateActions();
}

// The text area counts lines and columns from 0 and the panel from 1: a caret at the very start
// shows as "1:1". With a selection, the panel gives the place where it begins, whichever end the
// caret is on.
void TfrmEdit::UpdateCaretPos()
{
    const TextArea::LinePosition caret = mmoMemo->linePosition(mmoMemo->selectionStart());
    pnlTypeEdit->setText(QStringLiteral("%1:%2").arg(caret.line + 1).arg(caret.column + 1));
}

// Enables the commands that make sense for the present text, selection and clipboard. The refresh
// for the Convert submenu touches Capitalize alone and returns early, without the signal at the
// end.
void TfrmEdit::updateActions(Refresh refresh)
{
    // The pop-up menu and the tool bar show the same actions.
    const bool hasSelection = mmoMemo->selectionLength() != 0;
    if (refresh == Refresh::ConvertMenu) {
        // Capitalize works on a selection only; the other two conversions take the whole text when
        // nothing is selected and need no such test.
        mniCapitalize->setEnabled(hasSelection);
        return;
    }
    const bool hasText = !mmoMemo->document()->isEmpty();
    // An empty text has nothing to find, select or convert, so these five go by the text and not
    // by the selection.
    for (QAction* action : {mniFind, mniFindNext, mniReplace, mniSelectAll, mniConvert->menuAction()})
        action->setEnabled(hasText);
    mniPaste->setEnabled(clipboardstate::Watcher::instance().hasText());
    for (QAction* action : {mniCut, mniCopy, mniDelete})
        action->setEnabled(hasSelection);
    emit editItemsChanged();
}

// With the state of the keys unknown, toggles is empty and both lock panels stay blank, as if the
// keys were off. The insert panel shows the same text at all times.
void TfrmEdit::tmrKeyStateTimer()
{
    const auto toggles = keyboardstate::Watcher::instance().toggles();
    pnlInsert->setText(QStringLiteral("INS"));
    pnlNumLock->setText(toggles && toggles->numLock ? QStringLiteral("NUM") : QString());
    pnlCapitals->setText(toggles && toggles->capsLock ? QStringLiteral("CAP") : QString());
}

// Undoes windowDeactivated(): the dialogs it hid come back and the spell check goes on. The list
// holds QPointers, so a dialog destroyed in between reads as null and is passed over.
void TfrmEdit::FormActivate()
{
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()); subWindow && !subWindow->isMaximized())
        subWindow->showMaximized();
    for (const QPointer<QDialog>& dialog : std::as_const(m_dialogsAside))
        if (dialog)
            dialog->show();
    // Emptied once the dialogs are shown, or one that the user closes later would reappear at the
    // next activation.
    m_dialogsAside.clear();
    dlgSpell->comeBack();
}

void TfrmEdit::windowDeactivated()
{
    // A dialog left on the screen would act on a document the user cannot see.
    for (QDialog* dialog : {static_cast<QDialog*>(dlgFind), static_cast<QDialog*>(dlgReplace)}) {
        // Only visible dialogs are noted: one that the user has closed stays closed, and a second
        // call finds them hidden and adds none twice.
        if (dialog && dialog->isVisible()) {
            dialog->hide();
            m_dialogsAside << dialog;
        }
    }
    // A spell check holds where it is, its dialog hidden, until the window is active again.
    dlgSpell->stepAside();
}

void TfrmEdit::CutToClipboard()
{
    mmoMemo->cut();
}

void TfrmEdit::CopyToClipboard()
{
    mmoMemo->copy();
}

void TfrmEdit::PasteFromClipboard()
{
    mmoMemo->paste();
}

// Replaces the selection with nothing. Its text does not go to the clipboard, unlike in
// CutToClipboard().
void TfrmEdit::Delete()
{
    mmoMemo->replaceSelection(QString());
}

void TfrmEdit::SelectAll()
{
    mmoMemo->selectAll();
    // Selecting leaves the text unchanged, so no change signal comes to enable Cut, Copy and
    // Delete.
    updateActions();
}

// A menu press always leaves its item marked, while a tool button press turns the mark over.
// Pressing the Center button while Center is marked clears it; then none of the three branches
// applies and the text keeps the alignment it had.
void TfrmEdit::AlignClick(QAction* item, AlignPress press)
{
    item->setChecked(press == AlignPress::MenuItem || !item->isChecked());
    if (mniLeft->isChecked())
        mmoMemo->setAlignment(TextArea::Alignment::Left);
    else if (mniRight->isChecked())
        mmoMemo->setAlignment(TextArea::Alignment::Right);
    else if (mniCenter->isChecked())
        mmoMemo->setAlignment(TextArea::Alignment::Center);
    if (press == AlignPress::ToolButton)
        updateActions();
}

// Turns wrapping over and keeps three things in step: the mark, the wrap mode and the scroll bars.
// Wrapped lines do not run past the right edge, so the horizontal bar is offered only without
// wrapping.
void TfrmEdit::SetWordWrap()
{
    const bool on = !mniWordWrap->isChecked();
    mniWordWrap->setChecked(on);
    mmoMemo->setScrollBars(on ? TextArea::ScrollBars::Vertical : TextArea::ScrollBars::Both);
    mmoMemo->setWordWrap(on);
    updateActions();
}

void TfrmEdit::mniCharacterClick()
{
    hints::set(mniWordWrap, mniWordWrap->isChecked() ? QStringLiteral("Turn wordwrap off") : QStringLiteral("Turn wordwrap on"));
}

void TfrmEdit::btnWordWrapMouseMove()
{
    btnWordWrap->setHint(btnWordWrap->isDown() ? QStringLiteral("Turn wordwrap off") : QStringLiteral("Turn wordwrap on"));
}

// Changes the font of every open document window, not just this one, and stores it at once. A
// cancelled dialog changes and stores nothing.
void TfrmEdit::btnFontClick()
{
    const SuspendedStayOnTop suspended(m_host);
    const QColor shown = FontValue::toColour(m_memoColour);
    const auto chosen = dialogs::current().chooseFont(this, {mmoMemo->font(), shown});
    if (chosen) {
        // An unchanged colour keeps its stored value, which may name a system colour.
        const int colour = chosen->colour == shown ? m_memoColour : FontValue::fromColour(chosen->colour);
        const FontValue font = FontValue::fromFont(chosen->font, colour);
        // Kept in a variable because documentWindows() returns a new list on each call: the two
        // iterators of the loop have to come from the same one.
        const QList<TfrmEdit*> windows = m_host.documentWindows();
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            (*window)->setMemoFont(font);
        SaveMemoFont();
    }
}

// Writes the font under the same entry that createStorage() registers, one key per attribute,
// without waiting for the window to close. It reads this window's font, so btnFontClick() calls it
// after the new font has been applied.
void TfrmEdit::SaveMemoFont()
{
    const FontValue font = memoFont();
    const std::string key = settings::keyOf(settings::entry::kMemoFont);
    ProfileFile file = settings::openSettings();
    const char* section = settings::section::kEditForm;
    file.writeString(section, key + "Height", std::to_string(font.height));
    file.writeString(section, key + "Name", font.name.toStdString());
    file.writeString(section, key + "Color", std::to_string(font.colour));
    file.writeString(section, key + "Size", std::to_string(font.size));
    file.writeString(section, key + "Style",
                     FontValue::stylesText(font.styles, FontValue::StrikeOutSpelling::FontCommand).toStdString());
    file.close();
}

void TfrmEdit::mniConvertClick()
{
    updateActions(Refresh::ConvertMenu);
}

// Converts the selection or, when there is none, the whole text. Each way is a single call on the
// text area, and so goes through its own check of the capacity.
void TfrmEdit::convertCase(std::u16string (*conversion)(std::u16string_view))
{
    const QString selected = mmoMemo->selectedText();
    if (!selected.isEmpty())
        mmoMemo->replaceSelection(QString::fromStdU16String(conversion(view(selected))));
    else
        mmoMemo->replaceAll(QString::fromStdU16String(conversion(view(mmoMemo->text()))));
    // The whole text's conversion puts the caret at the start after the text changed.
    UpdateCaretPos();
}

void TfrmEdit::mniToUppercaseClick()
{
    convertCase(&textcase::toUppercase);
}

void TfrmEdit::mniToLowercaseClick()
{
    convertCase(&textcase::toLowercase);
}

// Does nothing without a selection, where the other conversions would take the whole text.
void TfrmEdit::mniCapitalizeClick()
{
    const QString selected = mmoMemo->selectedText();
    if (!selected.isEmpty())
        mmoMemo->replaceSelection(QString::fromStdU16String(textcase::capitalize(view(selected))));
}

void TfrmEdit::mniDateTimeClick()
{
    // One reading of the clock for both parts, so a stamp never joins two days.
    const QDateTime moment = systemclock::now();
    const std::string stamp = datetime::dateTimeStamp(m_host.dateChoice(), m_host.timeChoice(),
                                                      systemclock::momentOf(moment), systemclock::systemTextsOf(moment));
    // The stamp takes the place of the selection; with none, it goes in at the caret.
    mmoMemo->replaceSelection(QString::fromStdString(stamp));
}

// Built at the first search and then shared by all windows. It maps one UTF-16 unit to one unit,
// so a letter whose upper case is longer than one character stays as it is, and positions in
// mapped and original text agree.
const find::CaseMap& TfrmEdit::systemCaseMap()
{
    // The system's upper-casing of characters, as one table.
    static const find::CaseMap map([](char16_t unit) { return static_cast<char16_t>(QChar(unit).toUpper().unicode()); });
    return map;
}

// Creates the dialog at its first use and keeps it as a child of this window, so its search text
// and options last between uses. A caller that only wants to know whether it is open tests
// dlgFind, as this call would create it.
FindDialog& TfrmEdit::findDialog()
{
    if (!dlgFind) {
        dlgFind = new FindDialog(this);
        connect(dlgFind, &FindDialog::findRequested, this,
                commandguard::wrap(this, [this] { Find(FindSender::FindDialog); }));
        nameAfterDocument(*dlgFind, QStringLiteral("Find"));
    }
    return *dlgFind;
}

// Created at first use like findDialog(). A replace request runs inside commandguard::run()
// because the lambda has the mode to pass on.
ReplaceDialog& TfrmEdit::replaceDialog()
{
    if (!dlgReplace) {
        dlgReplace = new ReplaceDialog(this);
        connect(dlgReplace, &ReplaceDialog::findRequested, this,
                commandguard::wrap(this, [this] { Find(FindSender::ReplaceDialog); }));
        connect(dlgReplace, &ReplaceDialog::replaceRequested, this,
                [this](ReplaceDialog::Mode mode) { commandguard::run(this, [this, mode] { Replace(mode); }); });
        nameAfterDocument(*dlgReplace, QStringLiteral("Replace"));
    }
    return *dlgReplace;
}

// Keeps the dialog's title in step with the document: "Find - notes.txt" follows a Save As to
// another name, and an empty window title leaves the plain caption.
void TfrmEdit::nameAfterDocument(QDialog& dialog, const QString& caption)
{
    const auto update = [this, window = &dialog, caption] {
        window->setWindowTitle(windowTitle().isEmpty() ? caption : caption + QStringLiteral(" - ") + windowTitle());
    };
    update();
    // The dialog is the connection's context object, so the connection ends with it and update is
    // not called with a dangling pointer.
    connect(this, &QWidget::windowTitleChanged, &dialog, update);
}

// The find and replace dialogs are modeless, so no scope brackets them: the
// main window leaves the topmost band when one opens, and goes back only
// after a "Cannot find" box (Find below, Replace), not when the user closes
// the dialog or a search succeeds.
void TfrmEdit::btnFindClick()
{
    m_host.SuspendStayOnTop();
    dialogs::current().showModeless(findDialog());
    findDialog().focusSearchText();
}

// Works with the Find dialog's text and options even while that dialog is hidden, and creates it
// if this is the first search.
void TfrmEdit::mniFindNextClick()
{
    Find(FindSender::FindDialog);
}

void TfrmEdit::mniReplaceClick()
{
    m_host.SuspendStayOnTop();
    dialogs::current().showModeless(replaceDialog());
}

// Selects the next match and scrolls to it; returns false, with the selection unchanged, when
// there is none. An empty search text or an empty document counts as no match. The match becomes
// the selection that the following call hands to the scan.
bool TfrmEdit::FindInMemo(const QString& search, const find::FindOptions& options)
{
    if (search.isEmpty())
        return false;
    const QString text = mmoMemo->text();
    if (text.isEmpty())
        return false;
    const find::Selection selection{static_cast<std::size_t>(mmoMemo->selectionStart()),
                                    static_cast<std::size_t>(mmoMemo->selectionLength())};
    const auto match = find::findInText(view(text), selection, view(search), options, systemCaseMap());
    if (!match)
        return false;
    mmoMemo->setSelection(static_cast<int>(match->start), static_cast<int>(match->length));
    mmoMemo->ensureCursorVisible();
    return true;
}

QString TfrmEdit::cannotFindText(const QString& search)
{
    return dialogs::headed(QStringLiteral("Cannot find \"%1\".").arg(search));
}

void TfrmEdit::Find(FindSender sender)
{
    // Left unbalanced while the search succeeds (see btnFindClick).
    m_host.SuspendStayOnTop();
    const bool fromFind = sender == FindSender::FindDialog;
    // Each sender searches with its own dialog's text and options. The conditional expression
    // evaluates one side only, so a search from Find does not create the Replace dialog.
    const QString search = fromFind ? findDialog().findText() : replaceDialog().findText();
    const find::FindOptions options = fromFind ? findDialog().options() : replaceDialog().options();
    if (!FindInMemo(search, options)) {
        dialogs::inform(this, cannotFindText(search));
        // Tests the pointer first: a search from the Replace dialog may come before the Find
        // dialog exists.
        if (dlgFind && dlgFind->isVisible())
            dlgFind->close();
        m_host.ResumeStayOnTop();
    }
    updateActions();
}

// For a single replacement, the selection is replaced only if it is the search text; then the next
// match is selected. The first press on an unselected word therefore just finds it, and the second
// replaces it and moves on.
void TfrmEdit::Replace(ReplaceDialog::Mode mode)
{
    const QString search = replaceDialog().findText();
    const QString replacement = replaceDialog().replaceText();
    const find::FindOptions options = replaceDialog().options();
    if (mode == ReplaceDialog::Mode::ReplaceAll) {
        replaceAllInMemo(search, replacement, options);
        return;
    }
    // A replacement that does not fit leaves its match selected; the panel says why.
    if (find::selectionMatchesSearch(view(mmoMemo->selectedText()), view(search), systemCaseMap()) &&
        !mmoMemo->replaceSelection(replacement))
        return;
    if (!FindInMemo(search, options)) {
        {
            const SuspendedStayOnTop suspended(m_host);
            dialogs::MessageRequest request;
            request.kind = dialogs::MessageKind::Plain;
            request.caption = QStringLiteral("wrenlet");
            request.text = cannotFindText(search);
            dialogs::current().message(this, request);
        }
        replaceDialog().close();
    }
}

// Computes the whole result on a copy of the text and puts it in with one edit. The budget limits
// the run to the room left in the document; when it runs out, the replacements made so far are
// kept and the user is told how many were left undone.
void TfrmEdit::replaceAllInMemo(const QString& search, const QString& replacement, const find::FindOptions& options)
{
    const QString text = mmoMemo->text();
    const textfile::Format format = mmoMemo->format();
    const std::size_t used = mmoMemo->byteSize();
    find::ReplaceAllRequest request;
    request.search = view(search);
    request.replacement = view(replacement);
    request.caseMatch = options.caseMatch;
    request.wordMatch = options.wordMatch;
    find::CapacityBudget budget;
    budget.pieceSize = [format](std::u16string_view piece) { return textfile::encodedSize(piece, format); };
    // With 30000 bytes in use, 2758 are left. The comparison comes first because the sizes are
    // unsigned: a document over the limit would otherwise wrap round to a huge budget.
    budget.bytesLeft = used < textfile::kCapacity ? textfile::kCapacity - used : 0;
    const find::Selection selection{static_cast<std::size_t>(mmoMemo->selectionStart()),
                                    static_cast<std::size_t>(mmoMemo->selectionLength())};
    const find::ReplaceAllResult result = find::replaceAll(view(text), selection, request, budget, systemCaseMap());
    if (result.count > 0) {
        // One edit: one undo step and one repaint for every replacement.
        const int scroll = mmoMemo->verticalScrollBar()->value();
        mmoMemo->replaceAll(QString::fromStdU16String(result.text));
        mmoMemo->verticalScrollBar()->setValue(scroll);
    }
    // Set after the edit, since replacing the whole text moves the caret, and the positions in the
    // result refer to the new text.
    mmoMemo->setSelection(static_cast<int>(result.selection.start), static_cast<int>(result.selection.length));
    mmoMemo->ensureCursorVisible();
    if (result.end == find::ReplaceAllEnd::CapacityReached) {
        // How many the whole run would have made, had the document room for them.
        find::CapacityBudget unlimited = budget;
        // Half of the largest value is far beyond any document and still leaves room to add to it
        // without wrapping round.
        unlimited.bytesLeft = std::numeric_limits<std::size_t>::max() / 2;
        // A second run over text, the copy taken before the edit, and with the same selection. Run
        // on the memo's new contents, it would count only what is left.
        const std::size_t wanted = find::replaceAll(view(text), selection, request, unlimited, systemCaseMap()).count;
        QApplication::beep();
        const SuspendedStayOnTop suspended(m_host);
        dialogs::inform(this, dialogs::headed(QStringLiteral("Replaced %1 of %2: the document is full.")
                                                  .arg(result.count)
                                                  .arg(wanted)));
    }
}

namespace {

// The last edit-bar style chosen in any window, for the settings file.
struct EditBarStyleTexts {
    // These starting values describe the flat style with dragging, as createToolBar() and the
    // marks in createActions() set it.
    QString options = QStringLiteral("[sbAllowDrag,sbFlatBtns]");
    QString explore = QStringLiteral("True");
    QString standard = QStringLiteral("False");
};

// One object for all document windows, created at the first call.
EditBarStyleTexts& editBarStyleTexts()
{
    static EditBarStyleTexts texts;
    return texts;
}

} // namespace

// Sets the style for all open windows: the bars through the host's list, this window's marks here,
// and the texts for the settings file. The two marks are always opposites.
void TfrmEdit::setEditBarStyle(bool explore)
{
    mniEExplore->setChecked(explore);
    mniEStandard->setChecked(!explore);
    EditBarStyleTexts& texts = editBarStyleTexts();
    texts.explore = QString::fromLatin1(settings::booleanText(explore));
    texts.standard = QString::fromLatin1(settings::booleanText(!explore));
    // The single flag is wrapped in Options so that both sides of the conditional have the same
    // type.
    const SpeedBar::Options options =
        explore ? SpeedBar::AllowDrag | SpeedBar::FlatButtons : SpeedBar::Options(SpeedBar::AllowDrag);
    const QList<TfrmEdit*> windows = m_host.documentWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        (*window)->barEdit->setOptions(options);
    // Read after the loop, when this window's bar has its new options; earlier it would give the
    // old ones.
    texts.options = barEdit->optionsText();
    SaveEditBarStyle();
}

void TfrmEdit::mniEExploreClick()
{
    setEditBarStyle(true);
}

void TfrmEdit::mniEStandardClick()
{
    setEditBarStyle(false);
}

// Writes the shared texts at once, under entries that createStorage() also registers, so the
// choice is in the file before any window closes.
void TfrmEdit::SaveEditBarStyle()
{
    const EditBarStyleTexts& texts = editBarStyleTexts();
    ProfileFile file = settings::openSettings();
    const char* section = settings::section::kEditForm;
    file.writeString(section, settings::keyOf(settings::entry::kEditBarOptions), texts.options.toStdString());
    file.writeString(section, settings::keyOf(settings::entry::kEditExplore), texts.explore.toStdString());
    file.writeString(section, settings::keyOf(settings::entry::kEditStandard), texts.standard.toStdString());
    file.close();
}

void TfrmEdit::mniMExploreClick()
{
    m_host.setMainBarStyle(true);
}

void TfrmEdit::mniMStandardClick()
{
    m_host.setMainBarStyle(false);
}

void TfrmEdit::shareEditBarArrangement()
{
    // One arrangement of the edit bar for every open window, as one style:
    // a new window takes it from those open, and a customisation reaches them
    // all, so that whichever window closes last stores the user's layout.
    const QList<TfrmEdit*> windows = m_host.documentWindows();
    for (const TfrmEdit* window : windows) {
        // This window may already be in the list, and its own arrangement is not the one to copy.
        // The first other window is enough, as all of them are kept alike.
        if (window != this) {
            barEdit->setArrangement(window->barEdit->arrangement());
            break;
        }
    }
    // Connected only after the bar has taken over an arrangement, so that this first step is not
    // passed on to the other windows as a change by the user.
    connect(barEdit, &SpeedBar::layoutChanged, this, [this] {
        const QStringList arrangement = barEdit->arrangement();
        for (TfrmEdit* window : m_host.documentWindows())
            if (window != this)
                window->barEdit->setArrangement(arrangement);
    });
}

void TfrmEdit::mniCEditClick()
{
    barEdit->openCustomizeDialog();
}

// The printer object belongs to the host, so the windows share one printer setup.
void TfrmEdit::mniPrintClick()
{
    const SuspendedStayOnTop suspended(m_host);
    PrintChannel::printWithDialog(this, *mmoMemo, m_host.printer(), windowTitle());
}

// The sheet gets its values when it is built and lives on the stack, so it must be shown modally:
// it is gone when this function returns.
void TfrmEdit::puiPropertiesClick()
{
    const SuspendedStayOnTop suspended(m_host);
    TfrmProperties sheet(TfrmProperties::valuesOf(*this), this);
    dialogs::current().showModal(sheet);
}

// Passes the text area to the spell dialog, which moves the selection as it goes; its
// selectionMoved signal keeps the line and column panel current.
void TfrmEdit::btnSpellClick()
{
    dlgSpell->CheckControl(*mmoMemo);
}
