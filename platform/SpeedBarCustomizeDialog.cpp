/*
 * Lets the user choose which buttons a tool bar shows, by push button, double click or drag and
 * drop, while the bar stays usable. A listed row carries just the button's name, and the SpeedItem
 * is looked up in the bar when needed, so the bar alone holds the state. Changes are made on the
 * bar and come back through its layoutChanged signal, which runs refresh() to redo the Yes/No
 * column, the push buttons and the description. Choosing a category runs fillButtons(), which
 * rebuilds the rows and ends in refresh().
 */
#include "platform/SpeedBarCustomizeDialog.h"

#include "platform/Hints.h"
#include "platform/SpeedBar.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Role in column 0 for SpeedItem::name(), the key that SpeedBar::item() takes; the caption shown
// in the row is never used for lookup.
constexpr int kNameRole = Qt::UserRole;

// The list of a category's buttons: its rows are dragged onto the bar, and a
// button dragged off the bar may be dropped here.
class ButtonList final : public QTreeWidget {
public:
    ButtonList(SpeedBar& bar, QWidget* parent) : QTreeWidget(parent), m_bar(bar)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        // The place of a drop within the list means nothing, since dropping here just takes the
        // button off the bar.
        setDropIndicatorShown(false);
    }

    // The width a column needs to show the header and every row whole.
    int columnWidthNeeded(int column) const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // Starting from the header gives an empty list a width too. With a header of 70 and rows
        // of 55 and 90 the result is 90.
        int width = header()->sectionSizeHint(column);
        for (int row = 0; row < topLevelItemCount(); ++row) {
            const QModelIndex index = indexFromItem(topLevelItem(row), column);
            width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        return width;
    }

protected:
    // Replaces the tree's own drag so that the data is the button's name in the format the bar
    // shares. Without a current row, or when the bar doesn't know the name, no drag starts.
    void startDrag(Qt::DropActions) override
    {
        const QTreeWidgetItem* row = currentItem();
        SpeedItem* item = row ? m_bar.item(row->data(0, kNameRole).toString()) : nullptr;
        if (!item)
            return;
        auto* mime = new QMimeData;
        mime->setData(SpeedBar::itemMimeType(), item->name().toUtf8());
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->setPixmap(item->icon().pixmap(iconSize()));
        // The result is ignored on purpose: the row must stay after a move, whereas the base class
        // would remove the dragged rows.
        drag->exec(Qt::MoveAction);
    }

    void dragEnterEvent(QDragEnterEvent* event) override { acceptFromBar(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { acceptFromBar(event); }

    void dropEvent(QDropEvent* event) override
    {
        if (!acceptFromBar(event))
            return;
        if (SpeedItem* item = m_bar.item(QString::fromUtf8(event->mimeData()->data(SpeedBar::itemMimeType()))))
            item->setVisible(false);
    }

private:
    // Shared by enter, move and drop so that all three agree. Only a drag whose source is this bar
    // passes; a row dragged from this list and dropped back on it is refused.
    bool acceptFromBar(QDropEvent* event)
    {
        if (event->source() != &m_bar || !event->mimeData()->hasFormat(SpeedBar::itemMimeType())) {
            event->ignore();
            return false;
        }
        // Set before accept(), so the drop counts as a move even if the keys held down propose
        // another action.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return true;
    }

    // Held by reference, so the bar must outlive the list.
    SpeedBar& m_bar;
};

} // namespace

