#include "platform/PrintChannel.h"

#include <algorithm>
#include <utility>

void PrintChannel::Layout::write(QStringView text)
{
    QString run;
    for (const QChar c : text) {
        if (c != u'\t' && c != u'\f' && c != u'\n' && c != u'\r') {
            run += c;
            continue;
        }
        writeRun(std::exchange(run, QString()));
        if (c == u'\t')
            tab();
        else if (c == u'\f')
            pageBreak();
        else if (c == u'\n')
            lineBreak();
    }
    writeRun(std::move(run));
}

void PrintChannel::Layout::writeRun(QString run)
{
    while (!run.isEmpty()) {
        int fit = fittingLength(run, m_device.pageWidth() - m_x);
        if (fit == run.size()) {
            draw(run);
            return;
        }
        if (fit == 0) {
            if (m_x > 0) {
                lineBreak();
                continue;
            }
            // Not one character fits even on an empty line: print it anyway.
            fit = run.at(0).isHighSurrogate() && run.size() > 1 ? 2 : 1;
        }
        draw(run.left(fit));
        run.remove(0, fit);
        lineBreak();
    }
}

int PrintChannel::Layout::fittingLength(const QString& run, int room) const
{
    if (room <= 0)
        return 0;
    if (m_device.textWidth(run) <= room)
        return static_cast<int>(run.size());
    int low = 0; // fits
    int high = static_cast<int>(run.size()); // does not fit
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (m_device.textWidth(QStringView(run).left(middle)) <= room)
            low = middle;
        else
            high = middle;
    }
    // A character of two UTF-16 units stays whole.
    if (low > 0 && run.at(low).isLowSurrogate())
        --low;
    return low;
}

void PrintChannel::Layout::tab()
{
    const int stopWidth = std::max(1, kTabWidthInCharacters * m_device.averageCharacterWidth());
    const int stop = (m_x / stopWidth + 1) * stopWidth;
    if (stop > m_device.pageWidth())
        lineBreak();
    else
        m_x = stop;
}

void PrintChannel::Layout::draw(const QString& run)
{
    for (; m_pendingPages > 0; --m_pendingPages)
        m_device.newPage();
    m_device.drawText(m_x, m_y, run);
    m_x += m_device.textWidth(run);
    m_tallestRun = std::max(m_tallestRun, m_device.characterHeight());
}

void PrintChannel::Layout::lineBreak()
{
    const int lineHeight = m_tallestRun > 0 ? m_tallestRun + kLineGap : m_device.characterHeight();
    m_x = 0;
    m_y += lineHeight;
    m_tallestRun = 0;
    if (m_y > m_device.pageHeight() - 2 * lineHeight)
        pageBreak();
}

void PrintChannel::Layout::pageBreak()
{
    m_x = 0;
    m_y = 0;
    m_tallestRun = 0;
    ++m_pendingPages;
}
