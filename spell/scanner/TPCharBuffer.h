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
    // A run of 50 spelling characters or more is no word: the scan moves
    // behind the whole run and returns the empty string with WordTooLong
    // set, after telling the messages (unless the run holds a digit, which
    // makes it a token that is not checked anyway).
    std::string GetNextWord() override;
    void BackToWordStart() override;
    void LoadText() override;
    // A plain text is not changed: this only reloads it, and returns false.
    bool ReplaceWord(std::u16string_view newWord) override;
    std::u16string WordText() const override;
    void NarrowWord(std::size_t leading, std::size_t trailing) override;

    // Where the message about a word too long goes (not owned); none shows nothing.
    void SetMessages(ScannerMessages* messages) { m_messages = messages; }

    static constexpr std::int32_t kInvalidWordLength = 50;

protected:
    // The last word found, as GetNextWord returned it.
    const std::string& LastWord() const { return m_lastWord; }
    // The source's own text of length characters from position start.
    virtual std::u16string SourceText(std::int32_t start, std::int32_t length) const;

    // For derived classes that load their text from elsewhere; their
    // constructor calls Initialize().
    TPCharBuffer() = default;

private:
    std::string m_plainText;
    std::string m_lastWord;
    bool m_modified = false;
    ScannerMessages* m_messages = nullptr;
};

} // namespace spell
