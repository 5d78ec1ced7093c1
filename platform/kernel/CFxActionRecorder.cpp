/*
 * Holds one installed maker for the whole program and builds each document's recorder through it,
 * or gives null while none is set.
 */
#include "CFxActionRecorder.h"

namespace {
CFxActionRecorder::Maker& InstalledMaker()
{
  static CFxActionRecorder::Maker maker;
  return maker;
}
}  // namespace

void CFxActionRecorder::SetMaker(Maker maker)
{
  InstalledMaker() = std::move(maker);
}

std::unique_ptr<CFxActionRecorder> CFxActionRecorder::Create(CFxDocument* document)
{
  const Maker& maker = InstalledMaker();
  return maker ? maker(document) : nullptr;
}
