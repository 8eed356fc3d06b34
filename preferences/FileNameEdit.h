#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A file name edit with a browse button beside it. The button's file dialog
// goes through the program's dialogs; the picked path enters the edit as
// picked, since on this system the letter case of a path names another file.
class FileNameEdit : public QWidget {
    Q_OBJECT
public:
    explicit FileNameEdit(QWidget* parent = nullptr);

    // What a screen reader calls the text field, and how it describes it.
    void setFieldName(const QString& name, const QString& description);

    QString text() const;
    void setText(const QString& text);

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_button; }

    // Shows the file dialog, starting at the folder of the present name.
    void browse();

private:
    QLineEdit* m_edit;
    QToolButton* m_button;
};
