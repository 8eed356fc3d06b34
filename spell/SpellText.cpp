/*
 * Letter-case rules for A-Z and conversions between Qt strings, UTF-16 and the engine's two 8-bit
 * sets. The case functions and the comparisons rest on two helpers that work on one character at a
 * time, and the 8-bit conversions go through toU16() or fromU16() on their way to or from the
 * scanner's routines.
 */
#include "spell/SpellText.h"

#include "spell/scanner/TextConversion.h"

namespace spelltext {
namespace {

QChar lowerAsciiChar(QChar c)
{
    // A capital moves up by 32, so 'R' (82) becomes 'r' (114); 'É' lies outside the range and
    // comes back unchanged.
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

QChar upperAsciiChar(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

} // namespace

QString lowerAscii(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = lowerAsciiChar(c);
    return result;
}

QString upperAscii(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = upperAsciiChar(c);
    return result;
}

QString capitalizedAscii(const QString& text)
{
    QString result = lowerAscii(text);
    if (!result.isEmpty())
        result[0] = upperAsciiChar(result[0]);
    return result;
}

bool equalIgnoringAsciiCase(const QString& a, const QString& b)
{
    // Folding maps one unit to one unit, so unequal lengths cannot match and the loop may index
    // both texts.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lowerAsciiChar(a[i]) != lowerAsciiChar(b[i]))
            return false;
    return true;
}

int indexIgnoringAsciiCase(const QStringList& list, const QString& text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (equalIgnoringAsciiCase(list[i], text))
            return static_cast<int>(i);
    return -1;
}

QString textOfOemWord(std::string_view oem)
{
    return fromU16(spell::TextOfOem(oem));
}

QString textOfAnsiWord(std::string_view ansi)
{
    return fromU16(spell::TextOfAnsi(ansi));
}

std::string oemOfText(const QString& text)
{
    return spell::OemOfText(toU16(text));
}

std::string ansiOfText(const QString& text)
{
    return spell::AnsiOfText(toU16(text));
}

std::u16string toU16(const QString& text)
{
    // The size is passed along, so the copy does not stop at an embedded null.
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString fromU16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace spelltext
