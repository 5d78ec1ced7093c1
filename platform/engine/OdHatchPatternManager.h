#pragma once
// OdHatchPatternManager: the engine's keeper of hatch patterns. The host services make one
// through its run-time class and give it themselves as the application services it asks for
// pattern files.
#include "OdRxObject.h"

class OdDbBaseHostAppServices;

class OdHatchPatternManager : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdHatchPatternManager);

  virtual void setApplicationService(OdDbBaseHostAppServices* services);
  OdDbBaseHostAppServices* applicationService() const { return m_services; }

private:
  OdDbBaseHostAppServices* m_services = nullptr;
};

typedef OdSmartPtr<OdHatchPatternManager> OdHatchPatternManagerPtr;
