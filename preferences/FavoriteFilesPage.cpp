/*
 * Keeps a sorted list of paths that the user extends through the file dialog and shortens with a
 * confirmed delete. The list widget is the only store: setFiles fills it and files reads it back,
 * so the caller has to fetch the result. Both setFiles and the Browse button insert through
 * addSorted, which holds the order. The open dialog's state is shared with the rest of the
 * program, and browsing changes its file name.
 */
#include "preferences/FavoriteFilesPage.h"

#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Glyphs.h"
#include "platform/OpenDialogState.h"
#include "platform/SpeedBar.h"
#include "preferences/ListBox.h"
#include "preferences/YesNoQuestion.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>

FavoriteFilesPage::FavoriteFilesPage(OpenDialogState& openDialog, QWidget* parent)
    : QWidget(parent), m_openDialog(openDialog)
{
    lstFavFiles = new QListWidget(this);
    lstFavFiles->setObjectName(QStringLiteral("lstFavFiles"));
    lstFavFiles->setAccessibleName(QStringLiteral("Favorite files"));
    lstFavFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    listbox::onClick(lstFavFiles, [this] { commandguard::run(this, [this] { lstFavFilesClick(); }); });

    barFavFiles = new SpeedBar(QStringLiteral("barFavFiles"), QStringLiteral("TfrmTools"), this);
    barFavFiles->setWindowTitle(QStringLiteral("Favorite file buttons"));
    barFavFiles->setOrientation(Qt::Vertical);
    barFavFiles->setOptions(SpeedBar::FlatButtons);
    barFavFiles->setButtonOffsets(4, 4);
    barFavFiles->setKeyboardAccess(SpeedBar::KeyboardAccess::TabStops);
    barFavFiles->setButtonSize({44, 44});
    // Builds one button and ties it to a member function. The handler pointer is captured by
    // value, as the click comes long after this call has returned.
    const auto add = [this](const char* name, const char* text, const QString& caption, const char* glyph,
                            void (FavoriteFilesPage::*handler)()) {
        SpeedItem* item = barFavFiles->addItem(QStringLiteral("Favorite Files"), QString::fromLatin1(name), caption,
                                               caption + QLatin1Char('|'),
                                               glyphs::icon(glyph));
        item->setButtonCaption(QString::fromLatin1(text));
        connect(item, &SpeedItem::clicked, this, [this, handler] { commandguard::run(this, [this, handler] { (this->*handler)(); }); });
        return item;
    };
    btnDelFiles = add("btnDelFiles", "Delete", QStringLiteral("Delete Highlighted File"), "btndelfiles",
                      &FavoriteFilesPage::btnDelFilesClick);
    btnBrowseFav = add("btnBrowseFav", "Browse", QStringLiteral("Browse for Favorite File"), "btnbrowsefav",
                       &FavoriteFilesPage::btnBrowseFavClick);
    // Nothing is highlighted yet; the first click in the list enables the button.
    btnDelFiles->setEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 0, 6);
    layout->setSpacing(6);
    layout->addWidget(lstFavFiles, 1);
    layout->addWidget(barFavFiles, 0, Qt::AlignTop);
}

void FavoriteFilesPage::setFiles(const QStringList& files)
{
    {
        const QSignalBlocker blocker(lstFavFiles);
        lstFavFiles->clear();
    }
    // The paths may come in any order, since addSorted finds the place of each. It blocks the
    // list's signals itself, so the blocker above covers only the clearing.
    for (const QString& path : files)
        if (!path.isEmpty())
            addSorted(path);
}

QStringList FavoriteFilesPage::files() const
{
    QStringList paths;
    for (int i = 0; i < lstFavFiles->count(); ++i)
        if (!lstFavFiles->item(i)->text().isEmpty())
            paths << lstFavFiles->item(i)->text();
    return paths;
}

void FavoriteFilesPage::btnBrowseFavClick()
{
    // Checked before the dialog opens, so the user does not pick a file in vain. With one path
    // fewer than kMaxFiles the pick is still accepted and fills the list.
    if (lstFavFiles->count() >= kMaxFiles) {
        dialogs::inform(this, dialogs::headed(QStringLiteral("You are only allowed to enter %1 favorite files!\r"
                                                             "Please delete one or more to add to your favorite files.")
                                                  .arg(kMaxFiles)));
        return;
    }
    // The dialog starts without a file name but with the shared filter and folder. After a cancel
    // the shared name stays empty.
    m_openDialog.fileName.clear();
    dialogs::FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = m_openDialog.filter;
    request.filterIndex = m_openDialog.filterIndex;
    request.initialDirectory = m_openDialog.initialDirectory;
    request.fileName = m_openDialog.fileName;
    const auto answer = dialogs::current().openFile(this, request);
    if (!answer || answer->path.isEmpty())
        return;
    // The open dialog keeps the pick, so the next File > Open starts with it.
    m_openDialog.fileName = answer->path;
    addSorted(answer->path);
}

void FavoriteFilesPage::lstFavFilesClick()
{
    btnDelFiles->setEnabled(true);
}

void FavoriteFilesPage::btnDelFilesClick()
{
    const int row = listbox::highlighted(lstFavFiles);
    if (row < 0)
        return;
    if (questions::askYesNo(this, QStringLiteral("Are you sure you wish to delete this favorite file?"))) {
        // Taking out the highlighted row can move the highlight to a neighbour, which would run
        // the click handler. takeItem gives up ownership, so the item is deleted here.
        const QSignalBlocker blocker(lstFavFiles);
        delete lstFavFiles->takeItem(row);
    }
    // Reached after either answer: a No also drops the highlight and disables Delete.
    listbox::highlight(lstFavFiles, -1);
    btnDelFiles->setEnabled(false);
}

// Walks past every row that sorts before the path or equals it. With "a.txt" and "C.txt" listed,
// "B.txt" passes row 0, stops at row 1 and goes between them. "A.txt" would land after "a.txt";
// equal paths are not merged. The walk relies on the rows being sorted already.
void FavoriteFilesPage::addSorted(const QString& path)
{
    int row = 0;
    while (row < lstFavFiles->count() &&
           QString::compare(lstFavFiles->item(row)->text(), path, Qt::CaseInsensitive) <= 0)
        ++row;
    const QSignalBlocker blocker(lstFavFiles);
    lstFavFiles->insertItem(row, path);
}
