// Recovers the input as a DXF file with an audit report, then writes the result back: what
// recovery keeps must be a drawing the rest of the engine can handle.
#include "OdDbAuditInfo.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdRxInit.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  odInitialize(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdMemoryStreamPtr in =
        OdMemoryStream::createNew(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    OdDbAuditInfo audit;
    db->recoverFile(in, &audit);
    db->updateExt();
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  }
  catch (const OdError&)
  {
  }
  return 0;
}
