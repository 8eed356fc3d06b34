/*
 * Tests the tool bar with its items, stored layout, docking, button groups, options text and
 * customise dialog. Most tests build the main window's bar from one table of buttons, change it
 * through its public calls or through simulated clicks, and compare names, positions and sizes.
 * Layout tests pass through the settings file: text is written there, read by restoreLayout or
 * produced by saveLayout, under a section named after the owner and the bar. Geometry is read
 * after the window has been shown and its events processed. The last test renders the SVG glyphs
 * directly.
 */
#include "platform/SpeedBar.h"

#include "core/ProfileFile.h"
#include "platform/SpeedBarCustomizeDialog.h"
#include "tests/support/WrenletFixture.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

// Kept at global scope because the function that Q_INIT_RESOURCE declares would be looked for
// under another name inside a namespace.
static void loadIcons()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

// One row per button. The order of the rows is the order on the bar, and the sections, in order of
// first appearance, are the categories of the customise dialog.
struct ButtonRow {
    const char* section;
    const char* name;
    const char* caption;
    const char* hint;
};

// The main window's tool bar, as the program builds it.
constexpr ButtonRow kMainButtons[] = {
    {"File Menu", "btnNew", "New Workspace", "New workspace"},
    {"File Menu", "btnOpen", "Open File", "Open new file..."},
    {"File Menu", "btnPrintSetup", "Printer Setup", "Printer setup..."},
    {"File Menu", "btnExit", "Exit Wrenlet+", "Exit Wrenlet+"},
    {"Window Menu", "btnCascade", "Cascade", "Cascade windows"},
    {"Window Menu", "btnTile", "Tile", "Tile windows"},
    {"Window Menu", "btnArrangeAll", "Arrange icons", "Arrange icons"},
    {"Options Menu", "btnOptions", "Wrenlet+ Preferences", "Set Wrenlet+ preferences..."},
    {"Help Menu", "btnHelp", "Help Contents", "Help contents..."},
    {"Help Menu", "btnSearchHelp", "Search For Help On", "Search for help on..."},
    {"Help Menu", "btnHowHelp", "How to Use Help", "How to use help..."},
    {"Help Menu", "btnWhatsNew", "What's New", "What's new in this version of Wrenlet+"},
    {"Help Menu", "btnAbout", "About Wrenlet+", "About Wrenlet+..."},
};

// The full bar in its initial order, which tests use as the expected result when a stored layout
// is refused.
QStringList allMainButtons()
{
    QStringList names;
    for (const ButtonRow& row : kMainButtons)
        names << QString::fromLatin1(row.name);
    return names;
}

QStringList namesOf(const std::vector<SpeedItem*>& items)
{
    QStringList names;
    for (const SpeedItem* item : items)
        names << item->name();
    return names;
}

// Resource paths are case-sensitive and the icon files have lower-case names: "btnNew" becomes
// ":/icons/btnnew.svg".
QIcon glyph(const char* name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name).toLower()));
}

// The file's lines without their line ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // getline stops at the line feed, so a CRLF file leaves a carriage return at the end of
        // each line; "a\r\nb" gives "a" and "b".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class SpeedBarTest : public WrenletFixture {
protected:
    void SetUp() override
    {
        WrenletFixture::SetUp();
        loadIcons();
    }

    // A main window with the program's main tool bar docked at the top.
    SpeedBar* makeMainBar(QMainWindow*& window)
    {
        window = new QMainWindow;
        window->resize(640, 466);
        window->setCentralWidget(new QWidget);
        // The owner name goes before the bar name in the settings section: "TfrmMain" and
        // "barTool" give "[TfrmMainbarTool]", which the tests below write by hand. The window is
        // the parent, so deleting it deletes the bar as well.
        auto* bar = new SpeedBar(QStringLiteral("barTool"), QStringLiteral("TfrmMain"), window);
        // The layout tests depend on this version and the button size below: a stored layout is
        // measured against both.
        bar->setLayoutVersion(3);
        bar->setButtonSize({23, 23});
        bar->setButtonOffsets(3, 3);
        bar->setOptions(SpeedBar::AllowDrag | SpeedBar::FlatButtons);
        for (const ButtonRow& row : kMainButtons)
            bar->addItem(QString::fromLatin1(row.section), QString::fromLatin1(row.name),
                         QString::fromLatin1(row.caption), QString::fromLatin1(row.hint), glyph(row.name));
        window->addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    }

    SpeedBar* makeMainBar()
    {
        QMainWindow* window = nullptr;
        return makeMainBar(window);
    }

    static void showAndSettle(QWidget* window)
    {
        window->show();
        QApplication::processEvents();
        // A second round handles events that the first one caused, such as layout work requested
        // while showing.
        QApplication::processEvents();
    }

    // Finds the button by its object name, which equals the item's name; the result is null when
    // the bar has no such button.
    QToolButton* buttonOf(SpeedBar* bar, const char* name)
    {
        return bar->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    void writeSettings(const std::string& text)
    {
        // Replaces the whole file. The temporary stream is destroyed at the end of the statement,
        // so the text is on disk before the next line reads it; binary mode keeps the line ends as
        // given.
        std::ofstream(settingsFile(), std::ios::binary) << text;
    }
};

