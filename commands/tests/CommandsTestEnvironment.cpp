#include "CommandsTestEnvironment.h"

#include "CFxUndoControllerImpl.h"
#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <gtest/gtest.h>

namespace {

class CommandsEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    static OdStaticRxObject<EngineTestServices> services;
    odInitialize(&services);
    CFxDatabaseImpl::rxInit();
    CFxUndoControllerImpl::rxInit();
    SetFxSystemServices(&commandsServices());
  }
  void TearDown() override
  {
    SetFxSystemServices(nullptr);
    CFxUndoControllerImpl::rxUninit();
    CFxDatabaseImpl::rxUninit();
    odUninitialize();
  }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CommandsEnvironment);

} // namespace

CFxSystemServicesFake& commandsServices()
{
  static CFxSystemServicesFake s;
  return s;
}

CFxDatabaseImplPtr newCommandsDatabase()
{
  CFxDatabaseImplPtr db = CFxDatabaseImpl::createObject();
  db->initialize();
  return db;
}
