#pragma once

#include "document/core/FindScan.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The modeless Replace dialog of a document window: the search text, the
// replacement, match case and whole word; it always searches down.
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { ReplaceOne, ReplaceAll };

    explicit ReplaceDialog(QWidget* parent = nullptr);

    QString findText() const;
    QString replaceText() const;
    void setTexts(const QString& find, const QString& replace);
    find::FindOptions options() const;

signals:
    void findRequested();
    void replaceRequested(ReplaceDialog::Mode mode);

private:
    QLineEdit* edtFind = nullptr;
    QLineEdit* edtReplace = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnCancel = nullptr;
};
