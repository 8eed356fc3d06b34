#pragma once

#include <QWidget>

class PreferencesHost;
class QCheckBox;
class QLabel;
class QListWidget;

// The "Date && Time" page: the stamp's date and time formats applied to the
// moment the dialog opened, with a preview of the stamp. Every click changes
// the formats in use at once.
class DateTimePage : public QWidget {
    Q_OBJECT
public:
    explicit DateTimePage(PreferencesHost& host, QWidget* parent = nullptr);

    // Lists the formats at the present moment, highlighting the choices in use.
    void FillDateTimeLists();

    void lstDateClick();
    void lstTimeClick();
    void chkDefaultClick();

private:
    QLabel *lblAvailable = nullptr, *lblTimeFormat = nullptr;
    QListWidget *lstDate = nullptr, *lstTime = nullptr;
    QLabel* lblDateDisplay = nullptr;
    QCheckBox* chkDefault = nullptr;

    // The date item, " at " and the time item, or whichever is highlighted alone.
    void showPreview();
    void listClicked();

    PreferencesHost& m_host;
};
