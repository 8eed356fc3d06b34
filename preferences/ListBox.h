#pragma once

#include <functional>

class QListWidget;

// The preferences pages' list boxes keep a single selection: one item at
// most is highlighted, and the click handler runs when the user clicks an
// item (also the one already highlighted) or moves the highlight with the
// keyboard, never when the program changes the list.
namespace listbox {

// The highlighted row, or -1.
int highlighted(const QListWidget* list);

// Highlights row; -1 (or a row the list does not hold) clears the highlight.
// The click handler does not run.
void highlight(QListWidget* list, int row);

void onClick(QListWidget* list, std::function<void()> handler);

} // namespace listbox
