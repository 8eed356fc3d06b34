#pragma once

#include "platform/OpenDialogState.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class QPrinter;
class SpeedBar;
class TfrmEdit;

namespace recovery {
class Store;
}

// What a document window reaches back into the main window for: the shared
// dialogs and options, the recent and favourite lists, new windows and the
// large-file offer.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // A new untitled document window.
    virtual TfrmEdit* NewChild() = 0;
    // Asks for a file and opens it in a new document window.
    virtual void OpenChild() = 0;
    // The program's Exit command.
    virtual void mniExitClick() = 0;

    // The recent list, newest first, and the favourite list.
    virtual const QStringList& recentFiles() const = 0;
    virtual const QStringList& favoriteFiles() const = 0;
    // Puts a path at the top of the recent list and refreshes the Reopen menu.
    virtual void AddMRU(const QString& path) = 0;
    // The Reopen and Favorite Files submenus, kept up to date by the main
    // window: every document window's File menu shows these same two.
    virtual QMenu* recentFilesMenu() = 0;
    virtual QMenu* favoriteFilesMenu() = 0;
    // Opens a path in a new document window, or says it cannot.
    virtual void RunMRU(const QString& path) = 0;
    // The path most recently handed to a document's Open, and the offer to
    // edit it with the word processor when it did not load.
    virtual void setCurrentFileName(const QString& path) = 0;
    virtual void CatchLargeFile() = 0;

    virtual OpenDialogState& openDialog() = 0;
    virtual QPrinter& printer() = 0;
    // The printer setup dialog.
    virtual void btnPrintSetupClick() = 0;

    virtual bool automaticBackups() const = 0;
    virtual int dateChoice() const = 0;
    virtual int timeChoice() const = 0;

    // Shows a text in the main window's information panel, as a hint is shown.
    virtual void showInformation(const QString& text) = 0;

    // Around every modal dialog of the program.
    virtual void SuspendStayOnTop() = 0;
    virtual void ResumeStayOnTop() = 0;
    virtual bool stayOnTop() const = 0;

    // Every open document window, first to last.
    virtual QList<TfrmEdit*> documentWindows() const = 0;
    // A document window became active, or is closing (it still counts).
    virtual void documentActivated(TfrmEdit* window) = 0;
    virtual void documentClosing(TfrmEdit* window) = 0;

    // The main tool bar, which the document windows' Tool Bar menu styles.
    virtual SpeedBar* mainToolBar() = 0;
    virtual void setMainBarStyle(bool explore) = 0;
    virtual void mniCustomizeClick() = 0;

    // Where the documents keep their emergency copies; none without a store.
    virtual std::shared_ptr<recovery::Store> recoveryStore() { return nullptr; }
};
