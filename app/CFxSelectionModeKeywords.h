#pragma once

#include "CFxString.h"

// The global keywords of the selection modes, in their fixed order. The action recorder
// treats a recorded input text as a selection-mode keyword when its upper-case form is one
// of them.
class CFxSelectionModeKeywords
{
public:
    static constexpr int kCount = 12;
    // The keyword at an index from 0 to 11 ("_BOX" … "_REMOVE").
    static CFxString At(int index);
    static bool IsKeyword(const CFxString& text);
};
