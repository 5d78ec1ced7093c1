#pragma once
// IDispatch: an automation object of the program as the service object hands it out
// (CFxSystemServices::GetApplicationDispatch): where clients on the session bus call it (the
// server's bus name, the object's path and interface) and, within the program, the object
// itself while it lives. Counted: whoever is given one, with its reference added, releases it;
// the handle may outlive the object, whose place then reads null.
#include <QString>

class CFxAutomationObject;

struct IDispatch
{
  virtual unsigned long AddRef() = 0;
  virtual unsigned long Release() = 0;
  virtual QString BusName() const = 0;
  virtual QString ObjectPath() const = 0;
  virtual QString InterfaceName() const = 0;
  virtual CFxAutomationObject* Object() const = 0;

protected:
  virtual ~IDispatch() = default;
};
