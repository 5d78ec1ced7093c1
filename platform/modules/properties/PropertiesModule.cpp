// The properties module: while loaded, the property protocol (CFxPropertyBase) describes the
// drawing's entity classes. It has no commands of its own.
#include "CFxPropertyRows.h"
#include "OdRxModule.h"
#include "OdRxObjectImpl.h"

class PropertiesModule : public OdRxModule
{
public:
  void initApp() override { CFxPropertyRows::Attach(); }
  void uninitApp() override { CFxPropertyRows::Detach(); }
};

ODRX_DEFINE_DYNAMIC_MODULE(PropertiesModule)
