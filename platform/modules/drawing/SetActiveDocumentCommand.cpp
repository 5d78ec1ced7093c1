/*
 * Asks for a document number and makes the open document that carries it the active one.
 */
#include "SetActiveDocumentCommand.h"

#include <QCoreApplication>

#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdEdUserIO.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("SetActiveDocumentCommand", text);
}
} // namespace

void SetActiveDocumentCommand::run(OdEdCommandContext* context)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!manager || !io)
    fail(tr("There is no document to switch to."), eNotApplicable);
  int number = -1;
  // The keyword NUmber comes back as an exception, not as a value, so choosing it leads to the
  // second prompt, which takes a number alone.
  try {
    number = io->getInt(OdString(tr("Enter document number or [NUmber]:")), OdEdUserIO::kInpThrowEmpty, 0,
                        OdString(u"NUmber"));
  } catch (const OdEdKeyword&) {
    number = io->getInt(OdString(tr("Enter document number:")), OdEdUserIO::kInpThrowEmpty | OdEdUserIO::kInpNonNeg);
  }
  // The range is tested before the cast to 16 bits, since 65536 would otherwise wrap to 0 and
  // could pick another document.
  CFxDocument* document = number >= 0 && number <= 0xFFFF ? manager->FindDocumentByNumber(OdUInt16(number)) : nullptr;
  if (!document)
    fail(tr("No open document has the number %1.").arg(number));
  manager->SetActiveDocument(document);
}
