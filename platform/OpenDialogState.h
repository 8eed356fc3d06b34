#pragma once

#include <QString>

// The open dialog's settings, kept by the main window and shared with the
// document windows' save dialogs and the preferences.
struct OpenDialogState {
    QString filter; // "Description|pattern|..."
    int filterIndex = 1; // 1-based
    QString initialDirectory;
    QString fileName;
};
