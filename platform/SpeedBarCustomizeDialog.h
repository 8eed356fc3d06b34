#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class SpeedBar;
class SpeedItem;

// The modeless dialog in which the user puts a speed bar's buttons on the bar
// and takes them off again: the categories are the bar's sections; a button
// is added by dragging it onto the bar or with Add, and removed by dragging
// it off the bar or with Remove. While it is open the bar's buttons are
// dragged instead of pressed.
class SpeedBarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    SpeedBarCustomizeDialog(SpeedBar& bar, QWidget* parent = nullptr);
    ~SpeedBarCustomizeDialog() override;

    SpeedBar& bar() const { return m_bar; }

    QString currentCategory() const;
    void setCurrentCategory(const QString& caption);
    // The button chosen in the list, or nullptr.
    SpeedItem* currentItem() const;
    // Shows the button's category and chooses the button.
    void selectItem(SpeedItem* item);

    // The buttons of the current category, in section order, as listed.
    QStringList listedButtons() const;

    // Puts the chosen button at the end of the bar / takes it off the bar.
    void addCurrent();
    void removeCurrent();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Makes the list of buttons wide enough for the longest caption of any category.
    void fitButtonList();
    void fillButtons();
    void refresh();

    SpeedBar& m_bar;
    QListWidget* m_categories;
    QTreeWidget* m_buttons;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_close;
    QLabel* m_description;
};
