#pragma once
// Start-up and shutdown of the dialog-definition library, counted: dlg_initialize once the
// main window exists, dlg_uninitialize before it goes.
void dlg_initialize();
void dlg_uninitialize();
bool dlg_isInitialized();
