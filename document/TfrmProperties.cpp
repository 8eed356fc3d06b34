#include "document/TfrmProperties.h"

#include "core/DateTimeFormat.h"
#include "core/FileAttributes.h"
#include "document/core/Document.h"
#include "document/DocumentTexts.h"
#include "platform/CommandGuard.h"
#include "platform/FormStorage.h"
#include "platform/Glyphs.h"
#include "platform/SpeedBar.h"
#include "platform/SystemClock.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRuleLength = 350;
constexpr int kBarHeight = 52;
constexpr int kLabelPixels = 12;
constexpr int kPictureSize = 32;
// Room kept right of the widest value when the sheet has to grow.
constexpr int kRightMargin = 18;

QString inDateFormat(const QDateTime& moment)
{
    return systemclock::format(datetime::kPropertiesDateFormat, moment);
}

// What the date fields say when the file gives no date.
QString missingDateText(FileAttributes::Status status)
{
    return status == FileAttributes::Status::Missing ? QStringLiteral("Unknown: the file no longer exists")
                                                     : QStringLiteral("Unknown: the file cannot be read");
}

} // namespace

TfrmProperties::TfrmProperties(const Document& document, std::size_t bytes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProperties"));
    createControls();
    fill(document, bytes);

    strProperties = std::make_unique<FormStorage>(this, QString::fromLatin1(settings::section::kProperties),
                                                  settings::settingsFilePath,
                                                  FormStorage::Placement::SaveAndRestore);
    strProperties->restore();
}

// Defaulted here and not in the header, because unique_ptr needs the complete FormStorage to
// delete it and the header only declares that class.
TfrmProperties::~TfrmProperties() = default;