TEST_F(SpeedBarTest, LayoutSectionIsRewrittenWholeAndRestoresTheArrangement)
{
    // The old section lies between two others and holds a button and a count that the new layout
    // lacks. Both must vanish, while the neighbouring sections keep their contents.
    writeSettings("[Main Form]\nmniStayOnTop_Checked=False\n"
                  "[TfrmMainbarTool]\nButton20=btnGone,1,1\nCount=20\n"
                  "[Edit Form]\nmmoMemo_FontName=Arial\n");
    QMainWindow* window = nullptr;
    SpeedBar* bar = makeMainBar(window);
    window->addToolBar(Qt::LeftToolBarArea, bar);
    bar->item(QStringLiteral("btnPrintSetup"))->setVisible(false);
    bar->moveItem(bar->item(QStringLiteral("btnAbout")), 0);
    {
        // The inner block ends the life of this ProfileFile before the file is read back below.
        ProfileFile file(settingsFile());
        bar->saveLayout(file);
    }

    QStringList expectedOrder = allMainButtons();
    expectedOrder.removeAll(QStringLiteral("btnPrintSetup"));
    expectedOrder.removeAll(QStringLiteral("btnAbout"));
    expectedOrder.prepend(QStringLiteral("btnAbout"));

    // The rewritten section is expected behind the others. Position 3 stands for the left edge,
    // and the width of 29 is the offset of 3 on both sides plus a button of 23.
    std::vector<std::string> expected = {"[Main Form]", "mniStayOnTop_Checked=False", "[Edit Form]",
                                         "mmoMemo_FontName=Arial", "[TfrmMainbarTool]", "Position=3", "Width=29",
                                         "Version=3", "BtnWidth=23", "BtnHeight=23"};
    // On a bar docked at the left the buttons share the left edge 3 and the top grows by 24, a
    // button of 23 and a gap of 1: 3, 27, 51 and so on.
    for (int index = 0; index < expectedOrder.size(); ++index)
        expected.push_back("Button" + std::to_string(index + 1) + "=" + expectedOrder[index].toStdString() + ",3," +
                           std::to_string(3 + index * 24));
    // Thirteen buttons in the table less the hidden btnPrintSetup; a hidden button is not stored
    // at all.
    expected.push_back("Count=12");
    std::vector<std::string> written = linesOf(readFile(settingsFile()));
    // Blank lines are dropped, so the comparison does not depend on how sections are spaced.
    written.erase(std::remove(written.begin(), written.end(), std::string()), written.end());
    EXPECT_EQ(written, expected);

    QMainWindow* restoredWindow = nullptr;
    // A fresh bar starts at the top with all buttons shown, so whatever matches below must have
    // come from the file.
    SpeedBar* restored = makeMainBar(restoredWindow);
    QSignalSpy moved(restored, &SpeedBar::positionChanged);
    restored->restoreLayout(ProfileFile(settingsFile()));
    EXPECT_EQ(namesOf(restored->visibleItems()), expectedOrder);
    EXPECT_FALSE(restored->item(QStringLiteral("btnPrintSetup"))->isVisible());
    EXPECT_EQ(restored->position(), SpeedBar::Left);
    EXPECT_EQ(restoredWindow->toolBarArea(restored), Qt::LeftToolBarArea);
    // One signal for the whole restore, carrying the new edge, so a listener does not see steps in
    // between.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first().first().value<SpeedBar::Position>(), SpeedBar::Left);
}

