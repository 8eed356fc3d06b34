/*
 * Edits a working copy of the open dialog's filters, with one list row per pair. LoadFilters fills
 * the copy and the list, the buttons change both in step, and filterString joins the copy again
 * for the caller. The page moves between three states: browsing, a row highlighted, and editing a
 * new or existing pair. enterState sets the buttons for a state, while the edits, the default box
 * and the highlight are set separately by each handler. Changes to the default go straight to the
 * shared dialog state through takeDefault, so Cancel does not take them back.
 */
#include "preferences/FilterPage.h"

#include "core/FilterString.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Glyphs.h"
#include "platform/OpenDialogState.h"
#include "platform/SpeedBar.h"
#include "preferences/ListBox.h"
#include "preferences/YesNoQuestion.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using filterstring::FilterList;

constexpr int kDesignButtonExtent = 40;

// A description of "Text files" and a pattern of "*.txt" give "Text files|*.txt", the form the
// joined filter string also uses for a pair.
QString itemText(const filterstring::Filter& filter)
{
    return QString::fromStdString(filter.description) + QLatin1Char('|') + QString::fromStdString(filter.pattern);
}

// A string_view need not end in a null character, so the length is passed along.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The controls must exist first, as the three calls after it use their pointers. The list stays
// empty until LoadFilters.
FilterPage::FilterPage(OpenDialogState& openDialog, QWidget* parent) : QWidget(parent), m_openDialog(openDialog)
{
    createControls();
    enterState(State::Browsing);
    hideEdits();
    resetDefaultBox();
}

void FilterPage::createControls()
{
    lstFilters = new QListWidget(this);
    lstFilters->setObjectName(QStringLiteral("lstFilters"));
    lstFilters->setAccessibleName(QStringLiteral("Filters"));
    lstFilters->setAccessibleDescription(QStringLiteral("The filters of the open and save dialogs"));
    lstFilters->setSelectionMode(QAbstractItemView::SingleSelection);
    listbox::onClick(lstFilters, [this] { commandguard::run(this, [this] { lstFiltersClick(); }); });
    connect(lstFilters, &QListWidget::itemDoubleClicked, this,
            commandguard::wrap(this, [this] { lstFiltersDblClick(); }));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlFilters"));
    barFilters = new SpeedBar(QStringLiteral("barFilters"), QStringLiteral("TfrmTools"), panel);
    barFilters->setWindowTitle(QStringLiteral("Filter buttons"));
    barFilters->setOptions(SpeedBar::FlatButtons);
    barFilters->setButtonOffsets(4, 8);
    barFilters->setKeyboardAccess(SpeedBar::KeyboardAccess::TabStops);
    // One row of the button table. The item field points at the member that the loop below fills,
    // so the buttons enter the bar in table order.
    struct Button {
        SpeedItem** item;
        const char* name;
        const char* text;
        const char* caption;
        const char* glyph;
        void (FilterPage::*handler)();
    };
    // New and Cancel are never shown together; they take turns in the first place.
    const Button buttons[] = {
        {&btnNew, "btnNew", "New", "New Filter", "filternew", &FilterPage::btnNewClick},
        {&btnCan, "btnCan", "Cancel", "Cancel Operation", "btncan", &FilterPage::btnCanClick},
        {&btnEdit, "btnEdit", "Edit", "Edit Highlighted Filter", "btnedit", &FilterPage::btnEditClick},
        {&btnAdd, "btnAdd", "Add", "Add/Apply New Filter", "btnadd", &FilterPage::btnAddClick},
        {&btnDelete, "btnDelete", "Delete", "Delete Highlighted Filter", "filterdelete", &FilterPage::btnDeleteClick},
    };
    for (const Button& button : buttons) {
        const QString caption = QString::fromLatin1(button.caption);
        *button.item = barFilters->addItem(QStringLiteral("Open/Save Filters"), QString::fromLatin1(button.name),
                                           caption, caption + QLatin1Char('|'),
                                           glyphs::icon(button.glyph));
        (*button.item)->setButtonCaption(QString::fromLatin1(button.text));
        // Copied out of the table because the lambda outlives it: the array is gone when
        // createControls returns.
        const auto handler = button.handler;
        connect(*button.item, &SpeedItem::clicked, this,
                [this, handler] { commandguard::run(this, [this, handler] { (this->*handler)(); }); });
    }

    barFilters->setButtonSize({kDesignButtonExtent, kDesignButtonExtent});

    lblDescription = new QLabel(QStringLiteral("Filter Description:"), panel);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    edtDescription = new QLineEdit(panel);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    lblDescription->setBuddy(edtDescription);
    lblExtension = new QLabel(QStringLiteral("Extension:"), panel);
    lblExtension->setObjectName(QStringLiteral("lblExtension"));
    edtExtension = new QLineEdit(panel);
    edtExtension->setObjectName(QStringLiteral("edtExtension"));
    lblExtension->setBuddy(edtExtension);
    chkSetDefault = new QCheckBox(QStringLiteral("Set as default filter"), panel);
    chkSetDefault->setObjectName(QStringLiteral("chkSetDefault"));
    connect(chkSetDefault, &QCheckBox::clicked, this, commandguard::wrap(this, [this] { chkSetDefaultClick(); }));

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(barFilters);
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(4, 0, 4, 0);
    fields->addWidget(lblDescription);
    fields->addWidget(edtDescription);
    fields->addWidget(lblExtension);
    fields->addWidget(edtExtension);
    fields->addSpacing(4);
    fields->addWidget(chkSetDefault);
    fields->addStretch(1);
    panelLayout->addLayout(fields, 1);
    // Wide enough for the buttons when all four places are filled, Add
    // showing its longer caption, Update.
    btnAdd->setButtonCaption(QStringLiteral("Update"));
    const int button = barFilters->shownButtonSize().width();
    btnAdd->setButtonCaption(QStringLiteral("Add"));
    // Four places are enough for five buttons because New and Cancel share one. With a shown width
    // of 40, the buttons take 160 pixels plus four spacings, and 24 more are added for the edges.
    panel->setFixedWidth(4 * (button + SpeedBar::kButtonSpacing) + 2 * 8 + 8);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 0, 6);
    layout->setSpacing(6);
    layout->addWidget(lstFilters, 1);
    layout->addWidget(panel);
}

