/*
 * Turns the command line into a running main window, or ends early. Help and version requests are
 * answered before any toolkit object exists. Otherwise the file names are collected and offered to
 * an instance that may already run; only when none takes them does this process build its own
 * window and enter the event loop.
 */
#include "app/CommandLine.h"
#include "app/HandedFiles.h"
#include "app/TfrmMain.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>

#include <iostream>

int main(int argc, char** argv)
{
    const commandline::Parsed parsed = commandline::parse(std::vector<std::string>(argv, argv + argc));
    switch (parsed.action) {
    case commandline::Action::ShowHelp:
        std::cout << commandline::usage();
        return 0;
    case commandline::Action::ShowVersion:
        std::cout << commandline::versionText(WRENLET_VERSION);
        return 0;
    case commandline::Action::Run:
        break;
    }

    // The application object takes away the toolkit's options; what it keeps
    // are file names, and those after "--" never reach it.
    std::vector<std::string> toolkitArguments = parsed.toolkitArguments;
    std::vector<char*> toolkitArgv;
    for (std::string& argument : toolkitArguments)
        toolkitArgv.push_back(argument.data());
    // The closing null follows argv convention and is not counted in toolkitArgc. QApplication
    // keeps references to both, so they and the strings they point into must outlive it.
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArguments.size());
    Application application(toolkitArgc, toolkitArgv.data());

    QStringList files = QApplication::arguments();
    // The first entry is the program's own name, which TfrmMain does not expect.
    files.removeFirst();
    for (const std::string& file : parsed.filesAfterSeparator)
        files << QFile::decodeName(QByteArray::fromStdString(file));

    SingleInstance instance;
    if (!parsed.newInstance) {
        // The running program has another working folder.
        QStringList absolute;
        // From /home/ann, notes.txt is handed over as /home/ann/notes.txt; the window below still
        // gets the names as typed.
        for (const QString& file : files)
            absolute << QDir::current().absoluteFilePath(file);
        switch (instance.start(SingleInstance::socketPath(), absolute)) {
        case SingleInstance::Start::HandedOver:
            return 0;
        case SingleInstance::Start::NoAnswer:
            std::cerr << "wrenlet: the running Wrenlet+ did not take the files; "
                         "start with --new-instance for a program of its own\n";
            return 1;
        case SingleInstance::Start::Listening:
        case SingleInstance::Start::Unavailable:
            break;
        }
    }

    TfrmMain window(files);
    openHandedFiles(instance, window);
    window.show();
    return QApplication::exec();
}
