#pragma once
// The engine with the program's database class and its undo controller, started for as long
// as the scope lives (a test, or a test program through EngineDatabaseTestEnvironment).
#include "CFxDatabaseImpl.h"
#include "CFxUndoControllerImpl.h"
#include "EngineTestServices.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

class EngineDatabaseScope
{
public:
  EngineDatabaseScope()
  {
    odInitialize(&m_services);
    CFxDatabaseImpl::rxInit();
    CFxUndoControllerImpl::rxInit();
  }
  ~EngineDatabaseScope()
  {
    CFxUndoControllerImpl::rxUninit();
    CFxDatabaseImpl::rxUninit();
    odUninitialize();
  }
  EngineDatabaseScope(const EngineDatabaseScope&) = delete;
  EngineDatabaseScope& operator=(const EngineDatabaseScope&) = delete;

  // A new drawing of the program's database class, initialised like a new drawing.
  static CFxDatabaseImplPtr newDatabase()
  {
    CFxDatabaseImplPtr db = CFxDatabaseImpl::createObject();
    db->initialize();
    return db;
  }

private:
  OdStaticRxObject<EngineTestServices> m_services;
};
