#pragma once
// OdAbstractViewPE: the protocol extension through which the engine treats views, viewports
// and their table records alike. The engine only declares the class; the render library
// supplies the extension objects and installs them on the view classes.
#include "OdRxObject.h"

class OdAbstractViewPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdAbstractViewPE);
};

typedef OdSmartPtr<OdAbstractViewPE> OdAbstractViewPEPtr;
