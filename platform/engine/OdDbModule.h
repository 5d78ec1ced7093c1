#pragma once
// Registration of the database's run-time classes and of its header variables in the
// system-variable dictionary; runs with the engine's initialisation.
class OdDbModule
{
public:
  static void init();
  static void uninit();
};
