#pragma once
// The layout of the system-variable table.
//
// Every typed system variable of the program is one row of one table, written as X-macro rows in
// two files and combined by SysVarCatalogue:
//
//   AppVariables.def       the 370 application-level variables held by CFxHostAppServicesImpl,
//                          in holder order: first the 50 standard registry variables 4505..4554,
//                          then the program's own 4131..4452, each in ascending identifier order.
//   DrawingVariables.def   the 65 per-drawing variables held by CFxDatabaseImpl, in holder order:
//                          first the 32 CFxQuasiVariable rows (4453..4502), then the 33 plain
//                          CFxVariable rows (4098..4130), each in ascending identifier order.
//
// The .def files never define VX_SYSVAR themselves: whoever includes one defines the macro, includes
// the file and #undef's the macro again. A .def file holds nothing but rows and // comments.
//
// One row:
//
//   VX_SYSVAR(Id, CppName, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed)
//
//   Id        the 16-bit undo identifier, an integer literal (4131). Unique over the whole table.
//   CppName   the C++ spelling of the name, a bare token used to build member and accessor names by
//             token pasting (m_##CppName, get##CppName, set##CppName). It may begin with a digit
//             (3DMSENSITIVITY: get3DMSENSITIVITY is a valid identifier). RE_INIT is the C++ name of
//             the variable registered as "RE-INIT". The three variables some older texts call
//             ZJTEMPLATE, ZJMULTISEL and ZJVERSION are FCTEMPLATE, RAREZUVIRO and FCVERSION.
//   Name      the name as registered, reported and used as settings key: a narrow ASCII string
//             literal, letter case exactly as the variable is spelled ("R12SaveDeviation",
//             "PREVIEW_WIDTH", "RE-INIT").
//   Type      the value type, a C++ type: short, bool, long, unsigned long, double, OdString,
//             OdGePoint2d, OdGePoint3d, OdGeVector3d, OdDbObjectId, OdCodePageId, OdDbDate,
//             signed char, OdDb::LineWeight, OdDb::ProxyImage.
//   Template  the variable template, the class template's own name: CFxSysVariable (application
//             level), CFxQuasiVariable (drawing header) or CFxVariable (plain per-drawing). The
//             member's type is OdStaticRxObject<Template<Id, Type>>.
//   Holder    App (CFxHostAppServicesImpl) or Db (CFxDatabaseImpl): an enumerator of VxSysVarHolder.
//   Check     the setter's value check, one of the VX_CHECK_* macros below. Each expands to a
//             constexpr object of namespace VxSysVarCheck; the objects with an operator() give the
//             valid flag from the new value alone. VX_CHECK_FOLDER and VX_CHECK_SPECIAL expand to tag
//             objects without operator(): the holder writes those setters by hand (the folder test;
//             setters with side effects or with a change path of their own).
//   Default   the built-in default, a C++ expression convertible to Type: a number (60, 0.55, -1),
//             true/false for bool, a narrow ASCII string literal for OdString ("" for empty) or
//             VX_TRANSLATED("text") for a text the user reads, an enumerator (OdDb::kLnWt025)
//             or, for points and vectors, VX_ZERO (the value whose
//             coordinates are all 0.0). An expression holding a top-level comma is parenthesised.
//             Drawing rows give the starting value the database assigns when it is created.
//   Persist   one enumerator of VxSysVarPersist: Saved (read from the profile, default when absent,
//             saved), DefaultAtLoad (the default at every load, never saved), ReadNotSaved (read but
//             never saved), None (not in the profile: every drawing row).
//   ReadOnly  true when the engine's dictionary registers no set function for the variable (it is
//             not settable by name), else false.
//   Computed  true when the getter works the value out elsewhere and does not read the member, else
//             false.
//
// Counts the table must meet (checked by sysvars_tests): 435 rows; 370 App rows (50 standard,
// 320 own), 65 Db rows (32 CFxQuasiVariable, 33 CFxVariable); 57 App rows read-only; 27 App rows
// computed; 319 App rows Saved, 50 DefaultAtLoad, 1 ReadNotSaved.

#include <QCoreApplication>

namespace VxSysVarHolder { enum Value { App, Db }; }
namespace VxSysVarPersist { enum Value { Saved, DefaultAtLoad, ReadNotSaved, None }; }

namespace VxSysVarCheck
{
// Every value passes.
struct None
{
  template <class T> constexpr bool operator()(const T&) const { return true; }
};

// The byte received is 0 or 1 (a bool holding another byte is refused).
struct BoolByte
{
  constexpr bool operator()(bool v) const
  {
    const unsigned char b = __builtin_bit_cast(unsigned char, v);
    return b <= 1;
  }
};

// LO <= value <= HI, both bounds included, compared in the common type of value and bounds
// (a short against int bounds as an int, a double against double bounds).
template <class L>
struct Range
{
  L lo, hi;
  template <class T> constexpr bool operator()(const T& v) const
  {
    return v >= lo && v <= hi;
  }
};
template <class L> Range(L, L) -> Range<L>;

// The value equals one member of the set.
template <long... Vs>
struct OneOf
{
  template <class T> constexpr bool operator()(const T& v) const
  {
    return ((static_cast<long>(v) == Vs) || ...);
  }
};

// A real not below 0, with no upper bound.
struct NonNegative
{
  constexpr bool operator()(double v) const { return v >= 0.0; }
};

// Tags: the setter is written by hand.
struct Folder {};   // the value names an existing folder
struct Special {};  // a setter with side effects or a change path of its own
} // namespace VxSysVarCheck

#define VX_CHECK_NONE ::VxSysVarCheck::None{}
#define VX_CHECK_BOOL ::VxSysVarCheck::BoolByte{}
#define VX_CHECK_RANGE(lo, hi) ::VxSysVarCheck::Range{lo, hi}
#define VX_CHECK_SET(...) ::VxSysVarCheck::OneOf<__VA_ARGS__>{}
#define VX_CHECK_NONNEG ::VxSysVarCheck::NonNegative{}
#define VX_CHECK_FOLDER ::VxSysVarCheck::Folder{}
#define VX_CHECK_SPECIAL ::VxSysVarCheck::Special{}

// A text default that the user reads (the command line's prompt word): the translation, in the
// context "CFxHostAppServices", of the text, taken whenever the default is given to the variable.
#define VX_TRANSLATED(text) ::QCoreApplication::translate("CFxHostAppServices", text)

// A point or vector with all coordinates 0.0; usable as the default of any of the geometric types.
struct VxSysVarZero
{
  template <class P> operator P() const { return P(); }
};
#define VX_ZERO ::VxSysVarZero{}
