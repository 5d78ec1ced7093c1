/*
 * Supplies the get and set functions through which system variables are read and written by name.
 * A get calls the holder's typed getter and packs the result into a result buffer; a set converts
 * the buffer to the variable's type first, then finds the holder and calls its setter. Both go
 * through an accessor pair that is empty until the row's bind function runs, and an empty pair
 * raises eNotApplicable. The rows are generated from the variable table on first use, sorted once
 * and then kept.
 */
#include "SysVarCallbacks.h"

#include "CFxCachedCast.h"
#include "CFxDatabaseImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxResBufVariant.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdSysVarInfo.h"
#include "SysVarCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace
{
using Variant = CFxResBufVariant;

// Looks the name up in the catalogue by identifier. An identifier without a row still raises the
// error, only without a name.
[[noreturn]] void refuse(int undoId)
{
  const VxSysVarEntry* row = SysVarCatalogue::findById(undoId);
  throw OdError_InvalidSysvarValue(OdString(row ? row->name : ""));
}

// Reals are left out, so an integer or bool variable refuses a buffer holding 1.0 instead of
// truncating it.
bool isIntegralKind(Variant::Type t)
{
  switch (t) {
  case Variant::kShort: case Variant::kInt: case Variant::kLong: case Variant::kULong:
  case Variant::kBool: case Variant::kChar: case Variant::kCodePage: case Variant::kLineWeight:
  case Variant::kProxyImage:
    return true;
  default:
    return false;
  }
}

bool isPointKind(Variant::Type t)
{
  return t == Variant::kPoint2d || t == Variant::kPoint3d || t == Variant::kVector3d;
}

template <class T> struct IntegralOf { using type = T; };
// numeric_limits is not specialised for enums and would give zero for both bounds, so the range
// test needs the underlying type.
template <class T> requires std::is_enum_v<T> struct IntegralOf<T> { using type = std::underlying_type_t<T>; };

// The value of the buffer as T; a buffer holding nothing of a kind that fits T, or a number
// outside T's range, is refused with the variable's name and never reaches the setter.
template <class T>
T valueFromResBuf(const OdResBuf* rb, int undoId)
{
  const Variant v(rb);
  const Variant::Type t = v.type();
  if constexpr (std::is_same_v<T, OdString>) {
    if (t != Variant::kString)
      refuse(undoId);
    return v.operator OdString();
  } else if constexpr (std::is_same_v<T, OdGePoint2d> || std::is_same_v<T, OdGePoint3d> ||
                       std::is_same_v<T, OdGeVector3d>) {
    if (!isPointKind(t))
      refuse(undoId);
    // A coordinate that is infinity or NaN could not be written to the drawing's file.
    const T p = v.operator T();
    if constexpr (std::is_same_v<T, OdGePoint2d>) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y))
        refuse(undoId);
    } else if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      refuse(undoId);
    }
    return p;
  } else if constexpr (std::is_same_v<T, OdDbObjectId>) {
    // A null id names no object: no variable takes it.
    if (t != Variant::kObjectId || v.operator OdDbObjectId().isNull())
      refuse(undoId);
    return v.operator OdDbObjectId();
  } else if constexpr (std::is_same_v<T, OdDbDate>) {
    if (t != Variant::kDate && t != Variant::kDouble)
      refuse(undoId);
    return v.operator OdDbDate();
  } else if constexpr (std::is_same_v<T, double>) {
    // Integers widen: a buffer with the integer 5 sets a real variable to 5.0.
    if (t != Variant::kDouble && !isIntegralKind(t))
      refuse(undoId);
    const double d = v;
    if (!std::isfinite(d))
      refuse(undoId);
    return d;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!isIntegralKind(t))
      refuse(undoId);
    const double d = v;
    // Only 0 and 1 pass; 2 is refused rather than taken as true.
    if (d != 0.0 && d != 1.0)
      refuse(undoId);
    return d != 0.0;
  } else {
    using I = typename IntegralOf<T>::type;
    if (!isIntegralKind(t))
      refuse(undoId);
    const double d = v;
    // The test runs in double, before narrowing. For a short, 40000 exceeds 32767 and is refused,
    // where a direct cast would wrap it to -25536.
    if (d < double(std::numeric_limits<I>::min()) || d > double(std::numeric_limits<I>::max()))
      refuse(undoId);
    return static_cast<T>(static_cast<I>(d));
  }
}

