#pragma once

#include <QString>
#include <QStringView>

class QPrinter;
class QWidget;
class TextArea;

// The printer's text channel: lines of text go to the printer top-down from
// the top left corner of the printable area, and the channel starts new
// pages by itself. The channel on a real printer is the print system's
// (PrintSystem); its rules are Layout's, which need no printer.
class PrintChannel {
public:
    // What the layout needs of a page and its font, in the page's pixels.
    class Device {
    public:
        virtual ~Device() = default;
        virtual int pageWidth() const = 0;
        virtual int pageHeight() const = 0;
        virtual int textWidth(QStringView text) const = 0;
        // Every run drawn in the present font is this tall.
        virtual int characterHeight() const = 0;
        virtual int averageCharacterWidth() const = 0;
        // Draws a run with its top left corner at x, y of the present page.
        virtual void drawText(int x, int y, const QString& text) = 0;
        virtual void newPage() = 0;
    };

    // Where each run goes, decided without a printer: runs are cut inside
    // words at the page width, a tab moves to the next multiple of eight
    // average character widths (a stop past the width starts a new line), a
    // line is as high as its tallest run plus 2 (the character height when
    // nothing was drawn on it), a page ends when the next line would start
    // below the page height less twice the line height, and a form feed ends
    // the page. A page is begun only when something is drawn on it, so the
    // last line of a full page leaves no blank sheet behind.
    class Layout {
    public:
        static constexpr int kLineGap = 2;
        static constexpr int kTabWidthInCharacters = 8;

        explicit Layout(Device& device) : m_device(device) {}

        // Writes text at the present position; a tab, a form feed and a line
        // break act as on paper, a carriage return is ignored.
        void write(QStringView text);
        void lineBreak();
        void pageBreak();

    private:
        void writeRun(QString run);
        void tab();
        void draw(const QString& run);
        int fittingLength(const QString& run, int room) const;

        Device& m_device;
        int m_x = 0;
        int m_y = 0;
        int m_tallestRun = 0; // 0: nothing drawn on this line yet
        int m_pendingPages = 0;
    };

    // Prints the text area's lines as it shows them (word wrap counts) in its
    // font and text colour, on the printer as it is set up. An output error
    // throws WrenletError ("Cannot print to %s") and ends the job there.
    static void printDocument(const TextArea& text, QPrinter& printer, const QString& title);
    // The print dialog first; prints nothing and returns false when it is cancelled.
    static bool printWithDialog(QWidget* parent, const TextArea& text, QPrinter& printer, const QString& title);
};
