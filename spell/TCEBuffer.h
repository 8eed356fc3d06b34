#pragma once

#include "spell/scanner/EditControl.h"
#include "spell/scanner/EditControlBuffer.h"
#include "spell/scanner/ScannerMessages.h"

#include <QPointer>
#include <QWidget>

class TextArea;

// The text scanner over a document's text area: the area's text in the OEM
// set, one position per UTF-16 unit as the area counts them. Words are
// selected and replaced in the area itself (a replacement marks the document
// modified and is refused whole when it would pass the capacity), and the
// copy grows when replacements need more room than it has.
//
// Once the text has changed during a run, the run reloads the copy before
// every word; a copy of an unchanged text is kept, which reads the same.
//
// A word of 50 characters ends the scan with an error box.
class TCEBuffer final : public spell::EditControlBuffer, private spell::ScannerMessages {
public:
    explicit TCEBuffer(TextArea& area);

    // The text area, or nullptr once it is gone.
    TextArea* area() const;
    // Where the scanner's error box appears; none puts it on its own.
    void setMessageParent(QWidget* parent) { m_messageParent = parent; }

    void LoadText() override;

private:
    void ShowInvalidWord(const std::u16string& text) override;
    unsigned long long changeCount() const;

    QPointer<QWidget> m_messageParent;
    unsigned long long m_loadedAt = 0;
};
