/*
 * Shows a tool bar whose buttons can be dragged about, taken off and put back, and stores that
 * layout in a profile file. A button is an item around a QAction; the bar keeps its items, shown
 * and hidden, in m_order, and the actions' visible flags tell which are shown. Code that changes
 * the order updates m_order first and then puts the actions into the QToolBar in the same
 * sequence, which gives them new widgets that need styling and sizing again. The edge comes from
 * the main window when there is one. While the customise dialog exists, presses on buttons start
 * drags instead of clicks.
 */
#include "platform/SpeedBar.h"

#include "core/ProfileFile.h"
#include "core/Strings.h"
#include "platform/Dialogs.h"
#include "platform/Hints.h"
#include "platform/SharedStyle.h"
#include "platform/SpeedBarCustomizeDialog.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

// The place of a name is the number of its bit in the options: sbAllowDrag is bit 0 (value 1),
// sbFlatBtns bit 1 (value 2). The order must therefore stay in step with the option flags.
constexpr std::array kOptionNames{"sbAllowDrag", "sbFlatBtns"};

// A stored layout can list at most this many buttons; a larger count in a
// damaged file is not taken at its word.
constexpr long long kMaxStoredButtons = 1024;

// The bar's frame and item margins are its button offsets, set on its layout,
// so the style adds none of its own; the buttons stand one pixel apart.
class BarStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // The spacing is the same constant that positionOf() counts with, so the computed places agree
    // with what the layout does.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ToolBarFrameWidth:
        case PM_ToolBarItemMargin:
            return 0;
        case PM_ToolBarItemSpacing:
            return SpeedBar::kButtonSpacing;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // The overflow button's arrow comes from the program's one set.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        return QApplication::style()->standardIcon(icon, option, widget);
    }
};

// A stored integer: missing or empty gives fallback, malformed gives 0.
long long storedInteger(const ProfileFile& file, const std::string& section, const char* key,
                        long long fallback)
{
    // Reading with an empty default makes a missing key and an empty value look alike, and both
    // take the fallback. A text such as "abc" is present but no number, so it gives 0 and not the
    // fallback.
    const std::string text = file.readString(section, key, "");
    if (strings::trimmed(text).empty())
        return fallback;
    return parseProfileInteger(text).value_or(0);
}

bool isVertical(SpeedBar::Position position)
{
    return position == SpeedBar::Left || position == SpeedBar::Right;
}

// The number comes from a file, so it is compared with the known edges before the cast; any other
// number gives no position.
std::optional<SpeedBar::Position> positionFromNumber(long long number)
{
    switch (number) {
    case SpeedBar::Top:
    case SpeedBar::Bottom:
    case SpeedBar::Left:
    case SpeedBar::Right:
        return static_cast<SpeedBar::Position>(number);
    default:
        return std::nullopt;
    }
}

Qt::ToolBarArea areaOf(SpeedBar::Position position)
{
    switch (position) {
    case SpeedBar::Top:
        return Qt::TopToolBarArea;
    case SpeedBar::Bottom:
        return Qt::BottomToolBarArea;
    case SpeedBar::Left:
        return Qt::LeftToolBarArea;
    case SpeedBar::Right:
        return Qt::RightToolBarArea;
    }
    // Reached only by a value that is none of the enumerators; the top edge then serves.
    return Qt::TopToolBarArea;
}

