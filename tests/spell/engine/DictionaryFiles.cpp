/*
 * Builds the small dictionaries the spelling tests open, either valid ones through the real
 * builder or raw ones from given entries. The fixture also redirects the Windows directory while a
 * test runs.
 */
#include "tests/spell/engine/DictionaryFiles.h"

#include "spell/engine/DictionaryFormat.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/WordList.h"

std::string writeDictionary(const TempFolder& folder, std::string_view name,
                            const std::vector<std::string>& words)
{
    std::string list;
    for (const std::string& word : words)
        list += word + "\n";
    return folder.write(name, mkdct::BuildDictionary(mkdct::ReadWordList(list).words).bytes);
}

std::string rawDictionary(const std::vector<spell::NodeEntry>& entries)
{
    // Header fields other than the signature stay zero.
    std::string bytes(spell::kHeaderSize, '\0');
    const auto signature = spell::DictionarySignature();
    for (std::size_t i = 0; i < signature.size(); ++i)
        bytes[spell::kSignatureOffset + i] = static_cast<char>(signature[i]);
    for (spell::NodeEntry entry : entries) {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((entry >> shift) & 0xFF));
    }
    return bytes;
}

std::string oem(std::string_view utf8)
{
    return mkdct::ToOem(utf8);
}

#include "core/Places.h"

void DictionaryTest::SetUp()
{
    // A derived fixture with its own SetUp has to call this one itself.
    places::Overrides overrides;
    overrides.windowsDirectory = windowsDirectory();
    places::setOverrides(overrides);
}

void DictionaryTest::TearDown()
{
    places::setOverrides({});
}
