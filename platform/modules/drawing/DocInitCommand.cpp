#include "DocInitCommand.h"

#include <QCoreApplication>

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentRequest.h"
#include "CFxSystemServices.h"
#include "CommandDocument.h"
#include "DialogFolder.h"
#include "NewCommand.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("DocInitCommand", text);
}

// An argument sent with the command: read without a prompt text, so that nothing of it is
// shown or kept.
int intArgument(OdEdUserIO* io)
{
  return io->getInt(OdString(), OdEdUserIO::kInpThrowEmpty);
}

OdString textArgument(OdEdUserIO* io)
{
  return io->getString(OdString(), OdEdUserIO::kInpDefault);
}
} // namespace

void DocInitCommand::run(OdEdCommandContext* context)
{
  OdEdUserIO* io = userIO(context);
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* document = CommandDocument::of(context);
  if (!manager || !document)
    fail(tr("There is no document to load a drawing into."), eNotApplicable);
  if (document->GetFxDatabase())
    fail(tr("The document has its drawing already."), eNotApplicable);

  const int kind = intArgument(io);
  CFxDocumentRequest request;
  request.document = document;
  request.previousNumber = intArgument(io);
  CFxDocument* loaded = nullptr;
  QString wanted;   // the drawing file asked for, when one was
  switch (kind) {
  case CFxDocumentRequest::kOpenPlain: {
    request.extra = intArgument(io);
    const int codePage = intArgument(io);
    request.flags = intArgument(io);
    textArgument(io); // the password's place: it comes out of band
    textArgument(io);
    const CFxString file(textArgument(io).qstr());
    const OdCodePageId cp = OdCodePageId(codePage);
    request.kind = CFxDocumentRequest::kLoadDrawing;
    wanted = file.toQString();
    loaded = manager->OpenDocument(file, codePage >= 0 ? &cp : nullptr, request, manager->TakeOpenPassword(document));
    break;
  }
  case 32: case 34: case 35: case 36: {
    request.extra = intArgument(io);
    // The file name follows unless the caller had none: then it is asked for (and answered by
    // the input that followed the user into this document).
    const CFxString file(io->getFilePath(OdString(tr("File name:")), 0, OdString(tr("Open Drawing")),
                                         OdString(u"dxf"), OdString(DialogFolder::start(context, DialogFolder::kOpen)),
                                         OdString(tr("DXF drawing (*.dxf)|*.dxf|DWG drawing (*.dwg)|*.dwg")))
                           .qstr());
    request.kind = CFxDocumentRequest::kLoadDrawing;
    wanted = file.toQString();
    loaded = manager->OpenDocument(file, nullptr, request, manager->TakeOpenPassword(document));
    if (loaded)
      DialogFolder::remember(DialogFolder::kOpen, wanted);
    break;
  }
  case CFxDocumentRequest::kNewPlain: {
    intArgument(io);
    intArgument(io);
    request.flags = intArgument(io) & CFxDocumentRequest::kImperial;
    const OdString text = textArgument(io);
    const CFxString name(textArgument(io).qstr());
    const CFxString templateFile(textArgument(io).qstr());
    request.kind = CFxDocumentRequest::kCreateDrawing;
    loaded = manager->NewDocument(templateFile, request, text, name);
    break;
  }
  case 38: case 40: {
    intArgument(io);
    const CFxString templateFile(NewCommand::askTemplate(io).toQString());
    request.kind = CFxDocumentRequest::kCreateDrawing;
    loaded = manager->NewDocument(templateFile, request, OdString(), CFxString());
    break;
  }
  default:
    fail(tr("Unknown document request %1.").arg(kind));
  }
  // A drawing that could not be read was told why as it was read: the line after names it.
  if (!loaded)
    fail(wanted.isEmpty() ? tr("No drawing was loaded into the document.")
                          : tr("The drawing \"%1\" was not opened.").arg(wanted),
         eNotApplicable);
}
