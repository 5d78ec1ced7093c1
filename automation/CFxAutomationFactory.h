#pragma once
// CFxAutomationFactory: the class objects of the model at /org/vexil/Vexil (interface
// org.vexil.Vexil.Factory). CreateInstance makes a new object of a creatable class for the
// calling client, which keeps it until it leaves the bus; LockServer keeps the server running
// for the client without an object.
#include "CFxAutomationObject.h"

class CFxAutomationFactory : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Factory";
  explicit CFxAutomationFactory(CFxDBusServer* server);
};
