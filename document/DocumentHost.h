#pragma once

#include "OpenDialogState.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class SpeedBar;
class TfrmEdit;

// What a document window reaches back into the main window for: the shared
// dialogs and options, the recent and favourite lists, new windows and the
// large-file offer.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual void newChild() = 0;
    virtual void openChild() = 0;
    virtual void exitProgram() = 0;

    // The recent list, newest first, and the favourite list.
    virtual const QStringList& recentFiles() const = 0;
    virtual const QStringList& favoriteFiles() const = 0;
    // Puts a path at the top of the recent list; the caller refreshes its menu.
    virtual void addRecent(const QString& path) = 0;
    // Opens a path in a new document window, or says it cannot.
    virtual void runRecent(const QString& path) = 0;
    // The path most recently handed to a document's Open, and the offer to
    // edit it with the word processor when it did not load.
    virtual void setCurrentFileName(const QString& path) = 0;
    virtual void catchLargeFile() = 0;

    virtual OpenDialogState& openDialog() = 0;
    virtual QPrinter& printer() = 0;
    virtual void printerSetup() = 0;

    virtual bool automaticBackups() const = 0;
    virtual int dateChoice() const = 0;
    virtual int timeChoice() const = 0;

    // Around every modal dialog of the program.
    virtual void suspendStayOnTop() = 0;
    virtual void resumeStayOnTop() = 0;
    virtual bool stayOnTop() const = 0;

    // Every open document window, first to last.
    virtual QList<TfrmEdit*> documentWindows() const = 0;
    // A document window became active, or is closing (it still counts).
    virtual void documentActivated(TfrmEdit* window) = 0;
    virtual void documentClosing(TfrmEdit* window) = 0;

    // The main tool bar, which the document windows' Tool Bar menu styles.
    virtual SpeedBar* mainToolBar() = 0;
    virtual void setMainBarStyle(bool explore) = 0;
    virtual void customizeMainToolBar() = 0;
};
