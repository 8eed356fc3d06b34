/*
 * Supplies the settings text a run starts from and makes the numbered writes on it, one per call,
 * so a caller can stop between any two of them.
 */
#include "tests/crash/SaveScenarios.h"

#include "core/ProfileFile.h"

namespace savescenarios {

void applySettingsWrite(ProfileFile& file, int index)
{
    // An index without a case writes nothing, so another write needs both a new case here and a
    // larger kSettingsWrites.
    switch (index) {
    case 0:
        file.writeString("frmMain", "Left", "344");
        break;
    case 1:
        file.writeString("frmMain", "mniStayOnTop_Checked", "True");
        break;
    case 2:
        file.writeString("Date Time", "lblDate_Caption", "4");
        break;
    case 3:
        file.writeString("frmMain", "Top", "-12");
        break;
    case 4:
        file.eraseSection("Old Section");
        break;
    }
}

std::string initialSettings()
{
    return "[frmMain]\r\n"
           "Left=120\r\n"
           "Top=80\r\n"
           "; kept as it stands\r\n"
           "\r\n"
           "[Old Section]\r\n"
           "Gone=yes\r\n"
           "\r\n"
           "[Kept]\r\n"
           "Key=value\r\n";
}

} // namespace savescenarios
