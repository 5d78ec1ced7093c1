#pragma once
// The application-wide command history: one tree of records (CFxHistoryCommand) kept for the
// whole run and shared by all documents, listing every command run and LISP expression
// evaluated with the answers to their prompts. The command parser opens and closes a record
// around each; prompts append their answers to the open record. The history file of a closing
// document and crash reports read the list.
//
// The list keeps at most kMaxTopLevelRecords records (the oldest are deleted first), so a long
// run costs the same per command as a short one.
#include "CFxString.h"

#include <deque>

class CFxHistoryCommand;
class OdEdCommand;

enum { kMaxTopLevelRecords = 2000 };

// The top-level records, oldest first.
const std::deque<CFxHistoryCommand*>& GetCommandInputHistory();
// The open record that answers go to; null when none is open.
CFxHistoryCommand* GetCurrentHistoryCommand();
// With a command: opens a record for it (inside the open record, if any). Null: closes the
// open record (nothing when none is open).
void RecordHistoryCommand(const OdEdCommand* command);
// With a text: opens a record holding it (LISP expressions, unrecognised names). Empty:
// closes the open record.
void RecordHistoryCommandName(const CFxString& text);
// Deletes every record.
void ClearCommandInputHistory();
