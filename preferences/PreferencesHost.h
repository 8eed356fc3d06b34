#pragma once

#include "platform/OpenDialogState.h"

#include <QString>
#include <QStringList>

// What the preferences dialog reads from the main window when it opens and
// hands back to it: the dialog edits copies and writes them on Close, except
// the two values its pages change at once.
class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;

    // The program that edits files too large for the editor (stored as lblCatchLargeFiles_Caption).
    virtual QString wordProcessor() const = 0;
    virtual void setWordProcessor(const QString& path) = 0;

    // The main window's open dialog. The filter page changes its filter index
    // at once and its filter on Close; the favourite page's Browse shows it
    // and leaves the picked path as its file name.
    virtual OpenDialogState& openDialog() = 0;

    // The stamp's formats in use (DateChoice, TimeChoice; -1 for none). The
    // date page changes them at once, so a Cancel does not undo them.
    virtual int dateChoice() const = 0;
    virtual int timeChoice() const = 0;
    virtual void setDateTimeChoice(int dateChoice, int timeChoice) = 0;
    // The texts stored as lblDate_Caption and lblTime_Caption, which the next
    // start reads; set on Close.
    virtual void setStoredDateTimeCaptions(const QString& dateCaption, const QString& timeCaption) = 0;

    // FavList; replaced as a whole on Close, after which the main window
    // refreshes its favourite menu.
    virtual const QStringList& favoriteFiles() const = 0;
    virtual void setFavoriteFiles(const QStringList& files) = 0;
};
