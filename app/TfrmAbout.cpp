/*
 * Builds a frameless dialog from nested frames and layouts, then fills in the changing figures
 * when it is shown. The constructor makes the widgets and fixes the size; showEvent places the box
 * on the parent's screen and calls FormShow for the resource percentages. The tool bar's one
 * button leads through btnOKClick to accept, which ends a modal run.
 */
#include "app/TfrmAbout.h"

#include "platform/Glyphs.h"
#include "platform/SpeedBar.h"
#include "platform/SystemResources.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kPictureWidth = 37;
constexpr int kPictureHeight = 41;
constexpr int kNamePixels = 29;

// The parent owns the label, so no caller deletes it.
QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Wrenlet+"));

    // The thin single border around the whole box, then the raised panel.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(1);
    auto* outer = new QVBoxLayout(this);
    // No margin here, and one pixel inside the border below, so that the raised panel does not
    // cover the thin line.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);

    pnlAbout = new QFrame(border);
    pnlAbout->setObjectName(QStringLiteral("pnlAbout"));
    pnlAbout->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlAbout->setLineWidth(2);
    auto* panelHolder = new QVBoxLayout(border);
    panelHolder->setContentsMargins(1, 1, 1, 1);
    panelHolder->addWidget(pnlAbout);

    imgAbout = label(pnlAbout, "imgAbout");
    imgAbout->setFixedSize(kPictureWidth, kPictureHeight);
    glyphs::showPicture(*imgAbout, QStringLiteral("wrenlet"), {kPictureWidth, kPictureHeight});
    // A picture of another size is stretched to the fixed label instead of being cut.
    imgAbout->setScaledContents(true);

    lblName = label(pnlAbout, "lblName", QStringLiteral("Wrenlet+ (3.x)"));
    QFont nameFont(QStringLiteral("Arial Narrow"));
    // A pixel size keeps the name's height independent of the screen's resolution setting, to
    // match the box's pixel measures.
    nameFont.setPixelSize(kNamePixels);
    nameFont.setBold(true);
    lblName->setFont(nameFont);
    lblName->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVersion = label(pnlAbout, "lblVersion", QStringLiteral("Version 1.13.00 for Win 3.x"));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);

    bvlAbout = new QFrame(pnlAbout);
    bvlAbout->setObjectName(QStringLiteral("bvlAbout"));
    bvlAbout->setFrameStyle(QFrame::Box | QFrame::Sunken);
    lblResources = label(bvlAbout, "lblResources", QStringLiteral("Resources:"));
    lblGDI = label(bvlAbout, "lblGDI", QStringLiteral("Free GDI:"));
    // The three value labels stay empty until FormShow runs.
    lblFreeGDI = label(bvlAbout, "lblFreeGDI");
    lblSystem = label(bvlAbout, "lblSystem", QStringLiteral("Free System:"));
    lblFreeSystem = label(bvlAbout, "lblFreeSystem");
    lblUser = label(bvlAbout, "lblUser", QStringLiteral("Free User:"));
    lblFreeUser = label(bvlAbout, "lblFreeUser");
    auto* figures = new QGridLayout(bvlAbout);
    figures->setContentsMargins(16, 12, 16, 12);
    figures->setHorizontalSpacing(16);
    figures->addWidget(lblResources, 0, 0, 1, 2);
    int row = 1;
    // The first pair names its type and the others take theirs from it. Rows start at 1 because
    // the heading fills row 0.
    for (auto [caption, value] : {std::pair{lblGDI, lblFreeGDI}, {lblSystem, lblFreeSystem}, {lblUser, lblFreeUser}}) {
        caption->setIndent(16);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addWidget(caption, row, 0);
        figures->addWidget(value, row, 1);
        ++row;
    }
    // After three figures row is 4: this empty row takes the spare height and holds the figures at
    // the top.
    figures->setRowStretch(row, 1);

    barAbout = new SpeedBar(QStringLiteral("barAbout"), QStringLiteral("TfrmAbout"), pnlAbout);
    barAbout->setWindowTitle(QStringLiteral("About tool bar"));
    barAbout->setOptions(SpeedBar::FlatButtons);
    barAbout->setButtonOffsets(4, 2);
    barAbout->setButtonSize({44, 44});
    barAbout->setKeyboardAccess(SpeedBar::KeyboardAccess::TabStops);
    btnClose = barAbout->addItem(QStringLiteral("About Menu"), QStringLiteral("btnClose"), QStringLiteral("Close About"),
                                 QStringLiteral("Close About|"), glyphs::icon("aboutclose"));
    btnClose->setButtonCaption(QStringLiteral("Close"));
    connect(btnClose, &SpeedItem::clicked, this, [this] { btnOKClick(); });

    auto* heading = new QGridLayout;
    heading->addWidget(imgAbout, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    heading->addWidget(lblName, 0, 1);
    heading->addWidget(lblVersion, 1, 1);
    heading->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(pnlAbout);
    column->setContentsMargins(10, 10, 10, 0);
    column->addLayout(heading);
    column->addStretch(1);
    column->addWidget(bvlAbout, 4);
    column->addWidget(barAbout);

    // Must follow the layouts, since sizeHint comes from them. A larger font can make the box
    // grow: a hint of 320 by 300 gives 320 by 337.
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(sizeHint()));
}

// Reads the figures once; they do not change while the box stays open.
void TfrmAbout::FormShow()
{
    lblFreeGDI->setText(QString::fromStdString(systemresources::percentText(systemresources::freeGraphicsPercent())));
    lblFreeSystem->setText(QString::fromStdString(systemresources::percentText(systemresources::freeSystemPercent())));
    lblFreeUser->setText(QString::fromStdString(systemresources::percentText(systemresources::freeUserPercent())));
}

void TfrmAbout::btnOKClick()
{
    accept();
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance after a minimise; they
    // neither move the box nor read the figures again.
    if (!event->spontaneous()) {
        centreOnScreen();
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmAbout::centreOnScreen()
{
    // The primary screen serves when there is no parent. With an available area of 1920 by 1040 at
    // the origin and a box of 298 by 337, the centres are (959, 519) and (148, 168), so the box
    // moves to (811, 351).
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (parentWidget() && parentWidget()->screen())
        screen = parentWidget()->screen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}
