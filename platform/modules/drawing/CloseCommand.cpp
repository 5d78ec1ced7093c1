#include "CloseCommand.h"

#include <QCoreApplication>
#include <QTimer>

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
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
  if (QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), [number] { closeDocument(number); });
  else
    closeDocument(number);
}