TEST_F(SpeedBarTest, StoredLayoutIsIgnoredWhenItDoesNotFitTheBar)
{
    struct Case {
        const char* what;
        const char* keys;
        bool applied;
    };
    // The bar has version 3 and buttons of 23 by 23. A layout is refused when its version is lower
    // or missing, when a stored button is larger (0x18 is 24), or when Count is missing, not a
    // number or negative. Version 4 with buttons of 16 (0x10) is accepted.
    const Case cases[] = {
        {"an older version", "Version=2\nBtnWidth=23\nBtnHeight=23\nCount=1\n", false},
        {"no version", "BtnWidth=23\nBtnHeight=23\nCount=1\n", false},
        {"wider buttons", "Version=3\nBtnWidth=24\nBtnHeight=23\nCount=1\n", false},
        {"taller buttons in hexadecimal", "Version=3\nBtnWidth=23\nBtnHeight=0x18\nCount=1\n", false},
        {"no count: the writing stopped half-way", "Version=3\nBtnWidth=23\nBtnHeight=23\n", false},
        {"a count that is no number", "Version=3\nBtnWidth=23\nBtnHeight=23\nCount=many\n", false},
        {"a negative count", "Version=3\nBtnWidth=23\nBtnHeight=23\nCount=-1\n", false},
        {"a newer version with smaller buttons", "Version=4\nBtnWidth=16\nBtnHeight=0x10\nCount=1\n", true},
        {"the same version and size", "Version=3\nBtnWidth=23\nBtnHeight=23\nCount=1\n", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The common start would leave btnHelp alone at the bottom edge, so an accepted layout
        // differs from the initial bar in both buttons and position. A refused one must change
        // neither.
        writeSettings(std::string("[TfrmMainbarTool]\nPosition=2\nButton1=btnHelp,3,3\n") + test.keys);
        QMainWindow* window = nullptr;
        SpeedBar* bar = makeMainBar(window);
        bar->restoreLayout(ProfileFile(settingsFile()));
        if (test.applied) {
            EXPECT_EQ(namesOf(bar->visibleItems()), QStringList{QStringLiteral("btnHelp")});
            EXPECT_EQ(bar->position(), SpeedBar::Bottom);
        } else {
            EXPECT_EQ(namesOf(bar->visibleItems()), allMainButtons());
            EXPECT_EQ(bar->position(), SpeedBar::Top);
        }
        delete window;
    }
}

TEST_F(SpeedBarTest, HandWrittenLayoutWithGapsAndHexadecimalValues)
{
    // The lefts in use are 64 for btnTile, -20 raised to 3 for btnNew, and 28 for btnOpen; btnHelp
    // has no coordinates and comes right after btnNew. Button2 is missing, Button4 is unknown,
    // Button7 repeats btnTile, and Button8 lies beyond the count of 7. That leaves btnNew,
    // btnHelp, btnOpen, btnTile.
    writeSettings("[TfrmMainbarTool]\n"
                  "Position=0x2\n"
                  "Version=0x3\n"
                  "BtnWidth=0x17\n"
                  "Count=0x7\n"
                  "Button1=btnTile,0x40,3\n"
                  "Button3= btnNew , -20 , -4\n"
                  "Button4=btnNoSuchButton,30,3\n"
                  "Button5=btnHelp\n"
                  "Button6=btnOpen,0x1C,0x3\n"
                  "Button7=btnTile,1,1\n"
                  "Button8=btnAbout,40,3\n");
    SpeedBar* bar = makeMainBar();
    bar->restoreLayout(ProfileFile(settingsFile()));

    // Ordered by the stored left edges, raised to the offset; unknown names,
    // repeats, missing keys and keys past the count are passed over.
    EXPECT_EQ(namesOf(bar->visibleItems()),
              (QStringList{"btnNew", "btnHelp", "btnOpen", "btnTile"}));
    EXPECT_EQ(bar->position(), SpeedBar::Bottom);
    EXPECT_FALSE(bar->item(QStringLiteral("btnAbout"))->isVisible());
    // The stored left of 28 decides the order and nothing more: as third button btnOpen is placed
    // at 3 + 2 * 24 = 51.
    EXPECT_EQ(bar->item(QStringLiteral("btnOpen"))->left(), 3 + 2 * 24);
    EXPECT_EQ(bar->item(QStringLiteral("btnOpen"))->top(), 3);
}

TEST_F(SpeedBarTest, DamagedLayoutsLeaveAUsableBar)
{
    // Counts and versions too large for an int, malformed hexadecimal, empty fields and an edge
    // that does not exist. Whether a section is applied in part is left open; the test asks that
    // the bar keeps its items and its place.
    const char* const sections[] = {
        "Version=3\nCount=0x7FFFFFFF\nButton1=btnNew,1,1\n",
        "Version=3\nCount=3\nButton1=,,,,\nButton2=btnOpen,0xZZ,\nButton3=btnExit,,,,,,\n",
        "Version=3\nCount=99999999999999999999\nButton1=btnNew,1,1\n",
        "Version=99999999999\nCount=1\nButton1=btnNew,1,1\n",
        "Version=3\nPosition=99\nCount=2\nButton1=btnNew,99999999999,1\nButton2=btnOpen,5,5\n",
    };
    for (const char* keys : sections) {
        SCOPED_TRACE(keys);
        writeSettings(std::string("[TfrmMainbarTool]\n") + keys);
        QMainWindow* window = nullptr;
        SpeedBar* bar = makeMainBar(window);
        bar->restoreLayout(ProfileFile(settingsFile()));
        // items() includes hidden buttons, so the number holds even when a layout hides some of
        // them.
        EXPECT_EQ(bar->items().size(), std::size(kMainButtons));
        EXPECT_EQ(bar->position(), SpeedBar::Top);
        delete window;
    }
}

TEST_F(SpeedBarTest, DockedThicknessIsTwiceTheOffsetPlusTheButton)
{
    struct Case {
        Qt::ToolBarArea area;
        SpeedBar::Position position;
        QSize button;
        int offsetHorizontal;
        int offsetVertical;
        int thickness;
    };
    // A vertical bar takes its thickness from the horizontal offset, a horizontal bar from the
    // vertical one. With buttons of 40 and offsets 4 and 8 that gives 2 * 4 + 40 = 48 at the right
    // and 2 * 8 + 40 = 56 at the bottom.
    const Case cases[] = {
        {Qt::LeftToolBarArea, SpeedBar::Left, {23, 23}, 3, 3, 29},
        {Qt::TopToolBarArea, SpeedBar::Top, {23, 23}, 3, 3, 29},
        {Qt::RightToolBarArea, SpeedBar::Right, {40, 40}, 4, 8, 48},
        {Qt::BottomToolBarArea, SpeedBar::Bottom, {40, 40}, 4, 8, 56},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.thickness);
        QMainWindow* window = nullptr;
        SpeedBar* bar = makeMainBar(window);
        bar->setButtonSize(test.button);
        bar->setButtonOffsets(test.offsetHorizontal, test.offsetVertical);
        showAndSettle(window);
        // Attached after the bar has settled at the top, so that it counts nothing but the move to
        // the other edge.
        QSignalSpy moved(bar, &SpeedBar::positionChanged);
        // An explicit thickness lasts only until the bar is docked at another edge.
        if (test.position != SpeedBar::Top)
            bar->setThickness(80);
        window->addToolBar(test.area, bar);
        showAndSettle(window);
        const bool vertical = test.area == Qt::LeftToolBarArea || test.area == Qt::RightToolBarArea;
        EXPECT_EQ(vertical ? bar->width() : bar->height(), test.thickness);
        EXPECT_EQ(bar->thickness(), test.thickness);
        EXPECT_EQ(bar->position(), test.position);
        if (test.position != SpeedBar::Top) {
            ASSERT_EQ(moved.count(), 1);
            EXPECT_EQ(moved.first().first().value<SpeedBar::Position>(), test.position);
        }
        const QRect button = buttonOf(bar, "btnNew")->geometry();
        EXPECT_EQ(vertical ? button.left() : button.top(), vertical ? test.offsetHorizontal : test.offsetVertical);
        EXPECT_EQ(button.size(), test.button);
        delete window;
    }
}