SpeedBarCustomizeDialog::SpeedBarCustomizeDialog(SpeedBar& bar, QWidget* parent)
    : QDialog(parent),
      m_bar(bar),
      m_categories(new QListWidget(this)),
      m_buttons(new ButtonList(bar, this)),
      m_add(new QPushButton(tr("&Add"), this)),
      m_remove(new QPushButton(tr("&Remove"), this)),
      m_close(new QPushButton(tr("Close"), this)),
      m_description(new QLabel(this))
{
    // A bar named "main" gives "dlgCustomizemain", which tells the dialogs of several bars apart.
    setObjectName(QStringLiteral("dlgCustomize") + bar.name());
    setWindowTitle(tr("Customize Toolbar"));
    setModal(false);

    m_categories->setObjectName(QStringLiteral("lstCategories"));
    m_buttons->setObjectName(QStringLiteral("lstButtons"));
    m_add->setObjectName(QStringLiteral("btnAddButton"));
    m_remove->setObjectName(QStringLiteral("btnRemoveButton"));
    m_close->setObjectName(QStringLiteral("btnCloseCustomize"));
    m_close->setDefault(true);

    // Categories are read once, here; a section added to the bar later is not listed in an open
    // dialog.
    for (const SpeedbarSection& section : bar.sections())
        m_categories->addItem(section.caption);

    m_buttons->setColumnCount(2);
    m_buttons->setHeaderLabels({tr("Button"), tr("On the bar")});
    m_buttons->setRootIsDecorated(false);
    m_buttons->setIconSize(QSize(24, 24));
    // Otherwise the last column would take the spare width, which should go to the captions in
    // column 0.
    m_buttons->header()->setStretchLastSection(false);
    m_buttons->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_buttons->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto* categoriesLabel = new QLabel(tr("&Categories:"), this);
    categoriesLabel->setBuddy(m_categories);
    // A list takes no name from its label.
    m_categories->setAccessibleName(tr("Categories"));
    auto* buttonsLabel = new QLabel(tr("&Buttons:"), this);
    buttonsLabel->setBuddy(m_buttons);
    m_buttons->setAccessibleName(tr("Buttons"));
    auto* help = new QLabel(tr("Drag a button onto the tool bar to add it, and drag a button off the tool bar "
                               "to remove it."),
                            this);
    help->setWordWrap(true);
    m_description->setWordWrap(true);
    m_description->setObjectName(QStringLiteral("lblDescription"));

    auto* commands = new QVBoxLayout;
    commands->addWidget(m_add);
    commands->addWidget(m_remove);
    commands->addStretch();
    commands->addWidget(m_close);

    auto* grid = new QGridLayout(this);
    grid->addWidget(categoriesLabel, 0, 0);
    grid->addWidget(buttonsLabel, 0, 1);
    grid->addWidget(m_categories, 1, 0);
    grid->addWidget(m_buttons, 1, 1);
    grid->addLayout(commands, 1, 2);
    grid->addWidget(m_description, 2, 0, 1, 3);
    grid->addWidget(help, 3, 0, 1, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(1, 1);
    resize(520, 340);

    // Connected before the first category is chosen below, so that choosing it fills the button
    // list.
    connect(m_categories, &QListWidget::currentRowChanged, this, [this] { fillButtons(); });
    connect(m_buttons, &QTreeWidget::currentItemChanged, this, [this] { refresh(); });
    connect(m_buttons, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SpeedItem* item = currentItem())
            item->isVisible() ? removeCurrent() : addCurrent();
    });
    connect(m_add, &QPushButton::clicked, this, &SpeedBarCustomizeDialog::addCurrent);
    connect(m_remove, &QPushButton::clicked, this, &SpeedBarCustomizeDialog::removeCurrent);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // A layout change alters no rows, only their Yes/No text, so refresh() is enough and the
    // current row is kept.
    connect(&bar, &SpeedBar::layoutChanged, this, &SpeedBarCustomizeDialog::refresh);
    connect(&bar, &SpeedBar::itemPressed, this, &SpeedBarCustomizeDialog::selectItem);

    fitButtonList();
    if (m_categories->count() > 0)
        m_categories->setCurrentRow(0);
    refresh();
}

// The measured widths depend on font and style. Measuring again rebuilds the list, so the current
// row goes back to the first of the category.
void SpeedBarCustomizeDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitButtonList();
}

void SpeedBarCustomizeDialog::fitButtonList()
{
    // Measured with the buttons of every category in the list, so that the
    // list keeps its width whichever category is shown.
    {
        // Keeps the temporary rows, which carry no name, from running refresh() through
        // currentItemChanged. The block ends before fillButtons(), whose signals are wanted.
        const QSignalBlocker quiet(m_buttons);
        m_buttons->clear();
        for (const SpeedbarSection& section : m_bar.sections())
            for (const SpeedItem* item : section.items) {
                auto* row = new QTreeWidgetItem(m_buttons);
                row->setIcon(0, item->icon());
                row->setText(0, item->caption());
                row->setText(1, tr("Yes"));
            }
        (new QTreeWidgetItem(m_buttons))->setText(1, tr("No"));
        const auto* list = static_cast<const ButtonList*>(m_buttons);
        // Room for the scroll bar is always counted, so its appearance cuts nothing. Columns of
        // 150 and 70, a frame of 1 and a scroll bar of 15 give 150 + 70 + 2 + 15 = 237.
        m_buttons->setMinimumWidth(list->columnWidthNeeded(0) + list->columnWidthNeeded(1) +
                                   2 * m_buttons->frameWidth() + m_buttons->verticalScrollBar()->sizeHint().width());
        m_buttons->clear();
    }
    fillButtons();
}

