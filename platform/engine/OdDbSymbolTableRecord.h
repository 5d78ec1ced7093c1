#pragma once
// A named record of a symbol table.
#include "OdDbObject.h"
#include "OdError.h"

class OdDbSymbolTableRecord : public OdDbObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbSymbolTableRecord);

  OdString getName() const { return m_name; }
  // Renames the record (the table's index follows); OdError eInvalidSymTableRecName, saying
  // so, for a name longer than kMaxNameLength.
  void setName(const OdString& name);
  // The longest name a record may have: many times what any drawing holds (the drawing
  // format's own names end at 255 characters), short enough that a name cannot cost memory
  // out of proportion to a drawing.
  static constexpr int kMaxNameLength = 2048;
  // The error a name longer than kMaxNameLength is refused with.
  static OdError nameTooLong(const OdString& name);
  bool isDependent() const { return (m_flags & 16) != 0; }
  bool isResolved() const { return (m_flags & 32) != 0; }
  OdInt16 flags() const { return m_flags; }
  void setFlags(OdInt16 flags);
  // The name of the record an id stands for (empty for a null id or another kind of object);
  // reads the record without opening it.
  static OdString nameOf(const OdDbObjectId& id);

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  // "AcDbSymbolTableRecord", the record's own marker, then name and flags.
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  OdDbSymbolTableRecord();
  // The subclass marker of the record's own fields ("AcDbLayerTableRecord").
  virtual const char* recordSubclass() const = 0;
  // Flags written in 70 (subclasses add their own bits).
  virtual OdInt16 dxfFlags() const { return m_flags; }
  virtual void setDxfFlags(OdInt16 flags) { m_flags = flags; }

  OdString m_name;
  OdInt16 m_flags = 0;
};

typedef OdSmartPtr<OdDbSymbolTableRecord> OdDbSymbolTableRecordPtr;
