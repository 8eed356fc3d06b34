/*
 * Turns the bytes of a help file into a title and a list of topics, or into a message that says
 * why it cannot. read fetches the file within a size limit and passes the bytes to parse, which
 * decodes them and runs the parser. Inside the parser a problem is thrown as a Fault, which parse
 * catches and words as an error with its line. XML events only mark where a topic begins and ends;
 * its body is cut from the decoded text by character offsets, so that text must stay unchanged and
 * alive while the parser runs.
 */
#include "platform/HelpFile.h"

#include "core/RegularFile.h"
#include "platform/FileName.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <utility>


namespace helpfile {

namespace {

// A fault in the text of a help file; line 0 when it belongs to no line.
struct Fault {
    qint64 line = 0;
    QString message;
};

// Reads the elements of a help file's text with the XML reader, throwing a
// Fault at the first thing it cannot take. The text is read inside a root of
// its own, so that a file of bare topics is a document too.
class HelpTextParser {
public:
    // Only a reference to the text is kept, so the caller's string must outlive the parser. The
    // opening root adds no line break, which keeps the reader's line numbers those of the file.
    explicit HelpTextParser(const QString& text) : m_text(text)
    {
        m_reader.addData(QString::fromLatin1(kRoot));
        m_reader.addData(text);
        m_reader.addData(QStringLiteral("</%1>").arg(QLatin1String(kRootName)));
    }

    HelpText run()
    {
        HelpText result;
        bool seenHeading = false;
        int depth = 0; // 1 inside the root, 2 inside <helpfile>
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
                // The first element is the root added by the constructor, not one of the file's.
                if (depth == 0) {
                    depth = 1;
                } else if (m_reader.name() == QLatin1String("topic")) {
                    // readTopic reads on through the topic's end tag, so depth does not change for
                    // a topic.
                    result.topics.push_back(readTopic());
                } else if (m_reader.name() == QLatin1String("helpfile") && depth == 1 && !seenHeading) {
                    // The heading is taken once and only directly under the root. Topics are
                    // accepted before, inside and after it.
                    seenHeading = true;
                    depth = 2;
                    result.title = readHeading();
                } else if (m_reader.name() == QLatin1String("helpfile")) {
                    throw Fault{m_reader.lineNumber(), QStringLiteral("a second <helpfile> tag")};
                } else {
                    throw Fault{m_reader.lineNumber(), QStringLiteral("text outside a topic")};
                }
                break;
            case QXmlStreamReader::EndElement:
                // Only the ends of <helpfile> and of the added root arrive here, as readTopic
                // consumes those inside topics.
                --depth;
                break;
            case QXmlStreamReader::Characters:
                // Blank text between topics is layout and passes; other characters would be lost
                // without notice, so they are a fault.
                if (!m_reader.isWhitespace())
                    throw Fault{lineOfFirstNonSpace(), QStringLiteral("text outside a topic")};
                break;
            case QXmlStreamReader::Invalid:
                throw Fault{m_reader.lineNumber(), m_reader.errorString()};
            default:
                break;
            }
            // After a run of text the reader already stands at its end. The line noted here is
            // where the next run begins, which lineOfFirstNonSpace counts from.
            m_lineBefore = m_reader.lineNumber();
        }
        if (result.topics.empty())
            throw Fault{0, QStringLiteral("it holds no topics")};
        return result;
    }

private:
    static constexpr char kRootName[] = "wrenlet-help-text";
    static constexpr char kRoot[] = "<wrenlet-help-text>";

    // The line where the text just read stops being blank.
    qint64 lineOfFirstNonSpace() const
    {
        const QStringView text = m_reader.text();
        qint64 line = m_lineBefore;
        for (const QChar c : text) {
            if (!c.isSpace())
                break;
            if (c == QLatin1Char('\n'))
                ++line;
        }
        return line;
    }

