#pragma once
// CFxHistoryItem: one item of a command-history record: a nested command record or the
// answer to one prompt. Deleted through the virtual destructor.
class CFxHistoryItem
{
public:
  virtual ~CFxHistoryItem() = default;
};
