/*
 * Keeps the history as a list of top-level records plus a stack of the open ones. Opening puts a
 * record under the innermost open record, or in the list when none is open; closing only pops the
 * stack. Each opening call therefore needs its closing call, or later records nest in the wrong
 * place.
 */
#include "CommandInputHistory.h"

#include "CFxHistoryCommand.h"
#include "OdEdCommand.h"

#include <vector>

namespace {
struct History
{
  std::deque<CFxHistoryCommand*> records;  // owned
  std::vector<CFxHistoryCommand*> open;    // not owned

  ~History() { Clear(); }
  void Clear()
  {
    for (CFxHistoryCommand* r : records)
      delete r;
    records.clear();
    open.clear();
  }
  void Open(CFxHistoryCommand* record)
  {
    if (!open.empty()) {
      open.back()->AddItem(record);
    } else {
      records.push_back(record);
      // Only the newest top-level record can be open, so the oldest can always go.
      while (records.size() > size_t(kMaxTopLevelRecords)) {
        // Runs when record 2001 is added: the oldest goes and 2000 remain.
        delete records.front();
        records.pop_front();
      }
    }
    open.push_back(record);
  }
  void Close()
  {
    if (!open.empty())
      open.pop_back();
  }
};

History& history()
{
  static History h;
  return h;
}
} // namespace

const std::deque<CFxHistoryCommand*>& GetCommandInputHistory()
{
  return history().records;
}

CFxHistoryCommand* GetCurrentHistoryCommand()
{
  return history().open.empty() ? nullptr : history().open.back();
}

void RecordHistoryCommand(const OdEdCommand* command)
{
  if (!command) {
    history().Close();
    return;
  }
  history().Open(CFxHistoryCommand::Create(command->localName(), command->globalName(), command->flags()));
}

void RecordHistoryCommandName(const CFxString& text)
{
  if (text.isEmpty()) {
    history().Close();
    return;
  }
  // Text has no command behind it, so both names are empty, the flags are -1 and the text is kept
  // as the value.
  CFxHistoryCommand* record = CFxHistoryCommand::Create(CFxString(), CFxString(), -1);
  record->SetValue(OdResBuf::newRb(OdResBuf::kRtString, text.toOdString()));
  history().Open(record);
}

void ClearCommandInputHistory()
{
  history().Clear();
}
