/*
 * Keeps the selection as given, for the two getters to return.
 */
#include "tools/wrenlet-spell/ReadOnlyText.h"

void ReadOnlyText::setSelection(int start, int length)
{
    m_selectionStart = start;
    m_selectionLength = length;
}
