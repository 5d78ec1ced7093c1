#pragma once

#include "CFxString.h"

#include <QList>

// Command strings that other programs sent before the first drawing was ready to take them.
// They wait in the order of arrival, up to a limit, until the program hands them out once.
class CFxEarlyCommandStrings
{
public:
    // The most strings that wait; a sender beyond it is refused.
    static constexpr int kMaxCount = 256;

    // Keeps the text; false (and nothing kept) when kMaxCount strings already wait.
    bool Hold(const CFxString& text);
    // Removes and returns the oldest waiting string; empty when none waits.
    CFxString TakeFirst();
    bool IsEmpty() const { return m_texts.isEmpty(); }
    int Count() const { return int(m_texts.size()); }

private:
    QList<CFxString> m_texts;
};
