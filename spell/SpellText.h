#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// Small text rules of the spell checker's windows. Its case rules change the
// letters A-Z only, so an accented letter keeps its case.
namespace spelltext {

QString lowerAscii(const QString& text);
QString upperAscii(const QString& text);
// Lower case with the first character in upper case ("rECEIVE" -> "Receive").
QString capitalizedAscii(const QString& text);
bool equalIgnoringAsciiCase(const QString& a, const QString& b);
// The first entry equal to text ignoring A-Z case, or -1.
int indexIgnoringAsciiCase(const QStringList& list, const QString& text);

// What the user sees of a word the scanner found (OEM bytes).
QString textOfOemWord(std::string_view oem);
// The engine's ANSI words as text, and a text in either 8-bit set.
QString textOfAnsiWord(std::string_view ansi);
std::string oemOfText(const QString& text);
std::string ansiOfText(const QString& text);

std::u16string toU16(const QString& text);
QString fromU16(std::u16string_view text);

} // namespace spelltext
