/*
 * Supplies the answers a hook inherits for operations it does not override, and keeps the undo
 * bookkeeping of each database. The bookkeeping lives in process-wide statics, not in the hook
 * object, so it works the same whichever hook is installed, or with none. A mark is counted in two
 * steps: writeUndoMark records it in the undo filer and counts it as kept, and markReplayed moves
 * it from kept to undone. Both tables are keyed by database address, so entries must be cleared
 * when a database goes, or a later one at the same address would inherit them.
 */
#include "CFxDbExtension.h"

#include "OdDbDatabase.h"
#include "OdDbDwgFiler.h"
#include "OdGeExtents3d.h"
#include "OdGiRasterImage.h"
#include "OdGsView.h"

#include <algorithm>
#include <map>
#include <set>

namespace {
CFxDbExtension* g_extension = nullptr;
std::set<const OdDbDatabase*>& undoingBlocks()
{
  static std::set<const OdDbDatabase*> databases;
  return databases;
}
// A std::map keeps references to its elements valid while others are added or erased, which the
// reference handed out by undoGroups depends on.
std::map<const OdDbDatabase*, CFxDbExtension::UndoGroups>& undoGroupsOf()
{
  static std::map<const OdDbDatabase*, CFxDbExtension::UndoGroups> databases;
  return databases;
}
} // namespace

CFxDbExtension::CFxDbExtension() = default;
CFxDbExtension::~CFxDbExtension() = default;

// These three leave their outputs untouched, so a caller must test the result before reading the
// path, ids or counts.
bool CFxDbExtension::getDatabaseFilePath(OdRxObject*, OdString&) { return false; }
bool CFxDbExtension::removeMarkedObjects(OdRxObject*, OdArray<OdDbObjectId>&) { return false; }
bool CFxDbExtension::countMarkedObjects(OdRxObject*, const OdArray<OdDbObjectId>&, OdInt32*) { return false; }
void CFxDbExtension::notifyLayoutToBeActivated(OdDbLayoutManagerReactor*, const OdString&, const OdDbObjectId&) {}
void CFxDbExtension::notifyLayoutReactor(OdDbLayoutManagerReactor*, const OdString&, const OdDbObjectId&) {}
void CFxDbExtension::resetObjectCaches(void*, OdDbObject*) {}
void CFxDbExtension::resetObjectCache(void*, OdDbObject*) {}

