#pragma once
// The get and set procedures shared by the per-drawing variables of CFxDatabaseImpl, as
// templates over the variable object. Included only by CFxDatabaseImpl.cpp, which
// instantiates them once per variable from the variable table.
#include "CFxDatabaseImpl.h"
#include "CFxDatabaseReactor.h"
#include "CFxResBufVariant.h"
#include "CFxString.h"
#include "HeaderSysVarNotification.h"
#include "OdDbDwgFiler.h"
#include "OdError.h"
#include "SysVarTableFormat.h"
#include "SysVarValueEquality.h"

#include <type_traits>

namespace VxDrawingVariable
{
// Tells the engine's editor reactors of a variable change (will-change or changed).
void notifyEditor(CFxDatabaseImpl* db, const OdString& name, bool willChange);
// The editor check made once before anything is told: throws when the engine's editor is of
// another class than its own implementation.
void checkEditor();

// "Unchanged" by the value's type: exact for numbers, code units for text, the global
// tolerance for points, the engine's operators for vectors, ids and dates.
template <class T> inline bool unchanged(const T& a, const T& b) { return VxSysVar::isUnchanged(a, b); }
inline bool unchanged(const OdString& a, const OdString& b) { return a.qstr() == b.qstr(); }
inline bool unchanged(const OdGePoint2d& a, const OdGePoint2d& b) { return a.isEqualTo(b, OdGeContext::gTol); }
inline bool unchanged(const OdGePoint3d& a, const OdGePoint3d& b) { return a.isEqualTo(b, OdGeContext::gTol); }
inline bool unchanged(const OdGeVector3d& a, const OdGeVector3d& b) { return a == b; }
inline bool unchanged(const OdDbObjectId& a, const OdDbObjectId& b) { return a == b; }
inline bool unchanged(const OdDbDate& a, const OdDbDate& b) { return a == b; }

// The one set procedure of a drawing variable: nothing for an unchanged value, false for a
// refused one; otherwise the program's reactors and the editor's are told, the old value is
// recorded for undo, the new one stored, and everybody told again.
template <class V>
bool setWithUndo(CFxDatabaseImpl* db, V& var, const typename V::value_type& value, const char* name,
                 bool valid, CFxDatabaseReactorNotification willChange,
                 CFxDatabaseReactorNotification changed)
{
  if (unchanged(var.m_value, value))
    return true;
  if (!valid)
    return false;
  // The variable's name as the reactors are told it, made once (a point variable changes with
  // every point answered).
  thread_local const char* madeFrom = nullptr;
  thread_local OdString made;
  if (madeFrom != name) {
    made = OdString(name);
    madeFrom = name;
  }
  const OdString odName = made;
  checkEditor();
  // From a copy of the list: a reactor may add or remove reactors while it is told.
  FireHeaderSysVarWillChange(db, willChange, odName);
  notifyEditor(db, odName, true);
  db->assertWriteEnabled(false, true);
  if (OdDbDwgFiler* filer = db->undoFiler()) {
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(V::kUndoId);
    CFxResBufVariant(var.m_value).Write(filer);
  }
  var.m_value = value;
  FireHeaderSysVarChanged(db, changed, odName);
  notifyEditor(db, odName, false);
  return true;
}

template <class V>
constexpr bool isHeaderVariable()
{
  return std::is_base_of_v<CFxQuasiVariable<V::kUndoId, typename V::value_type>, V>;
}

// The acceptance rule of the variable's table row. Rows with a setter of their own carry the
// Special tag; of those only CTAB has a rule here: the id must open (erased objects too).
template <class V, class Check>
bool accepts(const Check& check, const typename V::value_type& value)
{
  if constexpr (std::is_invocable_r_v<bool, const Check&, const typename V::value_type&>)
    return check(value);
  else if constexpr (std::is_same_v<typename V::value_type, OdDbObjectId>) {
    if (value.isNull())
      return false;
    try {
      return !value.openObject(OdDb::kForRead, true).isNull();
    } catch (const OdError&) {
      return false;
    }
  } else
    return true;
}

// DIASTAT's own setter: the set procedure with undo, then, for 0 (whatever the procedure
// answered), the repeat flag of the command context of the document that holds the drawing is
// cleared, so that a cancelled dialog is not repeated. A drawing that no document holds
// changes only DIASTAT.
bool ApplyDIASTAT(CFxDatabaseImpl* db, CFxVariable<4119, short>& var, short value, const char* name,
                  bool valid, CFxDatabaseReactorNotification willChange,
                  CFxDatabaseReactorNotification changed);
// UNDOCTL's own setter: the drawing's undo recording follows the bit of value 1 before
// anything else, also when the stored value does not change; then the set procedure.
bool ApplyUNDOCTL(CFxDatabaseImpl* db, CFxVariable<4115, short>& var, short value, const char* name,
                  bool valid, CFxDatabaseReactorNotification willChange,
                  CFxDatabaseReactorNotification changed);

// The setter body of a variable: header variables go through SetViaEngine; the four plain
// variables with setters of their own are handled here.
template <class V, class Check>
bool set(CFxDatabaseImpl* db, V& var, const typename V::value_type& value, const char* name,
         const Check& check, CFxDatabaseReactorNotification willChange,
         CFxDatabaseReactorNotification changed)
{
  constexpr int id = V::kUndoId;
  if constexpr (isHeaderVariable<V>()) {
    return var.SetViaEngine(db, value, name, accepts<V>(check, value), willChange, changed);
  } else if constexpr (id == 4098 || id == 4130) {   // ERRNO, DBMOD: stored as they come
    var.m_value = value;
    return true;
  } else if constexpr (id == 4115) {
    return ApplyUNDOCTL(db, var, value, name, true, willChange, changed);
  } else if constexpr (id == 4119) {
    return ApplyDIASTAT(db, var, value, name, true, willChange, changed);
  } else {
    return setWithUndo(db, var, value, name, accepts<V>(check, value), willChange, changed);
  }
}

// The getter body of a variable that is not computed: GetViaEngine for a header variable,
// else the stored value.
// The area the window of the drawing's document shows now (the wheel and the middle button move
// it as well as the view commands); false for a drawing in no window or a view not usable.
bool shownWindowView(const CFxDatabaseImpl* db, OdGePoint2d& center, double& height);

template <class V>
typename V::value_type get(const CFxDatabaseImpl* db, const V& var)
{
  // VIEWCTR and VIEWSIZE tell the view as the window shows it, else as the engine keeps it.
  if constexpr (V::kUndoId == 4486 || V::kUndoId == 4489) {
    OdGePoint2d center;
    double height = 0;
    if (shownWindowView(db, center, height)) {
      if constexpr (V::kUndoId == 4486)
        return OdGePoint3d(center.x, center.y, 0);
      else
        return height;
    }
  }
  if constexpr (isHeaderVariable<V>())
    return var.GetViaEngine(db);
  else
    return var.m_value;
}

// Replays a value record: the old value goes back through the variable's own setter, which
// records the value it replaces for the opposite direction. A record that does not hold a
// value is skipped.
template <class T, bool (CFxDatabaseImpl::*Setter)(T)>
void replayValue(CFxDatabaseImpl* db, OdDbDwgFiler* filer)
{
  CFxResBufVariant value(0);
  if (!value.Read(filer))
    return;
  (db->*Setter)(value.operator T());
}
} // namespace VxDrawingVariable