    QString readHeading()
    {
        // A heading without a title attribute is accepted and gives an empty title.
        QString title;
        for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
            if (attribute.name() != QLatin1String("title"))
                throw Fault{m_reader.lineNumber(), QStringLiteral("unknown attribute \"%1\" in the <helpfile> tag")
                                                       .arg(attribute.name())};
            title = attribute.value().trimmed().toString();
        }
        return title;
    }

    // The characters read so far, in the text as given (the reader counts
    // the root it was handed first).
    qint64 offset() const { return m_reader.characterOffset() - static_cast<qint64>(sizeof kRoot - 1); }

    // Expects the reader on a <topic> start tag and leaves it on the matching end tag. The tag is
    // checked in full before the body is read.
    Topic readTopic()
    {
        static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        static const QRegularExpression numberPattern(QStringLiteral("^[0-9]{1,10}$"));

        // Kept from the start, so that a topic left open is reported where it opens and not where
        // the reader noticed it.
        const qint64 line = m_reader.lineNumber();
        Topic topic;
        bool hasId = false;
        for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
            const QString value = attribute.value().toString();
            if (attribute.name() == QLatin1String("id")) {
                topic.id = value;
                hasId = true;
            } else if (attribute.name() == QLatin1String("title")) {
                topic.title = value.simplified();
            } else if (attribute.name() == QLatin1String("context")) {
                bool ok = false;
                const int context = value.trimmed().toInt(&ok);
                // The two tests cover different cases: "+5" converts but fails the pattern, while
                // "9999999999" fits the pattern but not an int. 0 fails the last test.
                if (!numberPattern.match(value.trimmed()).hasMatch() || !ok || context <= 0)
                    throw Fault{line, QStringLiteral("the context \"%1\" is not a positive whole number").arg(value)};
                topic.context = context;
            } else if (attribute.name() == QLatin1String("keywords")) {
                // "copy; cut  text;;" gives the keywords "copy" and "cut text"; empty pieces are
                // dropped.
                for (const QString& keyword : value.split(QLatin1Char(';'))) {
                    const QString clean = keyword.simplified();
                    if (!clean.isEmpty())
                        topic.keywords << clean;
                }
            } else {
                throw Fault{line, QStringLiteral("unknown attribute \"%1\" in a <topic> tag").arg(attribute.name())};
            }
        }
        // A missing id is told apart from an empty one, which fails the pattern below and gets the
        // other message.
        if (!hasId)
            throw Fault{line, QStringLiteral("a topic without an id")};
        if (!idPattern.match(topic.id).hasMatch())
            throw Fault{line, QStringLiteral("the topic id \"%1\" holds other characters than letters, digits, "
                                             "\"-\", \"_\" and \".\"")
                                  .arg(topic.id)};
        if (topic.title.isEmpty())
            throw Fault{line, QStringLiteral("the topic \"%1\" has no title").arg(topic.id)};
        // Ids are compared with case, so "Intro" and "intro" are two topics.
        if (m_ids.contains(topic.id))
            throw Fault{line, QStringLiteral("the topic id \"%1\" is used twice").arg(topic.id)};
        if (topic.context && m_contexts.contains(*topic.context))
            throw Fault{line, QStringLiteral("the context %1 is used twice").arg(*topic.context)};

        // The body is the text between the tags, as written.
        const qint64 bodyStart = offset();
        const QString notClosed = QStringLiteral("the topic \"%1\" is not closed with </topic>").arg(topic.id);
        // Depth counts the elements open inside the body, the topic itself being 1. Another
        // <topic> at whatever depth means this one was not closed.
        for (int depth = 1; depth > 0;) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
                if (m_reader.name() == QLatin1String("topic"))
                    throw Fault{line, notClosed};
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Invalid:
                // Running into the end of the text, or into the root's end.
                if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError || offset() >= m_text.size())
                    throw Fault{line, notClosed};
                // Other XML errors inside the body keep the reader's own line and wording.
                throw Fault{m_reader.lineNumber(), m_reader.errorString()};
            default:
                break;
            }
        }
        if (m_reader.name() != QLatin1String("topic"))
            throw Fault{line, notClosed};
        // A topic written as <topic .../> has no end tag and no body.
        const qint64 bodyEnd = m_text.lastIndexOf(QLatin1String("</topic"), offset());
        if (bodyEnd >= bodyStart)
            topic.body = m_text.mid(bodyStart, bodyEnd - bodyStart).trimmed();

        m_ids.insert(topic.id);
        if (topic.context)
            m_contexts.insert(*topic.context);
        return topic;
    }

    // The same text that was given to the reader; the offsets are valid for this string only.
    const QString& m_text;
    QXmlStreamReader m_reader;
    qint64 m_lineBefore = 1;
    QSet<QString> m_ids;
    QSet<int> m_contexts;
};

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// The pointer leads into topics and is good only until that list changes or goes. Null means there
// is no such topic, and the comparison heeds case.
const Topic* HelpText::topicById(const QString& id) const
{
    const auto it = std::find_if(topics.begin(), topics.end(), [&](const Topic& topic) { return topic.id == id; });
    return it == topics.end() ? nullptr : &*it;
}

const Topic* HelpText::topicByContext(int context) const
{
    // A topic without a context holds an empty optional, which equals no number, so it is not
    // found for 0 either.
    const auto it =
        std::find_if(topics.begin(), topics.end(), [&](const Topic& topic) { return topic.context == context; });
    return it == topics.end() ? nullptr : &*it;
}

ReadResult parse(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Bytes that are not UTF-8, or that hold a zero character, are refused before the XML reader
    // sees them, so a binary file gets this plain message and not a syntax error.
    if (decoder.hasError() || text.contains(QChar(0)))
        return {std::nullopt, QStringLiteral("it is not a help file of this program"), {}};
    try {
        return {HelpTextParser(text).run(), {}, {}};
    } catch (const Fault& fault) {
        if (fault.line <= 0)
            return {std::nullopt, fault.message, {}};
        return {std::nullopt, QStringLiteral("line %1: %2").arg(fault.line).arg(fault.message), {}};
    }
}

ReadResult read(const QString& path)
{
    if (path.isEmpty())
        return {std::nullopt, QStringLiteral("No help file is named."), {}};
    regularfile::ReadResult file = regularfile::read(filename::toBytes(path),
                                                     static_cast<std::size_t>(kMaximumFileSize));
    // Each failure to read returns at once with its own message and leaves the result's bytes
    // empty; only None goes on to the parser.
    switch (file.error) {
    case regularfile::ReadError::None:
        break;
    case regularfile::ReadError::Missing:
        return {std::nullopt, QStringLiteral("Cannot find the help file %1.").arg(path), {}};
    case regularfile::ReadError::NotAFile:
        return {std::nullopt, QStringLiteral("Cannot open the help file %1:\rit is not a file.").arg(path), {}};
    case regularfile::ReadError::Unreadable:
        return {std::nullopt, QStringLiteral("Cannot open the help file %1:\r%2.").arg(path, systemReason(file.systemError)),
                {}};
    case regularfile::ReadError::TooLarge:
        return {std::nullopt, QStringLiteral("The help file %1 cannot be used:\rit is too large.").arg(path), {}};
    }
    const QByteArray bytes = QByteArray::fromStdString(file.bytes);
    ReadResult result = parse(bytes);
    if (!result.text)
        result.error = QStringLiteral("The help file %1 cannot be used:\r%2.").arg(path, result.error);
    // The bytes go back to the caller even when parsing failed.
    result.bytes = bytes;
    return result;
}

} // namespace helpfile
