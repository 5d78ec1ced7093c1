#pragma once
// The engine with the program's database class and its undo controller, started once for a
// test program, and the service object it is given registered for the whole run. A test
// program registers it with ::testing::AddGlobalTestEnvironment.
#include "CFxDatabaseImpl.h"
#include "CFxSystemServices.h"
#include "CFxUndoControllerImpl.h"
#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <gtest/gtest.h>

class EngineDatabaseTestEnvironment : public ::testing::Environment
{
public:
  explicit EngineDatabaseTestEnvironment(CFxSystemServices& services) : m_services(services) {}

  void SetUp() override
  {
    static OdStaticRxObject<EngineTestServices> engineServices;
    odInitialize(&engineServices);
    CFxDatabaseImpl::rxInit();
    CFxUndoControllerImpl::rxInit();
    SetFxSystemServices(&m_services);
  }
  void TearDown() override
  {
    SetFxSystemServices(nullptr);
    CFxUndoControllerImpl::rxUninit();
    CFxDatabaseImpl::rxUninit();
    odUninitialize();
  }

  // A new drawing of the program's database class, initialised like a new drawing.
  static CFxDatabaseImplPtr newDatabase()
  {
    CFxDatabaseImplPtr db = CFxDatabaseImpl::createObject();
    db->initialize();
    return db;
  }

private:
  CFxSystemServices& m_services;
};
