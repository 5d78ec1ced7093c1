#pragma once
// The BLOCK entity that opens a block definition in a file; its name, flags and base point
// are the block's.
#include "OdDbEntity.h"

class OdDbBlockBegin : public OdDbEntity
{
public:
  ODRX_DECLARE_MEMBERS(OdDbBlockBegin);
  OdDbBlockBegin();

  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

  // What the file gave (the reader moves it into the block).
  OdString m_name;
  OdInt16 m_flags = 0;
  OdGePoint3d m_origin{0, 0, 0};
  OdString m_path;
  OdString m_description;
};

typedef OdSmartPtr<OdDbBlockBegin> OdDbBlockBeginPtr;
