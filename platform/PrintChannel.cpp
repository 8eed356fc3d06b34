#include "platform/PrintChannel.h"

#include "core/Errors.h"
#include "platform/Dialogs.h"
#include "platform/TextArea.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>

#include <algorithm>

// The channel's device: the painter on the printer, with the font's metrics
// as the printer resolves them.
class PrintChannel::PainterDevice final : public PrintChannel::Device {
public:
    PainterDevice(QPainter& painter, QPrinter& printer, PrintChannel& channel)
        : m_painter(painter), m_printer(printer), m_channel(channel)
    {
    }

    int pageWidth() const override { return m_printer.width(); }
    int pageHeight() const override { return m_printer.height(); }
    int textWidth(QStringView text) const override
    {
        return m_painter.fontMetrics().horizontalAdvance(text.toString());
    }
    int characterHeight() const override { return m_painter.fontMetrics().height(); }
    int averageCharacterWidth() const override { return m_painter.fontMetrics().averageCharWidth(); }

    void drawText(int x, int y, const QString& text) override
    {
        m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
        if (m_printer.printerState() == QPrinter::Error)
            m_channel.fail();
    }

    void newPage() override
    {
        if (!m_printer.newPage())
            m_channel.fail();
    }

private:
    QPainter& m_painter;
    QPrinter& m_printer;
    PrintChannel& m_channel;
};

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

PrintChannel::PrintChannel(QPrinter& printer) : m_printer(printer) {}

PrintChannel::~PrintChannel()
{
    if (m_painter.isActive()) {
        m_printer.abort();
        m_painter.end();
    }
}

void PrintChannel::open(const QString& title)
{
    m_printer.setDocName(title);
    if (!m_painter.begin(&m_printer))
        fail();
    m_device = std::make_unique<PainterDevice>(m_painter, m_printer, *this);
    m_layout = std::make_unique<Layout>(*m_device);
}

void PrintChannel::setFont(const QFont& font, const QColor& colour)
{
    QFont printed = font;
    // A size in screen pixels would shrink on a finer printer; the program's
    // pixels are 96 to the inch.
    if (printed.pixelSize() > 0)
        printed.setPointSizeF(printed.pixelSize() * 72.0 / 96.0);
    m_painter.setFont(QFont(printed, m_painter.device()));
    m_painter.setPen(colour);
}

void PrintChannel::writeLine(const QString& line)
{
    m_layout->write(line);
    m_layout->lineBreak();
}

namespace {

// The PDF engine reports no failed write (a full disk, a size limit), so a
// file it wrote is looked at: a whole PDF file ends with its end marker.
bool pdfFileIsWhole(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    QFile file(printer.outputFileName());
    const QFileInfo info(file);
    if (!info.isFile())
        return true; // a device or a pipe tells nothing afterwards
    constexpr qint64 kTail = 64;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - kTail)))
        return false;
    return file.read(kTail).contains("%%EOF");
}

} // namespace

void PrintChannel::close()
{
    m_layout.reset();
    m_device.reset();
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error || !pdfFileIsWhole(m_printer))
        fail();
}

void PrintChannel::fail()
{
    QString target = m_printer.outputFileName().isEmpty() ? m_printer.printerName() : m_printer.outputFileName();
    if (target.isEmpty())
        target = QStringLiteral("the printer");
    if (m_painter.isActive()) {
        m_printer.abort();
        m_painter.end();
    }
    throw WrenletError(QStringLiteral("Cannot print to %1").arg(target).toStdString());
}

void PrintChannel::printDocument(const TextArea& text, QPrinter& printer, const QString& title)
{
    PrintChannel channel(printer);
    channel.open(title);
    channel.setFont(text.font(), text.palette().color(QPalette::Text));
    for (const QString& line : text.visualLines())
        channel.writeLine(line);
    channel.close();
}

bool PrintChannel::printWithDialog(QWidget* parent, const TextArea& text, QPrinter& printer, const QString& title)
{
    if (!dialogs::current().print(parent, printer))
        return false;
    printDocument(text, printer, title);
    return true;
}
