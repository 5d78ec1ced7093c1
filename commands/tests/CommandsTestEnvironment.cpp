/*
 * Registers a GoogleTest environment around one shared service object, a function-local static so
 * that it exists before the environment uses it.
 */
#include "CommandsTestEnvironment.h"

#include "EngineDatabaseTestEnvironment.h"

namespace {
const auto* g_env = ::testing::AddGlobalTestEnvironment(new EngineDatabaseTestEnvironment(commandsServices()));
} // namespace

CFxSystemServicesFake& commandsServices()
{
  static CFxSystemServicesFake s;
  return s;
}

CFxDatabaseImplPtr newCommandsDatabase()
{
  return EngineDatabaseScope::newDatabase();
}
