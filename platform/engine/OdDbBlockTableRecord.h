#pragma once
// A block definition: its entities in order, its base point and flags; model space and the
// paper spaces are blocks too, each with its layout.
#include "OdDbSymbolTableRecord.h"
#include "OdGePoint3d.h"

#include <vector>

class OdDbEntity;
class OdDbBlockTableRecordIterator;
typedef OdSmartPtr<OdDbBlockTableRecordIterator> OdDbBlockTableRecordIteratorPtr;

class OdDbBlockTableRecord : public OdDbSymbolTableRecord
{
public:
  ODRX_DECLARE_MEMBERS(OdDbBlockTableRecord);
  OdDbBlockTableRecord();

  static const OdString& modelSpaceStr();   // "*Model_Space"
  static const OdString& paperSpaceStr();   // "*Paper_Space"

  // Appends an entity (to the database too when it is not in it yet); returns its id.
  OdDbObjectId appendOdDbEntity(OdDbEntity* entity);
  OdDbBlockTableRecordIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
  const std::vector<OdDbObjectId>& entityIds() const { return m_entities; }

  OdGePoint3d origin() const { return m_origin; }
  void setOrigin(const OdGePoint3d& p);
  OdString pathName() const { return m_pathName; }
  void setPathName(const OdString& path);
  OdString comments() const { return m_comments; }
  void setComments(const OdString& text);
  // BLOCK flags: 1 anonymous, 2 has attribute definitions, 4 external reference, 8 overlay.
  OdInt16 blockFlags() const { return m_blockFlags; }
  void setBlockFlags(OdInt16 flags);
  bool isAnonymous() const { return (m_blockFlags & 1) != 0; }
  bool hasAttributeDefinitions() const;
  bool isFromExternalReference() const { return (m_blockFlags & 4) != 0; }
  bool isLayout() const { return !m_layout.isNull(); }
  OdDbObjectId getLayoutId() const { return m_layout; }
  void setLayoutId(const OdDbObjectId& id);
  // External references are not loaded by this engine: always null.
  OdDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
  OdInt16 blockInsertUnits() const { return m_insertUnits; }
  void setBlockInsertUnits(OdInt16 units);

  // The BLOCK and ENDBLK entities that frame the definition in a file.
  OdDbObjectId blockBeginId() const { return m_begin; }
  OdDbObjectId blockEndId() const { return m_end; }
  // For the reader and the database.
  void setBlockBeginEnd(const OdDbObjectId& begin, const OdDbObjectId& end) { m_begin = begin; m_end = end; }
  void appendEntityId(const OdDbObjectId& id) { m_entities.push_back(id); }
  void bindLayout(const OdDbObjectId& id) { m_layout = id; }
  void bindBlockDefinition(OdInt16 flags, const OdGePoint3d& origin, const OdString& path, const OdString& comments)
  {
    m_blockFlags = flags;
    m_origin = origin;
    m_pathName = path;
    m_comments = comments;
  }
  void reserveEntities(std::size_t n) { m_entities.reserve(n); }
  // Makes the BLOCK and ENDBLK entities when the block has none.
  void ensureBeginEnd();

  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  bool dxfInField(OdDbDxfFiler* filer, int code) override;

protected:
  const char* recordSubclass() const override { return "AcDbBlockTableRecord"; }

private:
  std::vector<OdDbObjectId> m_entities;
  OdGePoint3d m_origin{0, 0, 0};
  OdString m_pathName;
  OdString m_comments;
  OdInt16 m_blockFlags = 0;
  OdInt16 m_insertUnits = 0;
  OdDbObjectId m_layout;
  OdDbObjectId m_begin;
  OdDbObjectId m_end;
};

typedef OdSmartPtr<OdDbBlockTableRecord> OdDbBlockTableRecordPtr;

class OdDbBlockTableRecordIterator : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdDbBlockTableRecordIterator);
  void start(bool atBeginning = true, bool skipErased = true);
  bool done() const;
  void step(bool forward = true, bool skipErased = true);
  OdDbObjectId objectId() const;
  OdSmartPtr<OdDbEntity> entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

  std::vector<OdDbObjectId> m_ids;
  long m_pos = 0;

private:
  void skip(bool forward, bool skipErased);
};
