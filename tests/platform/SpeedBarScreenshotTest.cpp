/*
 * Draws the tool bar glyphs and several styles of SpeedBar in one window and saves pictures of it
 * for a person to look at; nothing compares the pixels. The glyph table feeds both the sheet in
 * the middle, which shows every glyph small, greyed and large, and the bars around it, which take
 * ranges of its indexes. The icon resources must be registered before the first glyph is made, and
 * the window must be laid out before it is grabbed.
 */
#include "platform/SpeedBar.h"

#include "platform/SpeedBarCustomizeDialog.h"
#include "tests/support/WrenletFixture.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares a function that must be
// found in the global namespace; inside one it would not link.
static void loadScreenshotIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

// The order matters: the bars below pick their buttons by index, and barOf derives the categories
// from it. Indexes 0 to 30 run from "btnnew" to "btnreplace", 31 is "prefclose" and 42 is
// "spellignore". An entry put in the middle shifts the ranges after it.
const char* const kGlyphs[] = {
    "btnnew", "btnopen", "btnprintsetup", "btnexit", "btncascade", "btntile", "btnarrangeall", "btnoptions",
    "btnhelp", "btnsearchhelp", "btnhowhelp", "btnwhatsnew", "btnabout", "btnsave", "btnsaveas", "btnprint",
    "btnclose", "btncut", "btncopy", "btnpaste", "btndelete", "btnselectall", "btndatetime", "btnspell",
    "btnleft", "btncenter", "btnright", "btnwordwrap", "btnfont", "btnfind", "btnreplace", "prefclose",
    "btncancel", "btncan", "btnedit", "filternew", "btnadd", "filterdelete", "btndelfiles", "btnbrowsefav",
    "aboutclose", "propertiesok", "spellignore", "spellignoreall", "spellchange", "spellchangeall", "spelladd",
    "spellsuggest", "spellcancel", "spellautocorrect", "spelloptions", "spellundo", "wrenlet", "document",
};

QIcon glyph(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

// Fills a bar with the glyphs from first up to but not including last. Ten indexes share a
// category: index 9 goes to "Glyphs 1" and index 10 to "Glyphs 2". The trailing bar in the hint
// leaves the status text empty.
SpeedBar* barOf(QMainWindow* window, const QString& name, int first, int last)
{
    auto* bar = new SpeedBar(name, QStringLiteral("TfrmShots"), window);
    for (int index = first; index < last; ++index) {
        const QString glyphName = QString::fromLatin1(kGlyphs[index]);
        bar->addItem(QStringLiteral("Glyphs %1").arg(index / 10 + 1), glyphName, glyphName, glyphName + "|",
                     glyph(glyphName));
    }
    return bar;
}

void save(QWidget* widget, const QString& folder, const char* name)
{
    widget->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// Writes pictures of the tool bars and the customise dialog when
// WRENLET_SCREENSHOT_DIR names a folder; run it under a real X server.
class SpeedBarScreenshot : public WrenletFixture {};

TEST_F(SpeedBarScreenshot, DISABLED_BarsAndCustomizeDialog)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    loadScreenshotIcons();
    QDir().mkpath(folder);
    const int count = static_cast<int>(std::size(kGlyphs));

    auto* window = new QMainWindow;
    window->setWindowTitle(QStringLiteral("Tool bars"));
    auto* sheet = new QWidget;
    auto* grid = new QGridLayout(sheet);
    for (int index = 0; index < count; ++index) {
        const QIcon icon = glyph(QString::fromLatin1(kGlyphs[index]));
        auto* small = new QLabel;
        small->setPixmap(icon.pixmap(16, 16));
        auto* large = new QLabel;
        large->setPixmap(icon.pixmap(32, 32));
        auto* greyed = new QLabel;
        greyed->setPixmap(icon.pixmap(16, 16, QIcon::Disabled));
        // Six glyphs go side by side, each taking two rows and three columns. Index 13 gives row 4
        // and column 3: small at 4,3, greyed below it at 5,3, then the large one and the name in
        // columns 4 and 5, both two rows high.
        const int row = (index / 6) * 2;
        const int column = (index % 6) * 3;
        grid->addWidget(small, row, column);
        grid->addWidget(greyed, row + 1, column);
        grid->addWidget(large, row, column + 1, 2, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(kGlyphs[index])), row, column + 2, 2, 1);
    }
    window->setCentralWidget(sheet);

    SpeedBar* flat = barOf(window, QStringLiteral("barFlat"), 0, 31);
    flat->setOptions(SpeedBar::AllowDrag | SpeedBar::FlatButtons);
    window->addToolBar(Qt::TopToolBarArea, flat);
    window->addToolBarBreak(Qt::TopToolBarArea);
    SpeedBar* raised = barOf(window, QStringLiteral("barRaised"), 0, 31);
    raised->setOptions(SpeedBar::AllowDrag);
    // The items on this bar carry the lower-case glyph names, so the mixed-case names must be
    // lowered to be found.
    for (const char* name : {"btnCut", "btnCopy", "btnDelete"})
        raised->item(QString::fromLatin1(name).toLower())->setEnabled(false);
    // The group comes first, because a button outside any group does not stay down.
    raised->item(QStringLiteral("btnleft"))->setGroup(1, SpeedItem::AllowAllUp);
    raised->item(QStringLiteral("btnleft"))->setDown(true);
    flat->item(QStringLiteral("btnwordwrap"))->setGroup(2, SpeedItem::AllowAllUp);
    flat->item(QStringLiteral("btnwordwrap"))->setDown(true);
    window->addToolBar(Qt::TopToolBarArea, raised);

    SpeedBar* side = barOf(window, QStringLiteral("barSide"), 31, 42);
    side->setButtonSize({40, 40});
    // On the right edge the horizontal offset counts towards the thickness: 2 * 4 + 40 = 48.
    side->setButtonOffsets(4, 8);
    side->setOptions(SpeedBar::FlatButtons);
    window->addToolBar(Qt::RightToolBarArea, side);

    SpeedBar* large = barOf(window, QStringLiteral("barLarge"), 31, 33);
    large->setButtonSize({44, 44});
    large->setButtonOffsets(4, 4);
    // Matches the button with its offsets: 44 + 2 * 4 = 52.
    large->setThickness(52);
    large->item(QStringLiteral("prefclose"))->setButtonCaption(QStringLiteral("Close"));
    large->item(QStringLiteral("btncancel"))->setButtonCaption(QStringLiteral("Cancel"));
    window->addToolBar(Qt::BottomToolBarArea, large);
    SpeedBar* small = barOf(window, QStringLiteral("barSmall"), 42, count);
    small->setOptions(SpeedBar::AllowDrag);
    window->addToolBar(Qt::BottomToolBarArea, small);

    window->resize(1000, 720);
    window->show();
    // Handling one round of events can post more, such as layout requests, so several rounds pass
    // before the picture is taken.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    save(window, folder, "speedbar-styles.png");

    SpeedBarCustomizeDialog* dialog = flat->openCustomizeDialog();
    dialog->setCurrentCategory(QStringLiteral("Glyphs 2"));
    // Hidden while the dialog is open, so that the pictures show a button that is off the bar.
    flat->item(QStringLiteral("btntile"))->setVisible(false);
    dialog->selectItem(flat->item(QStringLiteral("btntile")));
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    save(dialog, folder, "speedbar-customize.png");
    save(window, folder, "speedbar-customizing.png");
}

} // namespace
