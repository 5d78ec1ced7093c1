#include "DatabaseTestEnvironment.h"

#include "CFxUndoControllerImpl.h"
#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"

namespace {

class DatabaseEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    static OdStaticRxObject<EngineTestServices> services;
    odInitialize(&services);
    CFxDatabaseImpl::rxInit();
    CFxUndoControllerImpl::rxInit();
    SetFxSystemServices(&fakeServices());
  }
  void TearDown() override
  {
    SetFxSystemServices(nullptr);
    CFxUndoControllerImpl::rxUninit();
    CFxDatabaseImpl::rxUninit();
    odUninitialize();
  }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new DatabaseEnvironment);

} // namespace

CFxSystemServicesFake& fakeServices()
{
  static CFxSystemServicesFake s;
  return s;
}

CFxDatabaseImplPtr newDatabase()
{
  CFxDatabaseImplPtr db = CFxDatabaseImpl::createObject();
  db->initialize();
  return db;
}
