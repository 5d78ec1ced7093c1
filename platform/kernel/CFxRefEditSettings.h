#pragma once
// CFxRefEditSettings: the record an in-place reference edit keeps on its drawing's "REFEDIT"
// history stack: whether the reference being edited is an external drawing or a block.
#include "CFxHistoryStack.h"

class CFxRefEditSettings : public CFxHistoryItem
{
public:
  explicit CFxRefEditSettings(bool xref = false) : m_xref(xref) {}
  bool IsXref() const { return m_xref; }
  void SetXref(bool xref) { m_xref = xref; }

  CFxHistoryItem* clone() const override { return new CFxRefEditSettings(*this); }
  bool isEqualTo(const CFxHistoryItem& other) const override
  {
    const auto* o = dynamic_cast<const CFxRefEditSettings*>(&other);
    return o && o->m_xref == m_xref;
  }

private:
  bool m_xref;
};
