/*
 * Turns a Qt key and its modifiers into a virtual-key code. The keypad table is asked first, then
 * come the ranges that can be computed, then a table of single keys. Of the modifiers only the
 * keypad flag matters, so Shift shows only through the different key Qt reports for it.
 */
#include "spell/VirtualKeys.h"

namespace virtualkeys {
namespace {

// Answers -1 for a key without a keypad code of its own, which sends the caller on to the general
// table. Key_5 gives 0x60 + 5 = 0x65.
int keypadKeyOf(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return kNumpad0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return kMultiply;
    case Qt::Key_Plus:
        return kAdd;
    case Qt::Key_Minus:
        return kSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return kDecimal;
    case Qt::Key_Slash:
        return kDivide;
    default:
        return -1;
    }
}

} // namespace

int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // This has to precede the digit test below, which would return 53 for a keypad 5 instead of
    // 101. Keypad arrows and Enter fall through to the general codes.
    if (modifiers & Qt::KeypadModifier) {
        const int keypad = keypadKeyOf(qtKey);
        if (keypad >= 0)
            return keypad;
    }
    // Qt's values for these keys are the ASCII codes of capitals and digits. A shifted digit that
    // Qt reports as a symbol, such as Key_Exclam, ends at 0.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return kF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return kBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return kTab;
    case Qt::Key_Clear:
        return kClear;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kReturn;
    case Qt::Key_Shift:
        return kShift;
    case Qt::Key_Control:
        return kControl;
    case Qt::Key_Alt:
        return kMenu;
    case Qt::Key_Pause:
        return kPause;
    case Qt::Key_CapsLock:
        return kCapital;
    case Qt::Key_Escape:
        return kEscape;
    case Qt::Key_Space:
        return kSpace;
    case Qt::Key_PageUp:
        return kPrior;
    case Qt::Key_PageDown:
        return kNext;
    case Qt::Key_End:
        return kEnd;
    case Qt::Key_Home:
        return kHome;
    case Qt::Key_Left:
        return kLeft;
    case Qt::Key_Up:
        return kUp;
    case Qt::Key_Right:
        return kRight;
    case Qt::Key_Down:
        return kDown;
    case Qt::Key_Print:
        return kSnapshot;
    case Qt::Key_Insert:
        return kInsert;
    case Qt::Key_Delete:
        return kDelete;
    case Qt::Key_Help:
        return kHelp;
    case Qt::Key_Super_L:
        return kLeftWindows;
    case Qt::Key_Super_R:
        return kRightWindows;
    case Qt::Key_Menu:
        return kApps;
    case Qt::Key_NumLock:
        return kNumLock;
    case Qt::Key_ScrollLock:
        return kScroll;
    // Both characters of a US-layout key share one code. Their Qt values cannot be returned
    // unchanged, because they collide with other codes: Key_Period is 0x2E, which is kDelete, and
    // Key_Apostrophe is 0x27, which is kRight.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    default:
        return 0;
    }
}

} // namespace virtualkeys
