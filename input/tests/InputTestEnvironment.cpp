// The input tests start the engine, its graphics and the program's drawing classes once.
#include <gtest/gtest.h>

#include "CFxDatabaseImpl.h"
#include "CFxUndoControllerImpl.h"
#include "EngineTestServices.h"
#include "OdGsInit.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

namespace {
class InputEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    odInitialize(&m_services);
    odgsInitialize();
    CFxDatabaseImpl::rxInit();
    CFxUndoControllerImpl::rxInit();
  }
  void TearDown() override
  {
    CFxUndoControllerImpl::rxUninit();
    CFxDatabaseImpl::rxUninit();
    odgsUninitialize();
    odUninitialize();
  }

private:
  OdStaticRxObject<EngineTestServices> m_services;
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new InputEnvironment);
}  // namespace
