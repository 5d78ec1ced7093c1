// The engine is initialised once for the whole test program with a small set of system
// services that work on real files.
#include <gtest/gtest.h>
#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

namespace {
class EngineEnvironment : public ::testing::Environment
{
public:
  void SetUp() override { odInitialize(&services()); }
  void TearDown() override { odUninitialize(); }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

OdRxSystemServices& services()
{
  static OdStaticRxObject<EngineTestServices> s;
  return s;
}
