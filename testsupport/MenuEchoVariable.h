#pragma once
// MenuEchoVariable: MENUECHO read as the value a test gives (TestShortVariable).
#include "TestShortVariable.h"

inline constexpr char16_t kMenuEchoName[] = u"MENUECHO";
using MenuEchoVariable = TestShortVariable<kMenuEchoName>;
