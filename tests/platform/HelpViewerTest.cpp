/*
 * Tests the help viewer and the parser of its help files, partly on the program's own help file
 * and partly on small ones written for a test. The show calls of HelpViewer read a file, open the
 * single viewer window or use it again, and return whether the wanted help was found. The tests
 * then look at that window through HelpViewer::instance() and the object names of its child
 * widgets. Errors go to message boxes, which the fixture's m_dialogs records, so a test that
 * expects one queues the answer before the call. Tests of the file format call helpfile::parse
 * directly and need no window.
 */
#include "platform/HelpViewer.h"

#include "tests/support/WrenletFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <cstdlib>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program's help file in the source tree: found through
// WRENLET_SOURCE_DIR, or else from where this test's source lies.
QString sourceHelpFile()
{
    // An empty variable counts as unset. The fallback climbs two folders, from tests/platform to
    // the root of the source tree.
    const char* source = std::getenv("WRENLET_SOURCE_DIR");
    const QString root = source && *source ? QString::fromLocal8Bit(source)
                                           : QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                                                 QStringLiteral("/../..");
    return QDir::cleanPath(root + QStringLiteral("/resources/help/Wren3x.hlp"));
}

// A small help file whose keywords make the search's choices plain.
constexpr const char* SmallHelp = R"(<helpfile title="Small Help">
<topic id="start" context="1002" title="Contents" keywords="contents">
  <p><a href="#saving">Saving</a> and <a href="#backup-files">backups</a>.</p>
</topic>
<topic id="saving" context="7" title="Saving" keywords="save;automatic backups">
  <p>How to save.</p>
</topic>
<topic id="backup-files" title="Backup Files" keywords="backup;.BAK">
  <p>About backups.</p>
</topic>
<topic id="using-help" title="How to Use Help" keywords="help">
  <p>Press the buttons.</p>
</topic>
</helpfile>
)";

class HelpViewerTest : public WrenletFixture {
protected:
    QString writeHelp(const std::string& bytes, const char* name = "Wren3x.hlp") const
    {
        return QString::fromStdString(documents().write(name, bytes));
    }

    // Needs an open viewer, so it is called only after a show call that leaves one on the screen.
    static HelpViewer& viewer()
    {
        HelpViewer* open = HelpViewer::instance();
        EXPECT_NE(open, nullptr);
        return *open;
    }

    // Gives the topic as the reader sees it, without markup, so a test can compare its beginning
    // with a title.
    static QString shownText()
    {
        return viewer().findChild<QTextBrowser*>(QStringLiteral("txtTopic"))->toPlainText();
    }

    // The one message shown so far, which must be an error box of the help.
    dialogs::MessageRequest onlyError() const
    {
        // Counts the messages since the start of the test or the last m_dialogs.clear(), so a test
        // that provokes several errors has to clear between them.
        const auto messages = m_dialogs.messages();
        EXPECT_EQ(messages.size(), 1u);
        // The size check above does not end the test, so the empty list is caught here before
        // front() is used.
        if (messages.empty())
            return {};
        EXPECT_EQ(messages.front().kind, dialogs::MessageKind::Error);
        EXPECT_EQ(messages.front().caption, QStringLiteral("Help"));
        return messages.front();
    }
};

