#pragma once

#include <QMenu>

// A window's pop-up menu that a screen reader finds where it belongs: while
// it is open it is a child of the window that owns it, under the name given.
// (A menu is a window of its own, which no window lists among its children.)
class PopupMenu final : public QMenu {
    Q_OBJECT
public:
    PopupMenu(const QString& accessibleName, QWidget& owner);

protected:
    void showEvent(QShowEvent* event) override;
};
