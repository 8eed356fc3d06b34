#include "app/CommandLine.h"
#include "app/HandedFiles.h"
#include "app/TfrmMain.h"
#include "platform/Application.h"
#include "platform/FileName.h"
#include "platform/SingleInstance.h"

#include <cstdlib>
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
    case commandline::Action::RefuseOption:
        std::cerr << "wrenlet: unknown option " << parsed.unknownOption << "\n" << commandline::usage();
        return 2;
    case commandline::Action::Run:
        break;
    }
    // The toolkit would end the program with an abort and a hint to reinstall.
    if (const std::string missing = commandline::missingDisplay(parsed.toolkitArguments, std::getenv("QT_QPA_PLATFORM"),
                                                                std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
        !missing.empty()) {
        std::cerr << "wrenlet: " << missing << "\n";
        return 1;
    }

    // The application object takes away the toolkit's options; what it keeps
    // are file names, and those after "--" never reach it.
    std::vector<std::string> toolkitArguments = parsed.toolkitArguments;
    std::vector<char*> toolkitArgv;
    for (std::string& argument : toolkitArguments)
        toolkitArgv.push_back(argument.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArguments.size());
    // A display that is named but does not answer ends the toolkit's start
    // in a fatal message and an abort: the program says what it is and ends.
    static QtMessageHandler toolkitHandler = nullptr;
    toolkitHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtFatalMsg) {
            if (toolkitHandler)
                toolkitHandler(type, context, text);
            return;
        }
        const char* display = std::getenv("WAYLAND_DISPLAY");
        if (!display || !*display)
            display = std::getenv("DISPLAY");
        std::cerr << "wrenlet: cannot open a display (" << (display ? display : "") << " did not answer)\n";
        std::_Exit(1);
    });
    Application application(toolkitArgc, toolkitArgv.data());
    qInstallMessageHandler(toolkitHandler);

    // The names are read from the bytes the application object left, not
    // from its decoded copy, which loses a name that is not UTF-8.
    QStringList files;
    for (int i = 1; i < toolkitArgc; ++i)
        files << filename::fromBytes(toolkitArgv[static_cast<std::size_t>(i)]);
    for (const std::string& file : parsed.filesAfterSeparator)
        files << filename::fromBytes(file);

    SingleInstance instance;
    if (!parsed.newInstance) {
        // The running program has another working folder.
        QStringList absolute;
        for (const QString& file : files)
            absolute << filename::absolute(file);
        const SingleInstance::Place place = SingleInstance::socketPlace();
        if (!place.problem.isEmpty())
            std::cerr << "wrenlet: " << filename::toBytes(place.problem) << "; this Wrenlet+ runs on its own\n";
        switch (instance.start(place.path, absolute)) {
        case SingleInstance::Start::HandedOver:
            return 0;
        case SingleInstance::Start::NoAnswer:
            std::cerr << "wrenlet: the running Wrenlet+ did not take the files; "
                         "start with --new-instance for a program of its own\n";
            return 1;
        case SingleInstance::Start::AnotherUser:
            std::cerr << "wrenlet: " << filename::toBytes(place.path)
                      << " belongs to another user's program, which is told nothing; this Wrenlet+ runs on its own\n";
            break;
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