TEST_F(HelpViewerTest, EveryMenuContextOfTheProgramsHelpFileOpensItsTopic)
{
    struct Case {
        int context;
        const char* title;
    };
    const std::vector<Case> cases = {
        {1002, "Wrenlet+ Help Contents"}, {1005, "File Menu"},    {1003, "Edit Menu"},
        {1001, "Character Menu"},         {1009, "Search Menu"},  {1010, "Window Menu"},
        {1008, "Options Menu"},           {1006, "Help Menu"},
    };
    const QString file = sourceHelpFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        // Ends the test on failure, because the lines after it need the viewer to be open.
        ASSERT_TRUE(HelpViewer::showContext(file, c.context));
        EXPECT_TRUE(viewer().isVisible());
        EXPECT_TRUE(shownText().startsWith(QLatin1String(c.title))) << shownText().left(80).toStdString();
    }
    EXPECT_TRUE(m_dialogs.messages().empty());

    // Every other context the file names opens too.
    const auto text = helpfile::read(file).text;
    ASSERT_TRUE(text);
    for (const helpfile::Topic& topic : text->topics) {
        // A context is optional: a topic without one is reached by links or by the search, not by
        // number.
        if (!topic.context)
            continue;
        EXPECT_TRUE(HelpViewer::showContext(file, *topic.context)) << topic.id.toStdString();
        EXPECT_EQ(viewer().currentTopicId(), topic.id);
    }
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(HelpViewerTest, TheContentsOfTheProgramsHelpFileLeadToEveryTopicAndNoLinkIsBroken)
{
    const helpfile::ReadResult result = helpfile::read(sourceHelpFile());
    ASSERT_TRUE(result.text) << result.error.toStdString();
    const helpfile::HelpText& text = *result.text;
    EXPECT_EQ(text.title, QStringLiteral("Wrenlet+ Help"));

    const helpfile::Topic* contents = text.topicByContext(helpfile::kContentsContext);
    ASSERT_NE(contents, nullptr);
    // The walk below sees only topics that are in the file, so it would not notice one that was
    // taken out. These are therefore asked for by id.
    for (const char* id : {"using-help", "toolbar-menu", "recent-files", "favorite-files", "large-files", "saving",
                           "backups", "find-replace", "date-time", "printing", "properties", "preferences",
                           "pref-wordpro", "pref-filters", "pref-datetime", "pref-favorites", "spell-check",
                           "spelling-dialog", "toolbars", "customize-toolbar", "status-bar"})
        EXPECT_NE(text.topicById(QLatin1String(id)), nullptr) << id;

    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
    // Walks the links breadth first from the contents. An id enters the reached set at the moment
    // it joins the waiting list, so each topic is read once and topics that link to each other do
    // not keep the loop going.
    QSet<QString> reached{contents->id};
    QStringList waiting{contents->id};
    while (!waiting.isEmpty()) {
        const helpfile::Topic* topic = text.topicById(waiting.takeFirst());
        for (auto it = link.globalMatch(topic->body); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Only links within the file pass: "#saving" is accepted and gives the id "saving",
            // while a web address or a file name fails.
            ASSERT_TRUE(target.startsWith(QLatin1Char('#'))) << topic->id.toStdString() << ": " << target.toStdString();
            const QString id = target.mid(1);
            // Checked before the id joins the waiting list, so the lookup at the head of the loop
            // finds a topic for every id it takes.
            ASSERT_NE(text.topicById(id), nullptr) << topic->id.toStdString() << " links to " << id.toStdString();
            if (!reached.contains(id)) {
                reached.insert(id);
                waiting << id;
            }
        }
    }
    // The other direction: a topic that exists but that no chain of links leads to.
    for (const helpfile::Topic& topic : text.topics)
        EXPECT_TRUE(reached.contains(topic.id)) << topic.id.toStdString() << " cannot be reached from the contents";
}

