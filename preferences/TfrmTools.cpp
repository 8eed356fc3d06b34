#include "preferences/TfrmTools.h"

#include "platform/CommandGuard.h"
#include "platform/FormStorage.h"
#include "platform/Glyphs.h"
#include "platform/MenuBuilder.h"
#include "platform/SpeedBar.h"
#include "preferences/DateTimePage.h"
#include "preferences/FavoriteFilesPage.h"
#include "preferences/FileNameEdit.h"
#include "preferences/FilterPage.h"
#include "preferences/PreferencesHost.h"
#include "settings/Settings.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// The notebook's pages in tab order; the captions are also what [Options] stores.
const std::array<QString, 4> kPageCaptions = {
    QStringLiteral("Word Processor"),
    QStringLiteral("Open/Save Filters"),
    QStringLiteral("Date && Time"),
    QStringLiteral("Favorite Files"),
};

// The dialog's tool bar with large and with small buttons.
struct BarGeometry {
    int barHeight;
    int buttonExtent;
    int offsetVertical;
};
// The numbers fit together: offset 4 and button 44 leave 4 of the large bar's 52, and offset 4 and
// button 23 leave 2 of the small bar's 29. Change them as a set.
constexpr BarGeometry kLargeBar{52, 44, 4};
constexpr BarGeometry kSmallBar{29, 23, 4};

constexpr int kDesignWidth = 470;
constexpr int kDesignNotebookHeight = 300;

// Tags an item with a group number as a dynamic property. The tag excludes nothing by itself;
// exclusive checking comes from the action groups.
void setGroup(QAction* item, int group)
{
    item->setProperty("menuGroup", group);
}

} // namespace

TfrmTools::TfrmTools(PreferencesHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("frmTools"));
    setWindowTitle(QStringLiteral("Preferences"));
    // A dialog frame with the system menu and no other border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Later steps use what earlier ones made: the notebook's pages hold two of the three bars that
    // the storage registers, and the storage also needs the menu items and the main bar.
    createMenus();
    createToolBar();
    createNotebook();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(barOptions);
    layout->addWidget(nbkTools, 1);
    // The menu bar's height depends on the font, so it is measured; the bar and the notebook add
    // 52 + 300 = 352 to it.
    resize(kDesignWidth, MainMenu1->sizeHint().height() + kLargeBar.barHeight + kDesignNotebookHeight);

    createStorage();
}

// Defined here and not in the header, because unique_ptr needs the complete FormStorage type to
// delete strTools.
TfrmTools::~TfrmTools() = default;

