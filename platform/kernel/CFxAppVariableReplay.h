#pragma once
// The replay of the undo records of application-level variables (identifiers 4131..4452 and
// 4505..4554). A drawing's replay meets them among its own records and hands them on here; the
// program's variable side registers the function that applies them.
class OdDbDwgFiler;

// Applies the record whose identifier has been read (the filer stands at the old value);
// false when it has no entry for the identifier.
typedef bool (*CFxAppVariableReplayFunc)(int undoId, OdDbDwgFiler* filer);

void SetFxAppVariableReplay(CFxAppVariableReplayFunc replay);
// The registered replay's answer; false while none is registered.
bool FxReplayAppVariable(int undoId, OdDbDwgFiler* filer);