// A bar that the main window has not docked is in none of the four areas and gives no position,
// which lets position() fall back on the remembered edge.
std::optional<SpeedBar::Position> positionOfArea(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::TopToolBarArea:
        return SpeedBar::Top;
    case Qt::BottomToolBarArea:
        return SpeedBar::Bottom;
    case Qt::LeftToolBarArea:
        return SpeedBar::Left;
    case Qt::RightToolBarArea:
        return SpeedBar::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- SpeedItem

SpeedItem::SpeedItem(SpeedBar* bar, const QString& section, const QString& name)
    : QObject(bar), m_bar(bar), m_section(section), m_action(new QAction(this))
{
    // The name serves as the key of the item in stored layouts, arrangements and drags. The action
    // is a child of the item, and itemOfButton() relies on that to get from a button back to its
    // item.
    setObjectName(name);
    m_action->setObjectName(name);
    connect(m_action, &QAction::triggered, this, &SpeedItem::onTriggered);
}

void SpeedItem::setCaption(const QString& caption)
{
    m_caption = caption;
    m_action->setText(caption);
}

void SpeedItem::setHint(const QString& hint)
{
    m_hint = hint;
    hints::set(m_action, hint);
}

QIcon SpeedItem::icon() const
{
    return m_action->icon();
}

void SpeedItem::setIcon(const QIcon& icon)
{
    m_action->setIcon(icon);
}

// An empty text turns the caption off again. The icon size is set first, because the buttons' size
// hints, from which configureButtons() takes the common size, depend on it.
void SpeedItem::setButtonCaption(const QString& text)
{
    m_buttonCaption = text;
    m_action->setIconText(text);
    // Every button of the bar takes the width that the widest caption needs.
    m_bar->applyThickness();
    m_bar->configureButtons();
}

// Makes the button mirror the enabled, checkable and checked state of a command, at once and on
// each later change of it. Pressing the button does not trigger the command from here:
// onTriggered() just emits clicked(), and a listener has to act on it.
void SpeedItem::showStateOf(QAction* command)
{
    m_command = command;
    const auto follow = [this] {
        m_action->setEnabled(m_command->isEnabled());
        m_action->setCheckable(m_command->isCheckable());
        m_action->setChecked(m_command->isChecked());
    };
    follow();
    // With the item as context the connection ends when the item goes, so the lambda cannot run on
    // a dead item.
    connect(command, &QAction::changed, this, follow);
}

bool SpeedItem::isEnabled() const
{
    return m_action->isEnabled();
}

void SpeedItem::setEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

// This is the action's own flag, so an item counts as visible even while the whole bar is hidden.
bool SpeedItem::isVisible() const
{
    return m_action->isVisible();
}

// A hidden item keeps its place in the bar's order and comes back there. Setting the present state
// again emits nothing.
void SpeedItem::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    m_action->setVisible(visible);
    emit m_bar->layoutChanged();
}

// Group 0 means no group, and a negative number such as -3 becomes 0. Leaving a group clears the
// mark while the action can still carry one.
void SpeedItem::setGroup(int group, AllUp allUp)
{
    m_group = std::max(0, group);
    m_allUp = allUp;
    if (m_group == 0)
        m_action->setChecked(false);
    m_action->setCheckable(m_group > 0);
}

bool SpeedItem::isDown() const
{
    return m_action->isChecked();
}

// Works on grouped items only. Under KeepOneDown an item cannot be raised directly; it goes up
// when another of its group goes down. setChecked() does not emit triggered, so a change made here
// sends no clicked().
void SpeedItem::setDown(bool down)
{
    if (m_group == 0 || down == isDown())
        return;
    if (!down && m_allUp == KeepOneDown)
        return;
    m_action->setChecked(down);
    if (down)
        m_bar->releaseGroup(this);
}

// Computed from the item's rank among the visible ones, not read from the widget, so it holds
// before the layout has run.
int SpeedItem::left() const
{
    return m_bar->positionOf(this).x();
}

int SpeedItem::top() const
{
    return m_bar->positionOf(this).y();
}

// Goes through the action, so the mark toggles and onTriggered() runs just as for a press with the
// mouse.
void SpeedItem::click()
{
    if (isEnabled())
        m_action->trigger();
}

// QAction has already toggled a checkable action when this runs, so the work here is to correct
// the mark: back to the command's state, or to what the group allows.
void SpeedItem::onTriggered(bool checked)
{
    if (m_command) {
        // The press toggled the button's own mark; the command's stays the one shown.
        const QSignalBlocker blocker(m_action);
        m_action->setChecked(m_command->isChecked());
    } else if (m_group > 0) {
        if (checked) {
            // A newly pressed button raises the others of its group.
            m_bar->releaseGroup(this);
        } else if (m_allUp == KeepOneDown) {
            // A press on the button that is down has just raised it, which would leave the group
            // with none down. The mark is put back with signals blocked, so that listeners are not
            // told of a second toggle.
            const QSignalBlocker blocker(m_action);
            m_action->setChecked(true);
        }
    }
    // Sent after the marks are settled, so a listener sees the final state, and sent even when the
    // press changed no mark.
    emit clicked();
}

// ---- SpeedBar

