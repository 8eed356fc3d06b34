#pragma once

#include "platform/FontValue.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class ProfileFile;
class QAction;
class QWidget;
class StoredLayout;

// A form's stored properties: a list of "component.property" entries kept in
// one section of the settings file under the keys "component_property", with
// the form's window placement beside them. Restore runs before the form's
// show handler, save when the form closes, or when it is destroyed if it never
// closed. Every read defaults to the property's present value, so a missing
// key leaves the design value in place.
class FormStorage {
public:
    enum class Placement { None, SaveOnly, SaveAndRestore };
    using PathProvider = std::function<std::string()>;

    FormStorage(QWidget* form, QString section, PathProvider settingsPath, Placement placement);
    ~FormStorage();
    FormStorage(const FormStorage&) = delete;
    FormStorage& operator=(const FormStorage&) = delete;

    const QString& section() const { return m_section; }

    void addBoolean(const QString& entry, std::function<bool()> get, std::function<void(bool)> set);
    void addInteger(const QString& entry, std::function<int()> get, std::function<void(int)> set);
    void addString(const QString& entry, std::function<QString()> get, std::function<void(const QString&)> set);
    // Members are the enumeration's names in declaration order; the value is an index.
    void addEnumeration(const QString& entry, QStringList members, std::function<int()> get,
                        std::function<void(int)> set);
    // Members in declaration order; the value has bit i set for member i.
    void addSet(const QString& entry, QStringList members, std::function<unsigned()> get,
                std::function<void(unsigned)> set);
    // Six keys: entry's key followed by Color, Height, Name, Pitch, Size and Style.
    void addFont(const QString& entry, std::function<FontValue()> get, std::function<void(const FontValue&)> set);

    // Shorthands for the usual properties.
    void addChecked(const QString& entry, QAction* action);
    void addVisible(const QString& entry, QWidget* widget);

    // A tool bar whose layout section is read and written with this storage.
    void addLayout(StoredLayout* layout);

    // Reads every entry, the layouts and (with SaveAndRestore) the placement.
    void restore();
    // Writes every entry, the layouts and the placement. Throws ProfileWriteError.
    void save();
    // The form goes without ever having been the user's: nothing is written.
    void discard() { m_saved = true; }
    // True when the stored placement asked for a maximised window.
    bool restoredMaximized() const { return m_restoredMaximized; }

    // The placement keys' rectangle text "left,top,right,bottom". A side
    // longer than a window can be is cut to that length.
    static QString rectText(const QRect& rect);
    static bool parseRect(const QString& text, QRect& rect);

    // The smallest window that can still be used.
    static constexpr QSize kUsableMinimum{200, 120};
    // A stored place (the window without its frame) fitted to the screens'
    // available areas: on the screen it overlaps most (or the first, when it
    // overlaps none), no larger than that area less the frame, at least
    // kUsableMinimum, with its title bar on the screen.
    static QRect fittedToScreens(const QRect& stored, const QList<QRect>& screens, const QMargins& frame = {});
    // A window's outer rectangle (its frame included) moved, and made smaller
    // where it must be, to lie wholly inside area; never smaller than
    // minimum, which wins over the area.
    static QRect withinArea(const QRect& outer, const QRect& area, const QSize& minimum = {});
    // The frame a window is taken to get before the window manager has framed it.
    static constexpr QMargins kFrameAllowance{4, 32, 4, 4};

private:
    struct Property {
        QString entry;
        std::function<void(ProfileFile&)> write;
        std::function<void(const ProfileFile&)> read;
    };

    void savePlacement(ProfileFile& file, bool destroying) const;
    void restorePlacement(const ProfileFile& file);
    void saveAll(bool destroying);

    QWidget* m_form;
    QString m_section;
    PathProvider m_settingsPath;
    Placement m_placement;
    std::vector<Property> m_properties;
    std::vector<StoredLayout*> m_layouts;
    bool m_saved = false;
    bool m_restoredMaximized = false;
};
