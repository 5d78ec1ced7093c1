#pragma once
// Start-up and shutdown of the engine's graphics system, counted like odInitialize: every
// odgsInitialize needs one odgsUninitialize. The graphics system needs the engine running.
void odgsInitialize();
void odgsUninitialize();
// Whether the graphics system is initialised (count above zero).
bool odgsIsInitialized();
