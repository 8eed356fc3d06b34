// The print system's module: everything that needs Qt's printing library,
// loaded by PrintSystem::get() on the program's first print or printer setup.
#include "platform/PrintChannel.h"
#include "platform/PrintSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

namespace {

// Ends a job whose output failed, with the text the user is shown.
struct OutputFailed {
    QString message;
};

// The text channel on a printer: opening starts the print job, closing ends
// it. An output error ends the job there and throws OutputFailed.
class PrinterChannel final : private PrintChannel::Device {
public:
    explicit PrinterChannel(QPrinter& printer) : m_printer(printer), m_layout(*this) {}
    // A job still open (an error stopped it) is aborted.
    ~PrinterChannel() override
    {
        if (m_painter.isActive()) {
            m_printer.abort();
            m_painter.end();
        }
    }
    PrinterChannel(const PrinterChannel&) = delete;
    PrinterChannel& operator=(const PrinterChannel&) = delete;

    // Starts the job under that title on the printer's page 1.
    void open(const QString& title)
    {
        m_printer.setDocName(title);
        if (!m_painter.begin(&m_printer))
            fail();
    }

    void setFont(const QFont& font, const QColor& colour)
    {
        QFont printed = font;
        // A size in screen pixels would shrink on a finer printer; the
        // program's pixels are 96 to the inch.
        if (printed.pixelSize() > 0)
            printed.setPointSizeF(printed.pixelSize() * 72.0 / 96.0);
        m_painter.setFont(QFont(printed, m_painter.device()));
        m_painter.setPen(colour);
    }

    // Writes a line, however long, followed by a line break.
    void writeLine(const QString& line)
    {
        m_layout.write(line);
        m_layout.lineBreak();
    }

    // Ends the job.
    void close()
    {
        if (!m_painter.end() || m_printer.printerState() == QPrinter::Error || !pdfFileIsWhole())
            fail();
    }

private:
    int pageWidth() const override { return m_printer.width(); }
    int pageHeight() const override { return m_printer.height(); }
    int textWidth(QStringView text) const override { return m_painter.fontMetrics().horizontalAdvance(text.toString()); }
    int characterHeight() const override { return m_painter.fontMetrics().height(); }
    int averageCharacterWidth() const override { return m_painter.fontMetrics().averageCharWidth(); }

    void drawText(int x, int y, const QString& text) override
    {
        m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
        if (m_printer.printerState() == QPrinter::Error)
            fail();
    }

    void newPage() override
    {
        if (!m_printer.newPage())
            fail();
    }

    // The PDF engine reports no failed write (a full disk, a size limit), so
    // a file it wrote is looked at: a whole PDF file ends with its end marker.
    bool pdfFileIsWhole() const
    {
        if (m_printer.outputFormat() != QPrinter::PdfFormat || m_printer.outputFileName().isEmpty())
            return true;
        QFile file(m_printer.outputFileName());
        const QFileInfo info(file);
        if (!info.isFile())
            return true; // a device or a pipe tells nothing afterwards
        constexpr qint64 kTail = 64;
        if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - kTail)))
            return false;
        return file.read(kTail).contains("%%EOF");
    }

    [[noreturn]] void fail()
    {
        QString target = m_printer.outputFileName().isEmpty() ? m_printer.printerName() : m_printer.outputFileName();
        if (target.isEmpty())
            target = QStringLiteral("the printer");
        if (m_painter.isActive()) {
            m_printer.abort();
            m_painter.end();
        }
        throw OutputFailed{QStringLiteral("Cannot print to %1").arg(target)};
    }

    QPrinter& m_printer;
    QPainter m_painter;
    PrintChannel::Layout m_layout;
};

class QtPrintSystem final : public PrintSystem {
public:
    std::shared_ptr<QPrinter> newPrinter() override { return std::make_shared<QPrinter>(); }

    bool printDialog(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    bool printerSetupDialog(QWidget* parent, QPrinter& printer) override
    {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    QString print(QPrinter& printer, const Printout& printout) override
    {
        try {
            PrinterChannel channel(printer);
            channel.open(printout.title);
            channel.setFont(printout.font, printout.colour);
            for (const QString& line : printout.lines)
                channel.writeLine(line);
            channel.close();
        } catch (const OutputFailed& failure) {
            return failure.message;
        }
        return {};
    }
};

} // namespace

extern "C" Q_DECL_EXPORT PrintSystem* wrenlet_print_system()
{
    static QtPrintSystem system;
    return &system;
}
