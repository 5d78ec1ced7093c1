#pragma once
// CFxLayout: the library's view of a layout by name, for its plot settings.
#include "CFxString.h"

class CFxLayout
{
public:
  explicit CFxLayout(const CFxString& name) : m_name(name) {}
  // The layout's print configuration. This library keeps no plot settings of its own for
  // layouts, so there is none: an empty text.
  CFxString getPlotSettings() const { return CFxString(); }
  const CFxString& name() const { return m_name; }

private:
  CFxString m_name;
};
