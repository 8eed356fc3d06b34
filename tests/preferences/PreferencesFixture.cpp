#include "tests/preferences/PreferencesFixture.h"

#include "core/FilterString.h"
#include "platform/SpeedBar.h"
#include "platform/SystemClock.h"

#include <QListWidget>
#include <QTest>

FakeHost::FakeHost()
{
    openDialogState.filter = QString::fromLatin1(filterstring::kDefault.data(), filterstring::kDefault.size());
}

void PreferencesFixture::SetUp()
{
    WrenletFixture::SetUp();
    systemclock::setOverride(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
}

void PreferencesFixture::TearDown()
{
    m_dialog.reset();
    systemclock::setOverride(std::nullopt);
    WrenletFixture::TearDown();
}

TfrmTools& PreferencesFixture::open()
{
    m_dialog.reset();
    m_dialog = std::make_unique<TfrmTools>(m_host);
    m_dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    return *m_dialog;
}

void PreferencesFixture::leave(Leave way)
{
    if (way == Leave::Close)
        m_dialog->btnClose->click();
    else
        m_dialog->btnCancel->click();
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
        if (text.startsWith(QLatin1Char('[')))
            inOptions = text == QStringLiteral("[Options]");
        else if (inOptions && !text.isEmpty())
            lines << text;
    }
    return lines;
}
