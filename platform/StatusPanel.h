#pragma once

#include <QLabel>

// One panel of a status bar. A screen reader announces it by what it shows
// (its accessible name, such as "Line and column") and reads its text as
// the value, so that an empty panel is still known for what it is.
class StatusPanel final : public QLabel {
    Q_OBJECT
public:
    StatusPanel(const QString& shows, QWidget* parent);
};