void TfrmTools::createMenus()
{
    using menubuilder::Mark;
    // Turns a member function into a callable bound to this dialog, so that the tables below can
    // name their handlers directly.
    const auto run = [this](void (TfrmTools::*handler)()) { return [this, handler] { (this->*handler)(); }; };

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    mniPreferences = menubuilder::topMenu(this, "mniPreferences", QStringLiteral("&Preferences"), QString(), 0, 0);
    menubuilder::addCommands(this, mniPreferences, {
        {&mniWordPro, "mniWordPro", QStringLiteral("&Word Processor"), QStringLiteral("Set default word processor to open large text files"), {}, run(&TfrmTools::mniWordProClick), Mark::On},
        {&mniFilters, "mniFilters", QStringLiteral("&Open/Save Filters"), QStringLiteral("Customize open and save dialog filters"), {}, run(&TfrmTools::mniFiltersClick), Mark::Off},
        {&mniDateTime, "mniDateTime", QStringLiteral("&Date - Time"), QStringLiteral("Set date and time stamp"), {}, run(&TfrmTools::mniDateTimeClick), Mark::Off},
        {&mniFavorite, "mniFavorite", QStringLiteral("&Favorite Files"), QStringLiteral("Define your favorite file list"), {}, run(&TfrmTools::mniFavoriteClick), Mark::Off},
        {},
        {&mniCancel, "mniCancel", QStringLiteral("&Cancel"), QStringLiteral("Exit and cancel changes to preferences"), {}, run(&TfrmTools::btnCancelClick)},
        {&mniExit, "mniExit", QStringLiteral("Clo&se"), QStringLiteral("Exit and save changes to preferences"), {}, run(&TfrmTools::btnCloseClick)},
    });
    m_pages = new QActionGroup(this);
    // Optional exclusivity allows a state with no entry checked, which nbkToolsChange needs when
    // the notebook has no current page. The price is that a click on the checked entry unchecks
    // it; choosePage makes up for that.
    m_pages->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The item pointers are filled in by addCommands, so this loop and the next must stay after
    // the table.
    for (QAction* entry : {mniWordPro, mniFilters, mniDateTime, mniFavorite}) {
        setGroup(entry, 1);
        m_pages->addAction(entry);
    }
    for (QAction* entry : {mniCancel, mniExit})
        setGroup(entry, 2);

    mniToolbar = menubuilder::topMenu(this, "mniToolbar", QStringLiteral("&Tool Bar"), QString(), 0, 0);
    // Size and style get a group each, so that choosing small buttons leaves the flat or raised
    // choice alone. The entries marked On, large and flat, match the state createToolBar gives the
    // bar.
    QActionGroup* size = menubuilder::choice(this);
    QActionGroup* style = menubuilder::choice(this);
    menubuilder::addCommands(this, mniToolbar, {
        {&mniLarge, "mniLarge", QStringLiteral("&Large Buttons"), QStringLiteral("Display tool bar with large buttons"), {}, run(&TfrmTools::mniLargeClick), Mark::On, size},
        {&mniSmall, "mniSmall", QStringLiteral("S&mall Buttons"), QStringLiteral("Display tool bar with small buttons"), {}, run(&TfrmTools::mniSmallClick), Mark::Off, size},
        {},
        {&mniExplore, "mniExplore", QStringLiteral("I&Explorer Style"), QStringLiteral("Display flat buttons"), {}, run(&TfrmTools::mniExploreClick), Mark::On, style},
        {&mniStandard, "mniStandard", QStringLiteral("&Standard Style"), QStringLiteral("Display raised buttons"), {}, run(&TfrmTools::mniStandardClick), Mark::Off, style},
    });

    MainMenu1->addMenu(mniPreferences);
    MainMenu1->addMenu(mniToolbar);
}

void TfrmTools::createToolBar()
{
    barOptions = new SpeedBar(QStringLiteral("barOptions"), QStringLiteral("TfrmTools"), this);
    barOptions->setWindowTitle(QStringLiteral("Preferences tool bar"));
    barOptions->setOptions(SpeedBar::AllowDrag | SpeedBar::FlatButtons);
    barOptions->setButtonOffsets(4, kLargeBar.offsetVertical);
    barOptions->setButtonSize({kLargeBar.buttonExtent, kLargeBar.buttonExtent});
    barOptions->setThickness(kLargeBar.barHeight);
    const QString section = QStringLiteral("Preferences Menu");
    // Cancel comes first; Close stands right of it.
    btnCancel = barOptions->addItem(section, QStringLiteral("btnCancel"), QStringLiteral("Cancel/Exit Options"),
                                    QStringLiteral("Exit and cancel changes to preferences"),
                                    glyphs::icon("btncancel"));
    btnClose = barOptions->addItem(section, QStringLiteral("btnClose"), QStringLiteral("Close/Save Options"),
                                   QStringLiteral("Exit and save changes to preferences"),
                                   glyphs::icon("prefclose"));
    btnCancel->setButtonCaption(QStringLiteral("Cancel"));
    btnClose->setButtonCaption(QStringLiteral("Close"));
    connect(btnCancel, &SpeedItem::clicked, this, commandguard::wrap(this, [this] { btnCancelClick(); }));
    connect(btnClose, &SpeedItem::clicked, this, commandguard::wrap(this, [this] { btnCloseClick(); }));
}

