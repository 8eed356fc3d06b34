#include "platform/StatusPanel.h"

#include <QAccessibleWidget>

namespace {

class StatusPanelAccessible final : public QAccessibleWidget {
public:
    explicit StatusPanelAccessible(StatusPanel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* panel = static_cast<const StatusPanel*>(widget());
        switch (kind) {
        case QAccessible::Name:
        case QAccessible::Value:
            return panel->text().trimmed();
        case QAccessible::Description:
            return panel->shows();
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

QAccessibleInterface* statusPanelInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("StatusPanel") && object && object->isWidgetType())
        return new StatusPanelAccessible(static_cast<StatusPanel*>(object));
    return nullptr;
}

} // namespace

StatusPanel::StatusPanel(const QString& shows, QWidget* parent) : QLabel(parent), m_shows(shows)
{
    static const bool installed = [] {
        QAccessible::installFactory(statusPanelInterface);
        return true;
    }();
    (void)installed;
    // The panel keeps no accessible name of its own: a label without one
    // announces every change of its text, which is the panel's name here.
}
