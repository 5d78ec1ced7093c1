#pragma once
// What the DXF fuzz targets share: the engine started once, and a drawing that was read put
// through the rest of the engine (extents with their block walk, the DXF writer), where what
// the reader let in would show its harm.
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdRxInit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  odInitialize(nullptr);
  return 0;
}

inline void fuzzUseDrawing(OdDbDatabase* db)
{
  db->updateExt();
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
}
