#pragma once

#include "platform/TextArea.h"
#include "tests/support/Found.h"
#include "tests/support/WrenletFixture.h"

#include <QStringList>

#include <memory>

class TfrmEdit;
class TfrmMain;

// A document window's text area, found by the name the window gives it.
TextArea* memoOf(const TfrmEdit* window);

// A running main window over the fixture's temporary places.
class MainWindowFixture : public WrenletFixture {
protected:
    void TearDown() override;

    // Starts the program with a command line (without the program's name).
    TfrmMain& start(const QStringList& arguments = {});
    // Closes the main window as the user would and forgets it.
    void closeMain();

    TfrmMain& main() { return *m_main; }
    TfrmEdit* activeDocument() const;
    // The captions of the menu bar, without "&".
    QStringList menuBarCaptions() const;
    // Writes a settings file before the program starts.
    void writeSettings(const std::string& contents) const;
    // Makes a program of that name that runs and does nothing, and names it
    // the running program's word processor; returns its path. The large-file
    // question does not then hang on whether this machine has one.
    std::string installWordProcessor(const std::string& name = "lowriter");

    static void processEvents();

    std::unique_ptr<TfrmMain> m_main;
};
