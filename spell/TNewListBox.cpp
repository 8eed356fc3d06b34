/*
 * Lets QListWidget handle each mouse or key event first, then reports the row that ended up
 * selected. Presses, drags and keys go through selectionNotified to Change and so to OnChange,
 * while a double click raises its own signal directly.
 */
#include "spell/TNewListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

TNewListBox::TNewListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int TNewListBox::selectedIndex() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.constFirst());
}

void TNewListBox::Change()
{
    emit OnChange(this);
}

void TNewListBox::selectionNotified()
{
    const int index = selectedIndex();
    if (index >= 0 && index != m_lastIndex)
        Change();
}

void TNewListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        selectionNotified();
}

void TNewListBox::mouseMoveEvent(QMouseEvent* event)
{
    // The row from before the event is kept for comparison, so a drag notifies once per row it
    // enters, not for every small movement.
    const int before = selectedIndex();
    QListWidget::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && selectedIndex() != before)
        selectionNotified();
}

void TNewListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnDblClick();
}

void TNewListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = selectedIndex();
    QListWidget::keyPressEvent(event);
    // These keys notify even if the selection could not move: Down on the last row raises OnChange
    // again.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        selectionNotified();
        return;
    default:
        // Typing a letter jumps to an item that begins with it.
        if (selectedIndex() != before)
            selectionNotified();
    }
}