template <int ID, class T>
T CFxQuasiVariable<ID, T>::GetViaEngine(const CFxDatabaseImpl* db) const
{
  if (CFxDatabaseImpl::EngineAccessors* saved = CFxDatabaseImpl::savedEngineAccessors(ID)) {
    if (saved->get) {
      OdResBufPtr rb = saved->get(db);
      return CFxResBufVariant(rb.get()).operator T();
    }
  }
  return this->m_value;
}

template <int ID, class T>
bool CFxQuasiVariable<ID, T>::SetViaEngine(CFxDatabaseImpl* db, const T& value, const char* name, bool valid,
                                           CFxDatabaseReactorNotification willChange,
                                           CFxDatabaseReactorNotification changed)
{
  if (CFxDatabaseImpl::EngineAccessors* saved = CFxDatabaseImpl::savedEngineAccessors(ID)) {
    if (saved->set) {
      OdResBufPtr rb = CFxResBufVariant(value).GetResBuf();
      // The engine tells the drawing's reactors, not the editor's: the status bar's toggles,
      // the command window and the action recorder hear of the change from here, as they do
      // of the program's own variables (an unchanged value tells nobody).
      const bool changes = !VxDrawingVariable::unchanged(GetViaEngine(db), value);
      const OdString odName(name);
      if (changes) {
        VxDrawingVariable::checkEditor();
        VxDrawingVariable::notifyEditor(db, odName, true);
      }
      saved->set(db, rb.get());
      if (changes)
        VxDrawingVariable::notifyEditor(db, odName, false);
      return true;
    }
  }
  return VxDrawingVariable::setWithUndo(db, *this, value, name, valid, willChange, changed);
}
