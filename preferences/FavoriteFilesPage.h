#pragma once

#include "settings/Settings.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class SpeedBar;
class SpeedItem;
struct OpenDialogState;

// The "Favorite Files" page: up to eight paths, picked with the main window's
// open dialog and kept in alphabetical order without regard to case.
class FavoriteFilesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = settings::key::kListLength;

    explicit FavoriteFilesPage(OpenDialogState& openDialog, QWidget* parent = nullptr);

    // Empties the list and adds every non-empty path, each in its sorted place.
    void setFiles(const QStringList& files);
    // The list's paths in the order shown.
    QStringList files() const;

    void btnBrowseFavClick();
    void lstFavFilesClick();
    void btnDelFilesClick();

private:
    // The dialog styles the page's tool bar with its own.
    friend class TfrmTools;

    QListWidget* lstFavFiles = nullptr;
    SpeedBar* barFavFiles = nullptr;
    SpeedItem *btnDelFiles = nullptr, *btnBrowseFav = nullptr;

    // Inserts after every path that sorts before it or equals it without regard to case.
    void addSorted(const QString& path);

    OpenDialogState& m_openDialog;
};
