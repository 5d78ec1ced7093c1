/*
 * Holds the name and flags of a symbol table record, carries them through the DWG and DXF filers,
 * and tells the owning table when setName or a DWG read changes the name. The table finds records
 * by an index keyed on the name, so without that call the record would stay listed under its old
 * one.
 */
#include "OdDbSymbolTableRecord.h"

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbStub.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"

#include <QCoreApplication>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTableRecord, OdDbObject)

OdDbSymbolTableRecord::OdDbSymbolTableRecord() = default;

OdError OdDbSymbolTableRecord::nameTooLong(const OdString& name)
{
  return OdError(eInvalidSymTableRecName,
                 OdString(QCoreApplication::translate("OdDbSymbolTableRecord",
                                                      "A name of %1 characters is too long (at most %2).")
                            .arg(name.getLength())
                            .arg(kMaxNameLength)));
}

void OdDbSymbolTableRecord::setName(const OdString& name)
{
  // An unchanged name returns before the write check, so it needs no write access and leaves the
  // index alone.
  if (name == m_name)
    return;
  if (name.getLength() > kMaxNameLength)
    throw nameTooLong(name);
  assertWriteEnabled();
  OdString old = m_name;
  m_name = name;
  if (isDBRO())
  {
    // The owner is opened even when erased, and the cast passes over an owner that is not a symbol
    // table.
    OdDbObject* owner = ownerId().isValid() ? ownerId().openObject(OdDb::kForRead, true).get() : nullptr;
    if (OdDbSymbolTable* table = dynamic_cast<OdDbSymbolTable*>(owner))
      table->recordRenamed(objectId(), old, name);
  }
}

void OdDbSymbolTableRecord::setFlags(OdInt16 flags)
{
  assertWriteEnabled();
  m_flags = flags;
}

void OdDbSymbolTableRecord::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrString(m_name);
  f->wrInt16(m_flags);
}

OdResult OdDbSymbolTableRecord::dwgInFields(OdDbDwgFiler* f)
{
  OdDbObject::dwgInFields(f);
  OdString name = f->rdString();
  m_flags = f->rdInt16();
  // The table is told while m_name still holds the old name, the key it has to drop.
  if (name != m_name && isDBRO())
  {
    OdDbObject* owner = ownerId().isValid() ? ownerId().openObject(OdDb::kForRead, true).get() : nullptr;
    if (OdDbSymbolTable* table = dynamic_cast<OdDbSymbolTable*>(owner))
      table->recordRenamed(objectId(), m_name, name);
  }
  m_name = name;
  return eOk;
}

void OdDbSymbolTableRecord::dxfOutFields(OdDbDxfFiler* f) const
{
  f->wrSubclassMarker(OdDbDxfFiler::marker(u"AcDbSymbolTableRecord"));
  f->wrSubclassMarker(OdString(recordSubclass()));
  f->wrString(2, m_name);
  // Goes through the virtual so that bits added by a subclass reach the file; dwgOutFields writes
  // m_flags as it is.
  f->wrInt16(70, dxfFlags());
}

bool OdDbSymbolTableRecord::dxfInField(OdDbDxfFiler* f, int code)
{
  switch (code)
  {
  case 100:
    return true;
  case 2:
    m_name = f->rdString();
    return true;
  case 70:
    setDxfFlags(f->rdInt16());
    return true;
  default:
    return false;
  }
}

OdString OdDbSymbolTableRecord::nameOf(const OdDbObjectId& id)
{
  // Only an object already attached to the stub is read. The erased mark is not checked, so an
  // erased record still gives its name.
  OdDbStub* stub = id.stub();
  if (!stub || !stub->object)
    return OdString();
  const OdDbSymbolTableRecord* r = dynamic_cast<const OdDbSymbolTableRecord*>(stub->object);
  return r ? r->m_name : OdString();
}
