#pragma once

#include "platform/StoredLayout.h"

#include <QFlags>
#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <vector>

class QAction;
class QToolButton;
class SpeedBar;
class SpeedBarCustomizeDialog;

// One button of a speed bar. Its caption names it in the customise dialog;
// its hint follows the "|" rule (tool tip before the bar, status text after).
// A button that stands for a window's command shows that command's enabled
// state and check mark and keeps no state of its own. Otherwise a button with
// a group index above 0 keeps a down state: pressing it puts it down and
// raises the others of its group on the same bar.
class SpeedItem : public QObject {
    Q_OBJECT
public:
    enum AllUp { KeepOneDown, AllowAllUp };

    QString name() const { return objectName(); }
    QString section() const { return m_section; }
    SpeedBar* bar() const { return m_bar; }
    // The action behind the button: its tool tip and status tip carry the hint.
    QAction* action() const { return m_action; }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    QIcon icon() const;
    void setIcon(const QIcon& icon);
    // Text shown with the glyph when not empty (the stored "BtnCaption").
    QString buttonCaption() const { return m_buttonCaption; }
    void setButtonCaption(const QString& text);

    // The button shows command's enabled state and check mark from now on;
    // pressing it changes neither, only the command's handler does.
    void showStateOf(QAction* command);
    QAction* command() const { return m_command.data(); }

    bool isEnabled() const;
    void setEnabled(bool enabled);
    // Visible means placed on the bar.
    bool isVisible() const;
    void setVisible(bool visible);

    int group() const { return m_group; }
    AllUp allUp() const { return m_allUp; }
    void setGroup(int group, AllUp allUp = KeepOneDown);
    bool isDown() const;
    // Only a grouped button goes down; putting one down raises the rest of its
    // group. A button whose group must keep one down cannot be raised this way.
    void setDown(bool down);

    // The button's position inside the bar as laid out (the stored "Left" and
    // "Top"); the bar packs its visible buttons from its offsets.
    int left() const;
    int top() const;

    // Presses the button as the user would: the down state follows the group
    // rules and clicked() is emitted. Nothing happens while it is disabled.
    void click();

signals:
    void clicked();

private:
    friend class SpeedBar;
    SpeedItem(SpeedBar* bar, const QString& section, const QString& name);
    void onTriggered(bool checked);

    SpeedBar* m_bar;
    QString m_section;
    QAction* m_action;
    QPointer<QAction> m_command;
    QString m_caption;
    QString m_hint;
    QString m_buttonCaption;
    int m_group = 0;
    AllUp m_allUp = KeepOneDown;
};

// A named group of a bar's buttons; the customise dialog shows sections as
// its categories.
struct SpeedbarSection {
    QString caption;
    std::vector<SpeedItem*> items;
};

// The program's sectioned tool bar. It docks at the four edges of a
// QMainWindow; when docked its thickness is twice the button offset across
// the bar plus the button size, unless a thickness is set explicitly. Its
// layout (position, button size and the buttons on it in their order) is
// kept in a section of the settings file named by the owning form's class
// name and the bar's name.
// The bar's window title is what a screen reader calls it ("Main tool bar");
// its name stays the internal one the settings use.
class SpeedBar : public QToolBar, public StoredLayout {
    Q_OBJECT
public:
    // Bit i stands for member i of optionNames().
    enum Option { AllowDrag = 0x1, FlatButtons = 0x2 };
    Q_DECLARE_FLAGS(Options, Option)

    // Whether Tab stops at the bar's buttons. A dialog's bar takes part in
    // its keyboard use: Tab reaches each enabled button, Enter or Space
    // presses it. A window's tool bar keeps the focus in the window's text.
    enum class KeyboardAccess { None, TabStops };

    // Where the bar is docked, as stored under "Position".
    enum Position { Top = 1, Bottom = 2, Left = 3, Right = 4 };
    Q_ENUM(Position)

    static constexpr int kButtonSpacing = 1;
    static constexpr int kMinButtonExtent = 4;
    static constexpr int kMaxButtonExtent = 256;
    static constexpr int kMaxButtonOffset = 64;

    SpeedBar(const QString& name, const QString& ownerClassName, QWidget* parent = nullptr);
    ~SpeedBar() override;

    QString name() const { return objectName(); }
    QString ownerClassName() const { return m_ownerClassName; }

    // Adds a button at the end of the bar and of its section (made when new).
    SpeedItem* addItem(const QString& section, const QString& name, const QString& caption, const QString& hint,
                       const QIcon& icon);
    SpeedItem* item(const QString& name) const;
    // Every button in the bar's order, those not on the bar included.
    const std::vector<SpeedItem*>& items() const { return m_order; }
    std::vector<SpeedItem*> visibleItems() const;
    const std::vector<SpeedbarSection>& sections() const { return m_sections; }
    // Moves a button to the place before the visible button at index (or to
    // the end) and puts it on the bar.
    void moveItem(SpeedItem* item, int visibleIndex);
    // The names of the buttons on the bar, in their order.
    QStringList arrangement() const;
    // Puts exactly the named buttons on the bar, in that order (unknown names
    // are skipped), and takes the others off. Nothing changes and nothing is
    // signalled when the bar shows them so already.
    void setArrangement(const QStringList& names);

