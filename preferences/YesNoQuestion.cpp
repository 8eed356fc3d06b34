/*
 * Fills in one message request and passes it to the current dialog service; any reply other than
 * Yes counts as a no.
 */
#include "preferences/YesNoQuestion.h"

#include "platform/Dialogs.h"

namespace questions {

bool askYesNo(QWidget* parent, const QString& message)
{
    dialogs::MessageRequest question;
    question.kind = dialogs::MessageKind::Information;
    question.caption = QStringLiteral("Information");
    question.text = dialogs::headed(message);
    question.buttons = dialogs::Button::Yes | dialogs::Button::No;
    return dialogs::current().message(parent, question) == dialogs::Button::Yes;
}

} // namespace questions
