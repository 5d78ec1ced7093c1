#pragma once
// A host-services object for tests, with the engine classes it needs registered.
#include "CFxHostAppServicesImpl.h"
#include "OdHatchPatternManager.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"

#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

// System services enough for the engine to start; files are not opened through them here.
class VxTestSystemServices : public OdRxSystemServices
{
public:
  OdStreamBufPtr createFile(const OdString&, Oda::FileAccessMode, Oda::FileShareMode,
                            Oda::FileCreationDisposition) override
  {
    throw OdError(eNotImplementedYet);
  }
  bool accessFile(const OdString&, int) override { return false; }
  OdInt64 getFileCTime(const OdString&) override { return -1; }
  OdInt64 getFileMTime(const OdString&) override { return -1; }
  OdInt64 getFileSize(const OdString&) override { return -1; }
  OdString formatMessage(unsigned int code, va_list*) override
  {
    const char* text = odResultText(OdResult(code));
    return text ? OdString(text) : OdString();
  }
  OdCodePageId systemCodePage() const override { return CP_UNDEFINED; }
  int numThreads() const override { return 1; }
  int numLoadThreads() const override { return 1; }
  void warning(const OdString& message) override { warnings.push_back(message.qstr()); }
  QStringList warnings;
};

// Starts the engine once for the whole test run (its classes, the hatch-pattern manager's
// among them, are registered then).
inline VxTestSystemServices& vxTestSystemServices()
{
  // Never destroyed: the engine keeps the pointer until the process ends.
  static auto* services = new OdStaticRxObject<VxTestSystemServices>();
  return *services;
}
inline void vxEnsureHatchPatternClass()
{
  if (!odIsInitialized())
    odInitialize(&vxTestSystemServices());
}

class HostServicesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    vxEnsureHatchPatternClass();
    m_hs = std::make_unique<OdStaticRxObject<CFxHostAppServicesImpl>>();
  }
  CFxHostAppServicesImpl& hs() { return *m_hs; }

  std::unique_ptr<OdStaticRxObject<CFxHostAppServicesImpl>> m_hs;
};
