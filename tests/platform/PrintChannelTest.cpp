/*
 * Tests how text is laid out on printed pages, first against a recording device with made-up
 * measures and then through the real print path into PDF files. The layout tests compare the
 * recorded draw calls with positions worked out by hand. The Printing tests fill a text area,
 * script the answer of the print dialog and call printWithDialog; the results are read back with
 * the pdftotext, pdffonts and pdfinfo commands, or seen as a missing file or a thrown error.
 */
#include "platform/PrintChannel.h"

#include "core/Errors.h"
#include "platform/TextArea.h"
#include "tests/support/WrenletFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include <array>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/resource.h>

namespace {

// A page and a font of known sizes: every character is 10 wide except "W",
// which is 20; the character height can change between runs.
class FixedDevice final : public PrintChannel::Device {
public:
    FixedDevice(int width, int height) : m_width(width), m_height(height) {}

    int pageWidth() const override { return m_width; }
    int pageHeight() const override { return m_height; }
    // Adds up the characters, so five "W" fill a page of 100 just as ten other letters do.
    int textWidth(QStringView text) const override
    {
        int width = 0;
        for (const QChar c : text)
            width += c == u'W' ? 20 : 10;
        return width;
    }
    int characterHeight() const override { return characterHeightValue; }
    int averageCharacterWidth() const override { return 10; }
    void drawText(int x, int y, const QString& text) override
    {
        // The text goes in with the last arg(), because a "%1" inside it would otherwise be
        // replaced by a later argument.
        draws.push_back(QStringLiteral("%1 %2,%3 %4").arg(page).arg(x).arg(y).arg(text).toStdString());
    }
    void newPage() override { ++page; }

    // Public so that a test can change the height between two writes to the same layout.
    int characterHeightValue = 20;
    int page = 1;
    std::vector<std::string> draws;

private:
    int m_width;
    int m_height;
};

// Ends each line with a break, the last one too. The device is declared before the layout that
// draws on it, so it also outlives it.
std::vector<std::string> printed(const std::vector<QString>& lines, int pageWidth = 100, int pageHeight = 200)
{
    FixedDevice device(pageWidth, pageHeight);
    PrintChannel::Layout layout(device);
    for (const QString& line : lines) {
        layout.write(line);
        layout.lineBreak();
    }
    return device.draws;
}

} // namespace

