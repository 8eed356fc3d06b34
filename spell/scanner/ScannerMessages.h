#pragma once

#include <string>
#include <string_view>

namespace spell {

// The one message the scanner gives: a word of 50 characters or more, which
// the run skips. The window layer shows it in an error box with one OK button.
class ScannerMessages {
public:
    virtual ~ScannerMessages() = default;
    // text: kInvalidWordMessage, a "\r" and the word's first 50 characters.
    virtual void ShowInvalidWord(const std::u16string& text) = 0;
};

inline constexpr std::u16string_view kInvalidWordMessage = u"Skipping a word too long to check (Invalid word): ";

} // namespace spell
