#pragma once

#include "spell/engine/NodeEntry.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <string_view>
#include <vector>

// Small main dictionaries for the tests: built by the builder from a word
// list, or written entry by entry for the damaged-file cases.

// Builds name in the folder from UTF-8 words and returns its path.
std::string writeDictionary(const TempFolder& folder, std::string_view name,
                            const std::vector<std::string>& words);

// The header (signature in place) followed by the entries, little-endian.
std::string rawDictionary(const std::vector<spell::NodeEntry>& entries);

// The OEM form of a UTF-8 word ("\x82" for "é").
std::string oem(std::string_view utf8);

#include <gtest/gtest.h>

// A temporary folder that also stands for the Windows directory
// ("windows" inside it), so that no test reaches the real settings folder.
class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string windowsDirectory() const { return folder.file("windows"); }

    TempFolder folder;
};
