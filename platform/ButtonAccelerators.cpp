#include "platform/ButtonAccelerators.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QShortcutEvent>

namespace {

class PressAtOnce final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // A letter that several buttons share moves the focus among them, as
        // Qt does it; a shortcut that is not the button's own is not ours.
        if (shortcut->isAmbiguous() || shortcut->key() != button->shortcut())
            return false;
        // Qt gives a check box or a radio button the focus as it presses it.
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
};

} // namespace

namespace buttonaccelerators {

void pressAtOnce(QCoreApplication& application)
{
    application.installEventFilter(new PressAtOnce(&application));
}

} // namespace buttonaccelerators
