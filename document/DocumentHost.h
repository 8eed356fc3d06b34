#pragma once

#include "platform/OpenDialogState.h"
#include "platform/TopmostBand.h"

#include <QList>
#include <QString>

#include <memory>

class QMenu;
class QPrinter;
class TfrmEdit;

namespace recovery {
class Store;
}

// What a document window reaches back into the main window for, and nothing
// more: the main window's commands that its menus offer too, the recent list
// and the large-file offer, the shared dialogs and options, the other
// document windows, the information panel, and the topmost band that the
// window's dialogs bracket with SuspendedStayOnTop.
class DocumentHost : public StayOnTop {
public:
    virtual ~DocumentHost() = default;

    // The main window's commands on the document window's File and Tool Bar menus.
    // A new untitled document window.
    virtual TfrmEdit* NewChild() = 0;
    // Asks for a file and opens it in a new document window.
    virtual void OpenChild() = 0;
    // The printer setup dialog.
    virtual void btnPrintSetupClick() = 0;
    virtual void mniCustomizeClick() = 0;
    // The main tool bar's style and its Tool Bar menu's marks.
    virtual void setMainBarStyle(bool explore) = 0;
    // The program's Exit command.
    virtual void mniExitClick() = 0;

    // Opening files. Puts a path at the top of the recent list and refreshes
    // the Reopen menu.
    virtual void AddMRU(const QString& path) = 0;
    // The Reopen and Favorite Files submenus, kept up to date by the main
    // window: every document window's File menu shows these same two.
    virtual QMenu* recentFilesMenu() = 0;
    virtual QMenu* favoriteFilesMenu() = 0;
    // The offer to edit a file that is too large for a document with the
    // word processor.
    virtual void CatchLargeFile(const QString& path) = 0;

    // The shared dialogs and options.
    virtual OpenDialogState& openDialog() = 0;
    virtual QPrinter& printer() = 0;
    virtual bool automaticBackups() const = 0;
    virtual int dateChoice() const = 0;
    virtual int timeChoice() const = 0;
    // Where the documents keep their emergency copies; none without a store.
    virtual std::shared_ptr<recovery::Store> recoveryStore() { return nullptr; }

    // Every open document window, first to last, for the commands that reach
    // them all (the font, the edit bar's style and arrangement).
    virtual QList<TfrmEdit*> documentWindows() const = 0;
    // A document window is closing; it no longer counts.
    virtual void documentClosing(TfrmEdit* window) = 0;

    // A notice about a document in the main window's information panel,
    // shown as a hint is. It goes with the document's next edit, or when
    // another document becomes active, unless a hint has replaced it.
    virtual void showNotice(const QString& text) = 0;
    virtual void clearNotice() = 0;
};
