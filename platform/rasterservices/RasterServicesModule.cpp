// The raster-services module "RxRasterServices": it makes the kernel's rasters (CFxRasterImage,
// over Qt's images), whose class it registers while it is loaded.
#include "CFxRasterImage.h"
#include "OdRxObjectImpl.h"
#include "OdRxRasterServices.h"

class RasterServicesModule : public OdRxRasterServices
{
public:
  void initApp() override
  {
    // A class registered already (by another holder of the kernel) is left to it.
    if (!CFxRasterImage::desc()) {
      CFxRasterImage::rxInit();
      m_registered = true;
    }
  }
  void uninitApp() override
  {
    if (m_registered)
      CFxRasterImage::rxUninit();
    m_registered = false;
  }
  OdRxObjectPtr newRasterImage(const void* options) override
  {
    if (options)
      return OdRxObjectPtr();
    return OdRxObjectPtr(OdRxObjectImpl<CFxRasterImage>::createObject());
  }

private:
  bool m_registered = false;
};

ODRX_DEFINE_DYNAMIC_MODULE(RasterServicesModule)
