#pragma once
// Kernel initialisation and assertion reporting.

// Reference-counted start and stop of the kernel library: every fxInit needs one fxUninit.
// Each returns the count after the call; fxUninit without a matching fxInit does nothing.
int fxInit();
int fxUninit();
// Whether the kernel is initialised (count above zero).
bool fxIsInitialized();

// Assertions: reported on the standard error stream always; when the kernel's own handling is
// on (UseCustomAssert) and assertions are not ignored (SetIgnoreAll false), also shown to the
// user in a warning box.
void SetIgnoreAll(bool ignore);
bool IsIgnoreAll();
void UseCustomAssert(bool use);
bool IsCustomAssertUsed();
// Reports a failed assertion: file, line, condition text, then an optional function name and
// an optional message (either may be null).
void VexilAssertFuncA(const char* file, int line, const char* condition, const char* function,
                      const char* message);
