/*
 * Starts and stops a real main window for a test and gives access to its documents, menu captions
 * and settings. The window lives from start until closeMain or TearDown, and the methods that look
 * into it need it to be running. Settings are written to a file, so they belong before start.
 * Events are pumped after starting and closing, so that a test sees the settled state.
 */
#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "platform/TextArea.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <filesystem>
#include <fstream>

TextArea* memoOf(const TfrmEdit* window)
{
    return found::child<TextArea>(window, "mmoMemo");
}

void MainWindowFixture::TearDown()
{
    // Null when the test never started the program or has already closed it. The flags are cleared
    // before close.
    if (m_main) {
        // Whatever the test left modified is thrown away without a question.
        for (TfrmEdit* window : m_main->documentWindows())
            memoOf(window)->document()->setModified(false);
        m_main->close();
        m_main.reset();
    }
    WrenletFixture::TearDown();
}

TfrmMain& MainWindowFixture::start(const QStringList& arguments)
{
    m_main = std::make_unique<TfrmMain>(arguments);
    m_main->show();
    // Showing runs the start-up; the first document window's activation
    // comes through the event loop.
    QMdiArea* area = found::child<QMdiArea>(*m_main, "mdiArea");
    // Either no document window opened or one has become active; EXPECT rather than ASSERT, which
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitFor([area] { return area->subWindowList().isEmpty() || area->activeSubWindow(); }))
        << "no document window became active";
    processEvents();
    return *m_main;
}

// Modified flags are left alone here, unlike in TearDown, so closing treats unsaved documents as
// it would for a user.
void MainWindowFixture::closeMain()
{
    m_main->close();
    processEvents();
    m_main.reset();
}

TfrmEdit* MainWindowFixture::activeDocument() const
{
    QMdiSubWindow* subWindow = found::child<QMdiArea>(*m_main, "mdiArea")->activeSubWindow();
    // Without an active subwindow the last in the list stands in, which in Qt's default order is
    // the one created last.
    if (!subWindow && !found::child<QMdiArea>(*m_main, "mdiArea")->subWindowList().isEmpty())
        subWindow = found::child<QMdiArea>(*m_main, "mdiArea")->subWindowList().constLast();
    return subWindow ? qobject_cast<TfrmEdit*>(subWindow->widget()) : nullptr;
}

QStringList MainWindowFixture::menuBarCaptions() const
{
    QStringList captions;
    for (const QAction* action : m_main->menuBar()->actions())
        if (action->isVisible() && !action->text().isEmpty())
            captions << action->text().remove(QLatin1Char('&'));
    return captions;
}

void MainWindowFixture::writeSettings(const std::string& contents) const
{
    // The temporary stream closes at the end of the statement, so the contents are on disk when
    // this returns.
    std::ofstream(settingsFile(), std::ios::binary) << contents;
}

std::string MainWindowFixture::installWordProcessor(const std::string& name)
{
    const std::string program = documents().write(name, "#!/bin/sh\nexit 0\n");
    // A newly written file is not executable, so the owner is given that right.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    m_main->setWordProcessor(QString::fromStdString(program));
    return program;
}

void MainWindowFixture::processEvents()
{
    // Everything posted so far, closed windows' deletions included, and
    // whatever that posts in turn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}
