// Recovers the input as a DXF file with an audit report and puts what recovery kept through
// the rest of the engine: it must be a drawing the engine can handle.
#include "FuzzEngine.h"
#include "OdDbAuditInfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdMemoryStreamPtr in =
        OdMemoryStream::createNew(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    OdDbAuditInfo audit;
    db->recoverFile(in, &audit);
    fuzzUseDrawing(db);
  }
  catch (const OdError&)
  {
  }
  return 0;
}
