#pragma once
// Start-up and shutdown of the render library, counted: every fxRenderInit needs one
// fxRenderUninit. It needs the engine's graphics system (odgsInitialize) to be running.
// Each returns the count after the call.
int fxRenderInit();
int fxRenderUninit();
bool fxRenderIsInitialized();
