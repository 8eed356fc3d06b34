/*
 * Asks Qt's accessibility interfaces what a screen reader would learn about the program's windows.
 * unnamedControls walks one window and returns a line of text for the controls without a name, so
 * an empty string is the passing result and a failure prints the culprits. Windows that can be
 * shown beside the test are made and shown directly; modal forms go through checkModal, which runs
 * the check while the form is open. Only visible widgets are examined, so a window must be shown,
 * and a tab page made current, before it is checked.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmAbout.h"
#include "app/TfrmMain.h"
#include "document/FindDialog.h"
#include "document/ReplaceDialog.h"
#include "document/TfrmEdit.h"
#include "document/TfrmProperties.h"
#include "platform/SpeedBar.h"
#include "platform/SpeedBarCustomizeDialog.h"
#include "preferences/TfrmTools.h"
#include "spell/TMSSpellDlg.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTabWidget>

#include <fstream>
#include <set>

using dialogs::ModalResult;

namespace {

// The roles of the controls a user works with or reads the state of.
const std::set<QAccessible::Role> kInteractiveRoles = {
    QAccessible::PushButton,   QAccessible::CheckBox,    QAccessible::RadioButton, QAccessible::ComboBox,
    QAccessible::EditableText, QAccessible::List,        QAccessible::Tree,        QAccessible::Table,
    QAccessible::SpinBox,      QAccessible::Slider,      QAccessible::ToolBar,     QAccessible::StatusBar,
    QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
};

// Climbs from the parent upwards, so the status bar itself does not count as being inside one.
bool insideStatusBar(const QWidget* widget)
{
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<const QStatusBar*>(parent))
            return true;
    return false;
}

// Every visible control of window (the window included) that a screen
// reader could not name: "Class objectName (role)" for each.
std::string unnamedControls(QWidget& window)
{
    QStringList unnamed;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren leaves out the window itself, which needs a name too when its role is among
    // those checked.
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // Hidden controls cannot be reached by a user, and names that begin with "qt_" belong to
        // widgets Qt makes for its own use.
        if (!widget->isVisible() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        if (!control)
            continue;
        const QAccessible::Role role = control->role();
        // A status panel is read, not worked: its name says what it shows.
        const bool panel = role == QAccessible::StaticText && insideStatusBar(widget);
        if (!panel && !kInteractiveRoles.count(role))
            continue;
        if (!control->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        // A control tied to a label passes, since the label can speak for it. A panel gets no such
        // exception and must carry its own name.
        if (!panel && !control->relations(QAccessible::Label).isEmpty())
            continue;
        unnamed << QStringLiteral("%1 %2 (role %3)")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                       .arg(int(role));
    }
    return unnamed.join(QStringLiteral("; ")).toStdString();
}

// Adds to the main window fixture the two steps these tests share: triggering an action by its
// object name, and checking a modal form while it is open.
class Accessibility : public MainWindowFixture {
protected:
    void trigger(QObject& owner, const char* name)
    {
        auto* action = owner.findChild<QAction*>(QString::fromLatin1(name));
        // ASSERT_NE returns from this helper only, so the calling test goes on after a missing
        // action, with the failure recorded.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        processEvents();
    }

    // Shows the program's modal form that the action opens and checks it.
    void checkModal(QObject& owner, const char* action, const std::function<void(QDialog&)>& check)
    {
        // The answer must be in place before the action is triggered, because the form opens and
        // closes within that call. Rejected ends the form without accepting anything in it.
        m_dialogs.answerModal([&](QDialog& dialog) {
            processEvents();
            check(dialog);
            return ModalResult::Rejected;
        });
        trigger(owner, action);
    }
};

} // namespace

// Goes through the windows from one document. The main window is checked while the document is
// open, so the document's own controls are covered as its children.
TEST_F(Accessibility, EveryControlOfEveryWindowAndDialogHasAName)
{
    start();
    TfrmEdit* document = activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(unnamedControls(main()), "") << "main window with a document window";

    // The dialogs are built here directly and shown without a modal loop, so the test can go on
    // and examine them.
    FindDialog find(document);
    find.show();
    EXPECT_EQ(unnamedControls(find), "") << "Find";
    ReplaceDialog replace(document);
    replace.show();
    EXPECT_EQ(unnamedControls(replace), "") << "Replace";
    TMSSpellDlg spelling(document);
    spelling.show();
    EXPECT_EQ(unnamedControls(spelling), "") << "Spelling";
    SpeedBar* bar = main().findChild<SpeedBar*>(QStringLiteral("barTool"));
    ASSERT_NE(bar, nullptr);
    SpeedBarCustomizeDialog customize(*bar);
    customize.show();
    EXPECT_EQ(unnamedControls(customize), "") << "customise";

    checkModal(main(), "mniTools", [&](QDialog& tools) {
        auto* pages = tools.findChild<QTabWidget*>(QStringLiteral("nbkTools"));
        ASSERT_NE(pages, nullptr);
        // A tab widget shows one page at a time, and unnamedControls passes over hidden widgets;
        // checking once would cover the first page only.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            processEvents();
            EXPECT_EQ(unnamedControls(tools), "") << "Preferences, " << pages->tabText(page).toStdString();
        }
    });
    checkModal(main(), "mniAbout", [&](QDialog& about) { EXPECT_EQ(unnamedControls(about), "") << "About"; });
    // The properties action belongs to the document window, so that window is the owner searched,
    // not the main window.
    checkModal(*document, "puiProperties",
               [&](QDialog& sheet) { EXPECT_EQ(unnamedControls(sheet), "") << "Properties"; });
}

// A panel's accessible name says what kind of thing it shows and stays fixed, while the value
// carries the text that changes.
TEST_F(Accessibility, StatusPanelsSayWhatTheyShowAndCarryTheirTextAsValue)
{
    start();
    TfrmEdit* document = activeDocument();
    const struct {
        const char* panel;
        const char* name;
    } panels[] = {
        {"pnlTypeEdit", "Line and column"}, {"pnlModified", "Modified"},   {"pnlFilePath", "File path"},
        {"pnlNumBytes", "Size in bytes"},   {"pnlInsert", "Insert mode"}, {"pnlNumLock", "Num Lock"},
        {"pnlCapitals", "Caps Lock"},
    };
    for (const auto& row : panels) {
        SCOPED_TRACE(row.panel);
        auto* panel = document->findChild<QWidget*>(QString::fromLatin1(row.panel));
        ASSERT_NE(panel, nullptr);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(panel);
        EXPECT_EQ(shown->text(QAccessible::Name).toStdString(), row.name);
        // Some panel texts begin with a space to set them off from the edge, as " Modified" does;
        // the accessible value must come without it.
        EXPECT_EQ(shown->text(QAccessible::Value), panel->property("text").toString().trimmed());
    }
    QAccessibleInterface* bytes =
        QAccessible::queryAccessibleInterface(document->findChild<QWidget*>(QStringLiteral("pnlNumBytes")));
    EXPECT_EQ(bytes->text(QAccessible::Value).toStdString(), "0 bytes");

    // The first tuple fixes the element type with QWidget*, which is why the main window is cast
    // and the document is not.
    for (const auto& [owner, name, said] : {std::tuple{static_cast<QWidget*>(&main()), "barTool", "Main tool bar"},
                                            {document, "barEdit", "Document tool bar"}}) {
        auto* bar = owner->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name).toStdString(), said);
    }
}

TEST_F(Accessibility, TheHelpViewerIsAWindow)
{
    // The help file is written before start(), so that it is already in the program folder when
    // the contents are asked for.
    std::ofstream(programDirectory() + "/Wren3x.hlp")
        << R"(<helpfile title="Small Help"><topic id="start" context="1002" title="Contents" keywords="contents">)"
        << "<p>Contents.</p></topic></helpfile>\n";
    start();
    trigger(main(), "mniContents");
    QWidget* viewer = nullptr;
    // The viewer is a top-level window and not a child of the main window's search, so it is found
    // by its class name among all visible windows.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && QString::fromLatin1(window->metaObject()->className()) == "HelpViewer")
            viewer = window;
    ASSERT_NE(viewer, nullptr);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(viewer);
    EXPECT_EQ(shown->role(), QAccessible::Window);
    EXPECT_FALSE(shown->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(unnamedControls(*viewer), "");
}
