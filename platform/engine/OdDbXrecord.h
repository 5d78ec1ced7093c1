#pragma once
// A record of an application's own data, kept in a dictionary (the named-object dictionary's
// "APPDATA", an object's extension dictionary): any groups an application likes, which the
// record keeps as the tags they were read or written with and files back out in their order.
#include "OdDbObject.h"

class OdDbXrecord : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbXrecord);
  OdDbXrecord();

  // What a deep clone does with a record of the same name in the target (DXF group 280:
  // 0 not applicable, 1 keep existing (the default), 2 use the clone, ...). Values outside 0 to 6
  // are not kept.
  OdInt16 mergeStyle() const { return m_mergeStyle; }
  void setMergeStyle(OdInt16 style);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  // Filing in replaces the whole of the data.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;
  void dxfInFinished() override;

private:
  OdInt16 m_mergeStyle = 1;
  bool m_inData = false; // reading: past the 280 that may open the record's groups
};

typedef OdSmartPtr<OdDbXrecord> OdDbXrecordPtr;
