#pragma once

#include "spell/scanner/TPCharBuffer.h"

#include <memory>

namespace spell {

class EditControl;

// The scanner over an edit control: the control's text converted to OEM
// (a character without a code page 437 form becomes charsets::kNoOemForm,
// which is no spelling character), one position per UTF-16 unit, so that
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
    std::u16string WordText() const override;

    EditControl& Control() const { return *m_control; }

private:
    std::unique_ptr<EditControl> m_owned;
    EditControl* m_control;
};

} // namespace spell
