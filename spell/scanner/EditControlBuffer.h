#pragma once

#include "spell/scanner/TPCharBuffer.h"

#include <memory>

namespace spell {

class EditControl;

// The scanner over an edit control: the control's text converted to OEM
// (OemOfText: a letter without a code page 437 form joins its word, any
// other character without one separates words), one position per UTF-16 unit, so that
// scanner positions and control positions agree. Words are selected and
// replaced in the control itself, and the copy reloaded after each change.
class EditControlBuffer : public TPCharBuffer {
public:
    // The control is not owned and must outlive the scanner.
    explicit EditControlBuffer(EditControl& control);
    // The scanner owns the control adapter.
    explicit EditControlBuffer(std::unique_ptr<EditControl> control);

    bool GetModified() const override;
    void SetModified(bool value) override;
    int GetWordScreenY() const override;
    std::size_t GetTextSize() const override;
    void LoadText() override;
    void SelectWord() override;
    // False, and nothing changed, when the control refuses the replacement
    // or no longer holds the word where it was found.
    bool ReplaceWord(std::u16string_view newWord) override;

    EditControl& Control() const { return *m_control; }

protected:
    std::u16string SourceText(std::int32_t start, std::int32_t length) const override;

private:
    std::unique_ptr<EditControl> m_owned;
    EditControl* m_control;
};

} // namespace spell
