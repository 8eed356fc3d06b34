#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spell {

// The text scanner's base: a private copy of a text in OEM (code page 437)
// bytes, ended by a NUL, and the position of the scan in it. Positions count
// from 1; position TextLength() is the NUL.
//
// The copy is made BufferSize() = GetTextSize() + 4096 bytes large, the 4096
// bytes being room for what replacements add during a run. A reload that
// needs more grows the copy (with the same room again) rather than writing
// past it.
class TAbsBuffer {
public:
    // The size the base assumes for a text it cannot measure.
    static constexpr std::size_t kDefaultTextSize = 28671;
    static constexpr std::size_t kHeadroom = 4096;

    virtual ~TAbsBuffer() = default;
    TAbsBuffer(const TAbsBuffer&) = delete;
    TAbsBuffer& operator=(const TAbsBuffer&) = delete;

    virtual bool GetModified() const = 0;
    virtual void SetModified(bool value) = 0;
    // The screen Y coordinate of the last word found; 0 when not known.
    virtual int GetWordScreenY() const { return 0; }
    // The size of the source's text plus one for the NUL.
    virtual std::size_t GetTextSize() const { return kDefaultTextSize; }
    // The next word (OEM bytes, 1 to 49 characters), or empty at the end of
    // the text or at a word of 50 characters or more (WordTooLong).
    virtual std::string GetNextWord() = 0;
    // After a reload: moves back to the separator before the word that holds
    // the position, so that the next word found is that whole word again.
    virtual void BackToWordStart() = 0;
    // Reloads the copy from the source; the position stays (within the text).
    virtual void LoadText() = 0;
    // Makes the last word found the source's selection.
    virtual void SelectWord() {}
    // Replaces the last word found in the source (text in the source's own
    // characters) and reloads; false when the source refused the change.
    virtual bool ReplaceWord(std::u16string_view newWord) = 0;
    // The last word found as the source holds it (its own characters).
    virtual std::u16string WordText() const = 0;
    // Takes characters off both ends of the last word found (the quotation
    // marks around a word), so that it is selected and replaced without
    // them; the position stays behind what was found.
    virtual void NarrowWord(std::size_t leading, std::size_t trailing);

    // Reloads the copy after edits made in the source since the last load
    // (the user's own, while a run waits). When the last word found is still
    // there, whole and unchanged, it moves with the text around it (and the
    // position with it) and the result is true. When an edit touched it,
    // the result is false and the scan stands before the word at the first
    // changed character, so that the edited text is read again.
    bool ReloadFollowingWord();

    std::int32_t TextLength() const { return m_textLength; }
    std::int32_t WordStart() const { return m_wordStart; }
    std::int32_t WordEnd() const { return m_wordEnd; }
    std::int32_t Position() const { return m_position; }
    bool AllDigits() const { return m_allDigits; }
    // Whether the last word found holds a digit (10th, v2): no such word is checked.
    bool HasDigit() const { return m_hasDigit; }
    // Whether the last GetNextWord met a word of 50 characters or more. The
    // scan then stands behind the whole of it, and WordStart and WordEnd
    // give all of it.
    bool WordTooLong() const { return m_wordTooLong; }
    bool SupportHTML() const { return m_supportHtml; }
    void SetSupportHTML(bool value) { m_supportHtml = value; }
    std::size_t BufferSize() const { return m_buffer.size(); }
    const unsigned char* Buffer() const { return m_buffer.data(); }

protected:
    TAbsBuffer() = default;

    // Sizes the copy, resets the scan and loads the text. The constructor of
    // the class whose LoadText is to run calls it.
    void Initialize();
    void Reset();

    // Makes room for a text of length characters (growing the copy when it
    // does not fit), sets TextLength, writes the NUL and keeps the position
    // within the text; returns where the characters go.
    unsigned char* PrepareText(std::size_t length);

    // The character at position (the NUL at TextLength and past it).
    unsigned char CharAt(std::int32_t position) const
    {
        return position >= 1 && position < m_textLength ? m_buffer[static_cast<std::size_t>(position - 1)] : 0;
    }

    std::int32_t m_textLength = 0;
    std::int32_t m_wordStart = 1;
    std::int32_t m_wordEnd = 1;
    std::int32_t m_position = 1;
    bool m_allDigits = false;
    bool m_hasDigit = false;
    bool m_wordTooLong = false;
    bool m_supportHtml = false;

private:
    std::vector<unsigned char> m_buffer;
};

} // namespace spell
