/*
 * Lets the user pick a date and a time format by clicking sample texts, and hands the picked rows
 * to the host. The lists stay empty until FillDateTimeLists runs; it makes one row per pattern, so
 * a row number doubles as the pattern's index and as the choice exchanged with the host. Clicks in
 * either list meet in listClicked, while the Default box has its own handler; both refresh the
 * preview and then call setDateTimeChoice.
 */
#include "preferences/DateTimePage.h"

#include "core/DateTimeFormat.h"
#include "platform/CommandGuard.h"
#include "platform/SystemClock.h"
#include "preferences/ListBox.h"
#include "preferences/PreferencesHost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

DateTimePage::DateTimePage(PreferencesHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    lblAvailable = new QLabel(QStringLiteral("Date formats:"), this);
    lblAvailable->setObjectName(QStringLiteral("lblAvailable"));
    lblTimeFormat = new QLabel(QStringLiteral("Time formats:"), this);
    lblTimeFormat->setObjectName(QStringLiteral("lblTimeFormat"));
    lstDate = new QListWidget(this);
    lstDate->setObjectName(QStringLiteral("lstDate"));
    lstTime = new QListWidget(this);
    lstTime->setObjectName(QStringLiteral("lstTime"));
    lstDate->setAccessibleName(QStringLiteral("Date formats"));
    lstTime->setAccessibleName(QStringLiteral("Time formats"));
    for (QListWidget* list : {lstDate, lstTime})
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    lblAvailable->setBuddy(lstDate);
    lblTimeFormat->setBuddy(lstTime);
    listbox::onClick(lstDate, [this] { commandguard::run(this, [this] { lstDateClick(); }); });
    listbox::onClick(lstTime, [this] { commandguard::run(this, [this] { lstTimeClick(); }); });

    lblDateDisplay = new QLabel(this);
    lblDateDisplay->setObjectName(QStringLiteral("lblDateDisplay"));
    lblDateDisplay->setAlignment(Qt::AlignCenter);
    lblDateDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A fixed height, so a preview that comes and goes does not move the lists.
    lblDateDisplay->setFixedHeight(lblDateDisplay->fontMetrics().height() + 12);

    chkDefault = new QCheckBox(QStringLiteral("Default"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    connect(chkDefault, &QCheckBox::clicked, this, commandguard::wrap(this, [this] { chkDefaultClick(); }));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lblAvailable, 0, 0);
    layout->addWidget(lblTimeFormat, 0, 1);
    layout->addWidget(lstDate, 1, 0);
    layout->addWidget(lstTime, 1, 1);
    layout->addWidget(lblDateDisplay, 2, 0, 1, 2);
    layout->addWidget(chkDefault, 3, 0, 1, 2, Qt::AlignLeft);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(1, 1);
}

void DateTimePage::FillDateTimeLists()
{
    // One moment serves both lists, so the samples agree even if the clock ticks while they are
    // being built.
    const QDateTime moment = systemclock::now();
    {
        // Clearing a list that has a highlight can change its selection. With signals on, that
        // would run listClicked and overwrite the host's choices before they are read below.
        const QSignalBlocker blocker(lstDate);
        lstDate->clear();
        for (const std::string_view pattern : datetime::DateFormats)
            lstDate->addItem(systemclock::format(pattern, moment));
    }
    listbox::highlight(lstDate, m_host.dateChoice());
    {
        const QSignalBlocker blocker(lstTime);
        lstTime->clear();
        for (const std::string_view pattern : datetime::TimeFormats)
            lstTime->addItem(systemclock::format(pattern, moment));
    }
    listbox::highlight(lstTime, m_host.timeChoice());
    showPreview();
}

void DateTimePage::lstDateClick()
{
    listClicked();
}

void DateTimePage::lstTimeClick()
{
    listClicked();
}

// Reports both rows whichever list was clicked, so a new date keeps the time choice. A list
// without a highlight reports -1.
void DateTimePage::listClicked()
{
    showPreview();
    // The box reacts to clicked, which setChecked does not emit, so chkDefaultClick does not run
    // from here.
    chkDefault->setChecked(false);
    m_host.setDateTimeChoice(listbox::highlighted(lstDate), listbox::highlighted(lstTime));
}

// Ticking the box selects the first date format and no time. Unticking it changes nothing: the
// formats stay as they are until a list is clicked.
void DateTimePage::chkDefaultClick()
{
    if (!chkDefault->isChecked())
        return;
    listbox::highlight(lstDate, 0);
    listbox::highlight(lstTime, -1);
    showPreview();
    m_host.setDateTimeChoice(0, datetime::kNoChoice);
}

// With date row 2 highlighted and no time, the rows are 2 and -1, so the second branch shows the
// date alone. With neither, the text stays empty and the label is blanked.
void DateTimePage::showPreview()
{
    const int date = listbox::highlighted(lstDate);
    const int time = listbox::highlighted(lstTime);
    QString preview;
    if (date >= 0 && time >= 0)
        preview = lstDate->item(date)->text() + QStringLiteral(" at ") + lstTime->item(time)->text();
    else if (date >= 0)
        preview = lstDate->item(date)->text();
    else if (time >= 0)
        preview = lstTime->item(time)->text();
    lblDateDisplay->setText(preview);
}
