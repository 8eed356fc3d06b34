/*
 * Puts Qt's font chooser and a colour button into one dialog. The font stays in the embedded
 * chooser and the colour in m_colour, and choice() reads both together. Each colour change passes
 * through setColour(), which keeps the button's picture and tool tip in step with the stored
 * value.
 */
#include "platform/FontColourDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QIcon swatch(const QColor& colour)
{
    QPixmap picture(24, 14);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // An outline one pixel wide is drawn one pixel beyond the rectangle's width and height, so 24
    // by 14 is reduced to 23 by 13 to keep the right and bottom edges inside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

} // namespace

FontColourDialog::FontColourDialog(const dialogs::FontChoice& initial, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFont"));
    setWindowTitle(QStringLiteral("Font"));

    // The chooser sits inside as a plain widget; this dialog's buttons close it.
    m_fonts = new QFontDialog(initial.font, this);
    // A QFontDialog is a window by default; without this flag it would open apart from the layout.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);

    auto* colourLabel = new QLabel(QStringLiteral("Color:"), this);
    m_colourButton = new QPushButton(QStringLiteral("&Color..."), this);
    m_colourButton->setObjectName(QStringLiteral("btnColor"));
    colourLabel->setBuddy(m_colourButton);
    connect(m_colourButton, &QPushButton::clicked, this, [this] { chooseColour(); });
    // Comes after the button is made, because setColour() writes to it. An invalid colour is
    // replaced by the palette's text colour.
    setColour(initial.colour.isValid() ? initial.colour : palette().color(QPalette::Text));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(colourLabel);
    bottom->addWidget(m_colourButton);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_fonts, 1);
    column->addLayout(bottom);
}

dialogs::FontChoice FontColourDialog::choice() const
{
    return {m_fonts->currentFont(), m_colour};
}

void FontColourDialog::setColour(const QColor& colour)
{
    m_colour = colour;
    m_colourButton->setIcon(swatch(colour));
    m_colourButton->setToolTip(colour.name());
}

void FontColourDialog::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(m_colour, this, QStringLiteral("Color"));
    // A cancelled colour chooser returns an invalid colour, and the present one then stays.
    if (chosen.isValid())
        setColour(chosen);
}
