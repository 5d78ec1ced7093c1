#pragma once
// OdRxRasterServices: the interface of the raster-services module, the module the engine loads
// by the name "RxRasterServices" (OdRxRasterServices::kModuleName) to have rasters made.
#include "OdRxModule.h"

class OdRxRasterServices : public OdRxModule
{
public:
  ODRX_DECLARE_MEMBERS(OdRxRasterServices);
  static constexpr const char16_t* kModuleName = u"RxRasterServices";

  // A new raster of the module's class, empty (no pixels), for its caller to fill. The options
  // are reserved and must be null; null is the result when they are not.
  virtual OdRxObjectPtr newRasterImage(const void* options = nullptr) = 0;
};

typedef OdSmartPtr<OdRxRasterServices> OdRxRasterServicesPtr;
