#pragma once

#include "spell/scanner/TAbsBuffer.h"

#include <string>
#include <string_view>

namespace spell {

class ScannerMessages;

// The word finder. A word is a run of spelling characters; with
// SupportHTML set, everything from a "<" met between words up to the next
// ">" is skipped. This class itself scans a plain OEM text; a derived class
// binds it to an edit control.
class TPCharBuffer : public TAbsBuffer {
public:
    // Scans a plain text of OEM bytes (copied).
    explicit TPCharBuffer(std::string_view oemText);

    bool GetModified() const override { return m_modified; }
    void SetModified(bool value) override { m_modified = value; }
    std::string GetNextWord() override;
    void BackToWordStart() override;
    void LoadText() override;
    // A plain text is not changed: this only reloads it, and returns false.
    bool ReplaceWord(std::u16string_view newWord) override;
    std::u16string WordText() const override;

    // Where the message about a word of 50 characters goes (not owned); none shows nothing.
    void SetMessages(ScannerMessages* messages) { m_messages = messages; }
    // Whether the last GetNextWord stopped at a word of 50 characters.
    bool WordTooLong() const { return m_wordTooLong; }
    // Moves past the spelling characters at the position: the rest of a word
    // too long to return, for a scan that goes on after it.
    void SkipWordCharacters();

    static constexpr std::int32_t kInvalidWordLength = 50;

protected:
    // The last word found, as GetNextWord returned it.
    const std::string& LastWord() const { return m_lastWord; }

    // For derived classes that load their text from elsewhere; their
    // constructor calls Initialize().
    TPCharBuffer() = default;

private:
    std::string m_plainText;
    std::string m_lastWord;
    bool m_modified = false;
    bool m_wordTooLong = false;
    ScannerMessages* m_messages = nullptr;
};

} // namespace spell
