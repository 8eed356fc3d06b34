#pragma once

#include <QLabel>

// One panel of a status bar. A screen reader reads its text (such as "1:1"
// or "42 bytes") as its name, and what it shows ("Line and column") as its
// description, so that an empty panel is still known for what it is. Every
// change of the text is announced as a change of the name.
class StatusPanel final : public QLabel {
    Q_OBJECT
public:
    StatusPanel(const QString& shows, QWidget* parent);

    // What the panel shows, such as "Line and column".
    QString shows() const { return m_shows; }

private:
    QString m_shows;
};
