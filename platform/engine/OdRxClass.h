#pragma once
// A run-time class: name, parent, DXF and application names, pseudo-constructor and the
// protocol extensions attached to it.
#include <memory>
#include "OdRxObject.h"
#include "OdString.h"

typedef void (*AppNameChangeFuncPtr)(const OdRxClass* classObj, OdString& newAppName, int saveVer);

class OdRxClass : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxClass);

  OdRxClass();
  ~OdRxClass() override;

  const OdString& name() const;
  OdRxClass* myParent() const;
  // True when this class is cls or derives from it.
  bool isDerivedFrom(const OdRxClass* cls) const;

  // A new object of the class; OdError eNotApplicable when the class has no pseudo-constructor.
  OdRxObjectPtr create() const;
  OdPseudoConstructorType constructor() const;
  void setConstructor(OdPseudoConstructorType pseudoConstr);

  const OdString& dxfName() const;
  const OdString& appName() const;
  int getClassVersion(int* maintVer = nullptr) const;
  int proxyFlags() const;
  int customFlags() const;
  AppNameChangeFuncPtr appNameCallbackPtr() const;

  // Protocol extensions: addX returns the extension it replaces, delX the one it removes;
  // getX looks at this class and then up the parent chain.
  OdRxObjectPtr addX(const OdRxClass* protocolClass, OdRxObject* protocolObject);
  OdRxObjectPtr getX(const OdRxClass* protocolClass) const;
  OdRxObjectPtr delX(const OdRxClass* protocolClass);

  // Filled in by newOdRxClass.
  void init(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstr,
            int dwgVer, int maintVer, int proxyFlags, const OdString& dxfName,
            const OdString& appName, AppNameChangeFuncPtr nameChangeFunc, int customFlags);
  // Drops the protocol extensions and the parent (when the class is deleted).
  void clear();

private:
  struct Data;
  std::unique_ptr<Data> m_d;
};

typedef OdSmartPtr<OdRxClass> OdRxClassPtr;

// Registers a new class in the class dictionary; OdError eExtendedError (313) when a class of
// that name is registered already.
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent,
                        OdPseudoConstructorType pseudoConstr = nullptr, int dwgVer = 0,
                        int maintVer = 0, int proxyFlags = 0,
                        const OdString& dxfName = OdString(), const OdString& appName = OdString(),
                        AppNameChangeFuncPtr nameChangeFunc = nullptr, int customFlags = 0);
// Removes a class from the class dictionary; OdError eNotInitializedYet (254) when the class
// is null or not registered.
void deleteOdRxClass(OdRxClass* cls);

// A registered class by name; null when none.
OdRxClass* odrxGetClass(const OdString& name);
// A registered class by DXF name (without regard to case); null when none.
OdRxClass* odrxGetClassByDxfName(const OdString& dxfName);
// A new object of the class registered under the name; null when there is no such class.
OdRxObjectPtr odrxCreateObject(const OdString& className);

// The class registered as the modeler-geometry creator service in the service dictionary
// (under "OdModelerGeometryCreator"); null when there is none.
OdRxClass* odrxGetModelerGeometryCreatorService();
