#pragma once
// One entry of the system-variable dictionary "ODDB_SYSVARDICT" (in the system registry,
// keys without regard to case): the variable's get function, its set function (none for a
// read-only variable) and an optional value-mapping function.
#include "OdResBuf.h"
#include "OdRxDictionary.h"

class OdDbDatabase;
class OdDbObjectId;

class OdSysVarInfo : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(OdSysVarInfo);

  // Returns a new buffer that the caller owns; reports failure only by raising.
  typedef OdResBufPtr (*GetFunc)(const OdDbDatabase* db);
  // Borrows the value; reports failure only by raising.
  typedef void (*SetFunc)(OdDbDatabase* db, const OdResBuf* value);
  // Converts the value in place; direction is the engine's (0: to the outside, 1: inward).
  typedef void (*MapFunc)(OdDbDatabase* db, OdResBuf* value, int direction);

  GetFunc getFunc() const { return m_getFunc; }
  void setGetFunc(GetFunc f) { m_getFunc = f; }
  SetFunc setFunc() const { return m_setFunc; }
  void setSetFunc(SetFunc f) { m_setFunc = f; }
  MapFunc mapFunc() const { return m_mapFunc; }
  void setMapFunc(MapFunc f) { m_mapFunc = f; }
  bool isReadOnly() const { return m_readOnly || !m_setFunc; }
  void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

  // The value through the get function; OdError(eNotApplicable) when there is none.
  OdResBufPtr getValue(const OdDbDatabase* db) const;
  // Sets through the set function; OdError(eIsWriteProtected) for a read-only variable.
  void setValue(OdDbDatabase* db, const OdResBuf* value) const;

  GetFunc m_getFunc = nullptr;
  SetFunc m_setFunc = nullptr;
  MapFunc m_mapFunc = nullptr;
  bool m_readOnly = false;
};

typedef OdSmartPtr<OdSysVarInfo> OdSysVarInfoPtr;

// The dictionary "ODDB_SYSVARDICT" of the system registry (made on first use).
OdRxDictionaryPtr odSysVarDictionary();
// The entry of a variable; null when the variable is not registered.
OdSysVarInfoPtr odSysVarInfo(const OdString& name);
// The entry of a variable, made (empty) when it is not registered yet.
OdSysVarInfoPtr odFindOrCreateSysVarInfo(const OdString& name);

// The value mapping of a variable that holds an entry of a dictionary (CTAB holds a layout of
// the layout dictionary): converts the value in place between the entry's object id and the
// name under which the dictionary holds it. Direction 0 turns an id into that name (empty text
// for an id the dictionary does not hold, or a value that is no object id); any other direction
// turns a name into the entry's id, raising OdError(eKeyNotFound) for a name the dictionary
// lacks. OdError(eInvalidInput) without a value, OdError(eNotApplicable) when the dictionary
// does not open; the value is unchanged on every error.
void map_type_DICT_ITEM_ID(const OdDbObjectId& dictionaryId, OdResBuf* value, int direction);
