#pragma once
// Notifications of LISP evaluation. Every notification does nothing unless overridden.
#include "OdRxObject.h"
#include "OdString.h"

class OdEdCommandContext;

class OdEdLispEngineReactor : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdEdLispEngineReactor);

  virtual void lispWillStart(OdEdCommandContext* context, const OdString& firstLine) {}
  virtual void lispEnded(OdEdCommandContext* context) {}
  virtual void lispCancelled(OdEdCommandContext* context) {}
};

typedef OdSmartPtr<OdEdLispEngineReactor> OdEdLispEngineReactorPtr;
