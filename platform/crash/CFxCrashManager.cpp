#include "CFxCrashManager.h"

CFxCrashManager* GetCrashManager() { return nullptr; }