TEST_F(SpeedBarTest, ExplicitThicknessOfADialogBar)
{
    // The preferences dialog's large and small buttons.
    struct Case {
        int thickness;
        int button;
    };
    // With an offset of 4 the large buttons need 2 * 4 + 44 = 52, exactly the thickness. The small
    // ones would need 31, but the set 29 wins; the button then covers 4 to 26 and still fits
    // inside.
    for (const Case test : {Case{52, 44}, Case{29, 23}}) {
        SCOPED_TRACE(test.thickness);
        QMainWindow* window = nullptr;
        SpeedBar* bar = makeMainBar(window);
        // Comes before the size and the offsets: an explicit thickness has to survive both later
        // calls.
        bar->setThickness(test.thickness);
        bar->setButtonSize({test.button, test.button});
        bar->setButtonOffsets(4, 4);
        showAndSettle(window);
        EXPECT_EQ(bar->height(), test.thickness);
        const QRect button = buttonOf(bar, "btnNew")->geometry();
        EXPECT_EQ(button.top(), 4);
        EXPECT_LE(button.bottom(), test.thickness - 1);
        delete window;
    }
}

TEST_F(SpeedBarTest, GroupedButtonsMayAllBeUp)
{
    auto* window = new QMainWindow;
    auto* bar = new SpeedBar(QStringLiteral("barEdit"), QStringLiteral("TfrmEdit"), window);
    window->addToolBar(bar);
    auto add = [&](const char* name) {
        return bar->addItem(QStringLiteral("Character Menu"), QString::fromLatin1(name), QString::fromLatin1(name),
                            QString(), glyph(name));
    };
    SpeedItem* left = add("btnLeft");
    SpeedItem* center = add("btnCenter");
    SpeedItem* right = add("btnRight");
    SpeedItem* wrap = add("btnWordWrap");
    SpeedItem* onlyOne = add("btnSave");
    SpeedItem* other = add("btnSaveAs");
    SpeedItem* plain = add("btnFont");
    // Group 1 holds three alternatives that may all be up, group 2 is a single button that works
    // as an on-off switch, and group 3 keeps one of its two buttons down. btnFont gets no group.
    for (SpeedItem* item : {left, center, right})
        item->setGroup(1, SpeedItem::AllowAllUp);
    wrap->setGroup(2, SpeedItem::AllowAllUp);
    onlyOne->setGroup(3);
    other->setGroup(3);
    left->setDown(true);
    wrap->setDown(true);
    showAndSettle(window);

    // Follows the bar's item order, not the order of the clicks, so the expected lists name the
    // buttons in the order they were added.
    auto downs = [&] {
        QStringList names;
        for (const SpeedItem* item : bar->items()) {
            if (item->isDown())
                names << item->name();
        }
        return names;
    };
    QSignalSpy centerClicks(center, &SpeedItem::clicked);

    // btnLeft was down, so this click must also release it, while btnWordWrap in another group
    // stays as it was.
    QTest::mouseClick(buttonOf(bar, "btnCenter"), Qt::LeftButton);
    EXPECT_EQ(downs(), (QStringList{"btnCenter", "btnWordWrap"}));
    center->click();
    EXPECT_EQ(downs(), QStringList{"btnWordWrap"}) << "the alignment group may be all up";
    // One signal from the mouse click and one from click(), including the click that released the
    // button.
    EXPECT_EQ(centerClicks.count(), 2);
    right->click();
    wrap->click();
    EXPECT_EQ(downs(), QStringList{"btnRight"});
    wrap->click();
    EXPECT_EQ(downs(), (QStringList{"btnRight", "btnWordWrap"}));

    onlyOne->click();
    onlyOne->click();
    EXPECT_TRUE(onlyOne->isDown()) << "a group that keeps one down stays down";
    // Without AllowAllUp the last button down cannot be released directly; it goes up when another
    // button of the group goes down, as the next call shows.
    onlyOne->setDown(false);
    EXPECT_TRUE(onlyOne->isDown());
    other->setDown(true);
    EXPECT_FALSE(onlyOne->isDown());
    EXPECT_TRUE(other->isDown());

    plain->setDown(true);
    plain->click();
    EXPECT_FALSE(plain->isDown()) << "a button outside any group has no down state";

    QSignalSpy rightClicks(right, &SpeedItem::clicked);
    // Neither way of clicking may have an effect on a disabled item: no signal, and btnRight,
    // still down from before, stays down.
    right->setEnabled(false);
    right->click();
    QTest::mouseClick(buttonOf(bar, "btnRight"), Qt::LeftButton);
    EXPECT_EQ(rightClicks.count(), 0);
    EXPECT_TRUE(right->isDown());
}

