#pragma once
// The engine's result codes (eOk = 0 and the error codes).

enum OdResult {
#define OD_RESULT_ROW(code, name, text) name = code,
#include "OdResultTable.h"
#undef OD_RESULT_ROW
};

// The English text of a result code; null for a code that has no text.
const char* odResultText(OdResult code);

// The enumerator name of a result code ("eKeyNotFound"); null for an unknown code.
const char* odResultName(OdResult code);
