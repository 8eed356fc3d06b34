#pragma once

#include <QString>

#include <cstddef>

class Document;

// How a document shows in its window, its status bar and its properties
// sheet: each of them reads the document, never another's label.
namespace documenttexts {

// The window's caption: the file name as the user sees it, "untitled.txt",
// or nothing after a failed load.
QString caption(const Document& document);
// The full path as the user sees it (a byte that is not UTF-8 as U+FFFD).
QString shownPath(const Document& document);
// The folder part of the path, as the user sees it.
QString shownFolder(const Document& document);
// "#,###,##0 bytes" with the system's thousands separator.
QString byteCount(std::size_t bytes);

} // namespace documenttexts
