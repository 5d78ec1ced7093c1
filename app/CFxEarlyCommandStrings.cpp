/*
 * A first-in, first-out queue that, when full, refuses the new text rather than dropping an older
 * one.
 */
#include "CFxEarlyCommandStrings.h"

bool CFxEarlyCommandStrings::Hold(const CFxString& text)
{
    if (m_texts.size() >= kMaxCount)
        return false;
    m_texts.append(text);
    return true;
}

CFxString CFxEarlyCommandStrings::TakeFirst()
{
    return m_texts.isEmpty() ? CFxString() : m_texts.takeFirst();
}
