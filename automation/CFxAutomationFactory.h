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

  // A new object of a creatable class ("Application", "SecurityParams", "LayerStateManager")
  // for the client, who keeps it until it leaves the bus: its path. InvalidArgs for a name of
  // no class, NotSupported for a class whose objects are not served.
  static QVariant Create(CFxDBusServer* server, const QString& className, const QString& client);
  // The creatable class a ProgID of the type library names: its prefix "TMAK_AC_X" or
  // "TMAK_DB_X" (exactly so), the class's name ("AcadApplication", "AcadSecurityParams",
  // "AcadLayerStateManager") and any version or none. "" for any other ProgID.
  static QString ClassOfProgID(const QString& progId);
};
