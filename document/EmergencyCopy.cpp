#include "document/EmergencyCopy.h"

#include "core/RecoveryStore.h"
#include "platform/TextArea.h"

#include <chrono>
#include <unistd.h>

EmergencyCopy::EmergencyCopy(std::shared_ptr<recovery::Store> store, TextArea& memo, Describe describe)
    : m_store(std::move(store)), m_memo(memo), m_describe(std::move(describe))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { due(); });
    connect(&m_memo, &QPlainTextEdit::textChanged, this, [this] { changed(); });
    connect(&m_memo, &QPlainTextEdit::modificationChanged, this, [this](bool modified) {
        // Saved, or undone back to the text of the file: no copy is needed.
        if (!modified)
            discard();
    });
}

void EmergencyCopy::changed()
{
    const auto now = recovery::CopySchedule::Clock::now();
    m_schedule.changed(now);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*m_schedule.due() - now);
    m_timer.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}

void EmergencyCopy::due()
{
    if (!m_memo.isModified()) {
        discard();
        return;
    }
    if (m_file.empty())
        m_file = m_store->newCopyFile();
    // The text is taken now; the store's thread writes and flushes it.
    m_store->writeSoon(m_file, takeCopy());
}

recovery::Copy EmergencyCopy::takeCopy()
{
    m_timer.stop();
    m_schedule.clear();
    recovery::Copy copy = m_describe();
    copy.processId = ::getpid();
    copy.text = m_memo.text().toStdU16String();
    return copy;
}

void EmergencyCopy::writeNow()
{
    if (m_file.empty())
        m_file = m_store->newCopyFile();
    const recovery::Copy copy = takeCopy();
    // On the disk before the caller goes on (the old copies it replaces go next).
    m_store->finishWrites();
    m_store->write(m_file, copy);
}

void EmergencyCopy::discard()
{
    m_timer.stop();
    m_schedule.clear();
    if (m_file.empty())
        return;
    // A copy still being written would come back after the removal.
    m_store->finishWrites();
    m_store->remove(m_file);
    m_file.clear();
}
