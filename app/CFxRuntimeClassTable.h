#pragma once
// CFxRuntimeClassTable: run-time classes of the kernel, render, add-on and document libraries
// that the service start-up registers and the shutdown removes, for the classes whose library
// does not define them yet. Each is entered in the engine's class dictionary under its name,
// below its parent; it has no pseudo-constructor.
#include "OdString.h"

class CFxRuntimeClassTable
{
public:
  // Registers the class of the table under that name. OdError 313 when a class of the name is
  // registered already; OdError eInvalidInput for a name the table does not hold;
  // eNotInitializedYet when its parent is not registered.
  static void Register(const OdString& name);
  // Removes it from the class dictionary; OdError 254 when it is not registered.
  static void Unregister(const OdString& name);
  // Whether the table holds the name.
  static bool Contains(const OdString& name);
};
