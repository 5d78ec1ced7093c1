/*
 * Static initialisation hands the engine environment to GoogleTest; the services object is a
 * function-local static, so it exists by then.
 */
#include "DatabaseTestEnvironment.h"

#include "EngineDatabaseTestEnvironment.h"

namespace {
const auto* g_env = ::testing::AddGlobalTestEnvironment(new EngineDatabaseTestEnvironment(fakeServices()));
} // namespace

CFxSystemServicesFake& fakeServices()
{
  static CFxSystemServicesFake s;
  return s;
}

CFxDatabaseImplPtr newDatabase()
{
  return EngineDatabaseScope::newDatabase();
}