void TfrmTools::createNotebook()
{
    nbkTools = new QTabWidget(this);
    nbkTools->setObjectName(QStringLiteral("nbkTools"));
    // Every tab stays in sight with its whole caption: the dialog is at
    // least as wide as the tabs are in this style and font.
    nbkTools->setUsesScrollButtons(false);
    nbkTools->setElideMode(Qt::ElideNone);

    auto* wordProcessor = new QWidget(nbkTools);
    wordProcessor->setObjectName(QStringLiteral("pgeWordProcessor"));
    lblWordPro = new QLabel(QStringLiteral("   Enter Progam to edit large text files..."), wordProcessor);
    lblWordPro->setObjectName(QStringLiteral("lblWordPro"));
    edtLargeFiles = new FileNameEdit(wordProcessor);
    edtLargeFiles->setObjectName(QStringLiteral("edtLargeFiles"));
    edtLargeFiles->setFieldName(QStringLiteral("Word processor"),
                                QStringLiteral("The program that edits files too large for Wrenlet+"));
    lblWordPro->setBuddy(edtLargeFiles);
    auto* wordLayout = new QVBoxLayout(wordProcessor);
    wordLayout->setContentsMargins(12, 16, 12, 12);
    wordLayout->addWidget(lblWordPro);
    wordLayout->addWidget(edtLargeFiles);
    wordLayout->addStretch(1);

    m_filterPage = new FilterPage(m_host.openDialog(), nbkTools);
    m_dateTimePage = new DateTimePage(m_host, nbkTools);
    m_favoriteFilesPage = new FavoriteFilesPage(m_host.openDialog(), nbkTools);

    nbkTools->addTab(wordProcessor, kPageCaptions[TabWordProcessor]);
    nbkTools->addTab(m_filterPage, kPageCaptions[TabFilters]);
    nbkTools->addTab(m_dateTimePage, kPageCaptions[TabDateTime]);
    nbkTools->addTab(m_favoriteFilesPage, kPageCaptions[TabFavorites]);
    connect(nbkTools, &QTabWidget::currentChanged, this,
            [this](int index) { commandguard::run(this, [this, index] { nbkToolsChange(index); }); });
}

void TfrmTools::createStorage()
{
    // The file's path is handed over as a function, not as a finished string. The keys registered
    // below are names in that file, so renaming one loses the value users have stored under it.
    strTools = std::make_unique<FormStorage>(this, QString::fromLatin1(settings::section::kOptions),
                                             &settings::settingsFilePath, FormStorage::Placement::SaveAndRestore);
    FormStorage& storage = *strTools;
    storage.addChecked(QStringLiteral("mniDateTime.Checked"), mniDateTime);
    storage.addChecked(QStringLiteral("mniFavorite.Checked"), mniFavorite);
    storage.addChecked(QStringLiteral("mniFilters.Checked"), mniFilters);
    storage.addChecked(QStringLiteral("mniWordPro.Checked"), mniWordPro);
    // The page is stored by caption and not by number. On restoring, a caption that matches no tab
    // leaves the current page as it is.
    storage.addString(
        QStringLiteral("nbkTools.ActivePage"), [this] { return nbkTools->tabText(nbkTools->currentIndex()); },
        [this](const QString& caption) {
            // Captions are compared as set, with the doubled ampersand: "Date && Time" matches the
            // tab at index 2, and showPage(TabDateTime) follows. Signals are blocked there, so the
            // page entries' checks are left to their own keys above.
            for (int index = 0; index < nbkTools->count(); ++index)
                if (const auto page = pageAt(index); page && nbkTools->tabText(index) == caption)
                    showPage(*page);
        });
    storage.addVisible(QStringLiteral("barOptions.Visible"), barOptions);
    storage.addChecked(QStringLiteral("mniLarge.Checked"), mniLarge);
    storage.addChecked(QStringLiteral("mniSmall.Checked"), mniSmall);
    // The bar's measures have keys of their own and are not worked out from the Large and Small
    // checks. Another property changed by setButtonSize would need a key here too, or it would not
    // come back with the rest.
    storage.addInteger(QStringLiteral("barOptions.BtnHeight"), [this] { return barOptions->buttonHeight(); },
                       [this](int height) { barOptions->setButtonHeight(height); });
    storage.addInteger(QStringLiteral("barOptions.BtnOffsetVert"),
                       [this] { return barOptions->buttonOffsetVertical(); },
                       [this](int offset) { barOptions->setButtonOffsetVertical(offset); });
    storage.addInteger(QStringLiteral("barOptions.BtnWidth"), [this] { return barOptions->buttonWidth(); },
                       [this](int width) { barOptions->setButtonWidth(width); });
    storage.addInteger(QStringLiteral("barOptions.Height"), [this] { return barOptions->thickness(); },
                       [this](int height) { barOptions->setThickness(height); });
    // Each bar's key is built from its name, as in "barOptions.Options". The lambdas capture the
    // pointer by value, since the loop variable is gone by the time they run.
    for (SpeedBar* bar : {barOptions, m_favoriteFilesPage->barFavFiles, m_filterPage->barFilters})
        storage.addSet(bar->name() + QStringLiteral(".Options"), SpeedBar::optionNames(),
                       [bar] { return static_cast<unsigned>(bar->options().toInt()); },
                       [bar](unsigned options) { bar->setOptions(SpeedBar::Options::fromInt(static_cast<int>(options))); });
    // The captions are stored because they vary with the button size: small buttons have none.
    for (SpeedItem* button : {btnClose, btnCancel})
        storage.addString(button->name() + QStringLiteral(".BtnCaption"), [button] { return button->buttonCaption(); },
                          [button](const QString& text) { button->setButtonCaption(text); });
    // The bar lays its buttons out itself; the place is written for the file's sake.
    storage.addInteger(QStringLiteral("btnClose.Left"), [this] { return btnClose->left(); }, [](int) {});
    storage.addChecked(QStringLiteral("mniExplore.Checked"), mniExplore);
    storage.addChecked(QStringLiteral("mniStandard.Checked"), mniStandard);
}

