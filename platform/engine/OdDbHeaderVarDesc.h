#pragma once
// The header-variable table as data: one description per variable with generic access to its
// value, used by DXF reading and writing, undo and the system-variable dictionary.
#include "OdDbObjectId.h"
#include "OdString.h"

class OdDbDatabase;
class OdResBuf;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

// A header value of any type.
struct OdDbHeaderValue
{
  OdInt64 i = 0;
  double d[3] = {0, 0, 0};
  OdString s;
  OdDbObjectId id;
};

struct OdDbHeaderVarDesc
{
  enum Type { kInt8, kInt16, kInt32, kInt64, kBool, kDouble, kDate, kString, kPoint2d, kPoint3d,
              kVector3d, kObjectId, kCodePage };

  const char* name;          // "CLAYER"
  const char* dxfName;       // "CLAYER" (without "$"), "" when not kept in files
  int groupCode;
  Type type;
  int firstRelease;          // 12, 2000, ... (0: not in files)
  int lastRelease;
  // The value through the database's virtual getter, or the stored one.
  void (*get)(const OdDbDatabase* db, OdDbHeaderValue& value);
  void (*getStored)(const OdDbDatabase* db, OdDbHeaderValue& value);
  // Through the database's virtual setter (undo, notifications), or stored directly.
  void (*set)(OdDbDatabase* db, const OdDbHeaderValue& value);
  void (*setStored)(OdDbDatabase* db, const OdDbHeaderValue& value);
  // Through the engine's own setter (OdDbDatabase::setNAME, not an override).
  void (*setBase)(OdDbDatabase* db, const OdDbHeaderValue& value);
  // Result buffers of the engine's own system-variable entry (stored value, base setter).
  OdResBufPtr (*sysVarGet)(const OdDbDatabase* db);
  void (*sysVarSet)(OdDbDatabase* db, const OdResBuf* value);
};

// All rows, in table order.
const OdDbHeaderVarDesc* odDbHeaderVars(int* count);
// By name (without regard to case) or by DXF name (with or without "$"); null when unknown.
const OdDbHeaderVarDesc* odDbFindHeaderVar(const OdString& name);
const OdDbHeaderVarDesc* odDbFindHeaderVarByDxfName(const char* dxfName, std::size_t length);
// Index of a description in the table.
int odDbHeaderVarIndex(const OdDbHeaderVarDesc* desc);
// The result-buffer type a variable's value takes (OdResBuf::kRtInt16, ...).
int odDbHeaderVarResType(const OdDbHeaderVarDesc* desc);
// Whether the variable is read-only by name.
bool odDbHeaderVarReadOnly(const OdDbHeaderVarDesc* desc);
// Registers the engine's own entries in "ODDB_SYSVARDICT" (names not registered yet only).
void odDbRegisterHeaderSysVars();
void odDbUnregisterHeaderSysVars();
