/*
 * Gives the preferences tests a dialog on a fake host, a fixed clock, and helpers that click rows
 * and read lists. A test prepares m_host, calls open, wraps the returned dialog in one of the
 * control structs and finishes with leave or with TearDown. The structs hold plain pointers to
 * widgets found by object name, so they are of use only while that dialog lives. The host outlives
 * the dialogs, which lets a test reopen the page and see what was stored.
 */
#include "tests/preferences/PreferencesFixture.h"

#include "core/FilterString.h"
#include "platform/SpeedBar.h"
#include "platform/SystemClock.h"
#include "tests/support/Found.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

FilterControls::FilterControls(const QObject& tools)
    : lstFilters(found::child<QListWidget>(tools, "lstFilters")),
      barFilters(found::child<SpeedBar>(tools, "barFilters")),
      btnNew(found::child<SpeedItem>(tools, "btnNew")),
      btnCan(found::child<SpeedItem>(tools, "btnCan")),
      btnEdit(found::child<SpeedItem>(tools, "btnEdit")),
      btnAdd(found::child<SpeedItem>(tools, "btnAdd")),
      btnDelete(found::child<SpeedItem>(tools, "btnDelete")),
      edtDescription(found::child<QLineEdit>(tools, "edtDescription")),
      edtExtension(found::child<QLineEdit>(tools, "edtExtension")),
      chkSetDefault(found::child<QCheckBox>(tools, "chkSetDefault"))
{
}

DateTimeControls::DateTimeControls(const QObject& tools)
    : lstDate(found::child<QListWidget>(tools, "lstDate")),
      lstTime(found::child<QListWidget>(tools, "lstTime")),
      lblDateDisplay(found::child<QLabel>(tools, "lblDateDisplay")),
      chkDefault(found::child<QCheckBox>(tools, "chkDefault"))
{
}

FavoriteControls::FavoriteControls(const QObject& tools)
    : lstFavFiles(found::child<QListWidget>(tools, "lstFavFiles")),
      barFavFiles(found::child<SpeedBar>(tools, "barFavFiles")),
      btnDelFiles(found::child<SpeedItem>(tools, "btnDelFiles")),
      btnBrowseFav(found::child<SpeedItem>(tools, "btnBrowseFav"))
{
}

FakeHost::FakeHost()
{
    // The length is passed along with the data, so the conversion does not rely on a terminating
    // null.
    openDialogState.filter = QString::fromLatin1(filterstring::kDefault.data(), filterstring::kDefault.size());
}

void PreferencesFixture::SetUp()
{
    WrenletFixture::SetUp();
    systemclock::setOverride(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
}

void PreferencesFixture::TearDown()
{
    // The dialog goes first, while its host, the fixed clock and the base fixture's set-up are
    // still in place.
    m_dialog.reset();
    systemclock::setOverride(std::nullopt);
    WrenletFixture::TearDown();
}

TfrmTools& PreferencesFixture::open()
{
    // Destroys the old dialog before the new one is built; the assignment alone would build the
    // new one first and have both alive for a moment.
    m_dialog.reset();
    m_dialog = std::make_unique<TfrmTools>(m_host);
    m_dialog->show();
    // An ASSERT cannot be used here, as it returns without a value and this function returns a
    // reference.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    return *m_dialog;
}

void PreferencesFixture::leave(Leave way)
{
    // A dialog must be open. Its controls are gone after this call, so tests check m_host from
    // here on.
    found::child<SpeedItem>(*m_dialog, way == Leave::Close ? "btnClose" : "btnCancel")->click();
    EXPECT_FALSE(m_dialog->isVisible());
    m_dialog.reset();
}

QStringList PreferencesFixture::items(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

void PreferencesFixture::clickRow(QListWidget* list, int row)
{
    const QRect place = list->visualItemRect(list->item(row));
    // Item views take mouse events on their viewport, and visualItemRect gives its place in the
    // viewport's coordinates. The row must exist.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

void PreferencesFixture::doubleClickRow(QListWidget* list, int row)
{
    const QRect place = list->visualItemRect(list->item(row));
    // The whole sequence a mouse makes: QTest's double click alone is a bare second press.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, place.center());
}

QStringList PreferencesFixture::storedOptions() const
{
    QStringList lines;
    bool inOptions = false;
    for (const QString& line : QString::fromStdString(readFile(settingsFile())).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        // Each line starting with a bracket opens a section, so the flag goes off again at the
        // next header. With "[Options]", "A=1", "", "[Other]", "B=2" only "A=1" is returned.
        if (text.startsWith(QLatin1Char('[')))
            inOptions = text == QStringLiteral("[Options]");
        else if (inOptions && !text.isEmpty())
            lines << text;
    }
    return lines;
}
