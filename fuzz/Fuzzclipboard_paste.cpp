// Reads the input as the clipboard's drawing, with the reader PASTECLIP reads it with
// (CFxGeometryDrag::ReadClipboardDrawing), then pastes it as PASTECLIP does: the copy's size
// checked against what the drawing holds, the entities copied into a new drawing moved from its
// base point, and what the paste made put through the rest of the engine. Engine errors are the
// expected answer to bad input.
#include "FuzzEngine.h"

#include "CFxGeometryDrag.h"
#include "OdDbEntityCopy.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  OdDbDatabasePtr pasted;
  std::vector<OdDbObjectId> ids;
  OdGePoint3d base;
  QString error;
  if (!CFxGeometryDrag::ReadClipboardDrawing(bytes, pasted, ids, base, error))
    return 0;
  try
  {
    const OdGeVector3d by = OdGePoint3d(100.0, 50.0, 0.0) - base;
    if (!CFxGeometryDrag::CopyStaysInProportion(pasted.get(), ids, by, error))
      return 0;
    OdDbDatabasePtr target = OdDbDatabase::createObject();
    target->initialize();
    std::vector<OdDbObjectId> made;
    OdDbEntityCopy::copy(target.get(), ids, by, &made);
    fuzzUseDrawing(target);
  }
  catch (const OdError&)
  {
  }
  return 0;
}
