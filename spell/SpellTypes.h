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
namespace actioncode {
inline constexpr int kNone = 0;
inline constexpr int kCancel = 2;
inline constexpr int kChange = 20;
inline constexpr int kAdd = 21;
inline constexpr int kIgnore = 22;
inline constexpr int kIgnoreAll = 23;
inline constexpr int kChangeAll = 24;
} // namespace actioncode