void TfrmTools::showEvent(QShowEvent* event)
{
    // The stored layout comes back before the pages load, each time the dialog opens.
    const bool opening = !m_shown;
    if (opening) {
        m_shown = true;
        commandguard::run(this, [this] { strTools->restore(); });
        if (m_openingPage)
            choosePage(*std::exchange(m_openingPage, std::nullopt));
    }
    QDialog::showEvent(event);
    if (opening)
        commandguard::run(this, [this] { FormShow(); });
}

void TfrmTools::done(int result)
{
    // Pairs with showEvent: the layout is saved and the lists released once per opening, and
    // clearing the flag lets the next opening load again. A dialog that was never shown saves
    // nothing.
    if (m_shown) {
        m_shown = false;
        // The layout is saved while the dialog is still up, because QDialog::done hides it.
        commandguard::run(this, [this] { strTools->save(); });
        FormClose();
    }
    QDialog::done(result);
}

void TfrmTools::FormShow()
{
    // Every field is taken from the host again at each opening, so text left behind by a cancelled
    // session does not reappear.
    edtLargeFiles->setText(m_host.wordProcessor());
    m_dateTimePage->FillDateTimeLists();
    m_filterPage->LoadFilters();
    m_favoriteFilesPage->setFiles(m_host.favoriteFiles());
}

void TfrmTools::btnCloseClick()
{
    // All values must be read before accept(), which goes through done and FormClose and so
    // releases the filter page's lists.
    m_host.setWordProcessor(edtLargeFiles->text());
    m_host.openDialog().filter = m_filterPage->filterString();
    // The date and time choices are read from the host itself, not from the page, and are stored
    // as decimal text: choice 2 becomes "2".
    m_host.setStoredDateTimeCaptions(QString::number(m_host.dateChoice()), QString::number(m_host.timeChoice()));
    m_host.setFavoriteFiles(m_favoriteFilesPage->files());
    accept();
}

void TfrmTools::btnCancelClick()
{
    // Nothing is copied to the host here, but reject() still passes through done, so the layout is
    // saved as on Close.
    reject();
}

void TfrmTools::FormClose()
{
    m_filterPage->releaseLists();
}

void TfrmTools::mniWordProClick()
{
    choosePage(TabWordProcessor);
}

void TfrmTools::mniFiltersClick()
{
    choosePage(TabFilters);
}

