/*
 * Gives pop-up menus a place in the accessibility tree, so that a screen reader finds an open menu
 * and its items below the widget that owns it. Constructing a PopupMenu installs the interface
 * factory if needed and makes a hidden anchor under the owner, then parents the menu to that
 * anchor. When Qt asks for an interface, the factory answers for the anchor and the menu, and the
 * menu's interface makes an item's interface when it is first asked for. The anchor's answers
 * follow the menu's visibility, and showing the menu announces it.
 */
#include "platform/PopupMenu.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QHash>
#include <QPointer>

namespace {

// The hidden child of the owner that the menu hangs from: among the owner's
// children it stands for the menu while the menu is open.
class PopupMenuAnchor final : public QWidget {
    Q_OBJECT
public:
    explicit PopupMenuAnchor(QWidget& owner) : QWidget(&owner)
    {
        setObjectName(QStringLiteral("popupAnchor"));
        setFocusPolicy(Qt::NoFocus);
        // An explicit hide keeps the anchor hidden when the owner is shown; Qt would otherwise
        // show it along with the owner's other children.
        hide();
    }

    // Looks at direct children only, so a submenu parented to the menu is not taken for it.
    QMenu* menu() const { return findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly); }
    // The menu while it is on the screen.
    QMenu* openMenu() const
    {
        QMenu* shown = menu();
        return shown && shown->isVisible() ? shown : nullptr;
    }
};

// Answers from openMenu() each time, so a closed menu leaves the anchor with no child and an empty
// rectangle.
class AnchorAccessible final : public QAccessibleWidget {
public:
    explicit AnchorAccessible(PopupMenuAnchor* anchor) : QAccessibleWidget(anchor, QAccessible::Grouping) {}

    int childCount() const override { return anchor()->openMenu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        QMenu* menu = anchor()->openMenu();
        return index == 0 && menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QMenu* menu = anchor()->openMenu();
        return menu && child && child->object() == menu ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The menu is a window of its own, so its geometry is in screen coordinates, as x and y
        // are.
        QMenu* menu = anchor()->openMenu();
        return menu && menu->geometry().contains(x, y) ? child(0) : nullptr;
    }
    QRect rect() const override
    {
        QMenu* menu = anchor()->openMenu();
        return menu ? menu->geometry() : QRect();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The anchor widget itself stays hidden, so the base class reports it invisible; the
        // menu's visibility replaces that.
        state.invisible = !anchor()->openMenu();
        return state;
    }

private:
    PopupMenuAnchor* anchor() const { return static_cast<PopupMenuAnchor*>(widget()); }
};

// "&Find Next..." as it reads: "Find Next...".
QString withoutAccelerator(const QString& caption)
{
    QString text;
    for (qsizetype index = 0; index < caption.size(); ++index) {
        // Skips the ampersand and takes the next character as it is, so "A && B" gives "A & B"; an
        // ampersand at the very end is kept.
        if (caption.at(index) == QLatin1Char('&') && index + 1 < caption.size())
            ++index;
        text += caption.at(index);
    }
    return text;
}

// One item of the menu: its command as the menu shows it.
class ItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}

    // The guarded pointers turn null when the menu or action is deleted; an action taken off the
    // menu also makes its item invalid.
    bool isValid() const override { return m_menu && m_action && m_menu->actions().contains(m_action.data()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return withoutAccelerator(m_action->text());
        case QAccessible::Description:
            return m_action->statusTip();
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid() || !m_menu->isVisible())
            return {};
        const QRect place = m_menu->actionGeometry(m_action.data());
        // actionGeometry() is relative to the menu, while accessibility rectangles are in screen
        // coordinates.
        return {m_menu->mapToGlobal(place.topLeft()), place.size()};
    }

    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        state.disabled = !m_action->isEnabled();
        state.focusable = !m_action->isSeparator();
        // The highlighted item counts as focused, since actions are not widgets and cannot hold
        // keyboard focus.
        state.focused = m_menu->activeAction() == m_action.data();
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hasPopup = m_action->menu() != nullptr;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        // doAction() relies on this empty list to refuse separators, disabled items and items no
        // longer valid.
        if (!isValid() || m_action->isSeparator() || !m_action->isEnabled())
            return {};
        return {pressAction()};
    }
    // As choosing the item does: the menu closes and the command runs.
    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction() || actionNames().isEmpty())
            return;
        // Hiding the menu runs aboutToHide handlers, which may delete the action or even this
        // interface, so a local guarded pointer is used from here on.
        QPointer<QAction> action = m_action;
        m_menu->hide();
        if (action)
            action->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// The menu under its own name, hanging from its anchor, with its items as
// children in the order of its actions (so that the menu's own focus
// events, which name an item by that position, reach the right item).
class MenuAccessible final : public QAccessibleWidget {
public:
    explicit MenuAccessible(PopupMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    ~MenuAccessible() override
    {
        // Items report no object, so Qt does not tie their interfaces to the life of an action;
        // they are deleted here by id.
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu()->parentWidget());
    }
    // Counts separators and hidden actions too, so that child positions match positions in
    // actions().
    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> actions = menu()->actions();
        if (index < 0 || index >= actions.size())
            return nullptr;
        QAction* action = actions.at(index);
        // A new entry starts with id 0, which leads to registration below. Later calls for the
        // same action return the same interface, which indexOfChild() needs because it compares
        // pointers.
        QAccessible::Id& id = m_items[action];
        if (!id || !QAccessible::accessibleInterface(id))
            id = QAccessible::registerAccessibleInterface(new ItemAccessible(menu(), action));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < childCount(); ++index)
            if (this->child(index) == child)
                return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? child(static_cast<int>(menu()->actions().indexOf(action))) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        QAction* action = menu()->activeAction();
        return action ? child(static_cast<int>(menu()->actions().indexOf(action))) : nullptr;
    }

private:
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }

    // Ids of the item interfaces made so far; mutable because the const child() fills it on
    // demand.
    mutable QHash<QAction*, QAccessible::Id> m_items;
};

// Qt calls this with the object's class name and then its base classes' names, so a matching name
// makes the cast valid. Returning null lets Qt go on to the next name or factory.
QAccessibleInterface* popupInterface(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("PopupMenuAnchor"))
        return new AnchorAccessible(static_cast<PopupMenuAnchor*>(object));
    if (className == QLatin1String("PopupMenu"))
        return new MenuAccessible(static_cast<PopupMenu*>(object));
    return nullptr;
}

// Made with its interface known: an interface once asked for (hiding the
// anchor may ask) stays the one the anchor has.
PopupMenuAnchor* newAnchor(QWidget& owner)
{
    // The initializer of a local static runs once, so further menus do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(popupInterface);
        return true;
    }();
    (void)installed;
    return new PopupMenuAnchor(owner);
}

} // namespace

// Ownership runs from owner to anchor to menu, so destroying the owner destroys both. Each menu
// gets an anchor of its own, which is why the anchor can treat its one child menu as the menu.
PopupMenu::PopupMenu(const QString& accessibleName, QWidget& owner) : QMenu(newAnchor(owner))
{
    setAccessibleName(accessibleName);
}

void PopupMenu::showEvent(QShowEvent* event)
{
    QMenu::showEvent(event);
    // The anchor has a child now: a screen reader learns of it as of a new one.
    QAccessibleEvent added(this, QAccessible::ObjectCreated);
    // Qt marks a widget visible before sending its show event, so openMenu() already finds the
    // menu if the announcement leads a client to query the anchor. This is sent on each showing,
    // not just the first.
    QAccessible::updateAccessibility(&added);
}

#include "PopupMenu.moc"
