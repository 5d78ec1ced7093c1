/*
 * Turns one table of header variables, included several times under different macros, into
 * accessor functions for each variable and an array of descriptions that point to them. Values
 * pass through OdDbHeaderValue, with one set of converters for the C++ types and another for
 * result buffers. Setting by name runs in a fixed order: a record name becomes an id, the buffer's
 * kind is checked, then ranges, and the database setter comes last. Lookups by name or DXF name
 * share an index built on first use. Registration offers the same getters and setters through the
 * system-variable dictionary, if that dictionary already exists.
 */
#include "OdDbHeaderVarDesc.h"

#include "OdDbDatabase.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"
#include "OdSysVarInfo.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

typedef OdDbHeaderVarDesc D;

// ---- Value conversions per C++ type ----------------------------------------------------------
constexpr D::Type typeOf(const OdInt8*) { return D::kInt8; }
// The argument serves as a type tag: the macros below pass a null pointer and nothing reads
// through it. Pointers keep the overload choice exact, since a bool converts silently to an
// integer while a bool pointer does not convert to an integer pointer.
constexpr D::Type typeOf(const OdInt16*) { return D::kInt16; }
constexpr D::Type typeOf(const OdInt32*) { return D::kInt32; }
constexpr D::Type typeOf(const OdInt64*) { return D::kInt64; }
constexpr D::Type typeOf(const bool*) { return D::kBool; }
constexpr D::Type typeOf(const double*) { return D::kDouble; }
constexpr D::Type typeOf(const OdDbDate*) { return D::kDate; }
constexpr D::Type typeOf(const OdString*) { return D::kString; }
constexpr D::Type typeOf(const OdGePoint2d*) { return D::kPoint2d; }
constexpr D::Type typeOf(const OdGePoint3d*) { return D::kPoint3d; }
constexpr D::Type typeOf(const OdGeVector3d*) { return D::kVector3d; }
constexpr D::Type typeOf(const OdDbObjectId*) { return D::kObjectId; }
constexpr D::Type typeOf(const OdCodePageId*) { return D::kCodePage; }

// Each overload fills the one slot its type uses (i, d, s or id) and leaves the others as they
// were. A value must therefore be read back with the type that wrote it.
inline void toHV(OdInt8 v, OdDbHeaderValue& h) { h.i = v; }
inline void toHV(OdInt16 v, OdDbHeaderValue& h) { h.i = v; }
inline void toHV(OdInt32 v, OdDbHeaderValue& h) { h.i = v; }
inline void toHV(OdInt64 v, OdDbHeaderValue& h) { h.i = v; }
inline void toHV(bool v, OdDbHeaderValue& h) { h.i = v ? 1 : 0; }
inline void toHV(double v, OdDbHeaderValue& h) { h.d[0] = v; }
// A date travels as its Julian date in the first real, and the matching fromHV rebuilds it from
// that number.
inline void toHV(const OdDbDate& v, OdDbHeaderValue& h) { h.d[0] = v.julianDate(); }
inline void toHV(const OdString& v, OdDbHeaderValue& h) { h.s = v; }
// Sets two of the three reals; the third keeps its earlier value, which is 0 in a fresh
// OdDbHeaderValue.
inline void toHV(const OdGePoint2d& v, OdDbHeaderValue& h) { h.d[0] = v.x; h.d[1] = v.y; }
inline void toHV(const OdGePoint3d& v, OdDbHeaderValue& h) { h.d[0] = v.x; h.d[1] = v.y; h.d[2] = v.z; }
inline void toHV(const OdGeVector3d& v, OdDbHeaderValue& h) { h.d[0] = v.x; h.d[1] = v.y; h.d[2] = v.z; }
inline void toHV(const OdDbObjectId& v, OdDbHeaderValue& h) { h.id = v; }
inline void toHV(OdCodePageId v, OdDbHeaderValue& h) { h.i = v; }

