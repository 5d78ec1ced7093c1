/*
 * Turns the variable table into a constant array at compile time and finds its rows by identifier
 * or by name. The type and template columns are matched as text to enumerators, and the change
 * path is derived from identifier and holder. Identifier lookups use a second, sorted array of
 * positions, so the main array keeps the table's order. Returned pointers lead into the constant
 * array and stay valid for the whole run.
 */
#include "SysVarCatalogue.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace
{
// The value type from the spelling of the table's type column.
constexpr VxSysVarType typeFromSpelling(std::string_view t)
{
  // The text is the table's literal spelling, so aliases need tests of their own: long and OdInt32
  // both give Int32.
  if (t == "short") return VxSysVarType::Short;
  if (t == "OdString") return VxSysVarType::String;
  if (t == "bool") return VxSysVarType::Bool;
  if (t == "OdInt32" || t == "long") return VxSysVarType::Int32;
  if (t == "double") return VxSysVarType::Double;
  if (t == "OdUInt32" || t == "unsigned long") return VxSysVarType::UInt32;
  if (t == "OdGePoint2d") return VxSysVarType::Point2d;
  if (t == "OdDb::LineWeight") return VxSysVarType::LineWeight;
  if (t == "OdDb::ProxyImage") return VxSysVarType::ProxyImage;
  if (t == "OdGePoint3d") return VxSysVarType::Point3d;
  if (t == "OdGeVector3d") return VxSysVarType::Vector3d;
  if (t == "OdDbObjectId") return VxSysVarType::ObjectId;
  if (t == "OdCodePageId") return VxSysVarType::CodePage;
  if (t == "OdDbDate") return VxSysVarType::Date;
  if (t == "signed char" || t == "OdInt8") return VxSysVarType::SignedChar;
  throw "a type the variable table does not know"; // not a constant expression: stops the build
}

constexpr VxSysVarTemplate templateFromSpelling(std::string_view t)
{
  if (t == "CFxSysVariable") return VxSysVarTemplate::Sys;
  if (t == "CFxQuasiVariable") return VxSysVarTemplate::Quasi;
  if (t == "CFxVariable") return VxSysVarTemplate::Plain;
  throw "a template the variable table does not know";
}

// The application-level setters that do not record under their own identifier, and UOSNAP,
// which records through a routine of its own.
constexpr short kNoOwnRecord[] = {4172, 4173, 4179, 4202, 4246, 4258, 4298, 4396, 4414};
constexpr short kUosnap = 4388;

// The holder is tested first, so drawing variable 4098 gives Database. Among App rows, 4388 gives
// OwnRoutine, 4172 NoOwnRecord, and 4131, which is on no list, SetWithUndo. An App setter that
// does not record under its own identifier must therefore be listed in kNoOwnRecord.
constexpr VxSysVarChangePath pathOf(short id, VxSysVarHolder::Value holder)
{
  if (holder == VxSysVarHolder::Db)
    return VxSysVarChangePath::Database;
  if (id == kUosnap)
    return VxSysVarChangePath::OwnRoutine;
  for (short n : kNoOwnRecord)
    if (n == id)
      return VxSysVarChangePath::NoOwnRecord;
  return VxSysVarChangePath::SetWithUndo;
}

#define VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly,   \
                  Computed)                                                                     \
  VxSysVarEntry{Id,                                                                              \
                #CppName,                                                                        \
                Name,                                                                            \
                typeFromSpelling(#Type),                                                         \
                templateFromSpelling(#Template),                                                 \
                VxSysVarHolder::Holder,                                                          \
                VxSysVarPersist::Persist,                                                        \
                ReadOnly,                                                                        \
                Computed,                                                                        \
                pathOf(Id, VxSysVarHolder::Holder)},

// Being constexpr, the array makes the compiler run the spelling functions, so an unknown type or
// template fails the build instead of throwing at run time.
constexpr VxSysVarEntry kEntries[] = {
#include "AppVariables.def"
#if __has_include("DrawingVariables.def")
#include "DrawingVariables.def"
#endif
};
#undef VX_SYSVAR

// Entries sorted by identifier, for the lookups of the undo replay.
struct ById
{
  short id;
  unsigned short index;
};

constexpr auto makeIdIndex()
{
  std::array<ById, std::size(kEntries)> index{};
  for (unsigned short i = 0; i < std::size(kEntries); ++i)
    index[i] = {kEntries[i].id, i};
  // Identifiers must be unique in the table: with a duplicate, findById could return only one of
  // the rows.
  std::sort(index.begin(), index.end(), [](const ById& a, const ById& b) { return a.id < b.id; });
  return index;
}
constexpr auto kIdIndex = makeIdIndex();
} // namespace

std::span<const VxSysVarEntry> SysVarCatalogue::entries()
{
  return kEntries;
}

const VxSysVarEntry* SysVarCatalogue::findById(int id)
{
  const auto it = std::lower_bound(kIdIndex.begin(), kIdIndex.end(), id,
                                   [](const ById& e, int v) { return e.id < v; });
  // The search stops at the first identifier not below id, so equality is still checked: 5000 runs
  // past the end and 0 stops at the first row, and both give null.
  return (it != kIdIndex.end() && it->id == id) ? &kEntries[it->index] : nullptr;
}

const VxSysVarEntry* SysVarCatalogue::findByName(const char* name)
{
  // A null name is searched as empty text, because string_view must not be built from a null
  // pointer.
  const std::string_view wanted(name ? name : "");
  for (const VxSysVarEntry& e : kEntries)
    if (wanted == e.name)
      return &e;
  return nullptr;
}
