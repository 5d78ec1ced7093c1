#pragma once
// The engine and the program's database class, set up once for the command-processing tests,
// with the fake service object registered.
#include "CFxDatabaseImpl.h"
#include "CFxSystemServicesFake.h"

CFxSystemServicesFake& commandsServices();

// A new drawing of the program's database class, initialised like a new drawing.
CFxDatabaseImplPtr newCommandsDatabase();
