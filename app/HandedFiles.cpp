/*
 * Connects the single-instance channel to the main window, which opens the received files and then
 * comes forward.
 */
#include "app/HandedFiles.h"

#include "app/TfrmMain.h"
#include "platform/CommandGuard.h"
#include "platform/SingleInstance.h"

void openHandedFiles(SingleInstance& instance, TfrmMain& window)
{
    QObject::connect(&instance, &SingleInstance::filesReceived, &window, [&window](const QStringList& files) {
        commandguard::run(&window, [&window, &files] {
            if (files.isEmpty())
                window.NewChild();
            else
                window.openNamedFiles(files);
        });
        // Raising a minimised window would not bring it back from its icon.
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
}
