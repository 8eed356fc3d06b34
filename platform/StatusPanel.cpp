/*
 * Gives status bar panels their own accessible interface, which reports the label's trimmed text
 * as its value. The first panel built registers the factory, and Qt then asks it for an interface
 * by class name.
 */
#include "platform/StatusPanel.h"

#include <QAccessibleWidget>

namespace {

class StatusPanelAccessible final : public QAccessibleWidget {
public:
    explicit StatusPanelAccessible(QWidget* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const QLabel*>(widget())->text().trimmed();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* statusPanelInterface(const QString& className, QObject* object)
{
    // The name comes from the meta-object, so renaming the class or moving it into a namespace
    // must be matched here. For other classes nullptr lets Qt try its remaining factories.
    if (className == QLatin1String("StatusPanel") && object && object->isWidgetType())
        return new StatusPanelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

StatusPanel::StatusPanel(const QString& shows, QWidget* parent) : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(statusPanelInterface);
        return true;
    }();
    (void)installed;
    setAccessibleName(shows);
}
