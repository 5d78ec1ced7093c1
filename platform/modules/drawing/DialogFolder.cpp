/*
 * Decides whether a file command may show a dialog, and passes the dialogs' folders to and from
 * the service object. A drawing that is missing or a variable that cannot be read counts as its
 * fallback value.
 */
#include "DialogFolder.h"

#include <QFileInfo>

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdEdCommandContext.h"
#include "OdError.h"
#include "OdResBuf.h"

int DialogFolder::intVariable(OdDbDatabase* db, const char* name, int fallback)
{
  if (!db)
    return fallback;
  try {
    OdResBufPtr v = db->getSysVar(OdString(name));
    if (!v.isNull())
      return int(v->getInt64());
  } catch (const OdError&) {
  }
  return fallback;
}

bool DialogFolder::namesOnCommandLine(OdDbDatabase* db)
{
  CFxSystemServices* services = GetFxSystemServices();
  // CMDACTIVE is a bit mask: 5 & (4 | 32) gives 4, so names are typed, while 1 gives 0 and leaves
  // the dialog.
  return !services || !services->GetMainFrame() || intVariable(db, "FILEDIA", 1) == 0 ||
         (intVariable(db, "CMDACTIVE", 0) & (4 | 32)) != 0;
}

QString DialogFolder::start(OdEdCommandContext* context, Kind kind)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services || !services->GetMainFrame())
    return QString();
  // FILEDIA comes from the host services here, so it counts without a drawing too.
  OdDbHostAppServices* host = services->GetHostAppServices();
  if (!host || !host->getFILEDIA())
    return QString();
  OdDbDatabase* db = context ? dynamic_cast<OdDbDatabase*>(context->baseDatabase()) : nullptr;
  if (db && (intVariable(db, "CMDACTIVE", 0) & (4 | 32)) != 0)
    return QString();
  CFxString folder;
  services->GetDialogFolder(int(kind), folder, nullptr);
  const QString path = folder.toQString();
  // A remembered folder that has since gone yields an empty start.
  return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

void DialogFolder::remember(Kind kind, const QString& file)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services || file.isEmpty())
    return;
  try {
    // Made absolute now, so a relative name survives a later change of working directory.
    services->SetDialogFolder(int(kind), CFxString(QFileInfo(file).absoluteFilePath()));
  } catch (const OdError&) {
    // A folder the variable refuses is not remembered; the file itself was taken.
  }
}
