/*
 * Supplies default system services: message texts, new GUIDs, warnings in the Qt log, and the life
 * of a module from file name to unloaded library. loadModule gets a path from findModule, opens it
 * with QLibrary, calls the entry point and stores the library object in the module with
 * setModuleInfo. unloadModule takes that object back before it gives up a reference, and unloads
 * the code only if that reference was the last.
 */
#include "OdRxSystemServices.h"
#include "OdError.h"
#include "OdRxModule.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QUuid>
#include <QtDebug>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxSystemServices, OdRxObject)

OdString OdRxSystemServices::formatMsg(unsigned int formatId, ...)
{
  va_list args;
  va_start(args, formatId);
  OdString text;
  // formatMessage is virtual and may throw; va_end has to run on that path too before the error
  // goes on.
  try {
    text = formatMessage(formatId, &args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return text;
}

OdString OdRxSystemServices::createGuid()
{
  return OdString(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

namespace {
QStringList moduleFolders()
{
  QStringList folders;
  if (QCoreApplication::instance())
    folders << QCoreApplication::applicationDirPath();
  folders << QDir::currentPath();
  folders.removeDuplicates();
  return folders;
}

// The order counts, since findModule takes the first name that exists. For "geom.tx" the list is
// geom.tx, geom.tx.so, libgeom.tx.so, geom.so, libgeom.so; a plain "geom" gives just the first
// three forms.
QStringList candidateNames(const QString& name)
{
  const QFileInfo info(name);
  const QString file = info.fileName();
  QStringList names { file, file + QStringLiteral(".so"), QStringLiteral("lib") + file + QStringLiteral(".so") };
  const QString base = info.completeBaseName();
  if (!info.suffix().isEmpty() && !base.isEmpty())
    names << base + QStringLiteral(".so") << QStringLiteral("lib") + base + QStringLiteral(".so");
  names.removeDuplicates();
  return names;
}
} // namespace

OdString OdRxSystemServices::findModule(const OdString& moduleFileName)
{
  const QString name = moduleFileName.qstr();
  if (name.isEmpty())
    return OdString();
  // A relative name is resolved against the current directory, so an exact match there wins over
  // the program's folder.
  const QFileInfo direct(name);
  if (direct.isFile())
    return OdString(direct.absoluteFilePath());

  QStringList folders;
  // A name that carries a folder has that folder searched first, with the same name variants.
  if (direct.isAbsolute() || name.contains(QLatin1Char('/')))
    folders << direct.absolutePath();
  folders << moduleFolders();
  for (const QString& folder : folders) {
    const QDir dir(folder);
    for (const QString& candidate : candidateNames(name)) {
      const QFileInfo f(dir.filePath(candidate));
      if (f.isFile())
        return OdString(f.absoluteFilePath());
    }
  }
  return OdString();
}

OdRxModule* OdRxSystemServices::loadModule(const OdString& moduleFileName, bool silent)
{
  const OdString path = findModule(moduleFileName);
  if (path.isEmpty()) {
    if (silent)
      return nullptr;
    throw OdError(eFileNotFound,
                  OdString(QCoreApplication::translate("OdError", "Module %1 not found").arg(moduleFileName.qstr())));
  }
  auto* lib = new QLibrary(path.qstr());
  QString reason;
  OdRxModule* module = nullptr;
  if (!lib->load()) {
    reason = lib->errorString();
  } else {
    auto entry = reinterpret_cast<OdrxCreateModuleObjectFunc>(lib->resolve("odrxCreateModuleObject"));
    if (!entry)
      reason = QStringLiteral("%1 has no entry point odrxCreateModuleObject").arg(path.qstr());
    else if (!(module = entry()))
      reason = QStringLiteral("%1 made no module object").arg(path.qstr());
  }
  if (!module) {
    // Deleting a QLibrary does not unload it, so a library that loaded but gave no module is
    // unloaded here first.
    if (lib->isLoaded())
      lib->unload();
    delete lib;
    if (silent)
      return nullptr;
    throw OdError(eCantOpenFile, OdString(QCoreApplication::translate("OdError", "Cannot load module %1: %2")
                                            .arg(moduleFileName.qstr(), reason)));
  }
  module->setModuleInfo(moduleFileName, path, lib);
  return module; // the entry point's reference goes to the caller
}

void OdRxSystemServices::unloadModule(OdRxModule* module)
{
  if (!module)
    return;
  // The library pointer and the count must be read before release, which may destroy the module.
  QLibrary* lib = module->takeLibrary();
  const bool last = module->numRefs() <= 1;
  module->release();
  if (lib) {
    // Unload the code only when no object of it is left; otherwise it stays mapped.
    if (last)
      lib->unload();
    delete lib;
  }
}

void OdRxSystemServices::warning(const OdString& message)
{
  qWarning().noquote() << message.qstr();
}
