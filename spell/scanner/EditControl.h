#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spell {

// What the scanner needs of an edit control (the document's text area).
// Positions are 0-based indexes into text(), in UTF-16 units; a line break
// is one character.
class EditControl {
public:
    virtual ~EditControl() = default;

    virtual std::u16string text() const = 0;
    virtual std::size_t textLength() const { return text().size(); }

    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    // Selects and shows the selection at once.
    virtual void setSelection(int start, int length) = 0;
    // Replaces the selection as the user's edit would (the control becomes
    // modified and tells of the change); false, with nothing changed, when
    // the result would not fit in the control.
    virtual bool replaceSelection(std::u16string_view replacement) = 0;

    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual void setFocus() = 0;

    // For the screen position of a word: whether the control has several
    // lines, the screen Y of the top of its client area, the line that holds
    // a position, the first line shown and the height of a line in pixels.
    virtual bool isMultiLine() const = 0;
    virtual int clientScreenTop() const = 0;
    virtual int lineFromPosition(int position) const = 0;
    virtual int firstVisibleLine() const = 0;
    virtual int lineHeight() const = 0;
};

} // namespace spell