SpeedBar::SpeedBar(const QString& name, const QString& ownerClassName, QWidget* parent)
    : QToolBar(name, parent), m_ownerClassName(ownerClassName)
{
    setObjectName(name);
    auto* style = new BarStyle(QStyleFactory::create(sharedstyle::styleName()));
    // setStyle() does not take ownership of a style; as a child of the bar it is deleted with it.
    style->setParent(this);
    setStyle(style);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
    setAcceptDrops(true);
    setMovable(m_options.testFlag(AllowDrag));
    applyThickness();
    connect(this, &QToolBar::orientationChanged, this, [this] {
        // A thickness is measured across the bar, so a height set for a horizontal bar means
        // nothing once the bar is vertical. It goes back to fitting the buttons.
        m_explicitThickness = 0;
        applyThickness();
        configureButtons();
        // The main window turns the bar before it files it under its new
        // edge, so the edge is asked once the move is complete.
        QMetaObject::invokeMethod(this, &SpeedBar::updatePosition, Qt::QueuedConnection);
    });
}

// The dialog is a child of the window, not of the bar, and holds a reference to the bar, so it has
// to go first.
SpeedBar::~SpeedBar()
{
    delete m_customizeDialog.data();
}

// Appends the item to its section, which is created at its first use, and to the end of the bar.
// Names are not checked for duplicates, and item() finds the first match, so they need to be
// unique.
SpeedItem* SpeedBar::addItem(const QString& section, const QString& name, const QString& caption,
                             const QString& hint, const QIcon& icon)
{
    auto* item = new SpeedItem(this, section, name);
    item->setCaption(caption);
    item->setHint(hint);
    item->setIcon(icon);

    auto found = std::find_if(m_sections.begin(), m_sections.end(),
                              [&](const SpeedbarSection& entry) { return entry.caption == section; });
    if (found == m_sections.end()) {
        m_sections.push_back({section, {}});
        found = std::prev(m_sections.end());
    }
    found->items.push_back(item);

    m_order.push_back(item);
    insertIntoBar(item, nullptr);
    emit layoutChanged();
    return item;
}

SpeedItem* SpeedBar::item(const QString& name) const
{
    const auto found = std::find_if(m_order.begin(), m_order.end(),
                                    [&](const SpeedItem* entry) { return entry->name() == name; });
    return found == m_order.end() ? nullptr : *found;
}

std::vector<SpeedItem*> SpeedBar::visibleItems() const
{
    std::vector<SpeedItem*> visible;
    std::copy_if(m_order.begin(), m_order.end(), std::back_inserter(visible),
                 [](const SpeedItem* entry) { return entry->isVisible(); });
    return visible;
}

// The index counts the visible items as they stand before the move, the moved one included;
// anything out of range means the end. With A, B, C shown, moving A to 2 puts it before C and
// gives B, A, C, while 3 gives B, C, A. A hidden item is shown by the move.
void SpeedBar::moveItem(SpeedItem* item, int visibleIndex)
{
    if (!item || item->bar() != this)
        return;
    const std::vector<SpeedItem*> visible = visibleItems();
    SpeedItem* before = visibleIndex >= 0 && visibleIndex < static_cast<int>(visible.size())
                            ? visible[static_cast<std::size_t>(visibleIndex)]
                            : nullptr;
    // An item moved to its own place stays there. Otherwise the place is looked up after the
    // erase, since erasing invalidates iterators into the vector.
    if (before != item) {
        m_order.erase(std::find(m_order.begin(), m_order.end(), item));
        const auto place = before ? std::find(m_order.begin(), m_order.end(), before) : m_order.end();
        m_order.insert(place, item);
        insertIntoBar(item, before);
    }
    // Set on the action and not through the item's setVisible(), which would emit layoutChanged()
    // a second time.
    item->m_action->setVisible(true);
    emit layoutChanged();
}

QStringList SpeedBar::arrangement() const
{
    QStringList names;
    for (const SpeedItem* entry : visibleItems())
        names << entry->name();
    return names;
}

// Shows exactly the named items in the given order and hides the rest. Unknown names and repeats
// are dropped, and a list that matches the present one changes nothing and emits nothing.
void SpeedBar::setArrangement(const QStringList& names)
{
    std::vector<SpeedItem*> order;
    for (const QString& name : names) {
        SpeedItem* entry = item(name);
        if (entry && std::find(order.begin(), order.end(), entry) == order.end())
            order.push_back(entry);
    }
    if (order == visibleItems())
        return;
    // The hidden items follow the shown ones in their old relative order. With A, B, C, D and the
    // names C, A the order becomes C, A, B, D, and the first 2 are shown.
    const std::size_t shown = order.size();
    for (SpeedItem* entry : m_order)
        if (std::find(order.begin(), order.end(), entry) == order.end())
            order.push_back(entry);
    m_order = order;
    // Inserting without a successor moves an action to the end, so going through the whole list
    // once leaves the bar in the order of m_order.
    for (std::size_t index = 0; index < m_order.size(); ++index) {
        m_order[index]->m_action->setVisible(index < shown);
        insertIntoBar(m_order[index], nullptr);
    }
    emit layoutChanged();
}

