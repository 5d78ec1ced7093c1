#include "CloseCommand.h"

#include <QCoreApplication>
#include <QTimer>

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxScriptEngine.h"
#include "CFxDatabase.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "CommandDocument.h"
#include "DrawingSaver.h"
#include "OdDbDatabase.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CloseCommand", text);
}

// Closes the document of that number when the manager still lists it.
void closeDocument(OdUInt16 number)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (CFxDocument* document = manager ? manager->FindDocumentByNumber(number) : nullptr)
    manager->CloseDocument(document);
}
} // namespace

void CloseCommand::run(OdEdCommandContext* context)
{
  CFxDocument* document = CommandDocument::of(context);
  if (!document)
    fail(tr("There is no document to close."), eNotApplicable);
  if (!DrawingSaver::saveIfWanted(context, dynamic_cast<OdDbDatabase*>(context->baseDatabase())))
    throw OdEdCancel();
  const OdUInt16 number = document->GetFxNumber();
  // A script that closes the drawing it runs in goes on at once, before the drawing goes: in
  // the drawing that becomes active, as it does after opening one (that drawing, the last other
  // one of the list, is made active now), and with the closed drawing's file free, so that its
  // next lines can open that file again for editing.
  CFxScriptEngine* script = document->GetScriptEngine();
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (script && script->IsRunning()) {
    CFxDatabase* database = document->GetFxDatabase();
    CFxFileData* file = database ? database->GetFileData() : nullptr;
    if (file && database->IsTitled() && !file->IsReadOnly()) {
      database->SetFileLocked(false);
      file->SetReadOnly(true);
    }
    if (manager && manager->GetActiveDocument() == document) {
      for (unsigned short i = manager->GetDocumentCount(); i-- > 0;) {
        CFxDocument* other = manager->GetDocument(i);
        if (other && other != document) {
          manager->SetActiveDocument(other);
          break;
        }
      }
    }
  }
  if (QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), [number] { closeDocument(number); });
  else
    closeDocument(number);
}
