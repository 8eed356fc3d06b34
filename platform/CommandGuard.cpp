/*
 * Turns exceptions into an error box: run() calls the command and hands the text of whatever it
 * throws to showError(), which asks through the installed dialogs.
 */
#include "platform/CommandGuard.h"

#include "platform/Dialogs.h"

#include <exception>

namespace commandguard {

void showError(QWidget* parent, const QString& message)
{
    dialogs::MessageRequest request;
    request.kind = dialogs::MessageKind::Error;
    request.caption = QStringLiteral("Wrenlet+");
    request.text = message;
    request.buttons = dialogs::Button::Ok;
    dialogs::current().message(parent, request);
}

bool run(QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        // The bytes of what() are read as UTF-8.
        showError(parent, QString::fromUtf8(error.what()));
    } catch (...) {
        showError(parent, QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace commandguard