// Extracts the result type of an accessor. A getter must be const without parameters and a setter
// non-const with one; another shape matches no specialisation and stops the build.
template <class P> struct MemberFn;
template <class R, class C> struct MemberFn<R (C::*)() const> { using Result = R; };
template <class R, class C, class A> struct MemberFn<R (C::*)(A)> { using Result = R; };

// The accessor pair of one variable: pointers to its holder's typed getter and setter, bound
// at registration and read on every call.
template <int Id, auto G, auto S>
struct AccessorPair
{
  using Value = std::remove_cvref_t<typename MemberFn<decltype(G)>::Result>;
  // Static members of a template, so each variable has its own two pointers, shared by the whole
  // process. Null means not bound.
  static inline decltype(G) get = nullptr;
  static inline decltype(S) set = nullptr;
  static void bind() { get = G; set = S; }
  static void unbind() { get = nullptr; set = nullptr; }
};

CFxHostAppServicesImpl* appHolder()
{
  CFxHostAppServicesImpl* hs = CFxHostAppServicesImpl::instance();
  if (!hs)
    throw OdError(eNotApplicable);
  return hs;
}

CFxDatabaseImpl* dbHolder(const OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  // Every variable of a drawing read or set by name asks: the cast remembers its answer.
  const CFxDatabaseImpl* impl = CFxCachedCast<const CFxDatabaseImpl>(db);
  if (!impl)
    throw OdError_NotThatKindOfClass(db->isA(), CFxDatabaseImpl::desc());
  // Getters bring a const database and setters a mutable one. Constness is removed so that one
  // helper serves both; dbGet then calls only a const getter.
  return const_cast<CFxDatabaseImpl*>(impl);
}

template <class P>
OdResBufPtr appGet(const OdDbDatabase*)
{
  CFxHostAppServicesImpl* hs = appHolder();
  // Checked on each call, because unbind can empty the pair while a caller still holds this
  // function.
  if (!P::get)
    throw OdError(eNotApplicable);
  return Variant((hs->*P::get)()).GetResBuf();
}

template <class P, int Id>
void appSet(OdDbDatabase*, const OdResBuf* rb)
{
  // Converted before the holder is looked up, so an unfitting buffer is reported as an invalid
  // value even when no host services exist.
  const typename P::Value value = valueFromResBuf<typename P::Value>(rb, Id);
  CFxHostAppServicesImpl* hs = appHolder();
  if (!P::set)
    throw OdError(eNotApplicable);
  // The host services refuse a value by raising OdError_InvalidSysvarValue with the name.
  (hs->*P::set)(value);
}

template <class P>
OdResBufPtr dbGet(const OdDbDatabase* db)
{
  CFxDatabaseImpl* holder = dbHolder(db);
  if (!P::get)
    throw OdError(eNotApplicable);
  return Variant((holder->*P::get)()).GetResBuf();
}

template <class P, int Id>
void dbSet(OdDbDatabase* db, const OdResBuf* rb)
{
  const typename P::Value value = valueFromResBuf<typename P::Value>(rb, Id);
  CFxDatabaseImpl* holder = dbHolder(db);
  if (!P::set)
    throw OdError(eNotApplicable);
  using R = typename MemberFn<decltype(P::set)>::Result;
  // Setters of this holder report a refusal in two ways, by result or by exception; the setter's
  // result type picks the branch at compile time.
  if constexpr (std::is_same_v<R, bool>) {
    // The drawing's setters answer false for a value they refused: the caller by name is told.
    if (!(holder->*P::set)(value))
      refuse(Id);
  } else {
    (holder->*P::set)(value);   // raises OdError_InvalidSysvarValue itself
  }
}

// MENUNAME is read from the engine database itself, so this skips the cast to CFxDatabaseImpl that
// dbGet makes.
template <class P>
OdResBufPtr menuNameGet(const OdDbDatabase* db)
{
  if (!db)
    throw OdError(eNoDatabase);
  if (!P::get)
    throw OdError(eNotApplicable);
  return Variant((db->*P::get)()).GetResBuf();
}

// Fills the setter parameter of AccessorPair for MENUNAME, whose row has a null set function.
struct NoSetter
{
  void set(OdString) {}
};

