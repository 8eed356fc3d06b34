/*
 * Saves a form's state to one section of a profile file and brings it back. The add functions turn
 * getter and setter pairs into a writing and a reading closure, and restore and save run that list
 * in registration order, then the tool bar layouts, then the window placement. Entries must
 * therefore be registered before restore is called. One flag joins the calls: save and discard set
 * it, restore clears it, and the destructor writes the form once more only when it is clear.
 */
#include "platform/FormStorage.h"

#include "core/Errors.h"
#include "core/ProfileFile.h"
#include "platform/CommandGuard.h"
#include "platform/StoredLayout.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Only the first dot changes, so "Bar.Visible" becomes "Bar_Visible" and "a.b.c" becomes "a_b.c".
// An entry without a dot is its own key.
QString keyOf(const QString& entry)
{
    QString key = entry;
    const auto dot = key.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        key[dot] = QLatin1Char('_');
    return key;
}

// Decimal text to a number; a malformed number gives 0.
int integerOf(const std::string& text)
{
    return static_cast<int>(parseProfileInteger(text).value_or(0));
}

// The index of the member named text (case-insensitive), or -1.
int memberOf(const QStringList& members, const QString& text)
{
    // The text is trimmed and the members are not, so " fsitalic" still finds "fsItalic".
    for (int i = 0; i < members.size(); ++i)
        if (members.at(i).compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The value 5 over the font styles gives "[fsBold,fsUnderline]" and 0 gives "[]". Bits beyond the
// last member are dropped, and a list may hold no more than 32 members, the width of the shifted
// unsigned.
QString setText(const QStringList& members, unsigned value)
{
    QStringList present;
    for (int i = 0; i < members.size(); ++i)
        if (value & (1u << i))
            present << members.at(i);
    return QLatin1Char('[') + present.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Reverses setText. The brackets are optional, and a name that is no member is passed over while
// the others still count, so "[fsBold,other]" gives 1.
unsigned setOf(const QStringList& members, QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('[')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(']')))
        text.chop(1);
    unsigned value = 0;
    for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int member = memberOf(members, name);
        if (member >= 0)
            value |= 1u << member;
    }
    return value;
}

const QStringList& booleanMembers()
{
    // The order matters: addBoolean takes index 1 for true.
    static const QStringList members = {QStringLiteral("False"), QStringLiteral("True")};
    return members;
}

const QStringList& pitchMembers()
{
    // The index serves directly as a FontValue::Pitch, so the order must follow that enumeration's
    // values 0, 1 and 2.
    static const QStringList members = {QStringLiteral("fpDefault"), QStringLiteral("fpVariable"),
                                        QStringLiteral("fpFixed")};
    return members;
}

const QStringList& styleMembers()
{
    // Positions 0 to 3 become the bits 1, 2, 4 and 8 of FontValue::Style. As memberOf ignores
    // case, the spelling "fsStrikeout" is read as well.
    static const QStringList members = {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                        QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")};
    return members;
}

} // namespace

// Nothing is read here. The form is only pointed to and must outlive this object, because the
// destructor may still ask for its geometry. The path provider is called at each restore and save,
// so its answer may change in between.
FormStorage::FormStorage(QWidget* form, QString section, PathProvider settingsPath, Placement placement)
    : m_form(form), m_section(std::move(section)), m_settingsPath(std::move(settingsPath)), m_placement(placement)
{
}

FormStorage::~FormStorage()
{
    // The flag starts clear, so a form that was neither restored nor saved is written here too,
    // unless discard was called. The getters run during this call, so what they refer to must
    // still exist.
    if (m_saved)
        return;
    // A form destroyed without closing still leaves its settings behind.
    commandguard::run(nullptr, [this] { saveAll(true); });
}

// The closures hold copies of the section, the key and both functions, so they do not reach back
// into this object.
void FormStorage::addBoolean(const QString& entry, std::function<bool()> get, std::function<void(bool)> set)
{
    const std::string section = utf8(m_section);
    const std::string key = utf8(keyOf(entry));
    m_properties.push_back({entry,
                            [=](ProfileFile& file) { file.writeString(section, key, get() ? "True" : "False"); },
                            [=](const ProfileFile& file) {
                                const std::string text = file.readString(section, key, get() ? "True" : "False");
                                const int member = memberOf(booleanMembers(), QString::fromStdString(text));
                                // Text that is neither True nor False leaves the property as it
                                // is.
                                if (member >= 0)
                                    set(member == 1);
                            }});
}