inline void fromHV(const OdDbHeaderValue& h, OdInt8& v) { v = static_cast<OdInt8>(h.i); }
// The cast narrows without a check of its own. When a 16-bit variable is set by name, fromResBuf
// has already refused a number such as 40000, which would not fit here.
inline void fromHV(const OdDbHeaderValue& h, OdInt16& v) { v = static_cast<OdInt16>(h.i); }
inline void fromHV(const OdDbHeaderValue& h, OdInt32& v) { v = static_cast<OdInt32>(h.i); }
inline void fromHV(const OdDbHeaderValue& h, OdInt64& v) { v = h.i; }
// Every nonzero number counts as true, so a stray 2 has to be caught before this point; fromResBuf
// does that for values set by name.
inline void fromHV(const OdDbHeaderValue& h, bool& v) { v = h.i != 0; }
inline void fromHV(const OdDbHeaderValue& h, double& v) { v = h.d[0]; }
inline void fromHV(const OdDbHeaderValue& h, OdDbDate& v) { v = OdDbDate(h.d[0]); }
inline void fromHV(const OdDbHeaderValue& h, OdString& v) { v = h.s; }
inline void fromHV(const OdDbHeaderValue& h, OdGePoint2d& v) { v = OdGePoint2d(h.d[0], h.d[1]); }
inline void fromHV(const OdDbHeaderValue& h, OdGePoint3d& v) { v = OdGePoint3d(h.d[0], h.d[1], h.d[2]); }
inline void fromHV(const OdDbHeaderValue& h, OdGeVector3d& v) { v = OdGeVector3d(h.d[0], h.d[1], h.d[2]); }
inline void fromHV(const OdDbHeaderValue& h, OdDbObjectId& v) { v = h.id; }
inline void fromHV(const OdDbHeaderValue& h, OdCodePageId& v) { v = static_cast<OdCodePageId>(h.i); }

// ---- Result buffers ---------------------------------------------------------------------------
int resTypeOf(D::Type t)
{
  // Several variable types share one buffer kind: a bool and a 16-bit integer both become
  // kRtInt16. The kind alone cannot tell them apart, so reading a buffer back needs the variable's
  // own type as well.
  switch (t)
  {
  case D::kInt8:
  case D::kInt16:
  case D::kBool:
  case D::kCodePage:
    return OdResBuf::kRtInt16;
  case D::kInt32:
  case D::kInt64:
    return OdResBuf::kRtInt32;
  case D::kDouble:
  case D::kDate:
    return OdResBuf::kRtDouble;
  case D::kString:
    return OdResBuf::kRtString;
  case D::kPoint2d:
    return OdResBuf::kRtPoint2d;
  case D::kPoint3d:
  case D::kVector3d:
    return OdResBuf::kRtPoint3d;
  case D::kObjectId:
    return OdResBuf::kRtEntName;
  }
  // Reached just for a number outside the enumeration, since each enumerator returns above. A new
  // type needs a case here, in toResBuf and in fromResBuf.
  return OdResBuf::kRtNone;
}

// The buffer's kind comes from resTypeOf and its content from the switch below, so the two
// switches must group the types alike.
OdResBufPtr toResBuf(D::Type t, const OdDbHeaderValue& h)
{
  OdResBufPtr rb = OdResBuf::newRb(resTypeOf(t));
  switch (t)
  {
  case D::kInt8:
  case D::kInt16:
  case D::kBool:
  case D::kCodePage:
  case D::kInt32:
  case D::kInt64:
    rb->setInt64(h.i);
    break;
  case D::kDouble:
  case D::kDate:
    rb->setDouble(h.d[0]);
    break;
  case D::kString:
    rb->setString(h.s);
    break;
  case D::kPoint2d:
    rb->setPoint2d(OdGePoint2d(h.d[0], h.d[1]));
    break;
  case D::kPoint3d:
  case D::kVector3d:
    rb->setPoint3d(OdGePoint3d(h.d[0], h.d[1], h.d[2]));
    break;
  // An id goes into the buffer as its stub; asRecordName and fromResBuf build the id again from
  // that stub.
  case D::kObjectId:
    rb->setObjectStub(h.id.stub());
    break;
  }
  return rb;
}

// Tells whether a buffer should be read with getDouble or getInt64. Besides the named kinds it
// knows the DXF group codes that carry reals: 40 and 1040 give true, 70 and 1070 give false.
bool isRealType(int restype)
{
  return restype == OdResBuf::kRtDouble || restype == OdResBuf::kRtAngle ||
         restype == OdResBuf::kRtOrient || (restype >= 10 && restype < 60) ||
         (restype >= 110 && restype < 150) || (restype >= 1010 && restype < 1060);
}