void SpeedBar::setOptions(Options options)
{
    m_options = options;
    setMovable(options.testFlag(AllowDrag));
    configureButtons();
}

void SpeedBar::setKeyboardAccess(KeyboardAccess access)
{
    m_keyboardAccess = access;
    configureButtons();
}

// Writes the set options in brackets, in bit order: both give [sbAllowDrag,sbFlatBtns], none gives
// [].
QString SpeedBar::optionsText() const
{
    QStringList members;
    for (std::size_t bit = 0; bit < kOptionNames.size(); ++bit) {
        if (m_options.toInt() & (1 << bit))
            members << QString::fromLatin1(kOptionNames[bit]);
    }
    return QLatin1Char('[') + members.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Reads what optionsText() writes, replacing all options. Case and spaces around names do not
// matter and unknown names are skipped, so "[SBFLATBTNS, x]" gives the value 2 and "[]" clears
// everything. Text without both brackets returns false and changes nothing.
bool SpeedBar::setOptionsText(const QString& text)
{
    const QString list = text.trimmed();
    if (!list.startsWith(QLatin1Char('[')) || !list.endsWith(QLatin1Char(']')) || list.size() < 2)
        return false;
    int bits = 0;
    for (const QString& member : list.mid(1, list.size() - 2).split(QLatin1Char(','))) {
        for (std::size_t bit = 0; bit < kOptionNames.size(); ++bit) {
            if (member.trimmed().compare(QLatin1String(kOptionNames[bit]), Qt::CaseInsensitive) == 0)
                bits |= 1 << bit;
        }
    }
    setOptions(Options::fromInt(bits));
    return true;
}

QStringList SpeedBar::optionNames()
{
    QStringList names;
    for (const char* name : kOptionNames)
        names << QString::fromLatin1(name);
    return names;
}

// This is the least size; captions can make the shown buttons larger, see shownButtonSize(). The
// icon size is chosen again before the buttons are measured.
void SpeedBar::setButtonSize(const QSize& size)
{
    m_buttonSize = QSize(std::clamp(size.width(), kMinButtonExtent, kMaxButtonExtent),
                         std::clamp(size.height(), kMinButtonExtent, kMaxButtonExtent));
    applyThickness();
    configureButtons();
}

// The size of the buttons does not depend on the offsets, so the margins alone are set again.
void SpeedBar::setButtonOffsets(int horizontal, int vertical)
{
    m_offsetHorizontal = std::clamp(horizontal, 0, kMaxButtonOffset);
    m_offsetVertical = std::clamp(vertical, 0, kMaxButtonOffset);
    applyThickness();
}

// One size for all buttons: the set size, widened and heightened to the hint of each captioned
// button, up to the maximum. A hint follows the button's style and icon size but not its fixed
// size, so repeated calls do not make the buttons grow.
QSize SpeedBar::shownButtonSize() const
{
    QSize size = m_buttonSize;
    for (const SpeedItem* entry : m_order) {
        const QToolButton* button = buttonOf(entry);
        if (button && !entry->buttonCaption().isEmpty())
            size = size.expandedTo(button->sizeHint());
    }
    return size.boundedTo({kMaxButtonExtent, kMaxButtonExtent});
}

// The extent across the bar. With an offset of 4 and buttons 23 high, a fitted bar is 4 + 23 + 4 =
// 31. An explicit 20 is raised to 4 + 23 = 27, so that the buttons are not cut off.
int SpeedBar::thickness() const
{
    const bool vertical = orientation() == Qt::Vertical;
    const int offset = vertical ? m_offsetHorizontal : m_offsetVertical;
    const QSize shown = shownButtonSize();
    const int button = vertical ? shown.width() : shown.height();
    if (m_explicitThickness > 0)
        return std::max(m_explicitThickness, offset + button);
    return 2 * offset + button;
}

// Zero, or a negative value clamped to it, means no explicit thickness, the same as
// fitThickness().
void SpeedBar::setThickness(int thickness)
{
    m_explicitThickness = std::clamp(thickness, 0, kMaxButtonExtent + 2 * kMaxButtonOffset);
    applyThickness();
}

void SpeedBar::fitThickness()
{
    m_explicitThickness = 0;
    applyThickness();
}

void SpeedBar::applyThickness()
{
    // The layout only honours equal margins on all sides, so the offset across
    // the bar is used along it too; the drag handle comes first anyway.
    const bool vertical = orientation() == Qt::Vertical;
    const int offset = vertical ? m_offsetHorizontal : m_offsetVertical;
    layout()->setContentsMargins(offset, offset, offset, offset);
    // A fixed width or height sets both the minimum and the maximum. The old limits are lifted
    // first, or a bar that has turned would stay fixed along its length.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_explicitThickness > 0) {
        if (vertical)
            setFixedWidth(thickness());
        else
            setFixedHeight(thickness());
    }
    setIconSize(glyphSize());
    updateGeometry();
}

