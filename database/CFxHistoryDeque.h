#pragma once
// CFxHistoryDeque: a history stack over a sequence of record copies. With skipEqualTop a
// record equal to the top is not pushed again.
#include "CFxHistoryStack.h"

#include <deque>
#include <memory>

class CFxHistoryDeque : public CFxHistoryStack
{
public:
  explicit CFxHistoryDeque(bool skipEqualTop) : m_skipEqualTop(skipEqualTop) {}

  bool IsEmpty() const override { return m_items.empty(); }
  CFxHistoryItem* Top() override { return m_items.empty() ? nullptr : m_items.back().get(); }
  void Pop() override
  {
    if (!m_items.empty())
      m_items.pop_back();
  }
  void Push(const CFxHistoryItem& item) override
  {
    if (m_skipEqualTop && !m_items.empty() && m_items.back()->isEqualTo(item))
      return;
    m_items.emplace_back(item.clone());
  }
  int GetStackDepth() const override { return int(m_items.size()); }

private:
  bool m_skipEqualTop;
  std::deque<std::unique_ptr<CFxHistoryItem>> m_items;
};
