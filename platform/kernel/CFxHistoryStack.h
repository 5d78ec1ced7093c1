#pragma once
// CFxHistoryStack: one named stack of per-drawing state (previous coordinate systems, the
// in-place reference editing records, ...) kept by a drawing's history (CFxDatabaseHistory).
// CFxHistoryItem is the base of the records the stacks hold.

class CFxHistoryItem
{
public:
  virtual ~CFxHistoryItem() = default;
  // A copy of the record, owned by the caller.
  virtual CFxHistoryItem* clone() const = 0;
  // The records hold the same state.
  virtual bool isEqualTo(const CFxHistoryItem& other) const = 0;
};

class CFxHistoryStack
{
public:
  virtual ~CFxHistoryStack() = default;
  virtual bool IsEmpty() const = 0;
  // The newest record; null when the stack is empty.
  virtual CFxHistoryItem* Top() = 0;
  // Removes the newest record; nothing when empty.
  virtual void Pop() = 0;
  // Stores a copy of the record.
  virtual void Push(const CFxHistoryItem& item) = 0;
  virtual int GetStackDepth() const = 0;
};
