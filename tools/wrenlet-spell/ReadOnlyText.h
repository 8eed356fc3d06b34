/*
 * Answers reads from a string owned elsewhere and keeps only the selection as state of its own.
 * Calls that would change the text or the focus do nothing, and questions about lines and screen
 * places get 0, as no window lays the text out.
 */
#pragma once

#include "spell/scanner/EditControl.h"

#include <string>

// A document's text as the scanner's edit control, for checking without a
// window: it can be read and selected, never changed.
class ReadOnlyText : public spell::EditControl {
public:
    explicit ReadOnlyText(const std::u16string& text) : m_text(text) {}

    std::u16string text() const override { return m_text; }
    std::size_t textLength() const override { return m_text.size(); }
    int selectionStart() const override { return m_selectionStart; }
    int selectionLength() const override { return m_selectionLength; }
    void setSelection(int start, int length) override;
    bool replaceSelection(std::u16string_view) override { return false; }
    bool isModified() const override { return false; }
    void setModified(bool) override {}
    void setFocus() override {}
    bool isMultiLine() const override { return true; }
    int clientScreenTop() const override { return 0; }
    int lineFromPosition(int) const override { return 0; }
    int firstVisibleLine() const override { return 0; }
    int lineHeight() const override { return 0; }

private:
    // A reference, so the string must outlive this object; text() copies it on each call.
    const std::u16string& m_text;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
};