// A missing key and a malformed one differ: the first sets the present value again, the second
// sets 0.
void FormStorage::addInteger(const QString& entry, std::function<int()> get, std::function<void(int)> set)
{
    const std::string section = utf8(m_section);
    const std::string key = utf8(keyOf(entry));
    m_properties.push_back({entry,
                            [=](ProfileFile& file) { file.writeString(section, key, std::to_string(get())); },
                            [=](const ProfileFile& file) {
                                set(integerOf(file.readString(section, key, std::to_string(get()))));
                            }});
}

// The setter runs at every restore, with the present text when the key is missing, so it must bear
// being given the value it already has.
void FormStorage::addString(const QString& entry, std::function<QString()> get,
                            std::function<void(const QString&)> set)
{
    const std::string section = utf8(m_section);
    const std::string key = utf8(keyOf(entry));
    m_properties.push_back({entry,
                            [=](ProfileFile& file) { file.writeString(section, key, utf8(get())); },
                            [=](const ProfileFile& file) {
                                set(QString::fromStdString(file.readString(section, key, utf8(get()))));
                            }});
}

void FormStorage::addEnumeration(const QString& entry, QStringList members, std::function<int()> get,
                                 std::function<void(int)> set)
{
    const std::string section = utf8(m_section);
    const std::string key = utf8(keyOf(entry));
    // An index outside the list has no name to store. The empty string stands for that case, and
    // the writer then skips the key.
    auto nameOf = [members, get] {
        const int index = get();
        return index >= 0 && index < members.size() ? members.at(index) : QString();
    };
    m_properties.push_back({entry,
                            [=](ProfileFile& file) {
                                const QString name = nameOf();
                                if (!name.isEmpty())
                                    file.writeString(section, key, utf8(name));
                            },
                            [=](const ProfileFile& file) {
                                const int member = memberOf(
                                    members, QString::fromStdString(file.readString(section, key, utf8(nameOf()))));
                                // An unknown name, or the empty default of an index outside the
                                // list, finds no member, so the setter is not called.
                                if (member >= 0)
                                    set(member);
                            }});
}

// Restoring replaces the whole value: a stored "[]" clears the set, and bits that have no member
// do not survive a save and restore.
void FormStorage::addSet(const QString& entry, QStringList members, std::function<unsigned()> get,
                         std::function<void(unsigned)> set)
{
    const std::string section = utf8(m_section);
    const std::string key = utf8(keyOf(entry));
    m_properties.push_back({entry,
                            [=](ProfileFile& file) { file.writeString(section, key, utf8(setText(members, get()))); },
                            [=](const ProfileFile& file) {
                                const std::string text = file.readString(section, key, utf8(setText(members, get())));
                                set(setOf(members, QString::fromStdString(text)));
                            }});
}

void FormStorage::addFont(const QString& entry, std::function<FontValue()> get,
                          std::function<void(const FontValue&)> set)
{
    const std::string section = utf8(m_section);
    const std::string key = utf8(keyOf(entry));
    // The part's name is added to the key made from the entry, so "Memo.Font" is kept under
    // "Memo_FontColor", "Memo_FontHeight" and so on.
    m_properties.push_back(
        {entry,
         [=](ProfileFile& file) {
             const FontValue font = get();
             file.writeString(section, key + "Color", std::to_string(font.colour));
             file.writeString(section, key + "Height", std::to_string(font.height));
             file.writeString(section, key + "Name", utf8(font.name));
             // A pitch outside the list is written as empty text, since value() gives an empty
             // string there. Reading that back finds no member and keeps the present pitch.
             file.writeString(section, key + "Pitch", utf8(pitchMembers().value(font.pitch)));
             file.writeString(section, key + "Size", std::to_string(font.size));
             file.writeString(section, key + "Style",
                              utf8(FontValue::stylesText(font.styles, FontValue::StrikeOutSpelling::FormStorage)));
         },
         [=](const ProfileFile& file) {
             // Reading starts from the present font, so a key that is missing leaves its own part
             // alone while the others are taken from the file.
             FontValue font = get();
             font.colour = integerOf(file.readString(section, key + "Color", std::to_string(font.colour)));
             font.height = integerOf(file.readString(section, key + "Height", std::to_string(font.height)));
             font.name = QString::fromStdString(file.readString(section, key + "Name", utf8(font.name)));
             const int pitch = memberOf(pitchMembers(), QString::fromStdString(file.readString(
                                                           section, key + "Pitch", utf8(pitchMembers().value(font.pitch)))));
             if (pitch >= 0)
                 font.pitch = pitch;
             // The size is read after the height and wins when the two disagree.
             const std::string sizeText = file.readString(section, key + "Size", "");
             if (!sizeText.empty())
                 font.size = integerOf(sizeText);
             else if (font.height != 0)
                 font.size = static_cast<int>(std::abs(font.height) * 72 / 96);
             const std::string styles = file.readString(
                 section, key + "Style", utf8(FontValue::stylesText(font.styles, FontValue::StrikeOutSpelling::FormStorage)));
             font.styles = setOf(styleMembers(), QString::fromStdString(styles));
             // A stored but blank face name must not replace a usable one.
             if (font.name.isEmpty())
                 font.name = get().name;
             set(font);
         }});
}

