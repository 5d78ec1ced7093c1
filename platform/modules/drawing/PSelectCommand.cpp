/*
 * Runs one selection and gives its object ids to the document's input as the pickfirst set. A null
 * or empty selection returns before the document is looked up, so it ends quietly even where there
 * is no input to hold a set.
 */
#include "PSelectCommand.h"

#include <QCoreApplication>

#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CommandDocument.h"
#include "OdDbSelectionSet.h"
#include "OdDbUserIO.h"

void PSelectCommand::run(OdEdCommandContext* context)
{
  database(context);
  OdDbSelectionSetPtr set = dbUserIO(context)->select(
    OdString(QCoreApplication::translate("PSelectCommand", "Select objects:")), OdEdUserIO::kInpDefault, nullptr,
    OdString(u"Last All Previous"));
  if (set.isNull() || set->numEntities() == 0)
    return;
  CFxDocument* document = CommandDocument::of(context);
  CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
  if (!input)
    fail(QCoreApplication::translate("PSelectCommand", "The drawing has no pickfirst set here."), eNotApplicable);
  const OdArray<OdDbObjectId> ids = set->objectIdArray();
  input->SetPickfirst(std::vector<OdDbObjectId>(ids.begin(), ids.end()));
}