// In a main window the window does the move, and updatePosition() then notices the new edge and
// reports it. A bar already at that edge is not added again, since that would shift it among its
// neighbours.
void SpeedBar::setPosition(Position position)
{
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget())) {
        if (window->toolBarArea(this) != areaOf(position))
            window->addToolBar(areaOf(position), this);
        updatePosition();
        return;
    }
    // Without a main window the bar turns itself. The update that orientationChanged queues runs
    // later, finds m_position already set and does nothing.
    setOrientation(isVertical(position) ? Qt::Vertical : Qt::Horizontal);
    if (position != m_position) {
        m_position = position;
        fitThickness();
        emit positionChanged(position);
    }
}

// The main window's answer comes first, because the user can drag the bar to another edge; the
// remembered value serves when the window has none.
SpeedBar::Position SpeedBar::position() const
{
    if (const auto* window = qobject_cast<const QMainWindow*>(parentWidget())) {
        if (const std::optional<Position> docked = positionOfArea(window->toolBarArea(this)))
            return *docked;
    }
    return m_position;
}

// Safe to call at any time: it acts only when the edge differs from the last one reported, so the
// many events that lead here give one signal per change.
void SpeedBar::updatePosition()
{
    const Position docked = position();
    if (docked == m_position)
        return;
    m_position = docked;
    fitThickness();
    emit positionChanged(docked);
}

