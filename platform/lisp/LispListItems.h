#pragma once
// LispListItems: the items of a list, walked in a range-for without counting references. The
// walk stops at the first cell that is not a cons, so a dotted pair yields only its car. The
// list must outlive the walk.
#include "LispValue.h"

class LispListItems
{
public:
  explicit LispListItems(const LispValue& list) : m_list(&list) {}

  class Iterator
  {
  public:
    explicit Iterator(const LispValue* rest) : m_rest(rest) {}
    const LispValue& operator*() const { return AsCons(*m_rest)->car; }
    Iterator& operator++()
    {
      m_rest = &AsCons(*m_rest)->cdr;
      return *this;
    }
    bool operator!=(const Iterator&) const { return m_rest->type() == LispType::Cons; }
    // The cell the walk stands at (a cons while the walk goes on).
    const LispValue& Rest() const { return *m_rest; }

  private:
    const LispValue* m_rest;
  };

  Iterator begin() const { return Iterator(m_list); }
  Iterator end() const { return Iterator(m_list); }

private:
  const LispValue* m_list;
};
