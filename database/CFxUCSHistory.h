#pragma once
// CFxUCSHistory: the "CCS" stack: previous coordinate systems, model space and paper space
// kept apart. Which of the two sequences an operation sees follows the drawing's active
// layout at the moment of the operation.
#include "CFxHistoryDeque.h"

class CFxDatabase;

class CFxUCSHistory : public CFxHistoryStack
{
public:
  explicit CFxUCSHistory(CFxDatabase* db) : m_db(db) {}

  bool IsEmpty() const override { return active().IsEmpty(); }
  CFxHistoryItem* Top() override { return active().Top(); }
  void Pop() override { active().Pop(); }
  void Push(const CFxHistoryItem& item) override { active().Push(item); }
  int GetStackDepth() const override { return active().GetStackDepth(); }

private:
  CFxHistoryDeque& active() const;

  CFxDatabase* m_db;
  mutable CFxHistoryDeque m_model{true};
  mutable CFxHistoryDeque m_paper{true};
};
