#pragma once
// LispListBuilder: builds a list from its front, one item at a time, keeping a pointer to the
// last cell so that each addition takes constant time.
#include "LispValue.h"

class LispListBuilder
{
public:
  void Add(LispValue item)
  {
    LispValue cell = MakeCons(std::move(item), LispValue());
    LispCons* cons = AsCons(cell);
    if (m_tail)
      m_tail->cdr = std::move(cell);
    else
      m_head = std::move(cell);
    m_tail = cons;
  }
  bool IsEmpty() const { return m_tail == nullptr; }
  // Ends the list with something other than nil (a dotted pair); only after an item.
  void SetRest(LispValue rest) { m_tail->cdr = std::move(rest); }
  LispValue Take()
  {
    m_tail = nullptr;
    return std::move(m_head);
  }

private:
  LispValue m_head;
  LispCons* m_tail = nullptr;
};
