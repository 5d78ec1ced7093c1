#pragma once
// A run-time module: a shared library whose entry point "odrxCreateModuleObject" returns
// its module object. initApp runs when the dynamic linker loads it, uninitApp when the
// last load is undone.
#include "OdRxObject.h"
#include "OdString.h"

class QLibrary;

class OdRxModule : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdRxModule);
  OdRxModule();
  ~OdRxModule() override;

  virtual void initApp() = 0;
  virtual void uninitApp() = 0;
  // The name the module was loaded under, and the file it came from.
  virtual OdString moduleName() const;
  OdString modulePath() const;
  // The library handle (null for a module object made without a library).
  QLibrary* library() const;

  // Set by the loader.
  void setModuleInfo(const OdString& name, const OdString& path, QLibrary* library);
  QLibrary* takeLibrary();

private:
  OdString m_name;
  OdString m_path;
  QLibrary* m_library = nullptr;
};

typedef OdSmartPtr<OdRxModule> OdRxModulePtr;
typedef OdRxModule* (*OdrxCreateModuleObjectFunc)();

// Defines the entry point of a module library for the module class.
#define ODRX_DEFINE_DYNAMIC_MODULE(ModuleClass)                                                \
  extern "C" __attribute__((visibility("default"))) OdRxModule* odrxCreateModuleObject()       \
  {                                                                                            \
    return new OdRxObjectImpl<ModuleClass>();                                                  \
  }
