/*
 * Stands in for a real edit control by holding text, selection and modified flag in memory. The
 * scanner sets a selection and then replaces it; tests change the public fields to provoke a
 * refusal or to move the visible lines, and call setText to play the user.
 */
#pragma once

#include "spell/scanner/EditControl.h"

#include <string>

// An edit control for the scanner's tests: a text, a selection, a modified
// flag, and a capacity beyond which it refuses a replacement.
class FakeEditControl : public spell::EditControl {
public:
    explicit FakeEditControl(std::u16string text) : m_text(std::move(text)) {}

    std::u16string text() const override { return m_text; }
    int selectionStart() const override { return m_selectionStart; }
    int selectionLength() const override { return m_selectionLength; }
    void setSelection(int start, int length) override
    {
        m_selectionStart = start;
        m_selectionLength = length;
    }
    bool replaceSelection(std::u16string_view replacement) override
    {
        // The resulting length is tested before anything changes, so a refusal leaves text,
        // selection and flag alone. With capacity 8, turning teh into thethe in a text of 7 gives
        // 7 - 3 + 6 = 10 and is refused.
        if (m_text.size() - static_cast<std::size_t>(m_selectionLength) + replacement.size() > capacity)
            return false;
        m_text.replace(static_cast<std::size_t>(m_selectionStart), static_cast<std::size_t>(m_selectionLength),
                       replacement);
        // The selection collapses to a caret just behind the inserted text.
        m_selectionStart += static_cast<int>(replacement.size());
        m_selectionLength = 0;
        m_modified = true;
        return true;
    }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }
    void setFocus() override { ++focusCount; }

    bool isMultiLine() const override { return multiLine; }
    int clientScreenTop() const override { return 100; }
    int lineFromPosition(int position) const override
    {
        int line = 0;
        for (int i = 0; i < position && i < static_cast<int>(m_text.size()); ++i)
            line += m_text[static_cast<std::size_t>(i)] == u'\n' ? 1 : 0;
        return line;
    }
    int firstVisibleLine() const override { return firstVisible; }
    int lineHeight() const override { return 16; }

    // The user's own edit while a run waits.
    void setText(std::u16string text)
    {
        m_text = std::move(text);
        m_modified = true;
    }

    std::size_t capacity = 32758;
    bool multiLine = true;
    int firstVisible = 0;
    int focusCount = 0;

private:
    std::u16string m_text;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    bool m_modified = false;
};
