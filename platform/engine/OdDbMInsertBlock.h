#pragma once
// A multiple insert: a reference to a block drawn as an array of copies, columns by rows (an
// INSERT whose column or row count is above 1 in its file). The counts and spacing are those
// of the block reference.
#include "OdDbBlockReference.h"

class OdDbMInsertBlock : public OdDbBlockReference
{
public:
  ODRX_DECLARE_MEMBERS(OdDbMInsertBlock);
  OdDbMInsertBlock();
  OdString dxfRecordName() const override { return OdString(u"INSERT"); }
};

typedef OdSmartPtr<OdDbMInsertBlock> OdDbMInsertBlockPtr;
