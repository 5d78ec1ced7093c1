#pragma once
// A host-services object for tests, with the engine classes it needs registered.
#include "CFxHostAppServicesImpl.h"
#include "OdHatchPatternManager.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>
#include <memory>

inline void vxEnsureHatchPatternClass()
{
  if (!OdHatchPatternManager::desc())
    OdHatchPatternManager::rxInit();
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
