#pragma once
// SysVarCatalogue: the catalogue of every typed system-variable instance (435), built from the
// one variable table (AppVariables.def and DrawingVariables.def, layout in SysVarTableFormat.h),
// with each instance's identifier, names, value type, template, holder, persistence, whether it
// is read-only or computed, and the path by which its setter changes it. It also names the undo
// identifiers of the records that carry no variable.
#include "SysVarTableFormat.h"

#include <cstddef>
#include <span>

// The value types of the variable instances.
enum class VxSysVarType
{
  Short, String, Bool, Int32, Double, UInt32, Point2d, LineWeight, ProxyImage,
  Point3d, Vector3d, ObjectId, CodePage, Date, SignedChar
};

enum class VxSysVarTemplate { Sys, Quasi, Plain };

// How a setter changes the value.
enum class VxSysVarChangePath
{
  SetWithUndo,     // through CFxSysVariable::SetWithUndo, recording under its own identifier
  OwnRoutine,      // UOSNAP: SetWithUndo through a routine of its own, then the three OSNAP flags
  NoOwnRecord,     // the nine setters that never record under their own identifier
  Database         // a per-drawing variable: the drawing database's own setters
};

struct VxSysVarEntry
{
  short id;
  const char* cppName;
  const char* name;
  VxSysVarType type;
  VxSysVarTemplate tmpl;
  VxSysVarHolder::Value holder;
  VxSysVarPersist::Value persist;
  bool readOnly;
  bool computed;
  VxSysVarChangePath path;
};

// Undo identifiers of the records that carry no variable, and the ends of the space.
namespace VxUndoId
{
constexpr short kNothing = 4096;
constexpr short kLabel = 4097;
constexpr short kUcsOrg = 4483, kUcsXDir = 4484, kUcsYDir = 4485;
constexpr short kDwgCodePage = 4555, kTduCreate = 4556, kTduUpdate = 4557, kTdInDwg = 4558,
                kTdUsrTimer = 4559, kPStyleMode = 4560, kPUcsOrg = 4561, kPUcsXDir = 4562,
                kPUcsYDir = 4563;
constexpr short kRefEditState = 4564, kRefEditWorkingSet = 4565, kRefEditBaseTranslation = 4566;
constexpr short kLast = 4566;
} // namespace VxUndoId

class SysVarCatalogue
{
public:
  // Every instance, in holder order: the application variables (standard ones first), then the
  // drawing variables (header variables first).
  static std::span<const VxSysVarEntry> entries();
  // The instance with the undo identifier, or null.
  static const VxSysVarEntry* findById(int id);
  // The instance registered under the name (exact spelling), or null.
  static const VxSysVarEntry* findByName(const char* name);
};
