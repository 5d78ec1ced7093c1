// Reads the input as a DXF file (ASCII or binary: the reader tells them apart); a drawing that
// reads is written back and its extents computed, so that what the reader let in reaches the
// writer and the block walk too. Engine errors are the expected answer to bad input.
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdRxInit.h"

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
    db->readDxf(reinterpret_cast<const char*>(data), size);
    db->updateExt();
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  }
  catch (const OdError&)
  {
  }
  return 0;
}
