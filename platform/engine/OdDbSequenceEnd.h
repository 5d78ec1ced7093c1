#pragma once
// The SEQEND entity that ends the vertices of a polyline or the attributes of a block
// reference in a file.
#include "OdDbEntity.h"

class OdDbSequenceEnd : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSequenceEnd);
  OdDbSequenceEnd();
};

typedef OdSmartPtr<OdDbSequenceEnd> OdDbSequenceEndPtr;
