/*
 * Hands out the process's single reporter through its abstract interface.
 */
#include "CFxCrashManager.h"

#include "CFxCrashManagerImpl.h"

CFxCrashManager* GetCrashManager() { return &CFxCrashManagerImpl::instance(); }