// The action is captured as a bare pointer and must live as long as this storage, which may still
// ask it during destruction.
void FormStorage::addChecked(const QString& entry, QAction* action)
{
    addBoolean(entry, [action] { return action->isChecked(); }, [action](bool on) { action->setChecked(on); });
}

void FormStorage::addVisible(const QString& entry, QWidget* widget)
{
    // The stored flag is the widget's own wish, not whether its window is showing yet.
    addBoolean(entry, [widget] { return !widget->isHidden(); }, [widget](bool on) { widget->setVisible(on); });
}

// The layout is not owned. It must stay alive until the last save, the one in the destructor
// included.
void FormStorage::addLayout(StoredLayout* layout)
{
    m_layouts.push_back(layout);
}

void FormStorage::restore()
{
    // A single opened file serves the entries, the layouts and the placement, so they come from
    // the same reading of the settings.
    const ProfileFile file(m_settingsPath());
    for (const Property& property : m_properties)
        property.read(file);
    for (StoredLayout* layout : m_layouts)
        layout->restoreLayout(file);
    if (m_placement == Placement::SaveAndRestore)
        restorePlacement(file);
    // From here on the user can change the form again, so destruction without a save has something
    // to write. When reading throws, this line is not reached and the flag keeps its earlier
    // value.
    m_saved = false;
}

void FormStorage::save()
{
    saveAll(false);
}

void FormStorage::saveAll(bool destroying)
{
    // Marked first: a failed save is reported once, not again on destruction.
    m_saved = true;
    ProfileFile file(m_settingsPath(), {.createFolder = true});
    // One rewrite for the whole form: a large settings file closes at once.
    file.beginBatch();
    for (const Property& property : m_properties)
        property.write(file);
    for (StoredLayout* layout : m_layouts)
        layout->saveLayout(file);
    // SaveOnly comes here as well: the place is written although restore does not apply it.
    if (m_placement != Placement::None)
        savePlacement(file, destroying);
    file.commitBatch();
    file.close();
}

// The right and bottom sides are left + width and top + height, not QRect's right() and bottom(),
// which are one less. A 300 by 200 window at 10,20 gives "10,20,310,220".
QString FormStorage::rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.left() + rect.width())
        .arg(rect.top() + rect.height());
}

// Takes back what rectText writes: "10,20,310,220" gives a size of 300 by 200 at 10,20. When it
// returns false, rect has not been touched.
bool FormStorage::parseRect(const QString& text, QRect& rect)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    long long values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<long long> value = parseProfileInteger(parts.at(i).toStdString());
        if (!value)
            return false;
        values[i] = *value;
    }
    // A rectangle without width or height, or with its sides swapped, is refused.
    if (values[2] <= values[0] || values[3] <= values[1])
        return false;
    // Worked out in long long: the span of two stored ints need not fit one.
    const long long width = std::min<long long>(values[2] - values[0], QWIDGETSIZE_MAX);
    const long long height = std::min<long long>(values[3] - values[1], QWIDGETSIZE_MAX);
    // Moves the corner back far enough that left + width still fits an int, as rectText will add
    // them again. With a width of 300 the greatest left is 2147483647 - 300 = 2147483347.
    const auto left = static_cast<int>(std::min<long long>(values[0], INT_MAX - width));
    const auto top = static_cast<int>(std::min<long long>(values[1], INT_MAX - height));
    rect = QRect(left, top, static_cast<int>(width), static_cast<int>(height));
    return true;
}

