#pragma once

#include "preferences/PreferencesHost.h"
#include "preferences/TfrmTools.h"
#include "tests/support/WrenletFixture.h"

#include <QStringList>

#include <ostream>

#include <memory>

class FileNameEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class SpeedBar;
class SpeedItem;

// The main window's side of the dialog, as plain values a test can read.
class FakeHost final : public PreferencesHost {
public:
    FakeHost();

    QString wordProcessor() const override { return wordProcessorPath; }
    void setWordProcessor(const QString& path) override { wordProcessorPath = path; }
    OpenDialogState& openDialog() override { return openDialogState; }
    int dateChoice() const override { return date; }
    int timeChoice() const override { return time; }
    void setDateTimeChoice(int dateChoice, int timeChoice) override
    {
        date = dateChoice;
        time = timeChoice;
    }
    void setStoredDateTimeCaptions(const QString& dateText, const QString& timeText) override
    {
        dateCaption = dateText;
        timeCaption = timeText;
    }
    const QStringList& favoriteFiles() const override { return favorites; }
    void setFavoriteFiles(const QStringList& files) override { favorites = files; }

    QString wordProcessorPath = QStringLiteral("/usr/bin/lowriter");
    OpenDialogState openDialogState;
    int date = 0;
    int time = -1;
    QString dateCaption = QStringLiteral("0");
    QString timeCaption = QStringLiteral("-1");
    QStringList favorites;
};

// The controls of the dialog's pages, found by their names as the user's
// tools find them.
struct FilterControls {
    explicit FilterControls(const QObject& tools);
    QListWidget* lstFilters;
    SpeedBar* barFilters;
    SpeedItem *btnNew, *btnCan, *btnEdit, *btnAdd, *btnDelete;
    QLineEdit *edtDescription, *edtExtension;
    QCheckBox* chkSetDefault;
};

struct DateTimeControls {
    explicit DateTimeControls(const QObject& tools);
    QListWidget *lstDate, *lstTime;
    QLabel* lblDateDisplay;
    QCheckBox* chkDefault;
};

struct FavoriteControls {
    explicit FavoriteControls(const QObject& tools);
    QListWidget* lstFavFiles;
    SpeedBar* barFavFiles;
    SpeedItem *btnDelFiles, *btnBrowseFav;
};

// A preferences dialog over temporary places, shown headless. The clock
// stands at Monday 21 December 2026, 14:05:09.
class PreferencesFixture : public WrenletFixture {
protected:
    enum class Leave { Close, Cancel };

    void SetUp() override;
    void TearDown() override;

    // A new dialog, shown (the last one is destroyed first).
    TfrmTools& open();
    // Leaves the dialog by its Close or Cancel button and destroys it.
    void leave(Leave way);
    TfrmTools& dialog() { return *m_dialog; }

    // The texts of a list's items.
    static QStringList items(const QListWidget* list);
    // A mouse click, or a double click, on a list's row as the user makes it.
    static void clickRow(QListWidget* list, int row);
    static void doubleClickRow(QListWidget* list, int row);
    // The [Options] section of the settings file, one "key=value" per line.
    QStringList storedOptions() const;

    FakeHost m_host;

private:
    std::unique_ptr<TfrmTools> m_dialog;
};

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