// A value of the variable's type from a result buffer; OdError_InvalidSysvarValue when the
// buffer holds another kind of value.
void fromResBuf(const D& d, const OdResBuf* rb, OdDbHeaderValue& h)
{
  // A missing buffer is refused with the same error as a wrong kind. fromRecordName relies on
  // this, since it passes a null buffer on without an error.
  if (!rb)
    throw OdError_InvalidSysvarValue(OdString(d.name));
  const int rt = rb->restype();
  switch (d.type)
  {
  case D::kInt8:
  case D::kInt16:
  case D::kBool:
  case D::kCodePage:
  case D::kInt32:
  case D::kInt64:
    // Texts and points have no single number to take, so they are refused before any numeric read.
    if (rt == OdResBuf::kRtString || rt == OdResBuf::kRtPoint2d || rt == OdResBuf::kRtPoint3d)
      throw OdError_InvalidSysvarValue(OdString(d.name));
    // A real given to an integer variable loses its fraction toward zero: 2.7 is taken as 2, and
    // -2.7 as -2.
    h.i = isRealType(rt) ? static_cast<OdInt64>(rb->getDouble()) : rb->getInt64();
    // The test runs on the converted number, so a real 1.9 becomes 1 and passes as true, while 2
    // is refused. Without it fromHV would turn any nonzero number into true.
    if (d.type == D::kBool && h.i != 0 && h.i != 1)
      throw OdError_InvalidSysvarValue(OdString(d.name));
    // Checked while the number is still 64 bits wide, because the later cast to 16 bits would lose
    // the excess: 32767 passes and 32768 is refused.
    if (d.type == D::kInt16 && (h.i < -32768 || h.i > 32767))
      throw OdError_InvalidSysvarValue(OdString(d.name));
    break;
  case D::kDouble:
  case D::kDate:
    if (rt == OdResBuf::kRtString || rt == OdResBuf::kRtPoint2d || rt == OdResBuf::kRtPoint3d)
      throw OdError_InvalidSysvarValue(OdString(d.name));
    // Whole numbers are welcome for a real variable: an integer 3 is stored as 3.0.
    h.d[0] = isRealType(rt) ? rb->getDouble() : static_cast<double>(rb->getInt64());
    // Infinity or NaN could not be written to the drawing's file.
    if (!std::isfinite(h.d[0]))
      throw OdError_InvalidSysvarValue(OdString(d.name));
    break;
  case D::kString:
    // Text may come as a string buffer or under a text group code: 0 to 9, or 1000 from extended
    // data.
    if (rt != OdResBuf::kRtString && !(rt >= 0 && rt < 10) && rt != 1000)
      throw OdError_InvalidSysvarValue(OdString(d.name));
    h.s = rb->getString();
    break;
  case D::kPoint2d:
  case D::kPoint3d:
  case D::kVector3d:
  {
    // Group codes 10 to 19 count as points here, beside the two named point kinds.
    if (rt != OdResBuf::kRtPoint2d && rt != OdResBuf::kRtPoint3d && !(rt >= 10 && rt < 20))
      throw OdError_InvalidSysvarValue(OdString(d.name));
    // A 2D point gets a zero height: (5, 7) becomes (5, 7, 0). A 3D point given to a 2D variable
    // keeps its z in the value, but fromHV for a 2D point leaves it out.
    OdGePoint3d p = rt == OdResBuf::kRtPoint2d ? OdGePoint3d(rb->getPoint2d().x, rb->getPoint2d().y, 0.0)
                                              : rb->getPoint3d();
    // All three coordinates are tested before the first is written, so a refused point leaves the
    // value as it was. The z counts even for a 2D variable.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      throw OdError_InvalidSysvarValue(OdString(d.name));
    h.d[0] = p.x;
    h.d[1] = p.y;
    h.d[2] = p.z;
    break;
  }
  case D::kObjectId:
    h.id = OdDbObjectId(rb->getObjectStub());
    break;
  }
}

// The variables that name a record of a symbol table read and are set by the record's name, as
// users type and see them: (getvar "CLAYER") gives "WALLS", not the layer's object. The table
// of each (worked out from the name when the program is built: every variable read or set by
// name asks); null when the variable names no such record.
enum class RecordTable { kNone, kLayer, kLinetype, kTextStyle, kDimStyle };

