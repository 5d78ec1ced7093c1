// CKVTWrapper: selection operations for add-ons: an entity picked in the drawing.
#include "CKVTWrapper.h"

#include "CFxUserIO.h"
#include "KVTText.h"

#include <QCoreApplication>

int CKVTWrapper::PickEntityA(const char* prompt, uint32_t* name, double* point)
{
  return PickEntityW(KVTText::Wide(prompt).get(), name, point);
}

int CKVTWrapper::PickEntityW(const char16_t* prompt, uint32_t* name, double* point)
{
  OnApiCall();
  CFxUserIO* io = PromptEngine();
  // The name is where the result goes, so a call without it is refused before the user is
  // prompted; point may be null.
  if (!io || !name)
    return KVT_RESULT_ERROR;
  QString text = KVTText::FromW(prompt);
  if (text.isEmpty())
    text = QCoreApplication::translate("CKVTWrapper", "Specify entity");
  OdDbObjectId id;
  OdGePoint3d picked;
  const int status = io->GetEntity(PromptText(*io, text), id, picked);
  if (status != KVT_RESULT_OK)
    return status;
  // The conversion comes before either output is written, so when it fails both name and point
  // stay as the caller left them.
  OdGePoint3d ucs;
  const int converted = io->GetUnitsFormatter().PointToUCS(picked, ucs);
  if (converted != KVT_RESULT_OK)
    return converted;
  // Even a pick that reports success is refused when it carries a null id.
  if (id.isNull() || GetADSName(id, name) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  if (point)
    GetPointKVT(ucs, point);
  return KVT_RESULT_OK;
}
