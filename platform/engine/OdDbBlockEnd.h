#pragma once
// The ENDBLK entity that closes a block definition in a file.
#include "OdDbEntity.h"

class OdDbBlockEnd : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbBlockEnd);
  OdDbBlockEnd();
  void dxfOutFields(OdDbDxfFiler* filer) const override;
};

typedef OdSmartPtr<OdDbBlockEnd> OdDbBlockEndPtr;