// Rebuilds the working copy and the rows in the same order, which is what lets the other methods
// use a row number as an index into the copy. Signals are off so that clearing a highlighted list
// does not run lstFiltersClick.
void FilterPage::LoadFilters()
{
    enterState(State::Browsing);
    m_filters = FilterList(m_openDialog.filter.toStdString(), m_openDialog.filterIndex);
    const QSignalBlocker blocker(lstFilters);
    lstFilters->clear();
    for (const filterstring::Filter& filter : m_filters.filters())
        lstFilters->addItem(itemText(filter));
}

QString FilterPage::filterString() const
{
    return QString::fromStdString(filterstring::join(m_filters.filters()));
}

// The rows of lstFilters stay, so a row number can lie past the end of the working copy until
// LoadFilters runs again.
void FilterPage::releaseLists()
{
    m_filters = FilterList();
}

void FilterPage::takeDefault()
{
    m_openDialog.filterIndex = m_filters.defaultIndex();
}

// Also ends an edit in progress: clicking a row hides and empties the edits, and nothing typed is
// kept.
void FilterPage::lstFiltersClick()
{
    const int row = highlighted();
    if (row < 0)
        return;
    // The default index counts from 1 and rows from 0, so row 2 is the default when the index is
    // 3.
    chkSetDefault->setChecked(row + 1 == m_filters.defaultIndex());
    chkSetDefault->setEnabled(true);
    enterState(State::Highlighted);
    hideEdits();
    edtDescription->clear();
    edtExtension->clear();
}

void FilterPage::lstFiltersDblClick()
{
    btnEditClick();
}

// Serves the Edit button and a double click. It loads the highlighted pair into the edits and
// leaves the list alone until btnAddClick applies the change.
void FilterPage::btnEditClick()
{
    const int row = highlighted();
    if (row < 0)
        return;
    chkSetDefault->setEnabled(true);
    // btnAddClick reads this mode later to decide between changing the row and appending a pair.
    FilterEditMode = EditMode::Edit;
    enterState(State::Editing);
    btnAdd->setButtonCaption(QStringLiteral("Update"));
    showEdits();
    // The rows can outlast the working copy, so the index is checked before the pair is read.
    if (static_cast<std::size_t>(row) < m_filters.size()) {
        edtExtension->setText(QString::fromStdString(m_filters.filters()[row].pattern));
        edtDescription->setText(QString::fromStdString(m_filters.filters()[row].description));
    }
    if (row + 1 == m_filters.defaultIndex())
        chkSetDefault->setChecked(true);
}

void FilterPage::btnNewClick()
{
    FilterEditMode = EditMode::New;
    showEdits();
    // The protected pair stands in the edits: Add takes nothing until both are changed.
    edtExtension->setText(qText(FilterList::kProtectedPattern));
    edtDescription->setText(qText(FilterList::kProtectedDescription));
    enterState(State::Editing);
    btnAdd->setButtonCaption(QStringLiteral("Add"));
    chkSetDefault->setEnabled(true);
}

