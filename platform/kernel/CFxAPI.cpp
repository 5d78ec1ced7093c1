#include "CFxAPI.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"

namespace {
CFxAPI::Maker& InstalledMaker()
{
  static CFxAPI::Maker maker;
  return maker;
}
} // namespace

void CFxAPI::SetMaker(Maker maker)
{
  InstalledMaker() = std::move(maker);
}

std::unique_ptr<CFxAPI> CFxAPI::Create()
{
  const Maker& maker = InstalledMaker();
  return maker ? maker() : nullptr;
}

CFxAPI* FXAPI()
{
  CFxDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetKVTWrapper() : nullptr;
}