TEST_F(HelpViewerTest, PartialKeyShowsTheOneTopicItFindsOrListsThemAll)
{
    const QString file = writeHelp(SmallHelp);
    struct Case {
        const char* key;
        bool searchShown;
        QStringList matches; // the topics listed when the search shows
        const char* topic;   // the topic on the screen
    };
    // What decides is the number of topics found, not of entries. "SAV" begins both the keyword
    // "save" and the title "Saving", but both belong to one topic, which opens at once. "back"
    // finds three entries in two topics, so the search opens. Case and outer blanks do not count,
    // as "  .bak " finds ".BAK". With no match the search opens with an empty list.
    const std::vector<Case> cases = {
        // "back" begins the keyword "backup" and a word of "automatic backups".
        {"back", true, {"saving", "backup-files", "backup-files"}, "start"},
        {"SAV", false, {}, "saving"},
        {"  .bak ", false, {}, "backup-files"},
        {"xyz", true, {}, "start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts without a viewer; otherwise the topic left by the case before would
        // still show where "start" is expected behind the search.
        HelpViewer::quit();
        ASSERT_TRUE(HelpViewer::showPartialKey(file, QLatin1String(c.key)));
        EXPECT_EQ(viewer().isSearchShown(), c.searchShown);
        if (c.searchShown) {
            EXPECT_EQ(viewer().matchTopicIds(), c.matches);
            EXPECT_EQ(viewer().findChild<QLineEdit*>(QStringLiteral("edtSearch"))->text(),
                      QString::fromLatin1(c.key).trimmed());
        }
        EXPECT_EQ(viewer().currentTopicId(), QLatin1String(c.topic));
    }

    // An empty key opens the search with every keyword and title listed.
    HelpViewer::quit();
    ASSERT_TRUE(HelpViewer::showPartialKey(file, QString()));
    EXPECT_TRUE(viewer().isSearchShown());
    // The file has six keywords and four titles, which makes ten. The keyword "contents" and the
    // title "Contents" belong to the same topic and differ only in case, so they are listed once,
    // which leaves nine.
    EXPECT_EQ(viewer().matchTopicIds().size(), 9);
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(HelpViewerTest, TheSearchBoxOpensTheChosenTopicWithEnter)
{
    ASSERT_TRUE(HelpViewer::showPartialKey(writeHelp(SmallHelp), QString()));
    auto* box = viewer().findChild<QLineEdit*>(QStringLiteral("edtSearch"));
    auto* list = viewer().findChild<QListWidget*>(QStringLiteral("lstMatches"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("back"));
    // The three entries come in the order of the topics in the file: "automatic backups" of
    // saving, then the keyword and the title of backup-files.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);
    // The arrow key goes to the search box, which keeps the focus, and still moves the list from
    // row 0 to row 1. Return in the box then opens that row, the first entry of backup-files.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(viewer().currentTopicId(), QStringLiteral("backup-files"));

    // Enter on the list itself opens its current item.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(viewer().currentTopicId(), QStringLiteral("saving"));
}

TEST_F(HelpViewerTest, HelpOnHelpShowsThePageOnUsingHelp)
{
    ASSERT_TRUE(HelpViewer::showHelpOnHelp(sourceHelpFile()));
    EXPECT_EQ(viewer().currentTopicId(), QStringLiteral("using-help"));
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("How to Use Help")));
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(HelpViewerTest, OneViewerIsReusedAndRemembersWhereItWent)
{
    const QString file = writeHelp(SmallHelp);
    ASSERT_TRUE(HelpViewer::showContext(file, helpfile::kContentsContext));
    QPointer<HelpViewer> first = HelpViewer::instance();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Small Help"));
    auto* browser = first->findChild<QTextBrowser*>(QStringLiteral("txtTopic"));
    auto* back = first->findChild<QPushButton*>(QStringLiteral("btnBack"));
    auto* forward = first->findChild<QPushButton*>(QStringLiteral("btnForward"));
    auto* contents = first->findChild<QPushButton*>(QStringLiteral("btnContents"));
    // The first topic has nothing before it, so there is no way back yet.
    EXPECT_FALSE(back->isEnabled());

    // Stands in for a click on a link in the topic's text.
    emit browser->anchorClicked(QUrl(QStringLiteral("#backup-files")));
    EXPECT_EQ(first->currentTopicId(), QStringLiteral("backup-files"));
    // Help asked for from outside joins the same history as a followed link. The path is now
    // start, backup-files, saving.
    ASSERT_TRUE(HelpViewer::showContext(file, 7));
    EXPECT_EQ(HelpViewer::instance(), first.data());
    EXPECT_EQ(first->currentTopicId(), QStringLiteral("saving"));

    // Two steps back lead from saving over backup-files to start, the beginning of the path, where
    // the button goes grey. The step forward then returns to backup-files, with saving still
    // ahead.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(first->currentTopicId(), QStringLiteral("backup-files"));
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(first->currentTopicId(), QStringLiteral("start"));
    EXPECT_FALSE(back->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(first->currentTopicId(), QStringLiteral("backup-files"));
    // The Contents button opens start as a new step and does not go back to the old one, so
    // saving, which lay ahead, is dropped from the path.
    QTest::mouseClick(contents, Qt::LeftButton);
    EXPECT_EQ(first->currentTopicId(), QStringLiteral("start"));
    EXPECT_FALSE(forward->isEnabled()) << "a new topic ends the way forward";
    EXPECT_TRUE(m_dialogs.messages().empty());

    // A link to a topic that is not there is reported, and the topic stays.
    m_dialogs.answerMessage(dialogs::Button::Ok);
    emit browser->anchorClicked(QUrl(QStringLiteral("#nowhere")));
    EXPECT_TRUE(onlyError().text.contains(QStringLiteral("nowhere")));
    EXPECT_EQ(first->currentTopicId(), QStringLiteral("start"));
}

TEST_F(HelpViewerTest, TheViewerOpensWhollyOnTheScreenAndComesBackOntoIt)
{
    const QString file = writeHelp(SmallHelp);
    ASSERT_TRUE(HelpViewer::showContext(file, helpfile::kContentsContext));
    HelpViewer& shown = viewer();
    // The available part of the screen leaves out panels and docks. The frame is compared with it,
    // since the title bar and borders have to fit as well as the contents.
    const QRect available = shown.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(shown.frameGeometry()))
        << shown.frameGeometry().width() << "x" << shown.frameGeometry().height() << " on " << available.width()
        << "x" << available.height();
    // Moved partly off the screen, it comes back whole when help is asked for again.
    shown.move(available.right() - 100, available.bottom() - 50);
    ASSERT_TRUE(HelpViewer::showContext(file, 7));
    EXPECT_TRUE(available.contains(shown.frameGeometry()));
}

TEST_F(HelpViewerTest, AnUnknownContextIsReportedAndTheContentsShown)
{
    const QString file = writeHelp(SmallHelp);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    // SmallHelp knows only the contexts 1002 and 7. The call returns false although a viewer
    // opens: the file could be read, so the reader gets its contents instead of nothing.
    EXPECT_FALSE(HelpViewer::showContext(file, 4242));
    const auto message = onlyError();
    EXPECT_TRUE(message.text.contains(file));
    EXPECT_TRUE(message.text.contains(QStringLiteral("4242")));
    EXPECT_EQ(viewer().currentTopicId(), QStringLiteral("start"));
    EXPECT_TRUE(viewer().isVisible());
}

TEST_F(HelpViewerTest, QuitClosesTheViewer)
{
    HelpViewer::quit(); // nothing open: nothing happens
    ASSERT_TRUE(HelpViewer::showContext(writeHelp(SmallHelp), helpfile::kContentsContext));
    QPointer<HelpViewer> shown = HelpViewer::instance();
    ASSERT_TRUE(shown && shown->isVisible());
    HelpViewer::quit();
    EXPECT_EQ(HelpViewer::instance(), nullptr);
    // The window may be deleted at once or only hidden until a later event; either is right at
    // this point.
    EXPECT_TRUE(!shown || !shown->isVisible());
    // No event loop runs in the test, so an object given to deleteLater() would stay alive.
    // Sending the deferred deletions by hand shows that the viewer really goes and is not just
    // hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(HelpViewerTest, AHelpFileThatCannotBeReadIsReportedByName)
{
    const QString missing = QString::fromStdString(documents().file("Wren3x.hlp"));
    const QString folder = QString::fromStdString(documents().path());
    const QString fifo = QString::fromStdString(documents().file("pipe.hlp"));
    // Opening a pipe for reading normally waits until somebody writes to it. Nobody does here, so
    // a reader that simply opened the file would hang the test instead of reporting an error.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    for (const QString& file : {missing, folder, fifo}) {
        SCOPED_TRACE(file.toStdString());
        // Drops the message of the file before, since onlyError() accepts exactly one.
        m_dialogs.clear();
        m_dialogs.answerMessage(dialogs::Button::Ok);
        EXPECT_FALSE(HelpViewer::showContext(file, helpfile::kContentsContext));
        EXPECT_TRUE(onlyError().text.contains(file));
        EXPECT_EQ(HelpViewer::instance(), nullptr) << "nothing is shown";
    }
}

TEST_F(HelpViewerTest, AnUnreadableHelpFileIsReported)
{
    const QString file = writeHelp(SmallHelp);
    ASSERT_EQ(::chmod(file.toLocal8Bit().constData(), 0), 0);
    // File permissions do not hold the superuser back, so the plain check at the end would find a
    // readable file.
    if (runningAsRoot()) {
        // The superuser reads every file: read it as nobody, in a child.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports by its exit code: 0 when the error was as expected, 1 when it was not,
        // 2 when the privileges stayed. It leaves through _exit, so the exit handlers and static
        // destructors copied from the parent do not run in it, nor does the rest of the test.
        if (child == 0) {
            // The order matters: the user goes last, because after setuid the process may no
            // longer change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const helpfile::ReadResult result = helpfile::read(file);
            const bool reported = !result.text && result.error.contains(file) &&
                                  result.error.contains(QStringLiteral("Cannot open"));
            ::_exit(reported ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code to read, so that is ruled out first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: privileges could not be dropped";
        return;
    }
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_FALSE(HelpViewer::showPartialKey(file, QString()));
    const auto message = onlyError();
    EXPECT_TRUE(message.text.contains(file));
    EXPECT_TRUE(message.text.contains(QStringLiteral("Cannot open")));
}

TEST_F(HelpViewerTest, ABrokenHelpFileGivesAnErrorNeverACrash)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "no topics"},
        {"plain text", "Wrenlet+ help\n", "line 1: text outside a topic"},
        {"an old binary help file", std::string("?_\x03\x00\xff\xfe\x80\x01", 8), "not a help file"},
        {"a topic left open", "<topic id=\"a\" title=\"A\">\n<p>one\n<topic id=\"b\" title=\"B\"></topic>",
         "line 1: the topic \"a\" is not closed"},
        {"a topic never closed", "\n\n<topic id=\"a\" title=\"A\">text", "line 3: the topic \"a\" is not closed"},
        {"no id", "<topic title=\"A\"></topic>", "without an id"},
        {"no title", "<topic id=\"a\" title=\"  \"></topic>", "no title"},
        {"an id twice", "<topic id=\"a\" title=\"A\"></topic>\n<topic id=\"a\" title=\"B\"></topic>",
         "line 2: the topic id \"a\" is used twice"},
        {"a context twice",
         "<topic id=\"a\" context=\"5\" title=\"A\"></topic><topic id=\"b\" context=\"5\" title=\"B\"></topic>",
         "the context 5 is used twice"},
        {"a context that is no number", "<topic id=\"a\" context=\"12a\" title=\"A\"></topic>", "not a positive"},
        {"a context too large", "<topic id=\"a\" context=\"99999999999\" title=\"A\"></topic>", "not a positive"},
        {"a value not closed", "<topic id=\"a title=A></topic>", "line 1: "},
        {"a value without quotes", "<topic id=a title=\"A\"></topic>", "line 1: "},
        {"an unknown attribute", "<topic id=\"a\" title=\"A\" colour=\"red\"></topic>", "unknown attribute"},
        {"a tag not closed", "<topic id=\"a\" title=\"A\"", "line 1: "},
        {"a comment not closed", "<!-- help", "line 1: "},
        {"a body that is no XML", "<topic id=\"a\" title=\"A\"><p>one<br></p></topic>", "line 1: "},
        {"a bad id", "<topic id=\"a b\" title=\"A\"></topic>", "holds other characters"},
        {"two headings", "<helpfile><helpfile>", "a second <helpfile>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const helpfile::ReadResult result = helpfile::parse(QByteArray::fromStdString(c.bytes));
        EXPECT_FALSE(result.text);
        EXPECT_TRUE(result.error.contains(QLatin1String(c.reason))) << result.error.toStdString();
    }

    // Through the viewer: the box names the file and the fault.
    const QString file = writeHelp(cases[4].bytes);
    m_dialogs.answerMessage(dialogs::Button::Ok);
    EXPECT_FALSE(HelpViewer::showHelpOnHelp(file));
    const auto message = onlyError();
    EXPECT_TRUE(message.text.contains(file));
    EXPECT_TRUE(message.text.contains(QStringLiteral("line 3")));
    // Unlike an unknown context, a file that cannot be parsed leaves nothing to show, so no window
    // opens.
    EXPECT_EQ(HelpViewer::instance(), nullptr);
}

TEST_F(HelpViewerTest, AttributesMayHoldEscapedCharacters)
{
    const auto result = helpfile::parse(
        "<topic id=\"dt\" title=\"Date &amp; Time &#8212; &quot;F5&quot;\" keywords=\" a ; ;b&lt;c \"></topic>");
    ASSERT_TRUE(result.text) << result.error.toStdString();
    const helpfile::Topic& topic = result.text->topics.front();
    EXPECT_EQ(topic.title, QStringLiteral("Date & Time \u2014 \"F5\""));
    // Keywords are parted at semicolons, trimmed, and dropped when empty. The escapes have to be
    // resolved after the parting or with care for it, since "&lt;" itself ends in a semicolon:
    // parted blindly, "b&lt;c" would give two keywords.
    EXPECT_EQ(topic.keywords, (QStringList{QStringLiteral("a"), QStringLiteral("b<c")}));
    EXPECT_FALSE(topic.context);
}

TEST_F(HelpViewerTest, ABodyIsTheTextBetweenItsTopicsTags)
{
    // Three places where a search for the bare tags would go wrong: a <topic> inside a comment
    // starts nothing, a topic closed in its own tag has an empty body, and a </topic> inside CDATA
    // does not end its topic.
    const auto result = helpfile::parse("<helpfile title=\" Mine \">\n<!-- <topic> in a comment -->\n"
                                        "<topic id=\"a\" title=\"A\">\n  <p>one &amp; <b>two</b></p>\n</topic>\n"
                                        "<topic id=\"b\" title=\"B\"/>\n"
                                        "<topic id=\"c\" title=\"C\"><![CDATA[</topic>]]></topic>\n</helpfile>\n");
    ASSERT_TRUE(result.text) << result.error.toStdString();
    const helpfile::HelpText& text = *result.text;
    EXPECT_EQ(text.title, "Mine");
    ASSERT_EQ(text.topics.size(), 3u);
    // Outer blanks and line breaks are cut off, but the markup and "&amp;" stay as written, unlike
    // in a title, where escapes are resolved.
    EXPECT_EQ(text.topics[0].body, "<p>one &amp; <b>two</b></p>");
    EXPECT_EQ(text.topics[1].body, "");
    EXPECT_EQ(text.topics[2].body, "<![CDATA[</topic>]]>");
}

// With WRENLET_SCREENSHOT_DIR set (under a real X server), the viewer is
// grabbed to pictures there for a person to look at.
TEST_F(HelpViewerTest, DISABLED_Screenshots)
{
    // The DISABLED_ prefix makes GoogleTest skip this case unless disabled tests are asked for.
    const char* folder = std::getenv("WRENLET_SCREENSHOT_DIR");
    ASSERT_TRUE(folder && *folder) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    const QString file = sourceHelpFile();
    QDir().mkpath(QString::fromLocal8Bit(folder));
    const auto grab = [&](const char* name) {
        // Gives the event loop 200 milliseconds to lay out and paint the window before it is
        // grabbed.
        QTest::qWait(200);
        EXPECT_TRUE(viewer().grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name)));
    };
    ASSERT_TRUE(HelpViewer::showContext(file, helpfile::kContentsContext));
    grab("help-contents.png");
    ASSERT_TRUE(HelpViewer::showContext(file, 1005));
    grab("help-file-menu.png");
    ASSERT_TRUE(HelpViewer::showPartialKey(file, QStringLiteral("back")));
    grab("help-search.png");
    ASSERT_TRUE(HelpViewer::showHelpOnHelp(file));
    grab("help-using-help.png");
}

} // namespace
