#pragma once

#include <QFlags>

// The choices of the spell-check component and its dialog.

// Languages of the dictionary and of the dialog's captions.
enum class TLanguages { lgEnglish };

// Groups of accent buttons that the dialog can show.
enum class TAccents { acSpanish = 0x1 };
Q_DECLARE_FLAGS(TAccentSet, TAccents)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAccentSet)

// The dialog forms a component can use; only dtMSWord has a layout of its own.
enum class TDialogTypes { dtWordPerfect, dtMSWord, dtWordPro96 };

// The codes by which the dialog reports the user's choice to a waiting run.
enum class SpellAction { None = 0, Cancel = 2, Change = 20, Add = 21, Ignore = 22, IgnoreAll = 23, ChangeAll = 24 };

// How a spell-check run ended: completed without the user choosing Change or
// Change All, completed after such a choice, or cancelled (also when the
// dictionary did not open).
enum class RunResult { CompletedNoChanges = 0, CompletedWithChanges = 1, Cancelled = 2 };
