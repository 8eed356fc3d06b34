#pragma once

#include <string>

class ProfileFile;

// Something whose arrangement is kept in a section of its own in the settings
// file, written and read together with its form's stored properties (a tool
// bar's layout).
class StoredLayout {
public:
    virtual ~StoredLayout() = default;

    // The section's name: the owning form's class name followed by the object's name.
    virtual std::string layoutSection() const = 0;

    // Erases the section and writes it anew. Throws ProfileWriteError.
    virtual void saveLayout(ProfileFile& file) const = 0;

    // Applies the stored arrangement, or keeps the present one when the
    // section is missing or does not fit.
    virtual void restoreLayout(const ProfileFile& file) = 0;
};