void TfrmTools::mniDateTimeClick()
{
    choosePage(TabDateTime);
}

void TfrmTools::mniFavoriteClick()
{
    choosePage(TabFavorites);
}

void TfrmTools::nbkToolsChange(int NewTab)
{
    // The notebook reports -1 when it has no current page. pageAt then gives nothing, and the
    // entry still checked is cleared. Checking an entry here unchecks the previous one through
    // m_pages.
    if (const auto page = pageAt(NewTab))
        pageEntry(*page)->setChecked(true);
    else if (QAction* checked = m_pages->checkedAction())
        checked->setChecked(false);
}

void TfrmTools::choosePage(Page page)
{
    // The entry is checked even when it was the one clicked, since a second click on it has just
    // unchecked it. showPage emits no tab signal, so nothing else would set the mark.
    pageEntry(page)->setChecked(true);
    showPage(page);
}

void TfrmTools::showPage(Page page)
{
    // With the signal blocked, nbkToolsChange does not run; callers take care of the menu marks
    // themselves. The blocker ends with this function, so later tab clicks are reported again.
    const QSignalBlocker blocker(nbkTools);
    nbkTools->setCurrentIndex(page);
}

std::optional<TfrmTools::Page> TfrmTools::pageAt(int index)
{
    // Compares with the known pages and does not cast the number, so -1 or an index past the last
    // tab yields nullopt and not an invalid Page.
    for (const Page page : {TabWordProcessor, TabFilters, TabDateTime, TabFavorites})
        if (page == index)
            return page;
    return std::nullopt;
}

QAction* TfrmTools::pageEntry(Page page) const
{
    switch (page) {
    case TabWordProcessor:
        return mniWordPro;
    case TabFilters:
        return mniFilters;
    case TabDateTime:
        return mniDateTime;
    case TabFavorites:
        return mniFavorite;
    }
    // Reached only with a value outside the enumerators. The callers use the result unchecked, so
    // they must pass a real Page, as pageAt and the menu handlers do.
    return nullptr;
}

void TfrmTools::mniLargeClick()
{
    setButtonSize(ButtonSize::Large);
}

void TfrmTools::mniSmallClick()
{
    setButtonSize(ButtonSize::Small);
}

void TfrmTools::setButtonSize(ButtonSize size)
{
    const BarGeometry& geometry = size == ButtonSize::Large ? kLargeBar : kSmallBar;
    // The client area is the notebook and the bar: the window grows or shrinks by the bar's change.
    const int shown = barOptions->isVisibleTo(this) ? barOptions->height() : 0;
    barOptions->setButtonSize({geometry.buttonExtent, geometry.buttonExtent});
    barOptions->setButtonOffsetVertical(geometry.offsetVertical);
    barOptions->setThickness(geometry.barHeight);
    btnClose->setButtonCaption(size == ButtonSize::Large ? QStringLiteral("Close") : QString());
    btnCancel->setButtonCaption(size == ButtonSize::Large ? QStringLiteral("Cancel") : QString());
    const int newShown = barOptions->isVisibleTo(this) ? barOptions->thickness() : 0;
    resize(width(), height() - shown + newShown);
}

void TfrmTools::mniExploreClick()
{
    setButtonStyle(ButtonStyle::Flat);
}

void TfrmTools::mniStandardClick()
{
    setButtonStyle(ButtonStyle::Raised);
}

void TfrmTools::setButtonStyle(ButtonStyle style)
{
    // setOptions replaces the whole set, so AllowDrag is named in both cases; leaving it out would
    // switch dragging off along with the flat look.
    const SpeedBar::Options options = style == ButtonStyle::Flat ? SpeedBar::AllowDrag | SpeedBar::FlatButtons
                                                                 : SpeedBar::Options(SpeedBar::AllowDrag);
    // The style applies to the bars on the filter and favourites pages too, whereas setButtonSize
    // changes the dialog's own bar alone.
    for (SpeedBar* bar : {barOptions, m_filterPage->barFilters, m_favoriteFilesPage->barFavFiles})
        bar->setOptions(options);
}
