#include "HandedFiles.h"

#include "CommandGuard.h"
#include "SingleInstance.h"
#include "TfrmMain.h"

#include <QUrl>

void openHandedFiles(SingleInstance& instance, TfrmMain& window)
{
    QObject::connect(&instance, &SingleInstance::filesReceived, &window, [&window](const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        commandguard::run(&window, [&window, &urls] {
            if (urls.isEmpty())
                window.NewChild();
            else
                window.AppMessage(urls);
        });
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
    });
}
