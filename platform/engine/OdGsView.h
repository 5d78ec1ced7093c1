#pragma once
// OdGsView: the run-time class of a graphics view. The graphics system that draws views lives
// in the render library; the engine keeps the class so that protocol extensions (the abstract
// view extension) can be attached to it.
#include "OdRxObject.h"

class OdGsView : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdGsView);
};

typedef OdSmartPtr<OdGsView> OdGsViewPtr;
