#pragma once
// A customisation manager for tests that see it as modules do, compiled against the kernel's
// headers alone.
#include "CFxUI.h"

#include <memory>

std::unique_ptr<CFxUI> NewManagerForModules();