// Splits each holder's identifiers at one boundary: for App, 4131 gives Application and 4505
// Standard; for Db, 4130 gives Drawing and 4453 Header. Registration treats Header rows
// differently, so the boundary must follow the table.
constexpr VxSysVarGroup groupOf(VxSysVarHolder::Value holder, int id)
{
  if (holder == VxSysVarHolder::App)
    return id >= 4505 ? VxSysVarGroup::Standard : VxSysVarGroup::Application;
  return id >= 4453 ? VxSysVarGroup::Header : VxSysVarGroup::Drawing;
}

template <int Id, bool ReadOnly, auto G, auto S>
VxSysVarCallbackEntry appEntry(const char* name)
{
  using P = AccessorPair<Id, G, S>;
  // Stays null for a read-only variable. The pair still names the setter, so the holder must
  // declare one even then.
  OdSysVarInfo::SetFunc set = nullptr;
  if constexpr (!ReadOnly)
    set = &appSet<P, Id>;
  return {name, short(Id), groupOf(VxSysVarHolder::App, Id), ReadOnly, &appGet<P>, set,
          &P::bind, &P::unbind};
}

template <int Id, bool ReadOnly, auto G, auto S>
VxSysVarCallbackEntry dbEntry(const char* name)
{
  using P = AccessorPair<Id, G, S>;
  OdSysVarInfo::SetFunc set = nullptr;
  if constexpr (!ReadOnly)
    set = &dbSet<P, Id>;
  return {name, short(Id), groupOf(VxSysVarHolder::Db, Id), ReadOnly, &dbGet<P>, set, &P::bind,
          &P::unbind};
}

// The table's Holder column is pasted onto the macro name to choose the holder class. Accessors
// must not be overloaded, since an auto template parameter needs one unambiguous function.
#define VX_CB_ENTRY_App(Id, Cpp, Name, ReadOnly)                                                 \
  appEntry<Id, ReadOnly, &CFxHostAppServicesImpl::get##Cpp, &CFxHostAppServicesImpl::set##Cpp>( \
      Name),
#define VX_CB_ENTRY_Db(Id, Cpp, Name, ReadOnly) \
  dbEntry<Id, ReadOnly, &CFxDatabaseImpl::get##Cpp, &CFxDatabaseImpl::set##Cpp>(Name),

std::vector<VxSysVarCallbackEntry> buildEntries()
{
  using MenuPair = AccessorPair<0, &OdDbDatabase::getMENUNAME, &NoSetter::set>;
  struct MenuName
  {
    static void bind() { MenuPair::get = &OdDbDatabase::getMENUNAME; }
    static void unbind() { MenuPair::get = nullptr; }
  };
  std::vector<VxSysVarCallbackEntry> rows{
      {"MENUNAME", 0, VxSysVarGroup::MenuName, true, &menuNameGet<MenuPair>, nullptr,
       &MenuName::bind, &MenuName::unbind},
#define VX_SYSVAR(Id, Cpp, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  VX_CB_ENTRY_##Holder(Id, Cpp, Name, ReadOnly)
#include "AppVariables.def"
#include "DrawingVariables.def"
#undef VX_SYSVAR
  };
  // Registration order: by group, and within a group by undo identifier.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    // The group outranks the identifier: Application 4131 comes before Drawing 4098.
    if (a.group != b.group)
      return int(a.group) < int(b.group);
    return a.undoId < b.undoId;
  });
  return rows;
}
#undef VX_CB_ENTRY_App
#undef VX_CB_ENTRY_Db
} // namespace

namespace SysVarCallbacks
{
std::span<const VxSysVarCallbackEntry> entries()
{
  // Built once, on the first call, and not changed afterwards; registration keeps pointers to
  // these rows.
  static const std::vector<VxSysVarCallbackEntry> rows = buildEntries();
  return rows;
}

const VxSysVarCallbackEntry* find(const char* name)
{
  // Compares with strcmp, so letter case counts and name must not be null.
  for (const VxSysVarCallbackEntry& e : entries())
    if (std::strcmp(e.name, name) == 0)
      return &e;
  return nullptr;
}

void SysVarMap(OdDbDatabase* db, OdResBuf* value, int direction)
{
  if (!db)
    throw OdError(eNoDatabase);
  try {
    map_type_DICT_ITEM_ID(db->getLayoutDictionaryId(true), value, direction);
  } catch (const OdError& e) {
    // A name that no layout has is a value CTAB refuses.
    if (e.code() == eKeyNotFound)
      throw OdError_InvalidSysvarValue(OdString("CTAB"));
    // Other engine errors pass on unchanged with their own code.
    throw;
  }
}
} // namespace SysVarCallbacks