// Applies the edits in either mode. The working copy decides first, and the row is written only
// once it has accepted the pair. With three filters, a new pair gets position 3, while an edit of
// row 1 keeps position 1.
void FilterPage::btnAddClick()
{
    const filterstring::Filter filter{edtDescription->text().toStdString(), edtExtension->text().toStdString()};
    const FilterList::Default makeDefault =
        chkSetDefault->isChecked() ? FilterList::Default::Make : FilterList::Default::Keep;
    const int row = highlighted();
    const bool adding = FilterEditMode == EditMode::New;
    const std::size_t position = adding ? m_filters.size() : static_cast<std::size_t>(row);
    // With no row highlighted, the cast above has turned -1 into a huge position, so an edit must
    // stop here before change sees it.
    if (!adding && row < 0)
        return;
    const FilterList::Refusal refusal =
        adding ? m_filters.add(filter, makeDefault) : m_filters.change(position, filter, makeDefault);
    // Each refusal returns before the page leaves the editing state, so the edits stay open with
    // the typed text for another try.
    switch (refusal) {
    case FilterList::Refusal::None:
        break;
    case FilterList::Refusal::NotNew:
        dialogs::inform(this, dialogs::headed(QStringLiteral(
                                  "A new description and/or extension must be entered before adding filter!")));
        return;
    case FilterList::Refusal::TooLong:
        // A stored filter list holds 255 characters; past that it would lose its newest pairs.
        dialogs::inform(this, dialogs::headed(QStringLiteral("This filter would make the filter list %1 characters "
                                                             "long; it can hold %2.\rShorten the filter, or delete "
                                                             "another one first.")
                                                  .arg(m_filters.lengthWith(position, filter))
                                                  .arg(filterstring::kMaxLength)));
        return;
    case FilterList::Refusal::Protected:
        return;
    }
    // The call above may have made this pair the default, so the index is passed on to the open
    // dialog.
    takeDefault();
    const QSignalBlocker blocker(lstFilters);
    // Mirrors the position used in the working copy: a new pair goes last in both, and a changed
    // one keeps its row.
    if (adding)
        lstFilters->addItem(itemText(filter));
    else
        lstFilters->item(row)->setText(itemText(filter));
    resetDefaultBox();
    enterState(State::Browsing);
    hideEdits();
}

// Removes the highlighted filter after a question. A protected pair is refused with a message and
// stays highlighted.
void FilterPage::btnDeleteClick()
{
    const int row = highlighted();
    if (row < 0)
        return;
    if (static_cast<std::size_t>(row) >= m_filters.size())
        return;
    if (FilterList::isProtected(m_filters.filters()[row])) {
        dialogs::inform(this, dialogs::headed(QStringLiteral("This filter cannot be deleted!")));
        return;
    }
    if (questions::askYesNo(this, QStringLiteral("Are you sure you wish to delete this filter?"))) {
        // The pair and its row go together, since removing just one would shift every later row
        // against its pair.
        m_filters.remove(static_cast<std::size_t>(row));
        takeDefault();
        // Taking out the highlighted row can move the highlight, which would run lstFiltersClick
        // in the middle of the removal.
        const QSignalBlocker blocker(lstFilters);
        delete lstFilters->takeItem(row);
    }
    // Runs after a No as well, so either answer brings the page back to browsing with no
    // highlight.
    resetDefaultBox();
    enterState(State::Browsing);
    hideEdits();
    listbox::highlight(lstFilters, -1);
}

// Cancel is shown for a highlighted row too, where it only drops the highlight. After an edit, the
// typed text is left in the hidden fields; New and Edit write over it.
void FilterPage::btnCanClick()
{
    enterState(State::Browsing);
    hideEdits();
    listbox::highlight(lstFilters, -1);
    resetDefaultBox();
}

// Only ticking acts. Unticking leaves the default where it is, so it moves when another filter is
// made the default.
void FilterPage::chkSetDefaultClick()
{
    if (!chkSetDefault->isChecked())
        return;
    // The index counts from 1: highlighted row 0 becomes default index 1.
    m_filters.setDefaultIndex(highlighted() + 1);
    takeDefault();
}

// Browsing offers only New; a highlighted row offers Cancel, Edit and Delete; editing offers
// Cancel and Add. New and Cancel are hidden rather than disabled because they share a place.
void FilterPage::enterState(State state)
{
    btnNew->setVisible(state == State::Browsing);
    btnCan->setVisible(state != State::Browsing);
    btnAdd->setEnabled(state == State::Editing);
    btnEdit->setEnabled(state == State::Highlighted);
    btnDelete->setEnabled(state == State::Highlighted);
}

void FilterPage::showEdits()
{
    // The casts give the braced list a single element type; labels and line edits mixed would not
    // compile in this loop.
    for (QWidget* control : {static_cast<QWidget*>(lblDescription), static_cast<QWidget*>(edtDescription),
                             static_cast<QWidget*>(lblExtension), static_cast<QWidget*>(edtExtension)})
        control->show();
}

void FilterPage::hideEdits()
{
    for (QWidget* control : {static_cast<QWidget*>(lblDescription), static_cast<QWidget*>(edtDescription),
                             static_cast<QWidget*>(lblExtension), static_cast<QWidget*>(edtExtension)})
        control->hide();
}

// setChecked does not emit clicked, so clearing the box here does not reach chkSetDefaultClick and
// the stored default is kept.
void FilterPage::resetDefaultBox()
{
    chkSetDefault->setChecked(false);
    chkSetDefault->setEnabled(false);
}

int FilterPage::highlighted() const
{
    return listbox::highlighted(lstFilters);
}
