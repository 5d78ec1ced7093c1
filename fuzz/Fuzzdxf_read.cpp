// Reads the input as a DXF file (ASCII or binary: the reader tells them apart) and puts what
// reads through the rest of the engine. Engine errors are the expected answer to bad input.
#include "FuzzEngine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  try
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readDxf(reinterpret_cast<const char*>(data), size);
    fuzzUseDrawing(db);
  }
  catch (const OdError&)
  {
  }
  return 0;
}