void TfrmProperties::createControls()
{
    nbkProperties = new QTabWidget(this);
    nbkProperties->setObjectName(QStringLiteral("nbkProperties"));
    // Made without a parent; addTab() below hands it to the tab widget, which then owns it and
    // every control placed on it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("General"));
    nbkProperties->addTab(page, QStringLiteral("General"));

    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(kLabelPixels);
    // The page has no layout, so a label stays where move() puts it and keeps its size until
    // adjustSize() is called. fill() does that for the labels whose text it sets.
    const auto label = [&](const char* name, int x, int y, const QString& text = {}) {
        auto* result = new QLabel(text, page);
        result->setObjectName(QString::fromLatin1(name));
        result->setFont(labelFont);
        result->move(x, y);
        return result;
    };
    // A label whose text can be marked with the mouse, so that a path or size can be copied from
    // the sheet.
    const auto value = [&](const char* name, int x, int y) {
        QLabel* result = label(name, x, y);
        result->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return result;
    };

    imgProperties = label("imgProperties", 36, 24);
    glyphs::showPicture(*imgProperties, QStringLiteral("document"), {kPictureSize, kPictureSize});
    lblFilename = value("lblFilename", 100, 32);
    lblTypeName = label("lblTypeName", 20, 80, QStringLiteral("Type:"));
    lblType = value("lblType", 100, 80);
    lblType->setText(QStringLiteral("Text Document"));
    lblLocationName = label("lblLocationName", 20, 104, QStringLiteral("Location:"));
    lblLocation = value("lblLocation", 100, 104);
    lblSizeName = label("lblSizeName", 20, 128, QStringLiteral("Size:"));
    lblSize = value("lblSize", 100, 128);
    lblCreatedName = label("lblCreatedName", 20, 168, QStringLiteral("Created:"));
    lblCreated = value("lblCreated", 100, 168);
    lblModifiedName = label("lblModifiedName", 20, 192, QStringLiteral("Modified:"));
    lblModified = value("lblModified", 100, 192);
    lblAccessedName = label("lblAccessedName", 20, 216, QStringLiteral("Accessed:"));
    lblAccessed = value("lblAccessed", 100, 216);

    const auto checkBox = [&](const char* name, int x, int y, const QString& caption) {
        auto* result = new QCheckBox(caption, page);
        result->setObjectName(QString::fromLatin1(name));
        result->setFont(labelFont);
        result->move(x, y);
        // Without a layout nothing else would fit the box to its caption.
        result->adjustSize();
        return result;
    };
    chkReadOnly = checkBox("chkReadOnly", 72, 264, QStringLiteral("Read Only"));
    chkHidden = checkBox("chkHidden", 72, 296, QStringLiteral("Hidden"));
    chkSystem = checkBox("chkSystem", 196, 264, QStringLiteral("System"));
    chkArchive = checkBox("chkArchive", 196, 296, QStringLiteral("Archive"));

    const auto rule = [&](const char* name, int y) {
        auto* result = new QFrame(page);
        result->setObjectName(QString::fromLatin1(name));
        result->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        // Centres the rule in the narrowest sheet: (386 - 350) / 2 puts its left edge at 18.
        // fill() uses that x as the margin on both sides when the sheet grows.
        result->setGeometry((kClientWidth - kRuleLength) / 2, y, kRuleLength, 2);
        return result;
    };
    bvlProperties1 = rule("bvlProperties1", 68);
    bvlProperties2 = rule("bvlProperties2", 156);
    bvlProperties3 = rule("bvlProperties3", 244);

    barProperties = new SpeedBar(QStringLiteral("barProperties"), QStringLiteral("TfrmProperties"), this);
    barProperties->setWindowTitle(QStringLiteral("Properties tool bar"));
    barProperties->setOptions(SpeedBar::FlatButtons);
    // Button size, offsets and thickness belong together: 44 + 2 * 4 = 52, which is kBarHeight.
    // Change one and the others need to follow.
    barProperties->setButtonSize({44, 44});
    barProperties->setButtonOffsets(4, 4);
    barProperties->setThickness(kBarHeight);
    barProperties->setKeyboardAccess(SpeedBar::KeyboardAccess::TabStops);
    btnOK = barProperties->addItem(QStringLiteral("Properties"), QStringLiteral("btnOK"),
                                   QStringLiteral("Close Properties"), QStringLiteral("Close Properties|"),
                                   glyphs::icon("propertiesok"));
    btnOK->setButtonCaption(QStringLiteral("OK"));
    // With this as the context object, the connection ends when the sheet is destroyed.
    connect(btnOK, &SpeedItem::clicked, this, [this] { btnOKClick(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch of 1 gives spare height to the tabs, while the bar has none.
    column->addWidget(nbkProperties, 1);
    column->addWidget(barProperties);
}

void TfrmProperties::fill(const Document& document, std::size_t bytes)
{
    const QString name = documenttexts::caption(document);
    setWindowTitle(QStringLiteral("Properties - ") + name);
    lblSize->setText(documenttexts::byteCount(bytes));
    lblFilename->setText(name);
    // As the path panel shows it, after its blank.
    lblLocation->setText(QLatin1Char(' ') + documenttexts::shownFolder(document));

    const QDateTime now = systemclock::now();
    lblModified->setText(document.isModified() ? inDateFormat(now) : QStringLiteral("Not Modified"));
    lblAccessed->setText(inDateFormat(now));
    if (document.isUntitled()) {
        // An untitled document has no file yet, whatever lies at its path.
        lblCreated->setText(inDateFormat(now));
    } else {
        const FileAttributes attributes = FileAttributes::of(document.path());
        if (attributes.status() == FileAttributes::Status::Found) {
            const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                attributes.lastWrite().time_since_epoch());
            lblCreated->setText(inDateFormat(QDateTime::fromMSecsSinceEpoch(milliseconds.count())));
        } else {
            // Only the file's own date is unknown; Accessed is this moment, as always.
            lblCreated->setText(missingDateText(attributes.status()));
        }
        chkReadOnly->setChecked(attributes.has(FileAttributes::ReadOnly));
        chkHidden->setChecked(attributes.has(FileAttributes::Hidden));
        chkSystem->setChecked(attributes.has(FileAttributes::System));
        chkArchive->setChecked(attributes.has(FileAttributes::Archive));
    }

    // A long name, folder or date widens the sheet rather than being cut.
    int width = kClientWidth;
    for (QLabel* shown : {lblFilename, lblLocation, lblSize, lblCreated, lblModified, lblAccessed}) {
        shown->adjustSize();
        width = std::max(width, shown->x() + shown->width() + kRightMargin);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = std::min(width, std::max(kClientWidth, screen->availableGeometry().width()));
    for (QFrame* rule : {bvlProperties1, bvlProperties2, bvlProperties3})
        rule->resize(width - 2 * rule->x(), rule->height());
    setFixedSize(QSize(width, kClientHeight).expandedTo(sizeHint()));
}

void TfrmProperties::btnOKClick()
{
    accept();
}

void TfrmProperties::done(int result)
{
    // Saving comes before QDialog::done(), which hides the sheet and may lead to its deletion.
    commandguard::run(this, [this] { strProperties->save(); });
    QDialog::done(result);
}