QRect FormStorage::fittedToScreens(const QRect& stored, const QList<QRect>& screens, const QMargins& frame)
{
    // Without a screen there is nothing to fit to, and constFirst below needs a list that is not
    // empty.
    if (screens.isEmpty())
        return stored;
    QRect area = screens.constFirst();
    long long best = 0;
    for (QRect screen : screens) {
        screen = screen.marginsRemoved(frame);
        const QRect overlap = screen.intersected(stored);
        // The 1LL makes the product long long, since the area of two large sides can pass the
        // range of int.
        const long long size = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
        // Only a larger overlap replaces the choice, so the earlier screen wins a tie. With no
        // overlap at all the first entry stays, which restorePlacement makes the primary screen.
        if (size > best) {
            best = size;
            area = screen;
        }
    }
    // The minimum itself gives way to a smaller area, so the size never exceeds the area and the
    // limits below stay in order.
    const QSize minimum = kUsableMinimum.boundedTo(area.size());
    // Cut to the area first, then raised to the minimum: a stored 3000 by 50 on an area of 1920 by
    // 1040 becomes 1920 by 120.
    const QSize size = stored.size().boundedTo(area.size()).expandedTo(minimum);
    // The title bar stays reachable: the top on the screen, and enough of
    // the width on it to take hold of the window.
    constexpr int kTitleBar = 32;
    const int grip = std::min(size.width(), 100);
    // The max keeps the upper limit from falling under the lower one on a very low area, which
    // std::clamp does not allow.
    const int top = std::clamp(stored.top(), area.top(), std::max(area.top(), area.bottom() - kTitleBar));
    // The window may hang over either side as long as the grip stays on the area. For a width of
    // 800 on an area from 0 to 1920, left may run from -700 to 1820.
    const int left = std::clamp(stored.left(), area.left() - size.width() + grip, area.left() + area.width() - grip);
    return QRect(QPoint(left, top), size);
}

QRect FormStorage::withinArea(const QRect& outer, const QRect& area, const QSize& minimum)
{
    const QSize size = outer.size().boundedTo(area.size()).expandedTo(minimum);
    // right() + 1 is the true edge, as QRect's right() is left + width - 1. On an area 800 wide
    // from 0, a window 300 wide at 700 moves to 500. If the minimum is wider than the area, the
    // max pins the window to the left edge.
    const int left = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int top = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {QPoint(left, top), size};
}

void FormStorage::savePlacement(ProfileFile& file, bool destroying) const
{
    const std::string section = utf8(m_section);
    int showCommand = 1;
    // Minimised is asked first, so a window that is both is stored as 2. Reading acts on 3 alone,
    // so it does not come back maximised.
    if (m_form->isMinimized())
        showCommand = 2;
    else if (m_form->isMaximized())
        showCommand = 3;
    // While maximised or minimised, the place worth keeping is the one the window returns to, not
    // the one it has now.
    const QRect normal = m_form->isMaximized() || m_form->isMinimized() ? m_form->normalGeometry() : m_form->geometry();
    file.writeString(section, "Flags", "0");
    file.writeString(section, "ShowCmd", std::to_string(showCommand));
    file.writeString(section, "MinMaxPos", "-1,-1,-1,-1");
    // Falls back to the current geometry when Qt has no valid normal one to give.
    file.writeString(section, "NormPos", utf8(rectText(normal.isValid() ? normal : m_form->geometry())));
    file.writeString(section, "Visible", destroying ? "1" : "0");
}

// Missing or unusable NormPos text leaves the form where it is, but the maximised state is still
// read.
void FormStorage::restorePlacement(const ProfileFile& file)
{
    const std::string section = utf8(m_section);
    QRect rect;
    if (parseRect(QString::fromStdString(file.readString(section, "NormPos", "")), rect)) {
        // Before the window shows: a place off every screen, or larger than
        // the screen, is never shown, and the fitted place is what is stored
        // again at close.
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        // Put in front so that a place on no screen falls to the primary one. That screen is then
        // in the list twice, which does not alter the choice.
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            screens.prepend(primary->availableGeometry());
        // The frame, where the system already knows it, goes on the screen too.
        const QWindow* window = m_form->windowHandle();
        m_form->setGeometry(fittedToScreens(rect, screens, window ? window->frameMargins() : QMargins()));
    }
    // Only remembered here: the form is not maximised by this call, and its owner asks
    // restoredMaximized().
    m_restoredMaximized = integerOf(file.readString(section, "ShowCmd", "1")) == 3;
}