// The comparison is exact and in capitals, which suits the names the macros spell out from the
// table. Names typed by users do not come here.
constexpr RecordTable recordTableOf(std::string_view name)
{
  // An object-id variable missing from this list is handed out as an entity name instead of text.
  // Adding one here changes both its getter and its setter by name.
  return name == "CLAYER"                               ? RecordTable::kLayer
         : name == "CELTYPE"                            ? RecordTable::kLinetype
         : name == "TEXTSTYLE" || name == "DIMTXSTY"    ? RecordTable::kTextStyle
         : name == "DIMSTYLE"                           ? RecordTable::kDimStyle
                                                        : RecordTable::kNone;
}

// The variable's kind is a template argument, so each generated function asks for its own table. A
// null id is also the answer "not read by name", which the generated getter and setter test for.
template <RecordTable kTable>
OdDbObjectId namedRecordTable(const OdDbDatabase* db)
{
  switch (kTable) {
  case RecordTable::kLayer: return db->getLayerTableId();
  case RecordTable::kLinetype: return db->getLinetypeTableId();
  case RecordTable::kTextStyle: return db->getTextStyleTableId();
  case RecordTable::kDimStyle: return db->getDimStyleTableId();
  case RecordTable::kNone: break;
  }
  // Reached for kNone, and gives the null id that stands for a plain variable.
  return OdDbObjectId();
}

// The value as the record's name (an empty text for a record that cannot be opened).
OdResBufPtr asRecordName(const OdResBufPtr& rb)
{
  // The buffer has to hold an object stub, so this is meant for variables stored as ids.
  OdDbSymbolTableRecordPtr record =
      OdDbSymbolTableRecord::cast(OdDbObjectId(rb->getObjectStub()).openObject(OdDb::kForRead));
  return OdResBuf::newRb(OdResBuf::kRtString, record.isNull() ? OdString() : record->getName());
}

// A name given for such a variable as the record's id; OdError_InvalidSysvarValue when the
// table has no record of that name. Other values are taken as they are.
OdResBufPtr fromRecordName(const char* name, const OdDbObjectId& tableId, const OdResBuf* rb)
{
  // A null result means "use the buffer as given". An entity name thus passes through unchanged,
  // and a missing buffer gets its error later, in fromResBuf.
  if (!rb || (rb->restype() != OdResBuf::kRtString && rb->restype() != 1000 && !(rb->restype() >= 0 && rb->restype() < 10)))
    return OdResBufPtr();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForRead));
  // Blanks around the name are dropped, so " WALLS " finds WALLS. A table that cannot be opened
  // leaves the id null and ends in the same refusal as an unknown name.
  const OdDbObjectId id = table.isNull() ? OdDbObjectId() : table->getAt(OdString(rb->getString().qstr().trimmed()));
  if (id.isNull())
    throw OdError_InvalidSysvarValue(OdString(name));
  // The id is packed as an entity name so that fromResBuf can treat it like one passed in
  // directly.
  OdResBufPtr out = OdResBuf::newRb(OdResBuf::kRtEntName);
  out->setObjectStub(id.stub());
  return out;
}

// The integer variables that take only a range of values; a value outside it is refused with
// the range and nothing changes.
struct IntRange
{
  // Spelled exactly as in the variable table, in capitals, because rangeOf compares with strcmp; a
  // name spelled otherwise would simply have no range.
  const char* name;
  int min;
  int max;
};
// Both limits belong to the range: AUPREC takes 0 and 8 but refuses 9, and DIMADEC takes -1.
constexpr IntRange kIntRanges[] = {
  {"ANGDIR", 0, 1},     {"ATTDIA", 0, 1},     {"ATTMODE", 0, 2},    {"ATTREQ", 0, 1},
  {"AUNITS", 0, 4},     {"AUPREC", 0, 8},     {"COORDS", 0, 3},     {"DIMADEC", -1, 8},
  {"DIMALTD", 0, 8},    {"DIMAUNIT", 0, 4},   {"DIMDEC", 0, 8},     {"DIMJUST", 0, 4},
  {"DIMLUNIT", 1, 6},   {"DIMTAD", 0, 4},     {"DIMTDEC", 0, 8},    {"DISPSILH", 0, 1},
  {"DRAGMODE", 0, 2},   {"FILLMODE", 0, 1},   {"LIMCHECK", 0, 1},   {"LUNITS", 1, 5},
  {"LUPREC", 0, 8},     {"MIRRTEXT", 0, 1},   {"ORTHOMODE", 0, 1},  {"QTEXTMODE", 0, 1},
  {"REGENMODE", 0, 1},  {"SKPOLY", 0, 1},     {"SPLFRAME", 0, 1},   {"SURFTAB1", 2, 32766},
  {"SURFTAB2", 2, 32766}, {"SURFU", 0, 200},  {"SURFV", 0, 200},    {"UCSORTHOVIEW", 0, 6},
};

