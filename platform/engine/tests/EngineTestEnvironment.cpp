// The engine is initialised once for the whole test program with a small set of system
// services that work on real files.
#include <gtest/gtest.h>
#include "EngineTestEnvironment.h"
#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

namespace {
class BracketedMessageServices : public EngineTestServices
{
public:
  OdString formatMessage(unsigned int code, va_list* args) override
  {
    const OdString text = EngineTestServices::formatMessage(code, args);
    return text.isEmpty() ? text : OdString(QStringLiteral("[%1]").arg(text.qstr()));
  }
};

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
  static OdStaticRxObject<BracketedMessageServices> s;
  return s;
}
