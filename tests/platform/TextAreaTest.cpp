/*
 * Exercises a text area against slower reference answers: its running byte count against a full
 * encoding of the text, and its line positions against a walk over the shown lines. A seeded
 * random editor drives the widget through key events, the clipboard, its own methods and a raw
 * text cursor, and the tests compare after each step. Encoding, line break and capacity come from
 * a separate document object, so a test sets the format there and the area has to follow. Other
 * tests pin exact sizes, the last byte of capacity and an undo history that starts empty after a
 * load.
 */
#include "platform/TextArea.h"

#include "core/TextFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>

#include <random>

using textfile::Encoding;
using textfile::Format;
using textfile::LineBreak;

namespace {

// Copies nothing: the view points into the string and is valid only as long as that string lives
// and stays unchanged.
std::u16string_view view(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Types text as the keyboard would, one key event a character (QTest's own
// key clicks take ASCII only).
void type(TextArea& area, const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair goes out as one key event. U+1F600 has size 2, so both halves are sent
        // together and i moves on by two; a lone high surrogate at the end is sent by itself.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, length);
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(&area, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(&area, &release);
    }
}

// The figure the byte count must agree with: the whole text encoded anew.
std::size_t reencodedSize(const TextArea& area, const Document& document)
{
    // The temporary from text() lives until the whole expression ends, so the view into it stays
    // valid during the call.
    return textfile::encodedSize(view(area.text()), document.format());
}

// Random edits of every kind the text area takes, over pieces that differ in
// size per encoding: line breaks, two- and three-byte characters, a pair of
// UTF-16 surrogates (four bytes, or two unencodable units in Windows-1252), a
// no-break space and a line separator that stays inside its paragraph.
class RandomEditor {
public:
    // With the same seed and standard library the same picks come again, so a failing step can be
    // replayed. The area is held by reference and must outlive the editor.
    RandomEditor(TextArea& area, unsigned seed) : m_area(area), m_random(seed) {}

    // Makes one edit and says what it was.
    std::string edit()
    {
        // Yields 0 to 10; 10 has no case of its own and falls to the default, loading a text.
        switch (pick(11)) {
        case 0:
            place();
            // Line breaks are taken out, as Return has its own case. If only breaks were picked,
            // nothing is typed and the step leaves the text alone.
            type(m_area, pieceOfText(1 + pick(4)).remove(QLatin1Char('\n')));
            return "typing";
        case 1:
            place();
            QTest::keyClick(&m_area, Qt::Key_Return);
            return "Return";
        case 2:
            place();
            QTest::keyClick(&m_area, pick(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            return "Backspace or Delete";
        case 3:
            select();
            // Zero to 39 pieces, with breaks as CR LF, so the paste also meets carriage returns
            // and an empty clipboard text.
            QApplication::clipboard()->setText(pieceOfText(pick(40)).replace(QLatin1String("\n"), QLatin1String("\r\n")));
            m_area.paste();
            return "paste over a selection";
        case 4:
            select();
            m_area.cut();
            return "cut";
        case 5:
            m_area.undo();
            return "undo";
        case 6:
            m_area.redo();
            return "redo";
        case 7:
            select();
            m_area.replaceSelection(pieceOfText(pick(30)));
            return "replacing the selection";
        case 8:
            m_area.replaceAll(pieceOfText(pick(200)));
            return "replacing the whole text";
        case 9: {
            // Several edits in one undo step, reported as one change.
            QTextCursor cursor(m_area.document());
            cursor.beginEditBlock();
            for (int i = 0; i < 3; ++i) {
                // characterCount() includes the final paragraph separator, so the last valid
                // cursor position is one less. It is read anew on each pass because the insertion
                // before changed the length.
                const int end = m_area.document()->characterCount() - 1;
                cursor.setPosition(pick(end + 1));
                // Cut to the end of the text: with end 10, position 8 and a pick of 7 the
                // selection stops at 10, not 15.
                cursor.setPosition(std::min(end, cursor.position() + pick(8)), QTextCursor::KeepAnchor);
                cursor.insertText(pieceOfText(pick(10)));
            }
            cursor.endEditBlock();
            return "several edits in one step";
        }
        default:
            m_area.loadText(pieceOfText(pick(300)));
            return "loading a text";
        }
    }

    // Gives 0 to count - 1. The distribution needs its upper bound no lower than its lower one, so
    // a count of 0 or less gives 0.
    int pick(int count) { return std::uniform_int_distribution<int>(0, std::max(0, count - 1))(m_random); }

private:
    // The length counts pieces, not characters: the emoji and the double break each add two UTF-16
    // units.
    QString pieceOfText(int length)
    {
        static const QString pieces[] = {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("\n"),
                                         QStringLiteral("\u00E9"), QStringLiteral("\u20AC"),
                                         QStringLiteral("\U0001F600"), QStringLiteral("\u00A0"),
                                         QStringLiteral("\u2028"), QStringLiteral("\n\n")};
        QString text;
        for (int i = 0; i < length; ++i)
            text += pieces[pick(std::size(pieces))];
        return text;
    }

    // The position can be the very end of the text, or lie between the halves of a surrogate pair.
    void place() { m_area.setSelection(pick(m_area.document()->characterCount()), 0); }

    void select()
    {
        // Start plus length may run past the end of the text, and a length of 0 selects nothing;
        // both are passed on as they are.
        const int start = pick(m_area.document()->characterCount());
        m_area.setSelection(start, pick(20));
    }

    TextArea& m_area;
    std::mt19937 m_random;
};

class TextAreaTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_area.resize(320, 200);
        m_area.show();
        m_area.setFocus();
    }

    // The document whose encoding, line breaks and capacity the text area follows.
    Document m_document;
    // Declared after the document it is built on, so it is constructed later and destroyed first.
    TextArea m_area{m_document};
};

} // namespace

TEST_F(TextAreaTest, ByteCountAgreesWithAFullEncodingAfterEveryEdit)
{
    const Format formats[] = {{Encoding::Utf8, LineBreak::Lf},
                              {Encoding::Utf8WithBom, LineBreak::CrLf},
                              {Encoding::Windows1252, LineBreak::Cr},
                              {Encoding::Windows1252, LineBreak::CrLf},
                              {Encoding::Utf16Le, LineBreak::CrLf},
                              {Encoding::Utf16Be, LineBreak::Lf}};
    // Each format gets its own seed, 1 to 6, and so its own run of edits.
    unsigned seed = 1;
    for (const Format& format : formats) {
        m_document.setFormat(format);
        m_area.loadText(QStringLiteral("first\nsecond \u20AC\n\nlast"));
        RandomEditor editor(m_area, seed++);
        for (int step = 0; step < 400; ++step) {
            const std::string edit = editor.edit();
            // Stops at the first disagreement, as an error in a running count would carry into
            // later steps and hide the edit that caused it.
            ASSERT_EQ(m_area.byteSize(), reencodedSize(m_area, m_document))
                << "after " << edit << " (step " << step << ", encoding " << static_cast<int>(format.encoding)
                << ", line break " << static_cast<int>(format.lineBreak) << ")";
        }
    }
}

TEST_F(TextAreaTest, LoadingGivesTheTextAsReadWithNothingToUndo)
{
    const QString shapes[] = {
        QString(),
        QStringLiteral("one line"),
        QStringLiteral("ends with a break\n"),
        QStringLiteral("\n\n\n"),
        QStringLiteral("\nfirst empty\n\nlast\u2028same paragraph\n\u20AC"),
        QString(static_cast<int>(textfile::kCapacity) - 1, QLatin1Char('x')),
    };
    for (const QString& text : shapes) {
        // What the window held before is gone, undo history included.
        type(m_area, QStringLiteral("typed before"));
        m_area.loadText(text);
        // The line separator U+2028 must come back as itself; QTextDocument's own toPlainText()
        // would turn it into a line break.
        EXPECT_EQ(m_area.text(), text);
        // Only line breaks start a block. The fifth shape has four of them and so five blocks, its
        // U+2028 adding none; the empty text still has one.
        EXPECT_EQ(m_area.document()->blockCount(), text.count(QLatin1Char('\n')) + 1);
        EXPECT_FALSE(m_area.isModified());
        EXPECT_EQ(m_area.selectionStart(), 0);
        EXPECT_EQ(m_area.byteSize(), reencodedSize(m_area, m_document));
        EXPECT_FALSE(m_area.document()->isUndoAvailable()) << "Undo would take the loaded text away";
        m_area.undo();
        EXPECT_EQ(m_area.text(), text);
    }
    // Typing afterwards is undone as usual.
    m_area.loadText(QStringLiteral("base"));
    type(m_area, QStringLiteral("x"));
    m_area.undo();
    EXPECT_EQ(m_area.text(), "base");
}

TEST_F(TextAreaTest, ByteCountFollowsAChangeOfFormat)
{
    m_document.setFormat({Encoding::Windows1252, LineBreak::CrLf});
    m_area.loadText(QStringLiteral("\u00E9t\u00E9\n\u20AC"));
    // Three letters at one byte each, two for CR LF, one for the euro sign.
    EXPECT_EQ(m_area.byteSize(), 3u + 2u + 1u);
    // Saving as UTF-8 (a character that Windows-1252 cannot hold) recounts every character.
    m_document.setFormat({Encoding::Utf8WithBom, LineBreak::Lf});
    // Mark 3, letters 2 + 1 + 2, break 1, euro sign 3. The text was not edited in between, so the
    // change of format alone must bring the new count.
    EXPECT_EQ(m_area.byteSize(), 3u + 5u + 1u + 3u);
    m_document.setFormat({Encoding::Utf16Le, LineBreak::CrLf});
    // Mark 2, then two bytes for each UTF-16 unit: three letters, CR and LF, the euro sign.
    EXPECT_EQ(m_area.byteSize(), 2u + 6u + 4u + 2u);
    m_document.setFormat({Encoding::Utf8WithBom, LineBreak::Lf});
    m_area.loadText(QString());
    EXPECT_EQ(m_area.byteSize(), 3u) << "an empty document keeps its byte-order mark";
}

TEST_F(TextAreaTest, EditsStopAtTheCapacityAsSaved)
{
    // With one byte of room left, refused needs two bytes and accepted exactly one in the given
    // format.
    struct Case {
        const char* name;
        Format format;
        QString refused;
        QString accepted;
    };
    const Case cases[] = {
        {"a CR LF break takes two bytes", {Encoding::Utf8, LineBreak::CrLf}, QStringLiteral("\n"), QStringLiteral("a")},
        {"e acute takes two bytes in UTF-8", {Encoding::Utf8, LineBreak::Lf}, QStringLiteral("\u00E9"), QStringLiteral("\n")},
        {"the byte-order mark counts", {Encoding::Utf8WithBom, LineBreak::Lf}, QStringLiteral("ab"), QStringLiteral("b")},
        {"one byte a character in Windows-1252", {Encoding::Windows1252, LineBreak::CrLf}, QStringLiteral("\u00E9\u00E9"), QStringLiteral("\u00E9")},
    };
    for (const Case& c : cases) {
        m_document.setFormat(c.format);
        // Encoding an empty text leaves just the byte-order mark: 3 bytes for UTF-8 with one, 0
        // for the other formats here.
        const std::size_t bom = textfile::encodedSize({}, c.format);
        m_area.loadText(QString(static_cast<int>(textfile::kCapacity - bom - 1), QLatin1Char('x')));
        // A bare cursor inside the text: no selected characters are replaced, so an insertion
        // frees no bytes.
        m_area.setSelection(5, 0);
        ASSERT_EQ(m_area.byteSize(), textfile::kCapacity - 1) << c.name;

        EXPECT_FALSE(m_area.replaceSelection(c.refused)) << c.name;
        QApplication::clipboard()->setText(c.refused);
        m_area.paste();
        EXPECT_EQ(m_area.byteSize(), textfile::kCapacity - 1) << c.name << ": nothing of a refused paste goes in";
        // Only a refusal of one character can be tried by key. The first letter of "ab" would fit
        // by itself, so the two-character cases send no keys.
        if (c.refused == "\n")
            QTest::keyClick(&m_area, Qt::Key_Return);
        else if (c.refused.size() == 1)
            type(m_area, c.refused);
        EXPECT_EQ(m_area.byteSize(), textfile::kCapacity - 1) << c.name << ": typing is refused";

        // The limit is inclusive: a text of exactly kCapacity bytes is taken.
        EXPECT_TRUE(m_area.replaceSelection(c.accepted)) << c.name;
        EXPECT_EQ(m_area.byteSize(), textfile::kCapacity) << c.name;
        EXPECT_EQ(reencodedSize(m_area, m_document), textfile::kCapacity) << c.name;
        m_area.undo();
        EXPECT_EQ(m_area.byteSize(), textfile::kCapacity - 1) << c.name;
    }
}

TEST_F(TextAreaTest, LinePositionCountsWrappedLines)
{
    // The reference walks every shown line from the start.
    const auto expected = [this](int position) {
        TextArea::LinePosition at;
        for (int line = 1; line < m_area.lineCount() && m_area.lineStart(line) <= position; ++line)
            at.line = line;
        at.column = position - m_area.lineStart(at.line);
        return at;
    };
    m_area.setWordWrap(true);
    m_document.setFormat({});
    RandomEditor editor(m_area, 7);
    const QString paragraph = QStringLiteral("a paragraph long enough to wrap in a narrow text area, ").repeated(3);
    m_area.loadText(paragraph + "\nshort\n" + paragraph + QChar(0x2028) + paragraph);
    for (int step = 0; step < 150; ++step) {
        // Steps 9, 19, 29 and so on change the width, to between 160 and 559, in place of an edit.
        // Wrapping flips at steps 0, 25, 50 and on, so both modes get long runs of edits.
        const std::string edit = step % 10 == 9 ? "a new width" : editor.edit();
        if (step % 10 == 9)
            m_area.resize(160 + editor.pick(400), 200);
        if (step % 25 == 0)
            m_area.setWordWrap(!m_area.wordWrap());
        // Every answer comes before the reference, which lays the whole text out.
        const int end = m_area.document()->characterCount() - 1;
        // The end is asked for first and the start after it, so answers must also hold when a
        // question goes back in the text.
        const int positions[] = {end, 0, editor.pick(end + 1), editor.pick(end + 1)};
        std::vector<TextArea::LinePosition> answers;
        for (const int position : positions)
            answers.push_back(m_area.linePosition(position));
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const TextArea::LinePosition reference = expected(positions[i]);
            ASSERT_EQ(answers[i].line, reference.line) << "position " << positions[i] << " after " << edit << " (step " << step << ")";
            ASSERT_EQ(answers[i].column, reference.column) << "position " << positions[i] << " after " << edit << " (step " << step << ")";
        }
    }
    // The test's text wraps, or it shows nothing.
    m_area.setWordWrap(true);
    m_area.loadText(paragraph);
    // Lines count from 0, so this asks for at least three shown lines, at whatever width the last
    // resize left.
    EXPECT_GT(m_area.linePosition(paragraph.size()).line, 1);
}
