/*
 * Files a base point and a direction for DWG and DXF, with the same order or group codes both
 * ways.
 */
#include "OdDbUnboundedLineFields.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"

void OdDbUnboundedLineFields::dwgOut(OdDbDwgFiler* f) const
{
  f->wrPoint3d(base);
  f->wrVector3d(dir);
}

void OdDbUnboundedLineFields::dwgIn(OdDbDwgFiler* f)
{
  base = f->rdPoint3d();
  dir = f->rdVector3d();
}

void OdDbUnboundedLineFields::dxfOut(OdDbDxfFiler* f) const
{
  f->wrPoint3d(10, base);
  f->wrVector3d(11, dir);
}

// Returns false without reading a value for other codes, so the caller can still handle them.
bool OdDbUnboundedLineFields::dxfIn(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 10:
    base = f->rdPoint3d();
    return true;
  case 11:
    dir = f->rdVector3d();
    return true;
  default:
    return false;
  }
}
