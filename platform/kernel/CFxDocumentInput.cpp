/*
 * Keeps one maker for the whole process; SetMaker replaces it for later Create calls, and an empty
 * one makes Create return null.
 */
#include "CFxDocumentInput.h"

namespace {
CFxDocumentInput::Maker& InstalledMaker()
{
  static CFxDocumentInput::Maker maker;
  return maker;
}
}  // namespace

void CFxDocumentInput::SetMaker(Maker maker)
{
  InstalledMaker() = std::move(maker);
}

std::unique_ptr<CFxDocumentInput> CFxDocumentInput::Create(CFxDocument* document)
{
  const Maker& maker = InstalledMaker();
  return maker ? maker(document) : nullptr;
}
