#pragma once

#include "platform/TextArea.h"
#include "spell/scanner/EditControl.h"

#include <QMetaObject>
#include <QPointer>

// The document's text area as the scanner sees it.
//
// The run clears the modified flag at its start and reads it at every word
// to notice the user's edits. Clearing the text area's own flag would let a
// modified document close without the question to save it while the run
// waits, so this adapter keeps a flag of its own: it starts as the text
// area's, is set by every change of the text, and is cleared only here; the
// text area's flag is only ever raised.
//
// Every operation does nothing (or answers empty) once the text area is gone.
class TextAreaControl final : public spell::EditControl {
public:
    explicit TextAreaControl(TextArea& area);
    ~TextAreaControl() override;
    TextAreaControl(const TextAreaControl&) = delete;
    TextAreaControl& operator=(const TextAreaControl&) = delete;

    TextArea* area() const { return m_area.data(); }
    // Counts the changes of the text; a copy made at the same count is current.
    unsigned long long changeCount() const { return m_changeCount; }

    std::u16string text() const override;
    std::size_t textLength() const override;
    int selectionStart() const override;
    int selectionLength() const override;
    void setSelection(int start, int length) override;
    bool replaceSelection(std::u16string_view replacement) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    void setFocus() override;
    bool isMultiLine() const override;
    int clientScreenTop() const override;
    int lineFromPosition(int position) const override;
    int firstVisibleLine() const override;
    int lineHeight() const override;

private:
    QPointer<TextArea> m_area;
    QMetaObject::Connection m_changes;
    bool m_modified = false;
    unsigned long long m_changeCount = 0;
};
