#include "HandedFiles.h"

#include "CommandGuard.h"
#include "SingleInstance.h"
#include "TfrmMain.h"

void openHandedFiles(SingleInstance& instance, TfrmMain& window)
{
    QObject::connect(&instance, &SingleInstance::filesReceived, &window, [&window](const QStringList& files) {
        commandguard::run(&window, [&window, &files] {
            if (files.isEmpty())
                window.NewChild();
            else
                window.openNamedFiles(files);
        });
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
}
