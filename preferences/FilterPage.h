#pragma once

#include "core/FilterList.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class SpeedBar;
class SpeedItem;
struct OpenDialogState;

// The "Open/Save Filters" page: the filters of the open and save dialogs, one
// "description|pattern" item each, and the default filter, which is the open
// dialog's filter index. The index changes at once; the filter string only
// when the dialog is left with Close (filterString()).
class FilterPage : public QWidget {
    Q_OBJECT
public:
    enum class EditMode { New, Edit };

    explicit FilterPage(OpenDialogState& openDialog, QWidget* parent = nullptr);

    // Fills the page from the open dialog's filter string, in the browsing state.
    void LoadFilters();
    // The filter string the list now makes, cut to the length a stored value holds.
    QString filterString() const;
    // Drops the working list when the dialog closes.
    void releaseLists();

    void lstFiltersClick();
    void lstFiltersDblClick();
    void btnEditClick();
    void btnNewClick();
    void btnAddClick();
    void btnDeleteClick();
    void btnCanClick();
    void chkSetDefaultClick();

private:
    // The dialog styles the page's tool bar with its own.
    friend class TfrmTools;

    QListWidget* lstFilters = nullptr;
    SpeedBar* barFilters = nullptr;
    SpeedItem *btnNew = nullptr, *btnCan = nullptr, *btnEdit = nullptr, *btnAdd = nullptr, *btnDelete = nullptr;
    QLabel *lblDescription = nullptr, *lblExtension = nullptr;
    QLineEdit *edtDescription = nullptr, *edtExtension = nullptr;
    QCheckBox* chkSetDefault = nullptr;

    EditMode FilterEditMode = EditMode::New;

    enum class State { Browsing, Highlighted, Editing };

    void createControls();
    void enterState(State state);
    void showEdits();
    void hideEdits();
    // The default box off and out of reach, as every way back to browsing leaves it.
    void resetDefaultBox();
    int highlighted() const;
    // The list's default becomes the open dialog's filter index at once.
    void takeDefault();

    OpenDialogState& m_openDialog;
    // Parallel to lstFilters: item i is pair i, description "|" pattern.
    filterstring::FilterList m_filters;
};