// The range of a variable by name; null for a variable without one.
const IntRange* rangeOf(const char* name)
{
  // A plain search from the front is enough, because each generated setter keeps its result in a
  // static and asks once.
  for (const IntRange& r : kIntRanges)
    if (std::strcmp(r.name, name) == 0)
      return &r;
  return nullptr;
}

// A null range lets any value through, so the setters can call this for variables of every type.
void checkRange(const IntRange* r, const OdDbHeaderValue& h)
{
  // The limits travel with the error so that the message can show them: 0 for LUNITS is below 1
  // and is refused with 1 and 5.
  if (r && (h.i < r->min || h.i > r->max))
    throw OdError_InvalidSysvarValue(OdString(r->name), r->min, r->max);
}

// The real variables that take only a value above zero: a line type scale or a text height of
// nothing (or less) draws nothing sound, and other programs refuse the file that holds it.
constexpr const char* kPositiveReals[] = {"CELTSCALE", "LTSCALE", "TEXTSIZE"};

// Compares names exactly, like rangeOf. The generated setters ask once for each real variable and
// keep the answer.
bool mustBePositive(const char* name)
{
  for (const char* n : kPositiveReals)
    if (std::strcmp(n, name) == 0)
      return true;
  return false;
}

// No real variable takes an infinite or undefined value; some take only values above zero.
void checkReal(bool positive, const char* name, const OdDbHeaderValue& h)
{
  if (!std::isfinite(h.d[0]))
    throw OdError_InvalidSysvarValue(OdString(name));
  // Zero is refused along with negative numbers: 0.0 fails the comparison, while 0.001 passes.
  if (positive && !(h.d[0] > 0.0))
    throw OdError_InvalidSysvarValue(OdString(name), OdError_InvalidSysvarValue::kPositive);
}

// The variables set by name through the drawing's own setter, as every other way of setting them
// goes: the current layer, which a program's drawing keeps from becoming a frozen layer.
constexpr bool setByOwnSetter(std::string_view name)
{
  // Decided at compile time for each variable. True makes the setter by name call the virtual
  // setter, so an override in a derived database takes part; for other variables the call is bound
  // to OdDbDatabase itself.
  return name == "CLAYER";
}

