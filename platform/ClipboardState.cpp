/*
 * Caches one yes-or-no answer about the clipboard: hasText() fills it on demand, and a clipboard
 * change or the program becoming active empties it, so that the next call asks again.
 */
#include "platform/ClipboardState.h"

#include "platform/ApplicationWide.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace clipboardstate {

Watcher& Watcher::instance()
{
    return applicationWide<Watcher>([](QObject* parent) { return new Watcher(parent); });
}

Watcher::Watcher(QObject* parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { forget(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            forget();
    });
}

bool Watcher::hasText()
{
    if (!m_hasText) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        m_hasText = data && data->hasText();
    }
    return *m_hasText;
}

void Watcher::forget()
{
    // An empty optional means "not asked yet", which is different from a stored false.
    m_hasText.reset();
}

} // namespace clipboardstate
