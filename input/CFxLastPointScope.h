#pragma once
// CFxLastPointScope: remembers the drawing's LASTPOINT and writes it back (without undo) on
// every way out, unless the prompt kept a new value with Keep.
#include "CFxUserIOSite.h"

class CFxLastPointScope
{
public:
  explicit CFxLastPointScope(CFxUserIOSite& site) : m_site(site), m_saved(site.LastPoint()) {}
  ~CFxLastPointScope()
  {
    if (!m_kept)
      m_site.SetLastPointNoUndo(m_saved);
  }
  CFxLastPointScope(const CFxLastPointScope&) = delete;
  CFxLastPointScope& operator=(const CFxLastPointScope&) = delete;
  void Keep(const OdGePoint3d& p)
  {
    m_site.SetLastPointNoUndo(p);
    m_kept = true;
  }
  const OdGePoint3d& Saved() const { return m_saved; }

private:
  CFxUserIOSite& m_site;
  OdGePoint3d m_saved;
  bool m_kept = false;
};
