#pragma once
// CFxCommandHistoryProvider: lets code outside command processing read a document's command
// history (the menus' repeat entry) and reach the program's command history: the records of
// every command run and LISP expression evaluated, which the prompts add their answers to and
// "history.txt" is written from. Command processing registers it when it joins the command
// languages to the pipeline; while none is registered, no history is known.
#include "CFxString.h"

#include <deque>
#include <vector>

class CFxDocument;
class CFxHistoryCommand;

class CFxCommandHistoryProvider
{
public:
  virtual ~CFxCommandHistoryProvider() = default;
  // The last command started in the document, as it was typed; empty when none. Asking ends
  // any browsing of the document's history.
  virtual CFxString GetLastCommand(CFxDocument* document) = 0;
  // What was run in the document, one line per command with the answers to its prompts (in
  // the drawing's units; answers to password prompts never kept); empty when nothing was run
  // or the document has no drawing.
  virtual CFxString GetCommandInputHistory(CFxDocument* document)
  {
    (void)document;
    return CFxString();
  }
  // The answers last given in the document to prompts of the kind that waits now (the idle
  // prompt's list when none waits), as typed text, newest first, each text once, at most
  // count of them; browsing of the history is not disturbed. Empty when none.
  virtual std::vector<CFxString> GetRecentInput(CFxDocument* document, int count)
  {
    (void)document;
    (void)count;
    return {};
  }
  // The program's open command record that the answers of prompts go to; null when none is
  // open.
  virtual CFxHistoryCommand* GetCurrentHistoryCommand() { return nullptr; }
  // The program's command records, oldest first.
  virtual const std::deque<CFxHistoryCommand*>& GetApplicationHistory()
  {
    static const std::deque<CFxHistoryCommand*> none;
    return none;
  }
};

// The registered provider (not owned), or null.
void SetFxCommandHistoryProvider(CFxCommandHistoryProvider* provider);
CFxCommandHistoryProvider* GetFxCommandHistoryProvider();