// Each extents default overwrites the caller's box with a newly constructed one before refusing,
// so a box that gathers several objects must not be passed in directly.
OdResult CFxDbExtension::getObjectExtents(const OdDbObject*, OdGeExtents3d& e, bool, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getBlockReferenceExtents(const OdDbObject*, OdGeExtents3d& e, bool, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getSplineExtents(const OdDbObject*, OdGeExtents3d& e, bool, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::get3dPolylineExtents(const OdDbObject*, OdGeExtents3d& e, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::get2dPolylineExtents(const OdDbObject*, OdGeExtents3d& e, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getPolylineExtents(const OdDbObject*, OdGeExtents3d& e, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getEllipseExtents(const OdDbObject*, OdGeExtents3d& e, bool, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getCircleExtents(const OdDbObject*, OdGeExtents3d& e, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getArcExtents(const OdDbObject*, OdGeExtents3d& e, bool, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getRayExtents(const OdDbObject*, OdGeExtents3d& e, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getXlineExtents(const OdDbObject*, OdGeExtents3d& e, bool) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getLineExtents(const OdDbObject*, OdGeExtents3d& e) { e = OdGeExtents3d(); return eNotApplicable; }
OdResult CFxDbExtension::getGraphicsNodeExtents(const OdDbObject*, OdGeExtents3d& e) { e = OdGeExtents3d(); return eNotApplicable; }

// The setters drop their value and the getters are constant: after setFlag1(true), flag1() still
// gives false. A hook that wants real state has to override setter and getter together.
void CFxDbExtension::setFlag1(bool) {}
bool CFxDbExtension::flag1() const { return false; }
void CFxDbExtension::setFlag2(bool) {}
bool CFxDbExtension::flag2() const { return false; }
void CFxDbExtension::incrementCounter() {}
void CFxDbExtension::resetCounter() {}
OdInt32 CFxDbExtension::counter() const { return 0; }

bool CFxDbExtension::hasCircularXref(OdDbDatabase*, OdDbBlockTableRecord*) { return false; }
bool CFxDbExtension::blockReferencesName(const OdDbObjectId&, const OdString&) { return false; }
OdString CFxDbExtension::getFontsFolder() { return OdString(); }
OdSmartPtr<OdGiRasterImage> CFxDbExtension::createPreviewImage(OdDbDatabase*, int, int) { return OdSmartPtr<OdGiRasterImage>(); }
void CFxDbExtension::printGroupLabel(void*) {}
OdSmartPtr<OdGsView> CFxDbExtension::getActiveViewportView(OdDbDatabase*, bool) { return OdSmartPtr<OdGsView>(); }
void CFxDbExtension::setupShadePlot(OdRxObject*, OdDbPlotSettings*) {}
OdResult CFxDbExtension::plotValidatorCall1(OdRxObject*, OdDbPlotSettings*, OdInt32) { return eNotImplementedYet; }
OdResult CFxDbExtension::plotValidatorCall2(OdRxObject*, OdDbPlotSettings*, double, double) { return eNotImplementedYet; }
OdResult CFxDbExtension::plotValidatorCall3(OdRxObject*, OdDbPlotSettings*, double, double, double, double)
{
  return eNotImplementedYet;
}
OdResult CFxDbExtension::plotValidatorCall4(OdRxObject*, OdDbPlotSettings*, OdInt32) { return eNotImplementedYet; }

bool CFxDbExtension::IsUndoingBlock(const OdDbDatabase* database) const
{
  return database && undoingBlocks().count(database) != 0;
}

// Marking does not nest: the set holds a database once, so two calls with true are undone by a
// single call with false. Unmarking a database that is not in the set does nothing.
void CFxDbExtension::setUndoingBlock(const OdDbDatabase* database, bool undoing)
{
  if (!database)
    return;
  if (undoing)
    undoingBlocks().insert(database);
  else
    undoingBlocks().erase(database);
}

// Asking for a database's groups creates a zeroed entry when there is none, so even a read
// inserts. The reference stays good until forgetUndoGroups erases the entry.
CFxDbExtension::UndoGroups& CFxDbExtension::undoGroups(const OdDbDatabase* database)
{
  return undoGroupsOf()[database];
}

void CFxDbExtension::forgetUndoGroups(const OdDbDatabase* database)
{
  undoGroupsOf().erase(database);
}

void CFxDbExtension::writeUndoMark(OdDbDatabase* database, bool undoing)
{
  if (!database)
    return;
  // Has to come before the undo filer is fetched. The false turns off the automatic undo record,
  // since the short record below takes its place.
  database->assertWriteEnabled(false, true);
  // Without a filer no undo is being recorded; the mark is then neither written nor counted, which
  // keeps marksKept in step with the records.
  if (OdDbDwgFiler* filer = database->undoFiler()) {
    // This order is the record's format: whatever reads it back must take class, number and flag
    // in the same sequence.
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(kUndoMarkRecord);
    filer->wrBool(undoing);
    if (undoing)
      ++undoGroups(database).marksKept;
  }
}

// Two marks written give marksKept 2; undoing one gives marksKept 1 and marksUndone 1. With
// undoing false neither count changes here, because the raise of marksKept belongs to
// writeUndoMark.
void CFxDbExtension::markReplayed(const OdDbDatabase* database, bool undoing)
{
  UndoGroups& groups = undoGroups(database);
  if (undoing) {
    ++groups.marksUndone;
    // The floor of zero matters when the entry is new or was forgotten: a replay then still raises
    // marksUndone but cannot push marksKept negative.
    groups.marksKept = std::max(0, groups.marksKept - 1);
  }
}

// Replaces the pointer without deleting the previous hook, so a hook must be uninstalled before it
// is destroyed.
void SetFxDbExtension(CFxDbExtension* extension)
{
  g_extension = extension;
}

CFxDbExtension* GetFxDbExtension()
{
  return g_extension;
}