TEST_F(SpeedBarTest, OptionsTextBothWays)
{
    SpeedBar* bar = makeMainBar();
    struct Written {
        SpeedBar::Options options;
        const char* text;
    };
    const Written written[] = {
        {SpeedBar::AllowDrag | SpeedBar::FlatButtons, "[sbAllowDrag,sbFlatBtns]"},
        {SpeedBar::AllowDrag, "[sbAllowDrag]"},
        {SpeedBar::FlatButtons, "[sbFlatBtns]"},
        {{}, "[]"},
    };
    for (const Written& test : written) {
        bar->setOptions(test.options);
        EXPECT_EQ(bar->optionsText(), QString::fromLatin1(test.text));
        // The flags must reach the widgets too: AllowDrag makes the tool bar movable and
        // FlatButtons gives its buttons auto-raise.
        EXPECT_EQ(bar->isMovable(), test.options.testFlag(SpeedBar::AllowDrag));
        EXPECT_EQ(buttonOf(bar, "btnOpen")->autoRaise(), test.options.testFlag(SpeedBar::FlatButtons));
    }

    struct Read {
        const char* text;
        bool accepted;
        SpeedBar::Options options;
    };
    // Reading ignores case and spaces and passes over unknown names, but the text needs both
    // brackets. An accepted text replaces the options instead of adding to them, which is why
    // "[sbAllowDrag]" with an unknown name loses FlatButtons.
    const Read read[] = {
        {"[sbAllowDrag,sbFlatBtns]", true, SpeedBar::AllowDrag | SpeedBar::FlatButtons},
        {"[sbflatbtns]", true, SpeedBar::FlatButtons},
        {" [ sbAllowDrag , SBFLATBTNS ] ", true, SpeedBar::AllowDrag | SpeedBar::FlatButtons},
        {"[sbAllowDrag,sbGrayedBtns]", true, SpeedBar::AllowDrag},
        {"[]", true, {}},
        {"sbAllowDrag", false, SpeedBar::FlatButtons},
        {"", false, SpeedBar::FlatButtons},
        {"[sbAllowDrag", false, SpeedBar::FlatButtons},
    };
    for (const Read& test : read) {
        SCOPED_TRACE(test.text);
        // Reset for every text, so a refused one shows by leaving exactly FlatButtons behind.
        bar->setOptions(SpeedBar::FlatButtons);
        EXPECT_EQ(bar->setOptionsText(QString::fromLatin1(test.text)), test.accepted);
        EXPECT_EQ(bar->options(), test.options);
    }
    EXPECT_EQ(SpeedBar::optionNames(), (QStringList{"sbAllowDrag", "sbFlatBtns"}));
}

