#pragma once

#include <QListWidget>

// The suggestion list of the spelling dialog. After every selection that the
// user makes with the mouse or the keyboard it raises OnChange while an item
// is selected, also when the selection stayed on the same item; a double
// click anywhere in the list raises OnDblClick.
class TNewListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TNewListBox(QWidget* parent = nullptr);

    // The selected row, or -1.
    int selectedIndex() const;

signals:
    void OnChange(TNewListBox* sender);
    void OnDblClick();

protected:
    virtual void Change();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectionNotified();

    // The index the last notification saw; it stays -1, so every
    // notification with a selection raises OnChange.
    const int m_lastIndex = -1;
};
