#include "platform/PrintChannel.h"

#include "core/Errors.h"
#include "platform/Dialogs.h"
#include "platform/PrintSystem.h"
#include "platform/TextArea.h"

void PrintChannel::printDocument(const TextArea& text, QPrinter& printer, const QString& title)
{
    const QString error = PrintSystem::get().print(
        printer, {title, text.font(), text.palette().color(QPalette::Text), text.visualLines()});
    if (!error.isEmpty())
        throw WrenletError(error.toStdString());
}

bool PrintChannel::printWithDialog(QWidget* parent, const TextArea& text, QPrinter& printer, const QString& title)
{
    if (!dialogs::current().print(parent, printer))
        return false;
    // A failed print leaves as an exception, so false means only that the dialog was not accepted.
    printDocument(text, printer, title);
    return true;
}
