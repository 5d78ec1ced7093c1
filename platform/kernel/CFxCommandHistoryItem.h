#pragma once
// CFxCommandHistoryItem: one item of a command-history record: a nested command record or the
// answer to one prompt. Deleted through the virtual destructor.
#include <QString>

class CFxUnitsFormatter;

class CFxCommandHistoryItem
{
public:
  virtual ~CFxCommandHistoryItem() = default;
  // Appends the item as the user would have typed it, numbers in the formatter's units
  // (none: plain numbers).
  virtual void AppendText(QString& text, const CFxUnitsFormatter* formatter) const = 0;
};