TEST_F(SpeedBarTest, HintIsSplitIntoToolTipAndStatusText)
{
    SpeedBar* bar = makeMainBar();
    struct Case {
        const char* hint;
        const char* toolTip;
        const char* status;
    };
    // The first part becomes the tool tip and the part after the "|" the status text. Without a
    // "|" both get the whole hint; with nothing after it the status text is empty.
    const Case cases[] = {
        {"Open new file...", "Open new file...", "Open new file..."},
        {"Spell Check|", "Spell Check", ""},
        {"Find|Find selected text in workspace...", "Find", "Find selected text in workspace..."},
    };
    SpeedItem* item = bar->item(QStringLiteral("btnOpen"));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hint);
        item->setHint(QString::fromLatin1(test.hint));
        const QToolButton* button = buttonOf(bar, "btnOpen");
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(test.toolTip));
        EXPECT_EQ(button->statusTip(), QString::fromLatin1(test.status));
        EXPECT_EQ(item->action()->statusTip(), QString::fromLatin1(test.status));
    }
}

TEST_F(SpeedBarTest, ButtonCaptionShowsUnderTheGlyph)
{
    SpeedBar* bar = makeMainBar();
    bar->setButtonSize({44, 44});
    SpeedItem* item = bar->item(QStringLiteral("btnExit"));
    item->setButtonCaption(QStringLiteral("Close"));
    EXPECT_EQ(buttonOf(bar, "btnExit")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(buttonOf(bar, "btnExit")->text(), QStringLiteral("Close"));
    // Every button as large as the set size, and as the style wants for the caption.
    const QSize shown = buttonOf(bar, "btnExit")->size();
    // The caption may need more room than the set 44 by 44, and then the button grows. The next
    // check makes btnHelp follow, so the buttons stay alike although one alone has a caption.
    EXPECT_EQ(shown, QSize(44, 44).expandedTo(buttonOf(bar, "btnExit")->sizeHint()));
    EXPECT_EQ(buttonOf(bar, "btnHelp")->size(), shown);
    EXPECT_EQ(bar->buttonSize(), QSize(44, 44)) << "what is stored stays as set";
    // Glyph height, one line of text and 6 pixels together must stay within the set height, so the
    // glyph has to leave room for the caption.
    EXPECT_LE(bar->iconSize().height() + bar->fontMetrics().height() + 6, 44) << "the caption fits under the glyph";
    item->setButtonCaption(QString());
    EXPECT_EQ(buttonOf(bar, "btnExit")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Without the caption the set size applies again, also to the other buttons.
    EXPECT_EQ(buttonOf(bar, "btnHelp")->size(), QSize(44, 44));
}

TEST_F(SpeedBarTest, MouseMovesOverTheBarAreReported)
{
    QMainWindow* window = nullptr;
    SpeedBar* bar = makeMainBar(window);
    showAndSettle(window);
    QSignalSpy moves(bar, &SpeedBar::mouseMoved);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // The event goes to a button and not to the bar: the buttons cover most of it and receive the
    // moves, so the bar has to report them from there. sendEvent delivers at once, without a real
    // pointer.
    QApplication::sendEvent(buttonOf(bar, "btnHelp"), &move);
    EXPECT_EQ(moves.count(), 1);
}

TEST_F(SpeedBarTest, CustomizeDialogAddsAndRemovesButtonsBySection)
{
    QMainWindow* window = nullptr;
    SpeedBar* bar = makeMainBar(window);
    showAndSettle(window);
    // The QPointer turns null when the dialog is deleted, which the end of the test relies on.
    QPointer<SpeedBarCustomizeDialog> dialog = bar->openCustomizeDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(m_dialogs.requests().size(), 1u);
    EXPECT_EQ(m_dialogs.requests().front().kind, ScriptedDialogs::Kind::Modeless);
    EXPECT_EQ(bar->openCustomizeDialog(), dialog.data()) << "a second call raises the open dialog";

    // Each section is listed once, in the order in which the bar's items first mention it.
    auto* categories = dialog->findChild<QListWidget*>(QStringLiteral("lstCategories"));
    QStringList shown;
    for (int row = 0; row < categories->count(); ++row)
        shown << categories->item(row)->text();
    EXPECT_EQ(shown, (QStringList{"File Menu", "Window Menu", "Options Menu", "Help Menu"}));

    dialog->setCurrentCategory(QStringLiteral("Window Menu"));
    EXPECT_EQ(dialog->listedButtons(), (QStringList{"btnCascade", "btnTile", "btnArrangeAll"}));
    auto* add = dialog->findChild<QPushButton*>(QStringLiteral("btnAddButton"));
    auto* remove = dialog->findChild<QPushButton*>(QStringLiteral("btnRemoveButton"));
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("lstButtons"));
    SpeedItem* tile = bar->item(QStringLiteral("btnTile"));
    dialog->selectItem(tile);
    // btnTile is on the bar, so there is nothing to add. The two buttons exclude each other: after
    // the removal Remove is disabled and Add works.
    EXPECT_FALSE(add->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(tile->isVisible());
    EXPECT_EQ(list->currentItem()->text(1), QStringLiteral("No"));
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_TRUE(tile->isVisible());
    // Its old place between btnCascade and btnArrangeAll is not remembered.
    EXPECT_EQ(bar->visibleItems().back(), tile) << "an added button goes to the end of the bar";
    EXPECT_EQ(list->currentItem()->text(1), QStringLiteral("Yes"));

    // While customising, pressing a bar button chooses it instead of running it.
    SpeedItem* newItem = bar->item(QStringLiteral("btnNew"));
    QSignalSpy clicks(newItem, &SpeedItem::clicked);
    QTest::mouseClick(buttonOf(bar, "btnNew"), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    // The dialog was showing "Window Menu", so pressing btnNew must switch the category as well as
    // the selected item.
    EXPECT_EQ(dialog->currentCategory(), QStringLiteral("File Menu"));
    EXPECT_EQ(dialog->currentItem(), newItem);

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCloseCustomize")), Qt::LeftButton);
    // Deferred deletion normally waits for the event loop, which does not run here; sending that
    // event type by hand lets the closed dialog go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(bar->isCustomizing());
    QTest::mouseClick(buttonOf(bar, "btnNew"), Qt::LeftButton);
    // The count was 0 while the dialog was open, so this one click shows that the button runs its
    // item again.
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SpeedBarTest, DroppedButtonGoesBeforeTheButtonUnderThePoint)
{
    QMainWindow* window = nullptr;
    SpeedBar* bar = makeMainBar(window);
    showAndSettle(window);
    const QRect open = buttonOf(bar, "btnOpen")->geometry();
    // Two pixels left of the centre falls in the first half of btnOpen, so the index is that of
    // btnOpen, 1, and the moved button ends up between btnNew and btnOpen.
    const int index = bar->dropIndexAt(QPoint(open.center().x() - 2, open.center().y()));
    bar->moveItem(bar->item(QStringLiteral("btnAbout")), index);
    EXPECT_EQ(namesOf(bar->visibleItems()).mid(0, 3), (QStringList{"btnNew", "btnAbout", "btnOpen"}));
    // A point past the last button gives the number of visible buttons, the index that means the
    // end of the bar.
    EXPECT_EQ(bar->dropIndexAt(QPoint(bar->width() - 1, 5)), static_cast<int>(bar->visibleItems().size()));
}

TEST_F(SpeedBarTest, EveryGlyphDrawsAndLooksGreyedWhenDisabled)
{
    const char* const names[] = {
        "btnnew", "btnopen", "btnprintsetup", "btnexit", "btncascade", "btntile", "btnarrangeall",
        "btnoptions", "btnhelp", "btnsearchhelp", "btnhowhelp", "btnwhatsnew", "btnabout", "btnsave",
        "btnsaveas", "btnprint", "btnclose", "btncut", "btncopy", "btnpaste", "btndelete", "btnselectall",
        "btndatetime", "btnspell", "btnleft", "btncenter", "btnright", "btnwordwrap", "btnfont", "btnfind",
        "btnreplace", "prefclose", "btncancel", "btncan", "btnedit", "filternew", "btnadd", "filterdelete",
        "btndelfiles", "btnbrowsefav", "aboutclose", "propertiesok", "spellignore", "spellignoreall",
        "spellchange", "spellchangeall", "spelladd", "spellsuggest", "spellcancel", "spellautocorrect",
        "spelloptions", "spellundo", "wrenlet", "document",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Loads the SVG straight into a QIcon, without a bar, so the greying is what Qt makes of
        // the file itself.
        const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name)));
        const QImage normal = icon.pixmap(16, 16).toImage();
        const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull());
        int drawn = 0;
        int colourful = 0;
        for (int y = 0; y < disabled.height(); ++y) {
            for (int x = 0; x < disabled.width(); ++x) {
                const QColor shown = normal.pixelColor(x, y);
                // Counts pixels that are more than half opaque; faint edges of strokes do not help
                // a glyph past the limit of 20 out of 256.
                drawn += shown.alpha() > 128;
                const QColor grey = disabled.pixelColor(x, y);
                // Nearly transparent pixels are left out, since their colour would hardly be seen.
                colourful += grey.alpha() > 128 && grey.hsvSaturation() > 60;
            }
        }
        EXPECT_GT(drawn, 20) << "the glyph shows";
        EXPECT_EQ(colourful, 0) << "the disabled glyph is grey";
    }

    // Read from the source tree and not from the resources, so the test needs WRENLET_SOURCE_DIR
    // in its environment.
    const QString programIcon = qEnvironmentVariable("WRENLET_SOURCE_DIR") + QStringLiteral("/resources/wrenlet.svg");
    QSvgRenderer renderer(programIcon);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), QSize(48, 48));
}

} // namespace