SpeedBarCustomizeDialog::~SpeedBarCustomizeDialog() = default;

QString SpeedBarCustomizeDialog::currentCategory() const
{
    const QListWidgetItem* row = m_categories->currentItem();
    return row ? row->text() : QString();
}

void SpeedBarCustomizeDialog::setCurrentCategory(const QString& caption)
{
    const QList<QListWidgetItem*> rows = m_categories->findItems(caption, Qt::MatchExactly);
    if (!rows.isEmpty())
        m_categories->setCurrentItem(rows.first());
}

// Null when no row is current or the bar has no button of that name; callers must check.
SpeedItem* SpeedBarCustomizeDialog::currentItem() const
{
    const QTreeWidgetItem* row = m_buttons->currentItem();
    return row ? m_bar.item(row->data(0, kNameRole).toString()) : nullptr;
}

void SpeedBarCustomizeDialog::selectItem(SpeedItem* item)
{
    if (!item)
        return;
    // When this changes the category, the list is refilled before the call returns, so the loop
    // below searches the new rows.
    setCurrentCategory(item->section());
    for (int index = 0; index < m_buttons->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = m_buttons->topLevelItem(index);
        if (row->data(0, kNameRole).toString() == item->name())
            m_buttons->setCurrentItem(row);
    }
}

QStringList SpeedBarCustomizeDialog::listedButtons() const
{
    QStringList names;
    for (int index = 0; index < m_buttons->topLevelItemCount(); ++index)
        names << m_buttons->topLevelItem(index)->data(0, kNameRole).toString();
    return names;
}

// A button already on the bar is left alone, as moveItem() would shift it to the end. With 5
// visible buttons the index is 5, one past the last, which means the end.
void SpeedBarCustomizeDialog::addCurrent()
{
    SpeedItem* item = currentItem();
    if (item && !item->isVisible())
        m_bar.moveItem(item, static_cast<int>(m_bar.visibleItems().size()));
}

void SpeedBarCustomizeDialog::removeCurrent()
{
    if (SpeedItem* item = currentItem())
        item->setVisible(false);
}

void SpeedBarCustomizeDialog::fillButtons()
{
    m_buttons->clear();
    const QString category = currentCategory();
    for (const SpeedbarSection& section : m_bar.sections()) {
        // The loop goes on after a match, so sections that share a caption are listed together.
        if (section.caption != category)
            continue;
        for (const SpeedItem* item : section.items) {
            auto* row = new QTreeWidgetItem(m_buttons);
            row->setIcon(0, item->icon());
            row->setText(0, item->caption());
            row->setData(0, kNameRole, item->name());
        }
    }
    if (m_buttons->topLevelItemCount() > 0)
        m_buttons->setCurrentItem(m_buttons->topLevelItem(0));
    // Fills column 1, left blank above, and also covers a category without buttons, where no row
    // becomes current.
    refresh();
}

// Changes texts and enabled states but never the current row, so it can't set itself off again
// through currentItemChanged.
void SpeedBarCustomizeDialog::refresh()
{
    for (int index = 0; index < m_buttons->topLevelItemCount(); ++index) {
        QTreeWidgetItem* row = m_buttons->topLevelItem(index);
        const SpeedItem* item = m_bar.item(row->data(0, kNameRole).toString());
        row->setText(1, item && item->isVisible() ? tr("Yes") : tr("No"));
    }
    const SpeedItem* item = currentItem();
    m_add->setEnabled(item && !item->isVisible());
    m_remove->setEnabled(item && item->isVisible());
    QString description;
    if (item) {
        // The status text is preferred and the tool tip stands in when it is empty: "Open|Opens a
        // file" shows "Opens a file", and "Open|" shows "Open".
        description = hints::statusPart(item->hint());
        if (description.isEmpty())
            description = hints::toolTipPart(item->hint());
    }
    m_description->setText(description);
}
