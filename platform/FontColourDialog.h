#pragma once

#include "platform/Dialogs.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

// The font dialog of a document's text with its colour beside it: the
// platform's font chooser, a "Color..." button that shows the chosen colour
// and opens the colour chooser, and OK and Cancel.
class FontColourDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontColourDialog(const dialogs::FontChoice& initial, QWidget* parent = nullptr);

    dialogs::FontChoice choice() const;
    void setColour(const QColor& colour);

    QPushButton* colourButton() const { return m_colourButton; }

private:
    void chooseColour();

    QFontDialog* m_fonts = nullptr;
    QPushButton* m_colourButton = nullptr;
    QColor m_colour;
};
