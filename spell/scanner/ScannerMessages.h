#pragma once

#include <string>
#include <string_view>

namespace spell {

// The one message the scanner gives: a word of 50 characters, which ends the
// run. The window layer shows it in an error box with one OK button.
class ScannerMessages {
public:
    virtual ~ScannerMessages() = default;
    // text: "Aborting spell check (Invalid word): ", a "\r" and the 50 characters.
    virtual void ShowInvalidWord(const std::u16string& text) = 0;
};

inline constexpr std::u16string_view kInvalidWordMessage = u"Aborting spell check (Invalid word): ";

} // namespace spell
