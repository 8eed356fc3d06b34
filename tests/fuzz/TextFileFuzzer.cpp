// The document loader: any file that loads saves back to the same bytes,
// within the rules (a NUL outside UTF-16 makes the file binary, every line
// break is written in the file's majority convention), and fits the
// document's capacity as saved, so that every file the program saves it can
// open again.
#include "core/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using textfile::LineBreak;

std::string_view breakText(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf:
        return "\n";
    case LineBreak::CrLf:
        return "\r\n";
    case LineBreak::Cr:
        return "\r";
    }
    return "\n";
}

// The units a save of the loaded file must give, worked out on the units
// alone: the text cut into lines at each break (CR LF, else a lone CR or
// LF) and joined again with the convention that most breaks use, LF when
// none leads.
template <typename Unit>
std::vector<Unit> expectedUnits(const std::vector<Unit>& units)
{
    const Unit cr = '\r';
    const Unit lf = '\n';
    const Unit pair[] = {cr, lf};
    std::size_t crlfCount = 0;
    for (auto at = std::search(units.begin(), units.end(), pair, pair + 2); at != units.end();
         at = std::search(at + 2, units.end(), pair, pair + 2))
        ++crlfCount;
    const std::size_t crCount = static_cast<std::size_t>(std::count(units.begin(), units.end(), cr)) - crlfCount;
    const std::size_t lfCount = static_cast<std::size_t>(std::count(units.begin(), units.end(), lf)) - crlfCount;
    const std::size_t most = std::max({crlfCount, crCount, lfCount});
    const bool oneLeads = (crlfCount == most) + (crCount == most) + (lfCount == most) == 1;
    const LineBreak convention = oneLeads && crlfCount == most ? LineBreak::CrLf
                                 : oneLeads && crCount == most ? LineBreak::Cr
                                                               : LineBreak::Lf;
    std::vector<Unit> saved;
    auto line = units.begin();
    for (;;) {
        const auto end = std::find_if(line, units.end(), [&](Unit unit) { return unit == cr || unit == lf; });
        saved.insert(saved.end(), line, end);
        if (end == units.end())
            break;
        for (const char c : breakText(convention))
            saved.push_back(static_cast<Unit>(c));
        line = end + (*end == cr && end + 1 != units.end() && *(end + 1) == lf ? 2 : 1);
    }
    return saved;
}

// The bytes a save of the loaded file must give; UTF-16 keeps its mark and
// byte order.
std::string expectedSave(std::string_view bytes, textfile::Content content)
{
    if (content != textfile::Content::Utf16Le && content != textfile::Content::Utf16Be) {
        const std::vector<char> saved = expectedUnits(std::vector<char>(bytes.begin(), bytes.end()));
        return std::string(saved.begin(), saved.end());
    }
    const bool bigEndian = content == textfile::Content::Utf16Be;
    std::vector<char16_t> units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    std::string saved(bytes.substr(0, 2));
    for (const char16_t unit : expectedUnits(units)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        saved += bigEndian ? high : low;
        saved += bigEndian ? low : high;
    }
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::writeFile("document.txt", bytes);
    const textfile::LoadResult loaded = textfile::load(path);
    const textfile::Content content = textfile::classify(bytes);

    if (size > textfile::kCapacity) {
        fuzz::check(loaded.error == textfile::LoadError::TooLarge || loaded.error == textfile::LoadError::Binary,
                    "a file over the capacity does not load");
        return 0;
    }
    if (content == textfile::Content::Binary) {
        fuzz::check(loaded.error == textfile::LoadError::Binary, "a NUL outside UTF-16 makes the file binary");
        return 0;
    }
    const std::string expected = expectedSave(bytes, content);
    if (!loaded.document) {
        fuzz::check(loaded.error == textfile::LoadError::TooLarge, "a readable text file fails only as too large");
        fuzz::check(expected.size() > textfile::kCapacity,
                    "a file is refused as too large only when its saved form is over the capacity");
        return 0;
    }
    fuzz::check(loaded.error == textfile::LoadError::None, "a loaded file reports no error");

    const textfile::Document& document = *loaded.document;
    const std::optional<std::string> saved = textfile::encode(document.text, document.format);
    fuzz::check(saved.has_value(), "the text of a loaded file can be saved in its own encoding");
    fuzz::check(!textfile::firstUnencodable(document.text, document.format.encoding),
                "a loaded text holds no character its encoding cannot store");
    fuzz::check(*saved == expected, "a loaded file saves back to its own bytes");
    fuzz::check(textfile::encodedSize(document.text, document.format) == saved->size(),
                "the byte count equals the saved size");
    fuzz::check(saved->size() <= textfile::kCapacity, "a loaded document fits the capacity as saved");
    fuzz::check(document.text.find(u'\r') == std::u16string::npos, "a loaded text holds no CR");
    fuzz::check(document.text.find(u'\0') == std::u16string::npos, "a loaded text holds no NUL");

    // Every piece of the text adds up to the whole (no surrogate pair is cut here).
    const std::size_t cut = document.text.size() / 2;
    const bool cutsPair = cut > 0 && cut < document.text.size() && document.text[cut] >= 0xDC00
                          && document.text[cut] <= 0xDFFF;
    if (!cutsPair) {
        const std::u16string_view text(document.text);
        const std::size_t bom = document.format.encoding == textfile::Encoding::Utf8WithBom ? 3
                                : content != textfile::Content::Text                     ? 2
                                                                                         : 0;
        fuzz::check(bom + textfile::encodedPieceSize(text.substr(0, cut), document.format)
                            + textfile::encodedPieceSize(text.substr(cut), document.format)
                        == saved->size(),
                    "the sizes of a text's pieces add up to its size");
    }

    // Saved and loaded again, the document is the same.
    const textfile::Document again = textfile::decode(*saved);
    fuzz::check(again.text == document.text, "a saved file loads to the same text");
    fuzz::check(again.format.encoding == document.format.encoding, "a saved file keeps its encoding");
    if (document.text.find(u'\n') != std::u16string::npos)
        fuzz::check(again.format.lineBreak == document.format.lineBreak, "a saved file keeps its line breaks");
    return 0;
}
