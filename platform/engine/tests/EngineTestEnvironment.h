#pragma once
#include "OdRxSystemServices.h"

// The system services the engine's tests start the engine with. Their messages are the
// built-in texts in brackets, so that a test can tell a text that came through them.
OdRxSystemServices& services();
