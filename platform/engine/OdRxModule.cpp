/*
 * Holds the name, path and library handle the loader gives a module; the object owns the handle
 * until takeLibrary passes it to the caller.
 */
#include "OdRxModule.h"
#include <QLibrary>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxModule, OdRxObject)

OdRxModule::OdRxModule() = default;

OdRxModule::~OdRxModule()
{
  delete m_library; // deleting the handle does not unload the library
}

OdString OdRxModule::moduleName() const { return m_name; }
OdString OdRxModule::modulePath() const { return m_path; }
QLibrary* OdRxModule::library() const { return m_library; }

void OdRxModule::setModuleInfo(const OdString& name, const OdString& path, QLibrary* library)
{
  m_name = name;
  m_path = path;
  // Setting the handle already held must not delete it.
  if (m_library != library) {
    delete m_library;
    m_library = library;
  }
}

QLibrary* OdRxModule::takeLibrary()
{
  QLibrary* lib = m_library;
  m_library = nullptr;
  return lib;
}
