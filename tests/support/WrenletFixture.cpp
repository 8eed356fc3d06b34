/*
 * Points the program's global places and dialogs at objects owned by the fixture before a test,
 * and puts both back afterwards. The test body runs between SetUp and TearDown, and runInstalled
 * may move the program directory in the meantime.
 */
#include "tests/support/WrenletFixture.h"

#include "core/Places.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

void WrenletFixture::SetUp()
{
    setPlaces(m_program.path());
    // ADD_FAILURE is not fatal: the test is marked failed and goes on.
    m_dialogs.onUnscripted = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    dialogs::install(&m_dialogs);
}

void WrenletFixture::setPlaces(const std::string& programDirectory) const
{
    places::Overrides overrides;
    overrides.windowsDirectory = m_windows.path();
    overrides.programDirectory = programDirectory;
    overrides.programFilePath = programDirectory + "/wrenlet";
    overrides.configHome = m_xdg.file("config");
    overrides.dataHome = m_xdg.file("data");
    // An installed package's entry in the system's folders stays out of reach.
    overrides.dataDirectories = std::vector<std::string>{m_xdg.file("system")};
    overrides.stateHome = m_xdg.file("state");
    places::setOverrides(overrides);
}

std::string WrenletFixture::runInstalled()
{
    const std::string program = stageInstalledProgram(m_installed);
    setPlaces(program);
    return program;
}

void WrenletFixture::TearDown()
{
    // The windows go first, while the scripted dialogs and temporary places are still installed
    // for whatever their destruction sets off.
    closeAllWindows();
    EXPECT_EQ(m_dialogs.unusedAnswers(), 0u) << "scripted answers left unused";
    dialogs::install(nullptr);
    places::setOverrides({});
}

void WrenletFixture::closeAllWindows()
{
    // Deleting one window may delete others that it owns. A QPointer to such a window turns null,
    // and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows << widget;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // No event loop runs here, so deletions asked for with deleteLater have to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
