#include "document/EmergencyCopy.h"

#include "platform/core/RecoveryStore.h"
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
    if (m_memo.isModified())
        writeNow();
    else
        discard();
}

void EmergencyCopy::writeNow()
{
    m_timer.stop();
    m_schedule.clear();
    if (m_file.empty())
        m_file = m_store->newCopyFile();
    recovery::Copy copy = m_describe();
    copy.format = m_memo.format();
    copy.processId = ::getpid();
    copy.text = m_memo.text().toStdU16String();
    m_store->write(m_file, copy);
}

void EmergencyCopy::discard()
{
    m_timer.stop();
    m_schedule.clear();
    if (m_file.empty())
        return;
    m_store->remove(m_file);
    m_file.clear();
}
