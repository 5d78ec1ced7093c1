#pragma once
// The engine and the program's database classes, set up once for the test program, and the
// small fixtures the database tests share.
#include "CFxActiveDatabaseProvider.h"
#include "CFxDatabaseImpl.h"
#include "CFxSystemServicesFake.h"

#include <gtest/gtest.h>

// The service object of the tests (registered for the whole test program).
CFxSystemServicesFake& fakeServices();

// Names a database as the active document's while it lives.
class ActiveDatabase : public CFxActiveDatabaseProvider
{
public:
  explicit ActiveDatabase(OdDbDatabase* db) : m_db(db) { SetFxActiveDatabaseProvider(this); }
  ~ActiveDatabase() override { SetFxActiveDatabaseProvider(nullptr); }
  OdDbDatabase* GetActiveDatabase() override { return m_db; }

private:
  OdDbDatabase* m_db;
};

// A new drawing of the program's database class, initialised like a new drawing.
CFxDatabaseImplPtr newDatabase();
