#include "OpenCommand.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentRequest.h"
#include "CFxSystemServices.h"
#include "CommandDocument.h"
#include "DialogFolder.h"
#include "OdEdCommandContext.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("OpenCommand", text);
}
} // namespace

void OpenCommand::run(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (!manager)
    fail(tr("There is no document manager to open a drawing."), eNotApplicable);
  QString file;
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    file = io->getFilePath(OdString(tr("File name:")), 0, OdString(tr("Open Drawing")), OdString(u"dxf"),
                           OdString(DialogFolder::start(context, DialogFolder::kOpen)),
                           OdString(tr("DXF drawing (*.dxf)|*.dxf|DWG drawing (*.dwg)|*.dwg")))
             .qstr();
  if (!file.isEmpty())
    file = QFileInfo(file).absoluteFilePath();
  // An interactive open: the rest of the input follows the user into the new document.
  if (manager->OpenDocument(CFxString(file), nullptr, CFxDocumentRequest::InteractiveOpen(), OdString())) {
    // The next open dialog starts where this drawing was found.
    DialogFolder::remember(DialogFolder::kOpen, file);
    return;
  }
  // A damaged or missing file was told, with its name and cause, as it was read: the command
  // ends with that said once (not as a failure that would add its own line), and a script goes
  // on after it.
  message(context, tr("The drawing was not opened."));
}
