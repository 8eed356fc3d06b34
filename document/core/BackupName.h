#pragma once

#include <string>
#include <string_view>

namespace documentfile {

// The backup of a document file: its extension replaced by ".BAK", or ".BAK"
// appended when its name has none ("/docs/notes.txt" gives "/docs/notes.BAK",
// "/docs/readme" gives "/docs/readme.BAK"). The rest keeps its case. A dot
// that begins the file name marks a hidden file, not an extension:
// "/home/a/.bashrc" gives "/home/a/.bashrc.BAK", so dotfiles do not share one
// ".BAK".
std::string backupPathOf(std::string_view path);

} // namespace documentfile