// Each draw reads "page x,y text"; the page is 100 wide and 200 high, a
// character 10 by 20, so a line with text is 22 high and an empty one 20.
TEST(PrintLayout, RunsTabsLinesAndPagesFollowTheChannelsRules)
{
    using Draws = std::vector<std::string>;
    // Eight lines of 22 end at 176. A ninth would end at 198, still inside the 200, yet it is
    // expected on page 2: the layout breaks before the sheet is completely full.
    const struct {
        const char* name;
        // Tab stops lie 8 * 10 = 80 apart. After "a" the next stop is 80; after "abcdefgh",
        // already 80 wide, it would be 160, past the page width of 100, so "y" starts a new line.
        std::vector<QString> lines;
        // In "a", "", "b" the first line takes 22 and the empty one 20, which puts "b" at 42.
        // After two form feeds the rest of that line is empty and 20 high, so "b" stands at 20 on
        // page 3.
        Draws expected;
        // The default serves most rows; two rows override it, with 3000 to hold 300 characters of
        // 10 and with 5 to be narrower than one character.
        int pageWidth = 100;
    } cases[] = {
        {"a line starts at the top left", {"hello"}, {"1 0,0 hello"}},
        {"a line that fills the width stays whole", {"abcdefghij", "k"}, {"1 0,0 abcdefghij", "1 0,22 k"}},
        {"a long line is cut inside a word", {"abcdefghijklmnop"}, {"1 0,0 abcdefghij", "1 0,22 klmnop"}},
        {"the cut follows the measured widths", {"WWWWWWW"}, {"1 0,0 WWWWW", "1 0,22 WW"}},
        {"tabs stop at eight character widths", {"a\tb", "\tx"}, {"1 0,0 a", "1 80,0 b", "1 80,22 x"}},
        {"a stop past the width starts a new line", {"abcdefgh\ty"}, {"1 0,0 abcdefgh", "1 0,22 y"}},
        {"an empty line is one character high", {"a", "", "b"}, {"1 0,0 a", "1 0,42 b"}},
        {"a line of only a tab is empty", {"a", "\t", "b"}, {"1 0,0 a", "1 0,42 b"}},
        {"a page holds lines down to the bottom rule",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         {"1 0,0 1", "1 0,22 2", "1 0,44 3", "1 0,66 4", "1 0,88 5", "1 0,110 6", "1 0,132 7", "1 0,154 8",
          "2 0,0 9"}},
        {"a form feed starts a new page", {"a\fb", "c"}, {"1 0,0 a", "2 0,0 b", "2 0,22 c"}},
        {"two form feeds leave a blank page", {"a", "\f\f", "b"}, {"1 0,0 a", "3 0,20 b"}},
        {"a carriage return is no break", {"a\rb"}, {"1 0,0 a", "1 10,0 b"}},
        {"a line of 300 characters prints whole", {QString(300, u'x')}, {"1 0,0 " + std::string(300, 'x')}, 3000},
        {"a page too narrow for one character still prints it", {"ab"}, {"1 0,0 a", "1 0,22 b"}, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printed(c.lines, c.pageWidth), c.expected) << c.name;
}

TEST(PrintLayout, ALineIsAsHighAsItsTallestRunAndAFullPageLeavesNoBlankSheet)
{
    FixedDevice device(100, 200);
    PrintChannel::Layout layout(device);
    layout.write(u"a");
    device.characterHeightValue = 30;
    layout.write(u"b");
    // Set back before the break on purpose: the line must still advance by 30 + 2 = 32, so the
    // height counts when a run is written and not when the line ends.
    device.characterHeightValue = 20;
    layout.lineBreak();
    layout.write(u"c");
    EXPECT_EQ(device.draws, (std::vector<std::string>{"1 0,0 a", "1 10,0 b", "1 0,32 c"}));

    FixedDevice full(100, 200);
    PrintChannel::Layout exact(full);
    for (int line = 0; line < 8; ++line) {
        exact.write(u"x");
        exact.lineBreak();
    }
    // The page change waits for text: the eighth break alone must not call newPage(), while the
    // ninth line in the table above does land on page 2.
    EXPECT_EQ(full.page, 1) << "the eighth line ends the page, but no ninth line begins another";
}

namespace {

class Printing : public WrenletFixture {
protected:
    // A document in a text area 320 pixels wide with word wrap on.
    void makeDocument(const QString& text)
    {
        // A top-level window: the fixture closes and deletes it.
        m_text = new TextArea;
        m_text->setWordWrap(true);
        QFont font(QStringLiteral("DejaVu Sans"), 12);
        font.setBold(true);
        font.setItalic(true);
        m_text->setFont(font);
        m_text->resize(320, 240);
        m_text->show();
        m_text->loadText(text);
        // Lets the shown widget settle at its width before a test asks for its wrapped lines.
        QApplication::processEvents();
    }

    // The print dialog, answered with a PDF file as the printer.
    void choosePdf(const std::string& path)
    {
        // The path is captured by value because the answer runs later, inside printWithDialog.
        // Returning true accepts the dialog; the cancelling test returns false.
        m_dialogs.answerPrint([path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            return true;
        });
    }

    TextArea* m_text = nullptr;
    QPrinter m_printer;
};

// Trimming removes the indentation that "pdftotext -layout" adds and the form feed it writes after
// a page, so only the words of a line are compared.
QStringList nonEmptyLines(const std::string& text)
{
    QStringList lines;
    for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

} // namespace

TEST_F(Printing, AWrappedDocumentPrintsTheLinesAsShownInItsFont)
{
    makeDocument(QStringLiteral("The quick brown fox jumps over the lazy dog while the cat watches from the fence.\n"
                                "Second paragraph.\n\tIndented line"));
    // Read from the screen widget before printing, so the expected line breaks are those of the
    // window and not computed here.
    const QStringList shown = m_text->visualLines();
    ASSERT_GT(shown.size(), 4) << "the first paragraph should wrap";
    const std::string pdf = documents().file("printed.pdf");
    choosePdf(pdf);
    ASSERT_TRUE(PrintChannel::printWithDialog(nullptr, *m_text, m_printer, QStringLiteral("notes.txt")));

    const auto [textStatus, text] = runCommand("pdftotext -layout '" + pdf + "' -");
    ASSERT_EQ(textStatus, 0) << text;
    QStringList expected;
    for (const QString& line : shown)
        if (!line.trimmed().isEmpty())
            expected << line.trimmed();
    EXPECT_EQ(nonEmptyLines(text), expected);

    const auto [fontStatus, fonts] = runCommand("pdffonts '" + pdf + "'");
    ASSERT_EQ(fontStatus, 0) << fonts;
    // A search and not an exact match, since an embedded font subset carries a prefix before its
    // name.
    EXPECT_TRUE(QString::fromStdString(fonts).contains(QRegularExpression(QStringLiteral("DejaVuSans-BoldOblique"))))
        << fonts;
    const auto [infoStatus, info] = runCommand("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(QString::fromStdString(info).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info;
}

TEST_F(Printing, CancellingThePrintDialogPrintsNothing)
{
    makeDocument(QStringLiteral("Nothing to see"));
    const std::string pdf = documents().file("cancelled.pdf");
    // Sets up the PDF file before refusing, so that printing in spite of the refusal would leave a
    // file behind for the last check to find.
    m_dialogs.answerPrint([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return false;
    });
    EXPECT_FALSE(PrintChannel::printWithDialog(nullptr, *m_text, m_printer, QStringLiteral("notes.txt")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(Printing, AnOutputErrorIsReportedWithThePrinter)
{
    makeDocument(QString(4000, u'x'));
    const std::string unopenable = documents().file("missing folder/out.pdf");
    const std::string cutShort = documents().file("full disk.pdf");
    // The first path fails on opening because its folder does not exist; the second can be opened
    // but runs into the size limit while it is written.
    for (const std::string& pdf : {unopenable, cutShort}) {
        choosePdf(pdf);
        // A file-size limit makes the writes past it fail, as a full disk does.
        rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Lowers the soft limit alone; the hard limit stays, which lets an unprivileged process
        // raise the soft one again afterwards.
        rlimit small = saved;
        small.rlim_cur = 2000;
        // By default SIGXFSZ ends the process. Ignored, it turns a write past the limit into an
        // ordinary error that the printing code can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Stays in place when nothing is thrown, so a missing error fails the comparison below
        // with a readable message.
        std::string message = "(no error)";
        try {
            PrintChannel::printWithDialog(nullptr, *m_text, m_printer, QStringLiteral("notes.txt"));
        } catch (const WrenletError& error) {
            message = error.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The signal comes back after the limit; the other way round, a write past 2000 bytes in
        // between would end the test run.
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(message, "Cannot print to " + pdf);
    }
}

// Writes a picture of a printed page when WRENLET_SCREENSHOT_DIR names a folder.
TEST_F(Printing, DISABLED_Screenshot)
{
    const QString folder = qEnvironmentVariable("WRENLET_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty()) << "scripts/pictures.sh names the folder in WRENLET_SCREENSHOT_DIR";
    QDir().mkpath(folder);
    QString text;
    for (int line = 1; line <= 12; ++line)
        text += QStringLiteral("Line %1\tafter a tab: the quick brown fox jumps over the lazy dog, again and again.\n")
                    .arg(line);
    text += QStringLiteral("A line far too long for the page, printed with word wrap on as the window shows it: ")
                .repeated(4);
    makeDocument(text);
    // Widens the window after the text is loaded; the events that follow let it wrap again before
    // it is printed.
    m_text->resize(640, 400);
    QApplication::processEvents();
    const std::string pdf = documents().file("page.pdf");
    choosePdf(pdf);
    ASSERT_TRUE(PrintChannel::printWithDialog(nullptr, *m_text, m_printer, QStringLiteral("page.txt")));
    const std::string picture = QDir(folder).filePath(QStringLiteral("printed-page")).toStdString();
    // With -singlefile pdftoppm writes the first page alone and adds no page number, so the
    // picture is "printed-page.png".
    const auto [status, output] = runCommand("pdftoppm -png -r 60 -singlefile '" + pdf + "' '" + picture + "'");
    EXPECT_EQ(status, 0) << output;
}
