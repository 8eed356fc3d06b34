#pragma once

#include "EditControl.h"
#include "EditControlBuffer.h"
#include "ScannerMessages.h"

#include <QPointer>
#include <QWidget>

class TextArea;

// The text scanner over a document's text area: the area's text in the OEM
// set, one position per UTF-16 unit as the area counts them. Words are
// selected and replaced in the area itself (a replacement marks the document
// modified and is refused whole when it would pass the capacity), and the
// copy grows when replacements need more room than it has.
//
// A word of 50 characters ends the scan with an error box.
class TCEBuffer final : public spell::EditControlBuffer, private spell::ScannerMessages {
public:
    explicit TCEBuffer(TextArea& area);

    // The text area, or nullptr once it is gone.
    TextArea* area() const;
    // Where the scanner's error box appears; none puts it on its own.
    void setMessageParent(QWidget* parent) { m_messageParent = parent; }

private:
    void ShowInvalidWord(const std::u16string& text) override;

    QPointer<QWidget> m_messageParent;
};
