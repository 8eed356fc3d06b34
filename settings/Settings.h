#pragma once

#include "core/ProfileFile.h"

#include <string>

// The program's three stored files, their sections and the keys that the
// program's own code writes. Form storage derives the rest of the keys from
// its entries ("dlgOpenFile.Filter" is stored under dlgOpenFile_Filter).
namespace settings {

// The settings file in the Windows directory.
inline constexpr char kSettingsFileName[] = "wrenlet.ini";
// The recent and favourite lists beside the program (in the Windows
// directory when the program's folder cannot be written).
inline constexpr char kListFileName[] = "Wrenlet.ini";

std::string settingsFilePath();
std::string listFilePath();
// The desktop's default applications ($XDG_CONFIG_HOME/mimeapps.list).
std::string mimeAppsListPath();
// Our desktop entry ($XDG_DATA_HOME/applications/wrenlet.desktop).
std::string desktopEntryPath();

// Opened for one command; the settings folder is made by the first write.
ProfileFile openSettings();
ProfileFile openList();
ProfileFile openMimeAppsList();

namespace section {
inline constexpr char kMainForm[] = "Main Form";
inline constexpr char kEditForm[] = "Edit Form";
inline constexpr char kOptions[] = "Options";
inline constexpr char kProperties[] = "Properties";
inline constexpr char kRecentFiles[] = "MRUS";
inline constexpr char kFavoriteFiles[] = "Favorite Files";
inline constexpr char kDefaultApplications[] = "Default Applications";
// Where the default editor option parks the value it replaced.
inline constexpr char kDefaultEditor[] = "Default Editor";
} // namespace section

namespace key {
// [MRUS] "mniMRU1".."mniMRU8"; [Favorite Files] "mniFav01".."mniFav08". The
// recent and favourite lists, and their menus, hold kListLength entries.
inline constexpr char kRecentPrefix[] = "mniMRU";
inline constexpr char kFavoritePrefix[] = "mniFav0";
inline constexpr int kListLength = 8;

// [Default Applications] of mimeapps.list, and the value naming us.
inline constexpr char kTextPlain[] = "text/plain";
inline constexpr char kDesktopEntryName[] = "wrenlet.desktop";
// [Default Editor] of the settings file: the value text/plain held before.
inline constexpr char kParkedTextPlain[] = "Parked text/plain";
} // namespace key

// Stored-property entries whose keys some commands also write at once.
namespace entry {
inline constexpr char kMainExplore[] = "mniMExplore.Checked";
inline constexpr char kMainStandard[] = "mniMStandard.Checked";
inline constexpr char kEditExplore[] = "mniEExplore.Checked";
inline constexpr char kEditStandard[] = "mniEStandard.Checked";
inline constexpr char kEditBarOptions[] = "barEdit.Options";
inline constexpr char kMemoFont[] = "mmoMemo.Font";
} // namespace entry

// The key under which form storage keeps an entry: "a.b" becomes "a_b".
std::string keyOf(const std::string& entry);

// "True" or "False", as the program writes Booleans.
const char* booleanText(bool value);

} // namespace settings