// An open dialog is shown again instead of making a second one. It deletes itself on closing,
// which clears the pointer and so ends the customising state.
SpeedBarCustomizeDialog* SpeedBar::openCustomizeDialog()
{
    if (!m_customizeDialog) {
        m_customizeDialog = new SpeedBarCustomizeDialog(*this, window());
        m_customizeDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialogs::current().showModeless(*m_customizeDialog);
    return m_customizeDialog;
}

// Gives the index that moveItem() expects: that of the first visible button whose centre lies
// beyond the point. With centres at x = 12, 36 and 60, x = 30 gives 1 and x = 70 gives 3, the end.
int SpeedBar::dropIndexAt(const QPoint& pos) const
{
    const std::vector<SpeedItem*> visible = visibleItems();
    const bool vertical = orientation() == Qt::Vertical;
    for (std::size_t index = 0; index < visible.size(); ++index) {
        const QToolButton* button = buttonOf(visible[index]);
        if (!button)
            continue;
        const QPoint centre = button->geometry().center();
        if ((vertical ? pos.y() < centre.y() : pos.x() < centre.x()))
            return static_cast<int>(index);
    }
    return static_cast<int>(visible.size());
}

// Class name and bar name are joined with nothing between; changing either makes a stored layout
// unfindable.
std::string SpeedBar::layoutSection() const
{
    return (m_ownerClassName + objectName()).toStdString();
}

void SpeedBar::saveLayout(ProfileFile& file) const
{
    const std::string section = layoutSection();
    // Clears old entries first: going from five buttons to three would otherwise leave Button4 and
    // Button5 behind.
    file.eraseSection(section);
    file.writeString(section, "Position", std::to_string(position()));
    file.writeString(section, "Width", std::to_string(thickness()));
    file.writeString(section, "Version", std::to_string(m_layoutVersion));
    file.writeString(section, "BtnWidth", std::to_string(m_buttonSize.width()));
    file.writeString(section, "BtnHeight", std::to_string(m_buttonSize.height()));
    int count = 0;
    for (const SpeedItem* entry : visibleItems()) {
        ++count;
        const QPoint place = positionOf(entry);
        // Numbered from 1, as name,x,y. Hidden items are not written, and restoreLayout() hides
        // whatever it does not find.
        file.writeString(section, "Button" + std::to_string(count),
                         entry->name().toStdString() + ',' + std::to_string(place.x()) + ',' +
                             std::to_string(place.y()));
    }
    file.writeString(section, "Count", std::to_string(count));
}

// All checks that can refuse a layout come before the first change, so a refused one leaves the
// bar as it was. An accepted one shows the listed buttons by their stored coordinates and hides
// the others; a count of 0 hides them all.
void SpeedBar::restoreLayout(const ProfileFile& file)
{
    const std::string section = layoutSection();
    // "Count" is written last: without it (or with a count that is no count)
    // the section is missing or its writing stopped half-way, and the present
    // layout stays.
    const std::optional<long long> storedCount = parseProfileInteger(file.readString(section, "Count", ""));
    if (!storedCount || *storedCount < 0)
        return;
    const long long count = std::min(*storedCount, kMaxStoredButtons);
    // A layout from an older layout version is dropped; a missing or malformed version counts as
    // 0.
    if (storedInteger(file, section, "Version", 0) < m_layoutVersion)
        return;
    // A layout stored with larger buttons than the present ones is dropped too. A missing size
    // takes the present one and passes.
    if (storedInteger(file, section, "BtnWidth", m_buttonSize.width()) > m_buttonSize.width() ||
        storedInteger(file, section, "BtnHeight", m_buttonSize.height()) > m_buttonSize.height())
        return;

    const std::optional<Position> position = positionFromNumber(storedInteger(file, section, "Position", 0));
    // The coordinates belong to the stored edge, which may differ from the present one, so that
    // edge decides whether x or y gives the order.
    const bool vertical = position ? isVertical(*position) : orientation() == Qt::Vertical;

    struct Placed {
        SpeedItem* item;
        long long along;
    };
    std::vector<Placed> placed;
    for (long long index = 1; index <= count; ++index) {
        const std::string value = file.readString(section, "Button" + std::to_string(index), "");
        // Without a comma the whole value is the name. The name is a view into value, so value has
        // to outlive it.
        const auto firstComma = value.find(',');
        const std::string_view name = strings::trimmed(std::string_view(value).substr(0, firstComma));
        SpeedItem* entry = item(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        // Buttons the program no longer has, and second mentions of one, are skipped.
        if (!entry || std::any_of(placed.begin(), placed.end(), [&](const Placed& p) { return p.item == entry; }))
            continue;
        long long left = 0;
        long long top = 0;
        if (firstComma != std::string::npos) {
            const std::string rest = value.substr(firstComma + 1);
            const auto secondComma = rest.find(',');
            left = parseProfileInteger(rest.substr(0, secondComma)).value_or(0);
            if (secondComma != std::string::npos)
                top = parseProfileInteger(rest.substr(secondComma + 1)).value_or(0);
        }
        // Coordinates before the first place are raised to it: with an offset of 4, both -10 and 0
        // become 4.
        left = std::max<long long>(left, m_offsetHorizontal);
        top = std::max<long long>(top, m_offsetVertical);
        placed.push_back({entry, vertical ? top : left});
    }
    // The coordinates just give an order; the layout spaces the buttons itself. The stable sort
    // keeps buttons with equal coordinates in the file's order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.along < b.along; });

    if (position)
        setPosition(*position);

    // As in setArrangement(), the items not listed go to the end and are hidden.
    std::vector<SpeedItem*> order;
    for (const Placed& entry : placed)
        order.push_back(entry.item);
    for (SpeedItem* entry : m_order) {
        if (std::find(order.begin(), order.end(), entry) == order.end())
            order.push_back(entry);
    }
    m_order = order;
    for (std::size_t index = 0; index < m_order.size(); ++index) {
        m_order[index]->m_action->setVisible(index < placed.size());
        insertIntoBar(m_order[index], nullptr);
    }
    emit layoutChanged();
}

// The data under this type is the item's name in UTF-8; startButtonDrag() writes it and
// acceptableDrag() looks it up.
QString SpeedBar::itemMimeType()
{
    return QStringLiteral("application/x-wrenlet-speed-item");
}

bool SpeedBar::event(QEvent* event)
{
    // The base class goes first, so that what it resets can be set again below.
    const bool handled = QToolBar::event(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        // The tool bar resets its layout's margins from the style.
        applyThickness();
        // The captions need another room in another style or font; the
        // buttons learn of the change after the bar, when it reaches the
        // whole application.
        QMetaObject::invokeMethod(
            this,
            [this] {
                applyThickness();
                configureButtons();
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::ParentChange:
        // A move from the top edge to the bottom one does not turn the bar, so orientationChanged
        // stays silent and the new edge is noticed here.
        updatePosition();
        break;
    default:
        break;
    }
    return handled;
}

// Sees the events of the buttons before they do; styleButton() installs it. Returning true keeps
// an event from the button, so in the customising state presses and moves end here and cannot
// click it.
bool SpeedBar::eventFilter(QObject* watched, QEvent* event)
{
    SpeedItem* entry = itemOfButton(watched);
    if (!entry)
        return QToolBar::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Space presses a focused button by itself; Enter does so here.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the keypad carries the keypad modifier, so that one is allowed; with any other
        // modifier the key is left to the button.
        if (m_keyboardAccess != KeyboardAccess::TabStops || isCustomizing() ||
            (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // A held key clicks once, but its repeats are still swallowed.
        if (!key->isAutoRepeat())
            entry->click();
        return true;
    }
    case QEvent::MouseMove: {
        emit mouseMoved();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!isCustomizing())
            return false;
        // A drag needs the left button held since a press on this same button, and a way of at
        // least the drag distance. If that is 10, a move by 6 and 5 counts as 11 and starts it.
        if (m_pressedItem == entry && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->globalPosition().toPoint() - m_pressPoint).manhattanLength() >=
                QApplication::startDragDistance())
            startButtonDrag(entry);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!isCustomizing())
            return false;
        // While the bar is customised its buttons are moved, not pressed.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressedItem = entry;
            m_pressPoint = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            emit itemPressed(entry);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!isCustomizing())
            return false;
        m_pressedItem = nullptr;
        return true;
    default:
        return false;
    }
}

void SpeedBar::mouseMoveEvent(QMouseEvent* event)
{
    // A move over a button reaches the bar too when the button passes it on;
    // the button's own filter has reported it already.
    if (!qobject_cast<QToolButton*>(childAt(event->position().toPoint())))
        emit mouseMoved();
    QToolBar::mouseMoveEvent(event);
}

// Returns the dragged item, or null when the drag is not for this bar. Enter, move and drop all
// ask it, so they agree on what is taken.
SpeedItem* SpeedBar::acceptableDrag(const QDropEvent* event) const
{
    if (!event->mimeData()->hasFormat(itemMimeType()))
        return nullptr;
    // Only this bar's own buttons, dragged from the bar or its customise dialog.
    const QObject* source = event->source();
    bool ours = source == this;
    // The drag may start in a widget inside the dialog, so the source's parents are searched. A
    // drag from another program has no source object and is refused.
    for (const QObject* object = source; object && !ours; object = object->parent())
        ours = m_customizeDialog && object == m_customizeDialog.data();
    if (!ours)
        return nullptr;
    return item(QString::fromUtf8(event->mimeData()->data(itemMimeType())));
}

void SpeedBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptableDrag(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void SpeedBar::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptableDrag(event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// moveItem() also shows the item, so dropping a hidden one from the customise dialog puts it on
// the bar.
void SpeedBar::dropEvent(QDropEvent* event)
{
    SpeedItem* entry = acceptableDrag(event);
    if (!entry) {
        event->ignore();
        return;
    }
    moveItem(entry, dropIndexAt(event->position().toPoint()));
    // Tells startButtonDrag(), still waiting in exec(), that the button landed here and must stay.
    m_droppedOnBar = true;
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// exec() returns when the drag is over, and dropEvent() runs meanwhile; m_droppedOnBar carries the
// result between them and is therefore cleared just before. Qt deletes the drag object, which owns
// its data.
void SpeedBar::startButtonDrag(SpeedItem* entry)
{
    // The drag takes the mouse, so the release that would clear this may not reach the filter.
    m_pressedItem = nullptr;
    auto* mime = new QMimeData;
    mime->setData(itemMimeType(), entry->name().toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(entry->icon().pixmap(iconSize()));
    m_droppedOnBar = false;
    drag->exec(Qt::MoveAction);
    // A button dragged anywhere but back onto the bar comes off it.
    if (!m_droppedOnBar)
        entry->setVisible(false);
}

// A null successor means the end. An action already on the bar is taken out first, and the tool
// bar makes a new button for it, which knows nothing of the settings and needs configuring again.
void SpeedBar::insertIntoBar(SpeedItem* entry, SpeedItem* before)
{
    insertAction(before ? before->m_action : nullptr, entry->m_action);
    configureButton(entry);
}

QToolButton* SpeedBar::buttonOf(const SpeedItem* entry) const
{
    return qobject_cast<QToolButton*>(widgetForAction(entry->m_action));
}

// Goes from button to default action to the action's parent, the item. Gives null for other
// objects, for tool buttons without a default action and for items of another bar.
SpeedItem* SpeedBar::itemOfButton(QObject* button) const
{
    auto* toolButton = qobject_cast<QToolButton*>(button);
    if (!toolButton || !toolButton->defaultAction())
        return nullptr;
    auto* entry = qobject_cast<SpeedItem*>(toolButton->defaultAction()->parent());
    return entry && entry->bar() == this ? entry : nullptr;
}

// The style comes first because the size hint of a captioned button depends on it.
void SpeedBar::configureButton(SpeedItem* entry)
{
    styleButton(entry);
    if (QToolButton* button = buttonOf(entry))
        button->setFixedSize(shownButtonSize());
}

void SpeedBar::configureButtons()
{
    for (SpeedItem* entry : m_order)
        styleButton(entry);
    // Sized once every button shows its caption or not.
    const QSize shown = shownButtonSize();
    for (SpeedItem* entry : m_order)
        if (QToolButton* button = buttonOf(entry))
            button->setFixedSize(shown);
}

// Can be repeated at will: installing the same event filter again does not make it run twice.
void SpeedBar::styleButton(SpeedItem* entry)
{
    QToolButton* button = buttonOf(entry);
    if (!button)
        return;
    button->setObjectName(entry->name());
    button->setAutoRaise(m_options.testFlag(FlatButtons));
    button->setFocusPolicy(m_keyboardAccess == KeyboardAccess::TabStops ? Qt::TabFocus : Qt::NoFocus);
    button->setToolButtonStyle(entry->buttonCaption().isEmpty() ? Qt::ToolButtonIconOnly
                                                               : Qt::ToolButtonTextUnderIcon);
    button->setMouseTracking(true);
    button->installEventFilter(this);
}

QSize SpeedBar::glyphSize() const
{
    // Room inside the button's bevel, less a line of text and the gap above
    // it when a button shows its caption. A tool bar draws every button's
    // glyph at one size, so one caption decides for the whole bar.
    constexpr int kBevel = 6;
    constexpr int kTextGap = 4;
    // Uses the set size and not shownButtonSize(): the shown size depends on the hints, which
    // depend on the icon size chosen here.
    int room = std::min(m_buttonSize.width(), m_buttonSize.height()) - kBevel;
    const bool captioned = std::any_of(m_order.begin(), m_order.end(),
                                       [](const SpeedItem* entry) { return !entry->buttonCaption().isEmpty(); });
    if (captioned)
        room = std::min(m_buttonSize.width() - kBevel,
                        m_buttonSize.height() - kBevel - kTextGap - fontMetrics().height());
    // Takes the largest usual size that fits. A plain 24 by 24 button has room for 18 and gets 16.
    // A captioned 40 by 40 one with text 15 high has 40 - 6 - 4 - 15 = 15, below the list, and
    // gets 15 itself; the floor is 8.
    for (const int extent : {32, 24, 20, 16}) {
        if (room >= extent)
            return {extent, extent};
    }
    const int extent = std::max(room, 8);
    return {extent, extent};
}

// With an offset of 4, buttons 24 wide and a spacing of 1, the third visible button stands at x =
// 4 + 2 * 25 = 54. A hidden item is given the first place.
QPoint SpeedBar::positionOf(const SpeedItem* entry) const
{
    const std::vector<SpeedItem*> visible = visibleItems();
    const auto found = std::find(visible.begin(), visible.end(), entry);
    if (found == visible.end())
        return {m_offsetHorizontal, m_offsetVertical};
    const int index = static_cast<int>(found - visible.begin());
    const QSize shown = shownButtonSize();
    if (orientation() == Qt::Vertical)
        return {m_offsetHorizontal, m_offsetVertical + index * (shown.height() + kButtonSpacing)};
    return {m_offsetHorizontal + index * (shown.width() + kButtonSpacing), m_offsetVertical};
}

// Raises the others through their actions, not through setDown(), which refuses to raise an item
// under KeepOneDown.
void SpeedBar::releaseGroup(const SpeedItem* down)
{
    for (SpeedItem* entry : m_order) {
        if (entry != down && entry->m_group == down->m_group && entry->isDown())
            entry->m_action->setChecked(false);
    }
}

SpeedBarCustomizeDialog* SpeedBar::customizeDialog() const
{
    return m_customizeDialog;
}

bool SpeedBar::isCustomizing() const
{
    return m_customizeDialog != nullptr;
}
