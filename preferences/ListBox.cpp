#include "preferences/ListBox.h"

#include <QEvent>
#include <QListWidget>
#include <QSignalBlocker>

namespace listbox {
namespace {

// Remembers which row was current when a mouse button went down, so that a
// click which also moved the highlight runs the handler once, not twice.
class PressWatcher final : public QObject {
public:
    explicit PressWatcher(QListWidget* list) : QObject(list), m_list(list) {}

    int rowAtPress() const { return m_rowAtPress; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_rowAtPress = highlighted(m_list);
        return false;
    }

private:
    QListWidget* m_list;
    int m_rowAtPress = -1;
};

} // namespace

int highlighted(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.constFirst());
}

void highlight(QListWidget* list, int row)
{
    const QSignalBlocker blocker(list);
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        return;
    }
    list->selectionModel()->clear();
    list->setCurrentRow(-1);
}

void onClick(QListWidget* list, std::function<void()> handler)
{
    auto* watcher = new PressWatcher(list);
    list->viewport()->installEventFilter(watcher);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [handler] { handler(); });
    QObject::connect(list, &QListWidget::clicked, list, [watcher, list, handler](const QModelIndex& index) {
        // A click on the row that was highlighted already changed no selection.
        if (index.row() == watcher->rowAtPress() && index.row() == highlighted(list))
            handler();
    });
}

} // namespace listbox
