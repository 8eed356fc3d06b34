#pragma once

#include <string>
#include <string_view>
#include <vector>

class ProfileFile;

// What the save helper writes and the crash tests expect, in one place.
namespace savescenarios {

// The save helper's environment variable: "point" stops the helper the first
// time the save reaches that fault point, "point:n" the n-th time.
inline constexpr const char* kStopAtVariable = "WRENLET_STOP_AT";

// The settings writes of one close, in order: one update of a key that
// exists, new keys in a section that exists, a new section, a section erased.
inline constexpr int kSettingsWrites = 5;

// Makes write number index (0 to kSettingsWrites - 1) of the sequence.
void applySettingsWrite(ProfileFile& file, int index);

// The settings file the sequence starts from.
std::string initialSettings();

} // namespace savescenarios
