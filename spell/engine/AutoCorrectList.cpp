/*
 * Turns the bytes of a replacement list into pairs in one pass over the decoded text, and finds
 * the file by trying two paths in turn.
 */
#include "spell/engine/AutoCorrectList.h"

#include "core/RegularFile.h"
#include "core/TextFile.h"

namespace spell {

std::vector<AutoCorrectPair> ParseAutoCorrectList(std::string_view bytes)
{
    const std::u16string text = textfile::decode(bytes).text;
    std::vector<AutoCorrectPair> pairs;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        // The last line needs no line break: its end becomes the text's size, so start then passes
        // the size and the loop stops.
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        if (const std::size_t equals = line.find(u'='); equals != std::u16string_view::npos) {
            // "a=b=c" gives the word "a" and the replacement "b=c".
            AutoCorrectPair pair{std::u16string(line.substr(0, equals)), std::u16string(line.substr(equals + 1))};
            if (!pair.word.empty() && !pair.replacement.empty())
                pairs.push_back(std::move(pair));
        }
        start = end + 1;
    }
    return pairs;
}

std::optional<std::vector<AutoCorrectPair>> ReadAutoCorrectList(const std::string& fileName, const std::string& folder)
{
    for (const std::string& path : {fileName, folder + fileName}) {
        const regularfile::ReadResult file = regularfile::read(path, kLargestAutoCorrectList);
        // The first file read without error decides, even when it yields no pairs; an empty list
        // therefore differs from nullopt.
        if (file.error == regularfile::ReadError::None)
            return ParseAutoCorrectList(file.bytes);
    }
    return std::nullopt;
}

} // namespace spell
