#pragma once
// CFxCommandHistoryProvider: lets code outside command processing read a document's command
// history (the menus' repeat entry). Command processing registers it when it joins the command
// languages to the pipeline; while none is registered, no history is known.
#include "CFxString.h"

class CFxDocument;

class CFxCommandHistoryProvider
{
public:
  virtual ~CFxCommandHistoryProvider() = default;
  // The last command started in the document, as it was typed; empty when none. Asking ends
  // any browsing of the document's history.
  virtual CFxString GetLastCommand(CFxDocument* document) = 0;
};

// The registered provider (not owned), or null.
void SetFxCommandHistoryProvider(CFxCommandHistoryProvider* provider);
CFxCommandHistoryProvider* GetFxCommandHistoryProvider();
