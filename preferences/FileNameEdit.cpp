/*
 * Joins a line edit and a browse button into one field whose value is simply the edit's text.
 * Typing, setText and a pick in the file dialog all end up in that edit, and nothing here checks
 * that the path exists.
 */
#include "preferences/FileNameEdit.h"

#include "core/Paths.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

FileNameEdit::FileNameEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Browse"));
    m_button->setAccessibleName(QStringLiteral("Browse"));
    // Focus given to the whole widget goes to the edit, so callers can treat it as a single field.
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, commandguard::wrap(this, [this] { browse(); }));
}

void FileNameEdit::setFieldName(const QString& name, const QString& description)
{
    m_edit->setAccessibleName(name);
    m_edit->setAccessibleDescription(description);
}

QString FileNameEdit::text() const
{
    return m_edit->text();
}

void FileNameEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

// The present text is split into a starting folder and a file name for the dialog. A cancelled
// dialog or an empty path leaves the text as it was.
void FileNameEdit::browse()
{
    dialogs::FileRequest request;
    request.caption = QStringLiteral("Browse");
    request.filter = QStringLiteral("All Files (*.*)|*.*");
    const std::string present = text().toStdString();
    request.initialDirectory = QString::fromStdString(paths::initialDirectoryOf(present));
    request.fileName = QString::fromStdString(std::string(paths::fileNamePart(present)));
    const auto answer = dialogs::current().openFile(this, request);
    if (answer && !answer->path.isEmpty())
        setText(answer->path);
}
