// A tiny run-time module for the dynamic linker's tests: it counts its initialisations in
// the system registry so the test can see them.
#include "OdRxDictionary.h"
#include "OdRxModule.h"
#include "OdRxObjectImpl.h"
#include "OdResBuf.h"

namespace {
void bump(const OdChar* key)
{
  OdRxDictionary* reg = odrxSysRegistry();
  OdResBufPtr counter(static_cast<OdResBuf*>(reg->getAt(key).get()));
  if (counter.isNull()) {
    counter = OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(0));
    reg->putAt(key, counter.get());
  }
  counter->setInt32(counter->getInt32() + 1);
}
} // namespace

class EngineTestModule : public OdRxModule
{
public:
  void initApp() override { bump(OD_T("EngineTestModule.init")); }
  void uninitApp() override { bump(OD_T("EngineTestModule.uninit")); }
};

ODRX_DEFINE_DYNAMIC_MODULE(EngineTestModule)
