#pragma once
// A wipeout (WIPEOUT): an area that hides what lies under it, placed like a raster image
// (origin, pixel vectors, size) with its boundary in image pixels. Its fields are the tags of
// its file, kept and written back as read; the accessors read them.
#include "OdDbUnknownEntity.h"
#include "OdGePoint3d.h"

#include <vector>

class OdDbWipeout : public OdDbUnknownEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbWipeout);
  OdDbWipeout();

  // The boundary in the world: the clip polygon when there is one (a two-point rectangle
  // becomes its four corners), else the image's frame.
  std::vector<OdGePoint3d> boundary() const;
  bool isFrameShown() const;   // display option bit 8
};

typedef OdSmartPtr<OdDbWipeout> OdDbWipeoutPtr;
