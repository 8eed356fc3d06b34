/*
 * Checks what a screen reader gets from the program by asking the QAccessible interfaces of real
 * windows, not only the widgets. The helpers turn their findings into text, so that a failed
 * comparison prints the controls or roles at fault. Tests that need the program call start() first
 * and then open windows through its actions; a help file has to be written before that. Modal
 * forms go through checkModal, which queues its check before the action opens the form. The
 * message box test needs no main window and builds its boxes directly.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmAbout.h"
#include "app/TfrmMain.h"
#include "document/FindDialog.h"
#include "document/ReplaceDialog.h"
#include "document/TfrmEdit.h"
#include "document/TfrmProperties.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SpeedBar.h"
#include "platform/SpeedBarCustomizeDialog.h"
#include "preferences/TfrmTools.h"
#include "spell/TMSSpellDlg.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

using dialogs::ModalResult;

namespace {

// The roles of the controls a user works with or reads the state of.
const std::set<QAccessible::Role> kInteractiveRoles = {
    QAccessible::PushButton,   QAccessible::CheckBox,    QAccessible::RadioButton, QAccessible::ComboBox,
    QAccessible::EditableText, QAccessible::List,        QAccessible::Tree,        QAccessible::Table,
    QAccessible::SpinBox,      QAccessible::Slider,      QAccessible::ToolBar,     QAccessible::StatusBar,
    QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
};

// Climbs from the parent upwards until it meets a QStatusBar or runs out of parents, so a panel
// nested in frames inside the bar counts too. The widget itself is not looked at.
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
    // findChildren returns descendants only, so the window has to be added by hand.
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // Hidden widgets are passed over, so a form with pages must be checked once for each page,
        // with that page in front. Names beginning with qt_ are those Qt gives its own inner
        // widgets, such as the viewport of a scroll area.
        if (!widget->isVisible() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        if (!control)
            continue;
        const QAccessible::Role role = control->role();
        // A status panel is read, not worked: its name is what it shows now
        // (empty at times), its description says what it shows.
        if (role == QAccessible::StaticText && insideStatusBar(widget)) {
            if (control->text(QAccessible::Description).trimmed().isEmpty())
                unnamed << QStringLiteral("panel %1").arg(widget->objectName());
            continue;
        }
        // Other roles, such as frames and plain text, may stay without a name. A new kind of
        // control is checked only once its role is in the set.
        if (!kInteractiveRoles.count(role))
            continue;
        if (!control->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        // A control without a name still passes when a label is tied to it, as QLabel::setBuddy
        // does, since a reader can then speak the label.
        if (!control->relations(QAccessible::Label).isEmpty())
            continue;
        unnamed << QStringLiteral("%1 %2 (role %3)")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                       .arg(int(role));
    }
    return unnamed.join(QStringLiteral("; ")).toStdString();
}

// The interface's texts and those of everything under it, one to a line.
QString everyText(QAccessibleInterface* node)
{
    // Goes depth first: the node's name, description and value, then its full text if it has a
    // text interface, then its children. The same words can turn up more than once, so the result
    // suits a search for a phrase and not a comparison of the whole.
    QStringList texts;
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        if (const QString text = node->text(kind); !text.isEmpty())
            texts << text;
    if (QAccessibleTextInterface* text = node->textInterface())
        texts << text->text(0, text->characterCount());
    for (int index = 0; index < node->childCount(); ++index)
        if (QAccessibleInterface* child = node->child(index))
            texts << everyText(child);
    return texts.join(QLatin1Char('\n'));
}

// How the interface hangs from the object above it: the roles from it up to
// that object's, or up to the first step that its parent does not list
// among its children.
std::string pathUpTo(QAccessibleInterface* node, const QObject* top)
{
    std::string path;
    // A sound path reads "a < b < c" in role numbers and ends at top without an arrow, because top
    // is tested before the arrow is added. The two other endings add a remark, which makes a
    // comparison with an expected path fail and shows where it broke.
    for (QAccessibleInterface* step = node; step; step = step->parent()) {
        path += std::to_string(int(step->role()));
        if (step->object() == top)
            return path;
        // Checks the link in both directions. A node that names a parent which does not list it
        // could be reached going up but never going down from the window.
        QAccessibleInterface* parent = step->parent();
        if (!parent || parent->indexOfChild(step) < 0)
            return path + " (not a child of its parent)";
        path += " < ";
    }
    return path + " (never reached)";
}

class Accessibility : public MainWindowFixture {
protected:
    void trigger(QObject& owner, const char* name)
    {
        // ASSERT_NE leaves only this helper, so after a missing action the calling test still goes
        // on.
        auto* action = owner.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        processEvents();
    }

    // Shows the program's modal form that the action opens and checks it.
    void checkModal(QObject& owner, const char* action, const std::function<void(QDialog&)>& check)
    {
        // Queued before the trigger, since the form opens and is answered while the action runs.
        // Pending events are handled first, so that check sees the form laid out. The program gets
        // Rejected back, as from a cancelled form.
        m_dialogs.answerModal([&](QDialog& dialog) {
            processEvents();
            check(dialog);
            return ModalResult::Rejected;
        });
        trigger(owner, action);
    }
};

} // namespace

TEST_F(Accessibility, EveryControlOfEveryWindowAndDialogHasAName)
{
    start();
    TfrmEdit* document = activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(unnamedControls(main()), "") << "main window with a document window";

    // This dialog and the next three are shown without a modal loop, so they can be checked
    // straight away. They live on the stack and go before the document they work on.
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
        // Only the page in front is visible and unnamedControls skips what is hidden, so every
        // page is turned to and checked on its own.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            processEvents();
            EXPECT_EQ(unnamedControls(tools), "") << "Preferences, " << pages->tabText(page).toStdString();
        }
    });
    checkModal(main(), "mniAbout", [&](QDialog& about) { EXPECT_EQ(unnamedControls(about), "") << "About"; });
    // This action belongs to the document window and not to the main window, so the document is
    // the owner to search.
    checkModal(*document, "puiProperties",
               [&](QDialog& sheet) { EXPECT_EQ(unnamedControls(sheet), "") << "Properties"; });
}

TEST_F(Accessibility, StatusPanelsReadTheirValueAndSayWhatTheyShow)
{
    start();
    TfrmEdit* document = activeDocument();
    QTest::keyClicks(memoOf(document), "hello");
    processEvents();
    // A null value marks a text that depends on the keyboard's locks or on the program folder;
    // those rows compare the name with the label only. Typing "hello" puts the caret behind five
    // characters, hence 1:6 and 5 bytes.
    const struct {
        const char* panel;
        const char* shows;
        const char* value;
    } panels[] = {
        {"pnlTypeEdit", "Line and column", "1:6"}, {"pnlModified", "Modified", "Modified"},
        {"pnlNumBytes", "Size in bytes", "5 bytes"}, {"pnlInsert", "Insert mode", "INS"},
        {"pnlNumLock", "Num Lock", nullptr},        {"pnlCapitals", "Caps Lock", nullptr},
        {"pnlFilePath", "File path", nullptr},
    };
    for (const auto& row : panels) {
        SCOPED_TRACE(row.panel);
        auto* panel = document->findChild<QLabel*>(QString::fromLatin1(row.panel));
        ASSERT_NE(panel, nullptr);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(panel);
        EXPECT_EQ(shown->text(QAccessible::Description).toStdString(), row.shows);
        // The label may begin with a blank, as " Modified" does; the name read out comes without
        // it.
        EXPECT_EQ(shown->text(QAccessible::Name), panel->text().trimmed());
        // A label without a name of its own announces each change of its
        // text: a name set on a panel would silence its value.
        EXPECT_TRUE(panel->accessibleName().isEmpty());
        if (row.value) {
            EXPECT_EQ(shown->text(QAccessible::Name).toStdString(), row.value);
        }
    }
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(document->findChild<QLabel*>(QStringLiteral("pnlFilePath")))
                    ->text(QAccessible::Name)
                    .endsWith(QLatin1String("untitled.txt")));

    // The cast in the first entry fixes the tuple type for the whole list, and the second entry
    // converts to it. Without it the first owner would have the main window's own type.
    for (const auto& [owner, name, said] : {std::tuple{static_cast<QWidget*>(&main()), "barTool", "Main tool bar"},
                                            {document, "barEdit", "Document tool bar"}}) {
        auto* bar = owner->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name).toStdString(), said);
    }
}

TEST_F(Accessibility, TheHelpTopicIsADocumentWhoseLinksAReaderFollows)
{
    // Written before start(). The first topic has a link whose text is partly bold, a link back to
    // itself and a table; the second has no link at all. Each of these is a case checked below.
    std::ofstream(programDirectory() + "/Wren3x.hlp")
        << R"(<helpfile title="Small Help"><topic id="start" context="1002" title="Contents" keywords="contents">)"
        << R"(<p>See <a href="#keys">the <b>keys</b></a> or <a href="#start">this page</a>.</p>)"
        << "<table><tr><td>Ctrl+S</td><td>Save</td></tr><tr><td>F1</td><td>Help</td></tr></table></topic>"
        << R"(<topic id="keys" title="Keys"><p>Keys.</p></topic></helpfile>)" << '\n';
    start();
    trigger(main(), "mniContents");
    HelpViewer* viewer = HelpViewer::instance();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(viewer);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Small Help");
    EXPECT_EQ(unnamedControls(*viewer), "");

    QAccessibleInterface* topic = QAccessible::queryAccessibleInterface(viewer->findChild<QWidget*>("txtTopic"));
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->role(), QAccessible::Document);
    EXPECT_EQ(topic->text(QAccessible::Name).toStdString(), "Contents");
    QAccessibleTextInterface* text = topic->textInterface();
    ASSERT_NE(text, nullptr);
    const QString read = text->text(0, text->characterCount());
    // Each cell on a line of its own, and no separator a reader would spell out.
    EXPECT_TRUE(read.contains(QLatin1String("Ctrl+S\nSave\n"))) << read.toStdString();
    // QTextDocument marks frames and table cells with U+FDD0 and U+FDD1, and separates paragraphs
    // and lines with U+2029 and U+2028. All four have to be replaced before a reader gets the
    // text.
    for (const char16_t separator : {u'\uFDD0', u'\uFDD1', u'\u2029', u'\u2028'})
        EXPECT_FALSE(read.contains(QChar(separator))) << read.toStdString();

    // The children of the topic are its two links in reading order; the paragraph and the table
    // are reached through the text only.
    ASSERT_EQ(topic->childCount(), 2);
    QAccessibleInterface* link = topic->child(0);
    EXPECT_EQ(link->role(), QAccessible::Link);
    // The link runs over a plain and a bold piece, which must come out as one link with one name.
    EXPECT_EQ(link->text(QAccessible::Name).toStdString(), "the keys");
    EXPECT_EQ(link->parent(), topic);
    EXPECT_EQ(topic->indexOfChild(topic->child(1)), 1);
    EXPECT_EQ(topic->child(1)->text(QAccessible::Name).toStdString(), "this page");
    // An offset found in the whole text must mean the same place when it is handed back to the
    // text interface. "the keys" is 8 characters long, hence start + 8.
    const int start = int(read.indexOf(QLatin1String("the keys")));
    EXPECT_EQ(text->text(start, start + 8).toStdString(), "the keys");

    // Pressing the link as a reader does shows its topic, with its own links.
    QAccessibleActionInterface* press = link->actionInterface();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    processEvents();
    EXPECT_EQ(viewer->currentTopicId().toStdString(), "keys");
    // The same topic interface is asked again after the press: its name and children have to
    // follow the topic now shown, and this one has no links. The old link is not used any more, as
    // its topic is gone from the window.
    EXPECT_EQ(topic->text(QAccessible::Name).toStdString(), "Keys");
    EXPECT_EQ(topic->childCount(), 0);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(Accessibility, EscapeClosesTheHelpWindow)
{
    std::ofstream(programDirectory() + "/Wren3x.hlp")
        << R"(<topic id="start" context="1002" title="Contents"><p>Contents.</p></topic>)" << '\n';
    start();
    // Escape is tried with the focus in the topic and in the search field, since either could keep
    // the key to itself. The second round also opens the window again after it was closed.
    for (const char* place : {"txtTopic", "edtSearch"}) {
        SCOPED_TRACE(place);
        // Compared as a std::string, because comparing two const char* would compare addresses.
        trigger(main(), place == std::string("txtTopic") ? "mniContents" : "mniSearchForHelp");
        HelpViewer* viewer = HelpViewer::instance();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->isVisible());
        auto* focus = viewer->findChild<QWidget*>(QString::fromLatin1(place));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        processEvents();
        EXPECT_FALSE(viewer->isVisible());
    }
}

TEST_F(Accessibility, TheOpenPopUpMenuHangsFromItsDocumentWindow)
{
    start();
    TfrmEdit* document = activeDocument();
    memoOf(document)->setFocus();
    QTest::keyClicks(memoOf(document), "words");
    // Shift+F10 asks for the pop-up menu from the keyboard. The menu is looked up only afterwards,
    // since the document window makes it on first use.
    QTest::keyClick(memoOf(document), Qt::Key_F10, Qt::ShiftModifier);
    processEvents();
    auto* popup = document->findChild<QMenu*>(QStringLiteral("pumPopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(popup);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Name).toStdString(), "Document text menu");
    // Expects exactly three steps: the menu, a grouping that holds it, and the document window.
    // That grouping is the holder asked again at the end, when the menu is closed.
    EXPECT_EQ(pathUpTo(menu, document),
              std::to_string(int(QAccessible::PopupMenu)) + " < " + std::to_string(int(QAccessible::Grouping)) + " < " +
                  std::to_string(int(QAccessible::Window)));
    // Separators count as children too, so an index here is the index of the action: 4 is a
    // separator and 5 the item behind it.
    ASSERT_EQ(menu->childCount(), popup->actions().size());
    QAccessibleInterface* cut = menu->child(0);
    EXPECT_EQ(cut->role(), QAccessible::MenuItem);
    EXPECT_EQ(cut->text(QAccessible::Name).toStdString(), "Cut");
    EXPECT_EQ(cut->parent(), menu);
    EXPECT_EQ(menu->indexOfChild(cut), 0);
    EXPECT_TRUE(cut->state().disabled) << "nothing is selected";
    EXPECT_EQ(menu->child(4)->role(), QAccessible::Separator);
    QAccessibleInterface* selectAll = menu->child(5);
    EXPECT_EQ(selectAll->text(QAccessible::Name).toStdString(), "Select All");
    // Select All depends on there being text, not on a selection, so it is on while Cut is off.
    EXPECT_FALSE(selectAll->state().disabled);

    // Choosing an item as a reader does runs its command and closes the menu.
    selectAll->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    processEvents();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(memoOf(document)->textCursor().selectedText().toStdString(), "words");

    // Closing hides the popup without deleting it, so the menu and its parent can still be asked.
    // The holder must then be empty and invisible, or a reader would find a menu that is not on
    // the screen.
    QAccessibleInterface* holder = menu->parent();
    EXPECT_EQ(holder->childCount(), 0) << "a closed menu is no longer in the window";
    EXPECT_TRUE(holder->state().invisible);
}

TEST_F(Accessibility, MessageBoxesShowTheHeadingAndReadNoLineOfHyphens)
{
    dialogs::MessageRequest request;
    request.kind = dialogs::MessageKind::Confirmation;
    request.caption = QStringLiteral("Confirm");
    // The text holds a carriage return and something that looks like markup in a file name. The
    // return must show as a line break, and the <b> must appear as typed.
    request.text = dialogs::headed(QStringLiteral("Save Changes to 'a <b>.txt'?\rSecond line."));
    request.buttons = dialogs::Button::Yes | dialogs::Button::No;
    const std::unique_ptr<QMessageBox> box = dialogs::messageBox(nullptr, request);
    box->show();
    processEvents();
    QStringList shown;
    for (const QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            shown << label->text();
    // Exactly two visible labels with text, the heading first. The line of hyphens is in neither
    // of them.
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), "Wrenlet+|Save Changes to 'a <b>.txt'?\nSecond line.");
    // The labels alone would not prove it, since hyphens could still be read from a name or
    // description elsewhere in the box.
    const QString read = everyText(QAccessible::queryAccessibleInterface(box.get()));
    EXPECT_FALSE(read.contains(QLatin1String("---"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QLatin1String("Second line."))) << read.toStdString();
    EXPECT_EQ(box->windowTitle().toStdString(), "Confirm");

    // A box without the heading shows its text as it is.
    request.text = QStringLiteral("No heading here.");
    const std::unique_ptr<QMessageBox> plain = dialogs::messageBox(nullptr, request);
    EXPECT_EQ(plain->text().toStdString(), "No heading here.");
    // With no heading to split off, the message takes the main text and nothing is left for the
    // informative text.
    EXPECT_TRUE(plain->informativeText().isEmpty());
}