// ---- Per-variable functions --------------------------------------------------------------------
#define ODDB_HEADER_VAR(NAME, DXF, Type, code, def, v0, v1)                                          \
  void get_##NAME(const OdDbDatabase* db, OdDbHeaderValue& h) { toHV(db->get##NAME(), h); }          \
  void getStored_##NAME(const OdDbDatabase* db, OdDbHeaderValue& h) { toHV(db->OdDbDatabase::get##NAME(), h); } \
  void set_##NAME(OdDbDatabase* db, const OdDbHeaderValue& h)                                        \
  {                                                                                                 \
    Type v;                                                                                         \
    fromHV(h, v);                                                                                   \
    db->set##NAME(v);                                                                               \
  }                                                                                                 \
  void setStored_##NAME(OdDbDatabase* db, const OdDbHeaderValue& h)                                 \
  {                                                                                                 \
    Type v;                                                                                         \
    fromHV(h, v);                                                                                   \
    odDbSet##NAME(db, v);                                                                           \
  }                                                                                                 \
  void setBase_##NAME(OdDbDatabase* db, const OdDbHeaderValue& h)                                   \
  {                                                                                                 \
    Type v;                                                                                         \
    fromHV(h, v);                                                                                   \
    db->OdDbDatabase::set##NAME(v);                                                                 \
  }                                                                                                 \
  OdResBufPtr sysGet_##NAME(const OdDbDatabase* db)                                                 \
  {                                                                                                 \
    OdDbHeaderValue h;                                                                              \
    toHV(db->OdDbDatabase::get##NAME(), h);                                                         \
    OdResBufPtr rb = toResBuf(typeOf(static_cast<const Type*>(nullptr)), h);                        \
    if (!namedRecordTable<recordTableOf(#NAME)>(db).isNull())                                       \
      return asRecordName(rb);                                                                      \
    return rb;                                                                                      \
  }                                                                                                 \
  void sysSet_##NAME(OdDbDatabase* db, const OdResBuf* rb);
#include "OdDbHeaderVarTable.h"
#undef ODDB_HEADER_VAR

// One row per table entry, in the order of the fields of OdDbHeaderVarDesc; a field added or moved
// there must be matched here. Row positions serve as variable indexes, so reordering the table
// changes what odDbHeaderVarIndex returns.
const D kVars[] = {
#define ODDB_HEADER_VAR(NAME, DXF, Type, code, def, v0, v1)                                          \
  {#NAME, #DXF, code, typeOf(static_cast<const Type*>(nullptr)), v0, v1, &get_##NAME,             \
   &getStored_##NAME, &set_##NAME, &setStored_##NAME, &setBase_##NAME, &sysGet_##NAME, &sysSet_##NAME},
#include "OdDbHeaderVarTable.h"
#undef ODDB_HEADER_VAR
};
// Taken from the array itself, so it follows the table when rows are added or removed.
const int kVarCount = static_cast<int>(sizeof(kVars) / sizeof(kVars[0]));

// The setters by name were declared in the first pass so that the rows above could take their
// addresses; here are their bodies. Every check throws before the database is touched, so a
// refused value leaves the drawing as it was. For CLAYER, "WALLS" becomes a layer id, then a
// header value, then the argument of the setter. These are ordinary functions, so both branches of
// each "if constexpr" must compile for every variable.
#define ODDB_HEADER_VAR(NAME, DXF, Type, code, def, v0, v1)                                          \
  void sysSet_##NAME(OdDbDatabase* db, const OdResBuf* rb)                                          \
  {                                                                                                 \
    static const D* desc = odDbFindHeaderVar(OdString(#NAME));                                      \
    OdDbHeaderValue h;                                                                              \
    const OdDbObjectId table = namedRecordTable<recordTableOf(#NAME)>(db);                          \
    const OdResBufPtr byName = table.isNull() ? OdResBufPtr() : fromRecordName(#NAME, table, rb);   \
    fromResBuf(*desc, byName.isNull() ? rb : byName.get(), h);                                      \
    static const IntRange* const range = rangeOf(#NAME); /* looked up once per variable */        \
    checkRange(range, h);                                                                           \
    if constexpr (std::is_same_v<Type, double>) {                                                   \
      static const bool positive = mustBePositive(#NAME);                                           \
      checkReal(positive, #NAME, h);                                                                \
    }                                                                                               \
    Type v;                                                                                         \
    fromHV(h, v);                                                                                   \
    if constexpr (setByOwnSetter(#NAME))                                                            \
      db->set##NAME(v);                                                                             \
    else                                                                                            \
      db->OdDbDatabase::set##NAME(v);                                                               \
  }
#include "OdDbHeaderVarTable.h"
#undef ODDB_HEADER_VAR

// Names that cannot be set by name.
const char* const kReadOnly[] = {
  "BACKZ", "DWGNAME", "DWGPREFIX", "DWGTITLED", "FRONTZ", "SYSCODEPAGE", "TARGET", "VIEWCTR",
  "VIEWDIR", "VIEWMODE", "VIEWSIZE", "VIEWTWIST", "WORLDUCS", "LOGINNAME", "DATE",
  "TDCREATE", "TDUCREATE", "TDUPDATE", "TDUUPDATE", "TDINDWG", "TDUSRTIMER", "EXTMIN", "EXTMAX",
  "PEXTMIN", "PEXTMAX", "DWGCODEPAGE", "FINGERPRINTGUID", "VERSIONGUID", "MENUNAME"};

// Both maps give row numbers in kVars. Keys go in as the table spells them while the lookups raise
// their input to capitals, so a table name with a small letter would not be found.
struct Index
{
  QHash<QString, int> byName;
  QHash<QByteArray, int> byDxf;
  Index()
  {
    // If two rows share a key, the later one replaces the earlier in that map.
    for (int i = 0; i < kVarCount; ++i)
    {
      byName.insert(QString::fromLatin1(kVars[i].name), i);
      // Variables not kept in files have an empty DXF name. Without this test they would all land
      // on the empty key, and looking up an empty name would find one of them.
      if (kVars[i].dxfName[0])
        byDxf.insert(QByteArray(kVars[i].dxfName), i);
    }
  }
};
const Index& index()
{
  // Built on the first call, which the language protects when several threads arrive together, and
  // constant afterwards.
  static const Index idx;
  return idx;
}

}  // namespace

const OdDbHeaderVarDesc* odDbHeaderVars(int* count)
{
  // The count is optional: a caller that needs just the rows may pass null.
  if (count)
    *count = kVarCount;
  return kVars;
}

// The result points into the static table, so it stays valid while the program runs and is not to
// be freed.
const OdDbHeaderVarDesc* odDbFindHeaderVar(const OdString& name)
{
  // Raising the name to capitals makes "clayer" find CLAYER.
  auto it = index().byName.constFind(name.qstr().toUpper());
  return it == index().byName.constEnd() ? nullptr : &kVars[*it];
}

// The length is given separately, so the name need not end in a zero byte and can be a piece of a
// larger buffer.
const OdDbHeaderVarDesc* odDbFindHeaderVarByDxfName(const char* dxfName, std::size_t length)
{
  // The length is tested first, so an empty name is not read. One leading "$" is dropped:
  // "$CLAYER" with length 7 becomes "CLAYER" with length 6.
  if (length && dxfName[0] == '$')
  {
    ++dxfName;
    --length;
  }
  // fromRawData wraps the caller's bytes without copying them. That holds because the key is used
  // just for the search below and ends with this call.
  QByteArray key = QByteArray::fromRawData(dxfName, static_cast<qsizetype>(length)).toUpper();
  auto it = index().byDxf.constFind(key);
  return it == index().byDxf.constEnd() ? nullptr : &kVars[*it];
}

// Plain pointer distance, so the description must be a row of kVars itself, as the lookups return;
// a copied row or null has no meaningful index. The first row gives 0.
int odDbHeaderVarIndex(const OdDbHeaderVarDesc* desc) { return static_cast<int>(desc - kVars); }

// Describes the stored value. For a variable held as an object id this is kRtEntName, even where
// its getter by name returns the record's name as text.
int odDbHeaderVarResType(const OdDbHeaderVarDesc* desc) { return resTypeOf(desc->type); }

// Decides whether the registered entry gets a setter. The function pointers in the description
// stay filled in either way.
bool odDbHeaderVarReadOnly(const OdDbHeaderVarDesc* desc)
{
  for (const char* n : kReadOnly)
    if (std::strcmp(n, desc->name) == 0)
      return true;
  return false;
}

void odDbRegisterHeaderSysVars()
{
  OdRxObjectPtr obj = odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT));
  OdRxDictionaryPtr dict = OdRxDictionary::cast(obj);
  // Without the dictionary in the system registry nothing is registered and no error is raised, so
  // it has to be there before this call.
  if (dict.isNull())
    return;
  for (int i = 0; i < kVarCount; ++i)
  {
    const D& d = kVars[i];
    OdString name(d.name);
    // A name already present keeps its entry, so a program can register its own version first, and
    // a second call adds nothing twice.
    if (dict->has(name))
      continue;
    OdSmartPtr<OdSysVarInfo> info = OdRxObjectImpl<OdSysVarInfo>::createObject();
    info->m_getFunc = d.sysVarGet;
    // A read-only variable is registered with its getter and a null setter.
    info->m_setFunc = odDbHeaderVarReadOnly(&d) ? nullptr : d.sysVarSet;
    dict->putAt(name, info);
  }
}

void odDbUnregisterHeaderSysVars()
{
  OdRxObjectPtr obj = odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT));
  OdRxDictionaryPtr dict = OdRxDictionary::cast(obj);
  // With the dictionary already gone there is nothing to take out, so this simply returns.
  if (dict.isNull())
    return;
  for (int i = 0; i < kVarCount; ++i)
  {
    OdString name(kVars[i].name);
    OdRxObjectPtr entry = dict->getAt(name);
    // A null entry or an object of another class gives null here, and the test below then leaves
    // it alone.
    OdSysVarInfo* info = dynamic_cast<OdSysVarInfo*>(entry.get());
    // Only the engine's own entries: the program may have put its own in their place.
    if (info && info->m_getFunc == kVars[i].sysVarGet)
      dict->remove(name);
  }
}