    Options options() const { return m_options; }
    void setOptions(Options options);
    // The options as stored: "[sbAllowDrag,sbFlatBtns]", "[sbAllowDrag]", "[]".
    QString optionsText() const;
    // Reads the stored form; names are matched without regard to case and
    // unknown ones are skipped. Returns false, changing nothing, when the text
    // is not a bracketed list.
    bool setOptionsText(const QString& text);
    static QStringList optionNames();

    KeyboardAccess keyboardAccess() const { return m_keyboardAccess; }
    void setKeyboardAccess(KeyboardAccess access);

    int layoutVersion() const { return m_layoutVersion; }
    void setLayoutVersion(int version) { m_layoutVersion = version; }

    // The button size as set and stored (the stored "BtnWidth" and "BtnHeight").
    QSize buttonSize() const { return m_buttonSize; }
    void setButtonSize(const QSize& size);
    // The size every button of the bar is laid out at: the button size, or
    // more where a caption shown under the glyphs needs the room in this
    // style and font, so that no caption is cut.
    QSize shownButtonSize() const;
    int buttonWidth() const { return m_buttonSize.width(); }
    void setButtonWidth(int width) { setButtonSize({width, m_buttonSize.height()}); }
    int buttonHeight() const { return m_buttonSize.height(); }
    void setButtonHeight(int height) { setButtonSize({m_buttonSize.width(), height}); }

    int buttonOffsetHorizontal() const { return m_offsetHorizontal; }
    int buttonOffsetVertical() const { return m_offsetVertical; }
    void setButtonOffsets(int horizontal, int vertical);
    void setButtonOffsetHorizontal(int offset) { setButtonOffsets(offset, m_offsetVertical); }
    void setButtonOffsetVertical(int offset) { setButtonOffsets(m_offsetHorizontal, offset); }

    // The height when docked at the top or bottom, the width when docked at
    // the left or right (the stored "Height" and "Width").
    int thickness() const;
    // Fixes the thickness (never less than the offset plus the button) until
    // the bar is docked at another edge or fitThickness() is called.
    void setThickness(int thickness);
    // Back to twice the offset plus the button size.
    void fitThickness();

    // The edge of its main window the bar is docked at.
    Position position() const;
    // Docks the bar at that edge of its main window.
    void setPosition(Position position);

    // Opens the modeless customise dialog, or raises the one already open.
    SpeedBarCustomizeDialog* openCustomizeDialog();
    SpeedBarCustomizeDialog* customizeDialog() const;
    bool isCustomizing() const;

    // Where a dragged button dropped at pos (bar coordinates) would go, as a
    // visible index for moveItem().
    int dropIndexAt(const QPoint& pos) const;

    std::string layoutSection() const override;
    void saveLayout(ProfileFile& file) const override;
    void restoreLayout(const ProfileFile& file) override;

    // The drag-and-drop format that carries a button's name between the bar
    // and its customise dialog.
    static QString itemMimeType();

signals:
    void positionChanged(SpeedBar::Position position);
    // The mouse moved over the bar or one of its buttons.
    void mouseMoved();
    // Buttons were put on the bar, taken off it or moved.
    void layoutChanged();
    // A button was pressed while the customise dialog is open.
    void itemPressed(SpeedItem* item);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class SpeedItem;

    void insertIntoBar(SpeedItem* item, SpeedItem* before);
    void configureButton(SpeedItem* item);
    void configureButtons();
    // Everything of a button but its size.
    void styleButton(SpeedItem* item);
    QToolButton* buttonOf(const SpeedItem* item) const;
    SpeedItem* itemOfButton(QObject* button) const;
    void releaseGroup(const SpeedItem* down);
    void applyThickness();
    void updatePosition();
    QSize glyphSize() const;
    QPoint positionOf(const SpeedItem* item) const;
    SpeedItem* acceptableDrag(const QDropEvent* event) const;
    void startButtonDrag(SpeedItem* item);

    QString m_ownerClassName;
    std::vector<SpeedItem*> m_order;
    std::vector<SpeedbarSection> m_sections;
    Options m_options{AllowDrag, FlatButtons};
    KeyboardAccess m_keyboardAccess = KeyboardAccess::None;
    int m_layoutVersion = 0;
    QSize m_buttonSize{23, 23};
    int m_offsetHorizontal = 3;
    int m_offsetVertical = 3;
    int m_explicitThickness = 0; // 0: fitted
    Position m_position = Top; // the last edge reported by positionChanged()
    QPointer<SpeedBarCustomizeDialog> m_customizeDialog;
    SpeedItem* m_pressedItem = nullptr;
    QPoint m_pressPoint;
    bool m_droppedOnBar = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SpeedBar::Options)
