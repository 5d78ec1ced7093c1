#pragma once
// CFxDbExtension: the database library's hook into the application. The library keeps one
// installed hook object (SetFxDbExtension) and calls it where it needs the application: the
// file path and marked objects of a database, layout notifications, object caches, object
// extents, external-reference and block-name checks, the saving flag and path, the fonts
// folder, previews and the group label. Without an installed hook, or for an operation the
// application leaves alone, the library's own answer stands: false, nothing, eNotApplicable.
#include "OdArray.h"
#include "OdDbObjectId.h"
#include "OdResult.h"
#include "OdSmartPtr.h"
#include "OdString.h"
#include "OdTypes.h"

class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbLayoutManagerReactor;
class OdDbObject;
class OdDbPlotSettings;
class OdGsView;
class OdGeExtents3d;
class OdGiRasterImage;
class OdRxObject;

class CFxDbExtension
{
public:
  virtual ~CFxDbExtension();

  // Database file and marked objects.
  virtual bool getDatabaseFilePath(OdRxObject* database, OdString& path);
  virtual bool removeMarkedObjects(OdRxObject* database, OdArray<OdDbObjectId>& ids);
  virtual bool countMarkedObjects(OdRxObject* database, const OdArray<OdDbObjectId>& ids, OdInt32* counts);

  // Layout notifications that the layout manager's own reactor interface does not carry: the
  // manager hands each of its reactors to the application, which tells those it knows.
  // The layout is about to become its drawing's current layout.
  virtual void notifyLayoutToBeActivated(OdDbLayoutManagerReactor* reactor, const OdString& layoutName,
                                         const OdDbObjectId& layoutId);
  // The layout is about to stop being its drawing's current layout.
  virtual void notifyLayoutReactor(OdDbLayoutManagerReactor* reactor, const OdString& layoutName,
                                   const OdDbObjectId& layoutId);

  // Caches the application keeps per object.
  virtual void resetObjectCaches(void* ignored, OdDbObject* object);
  virtual void resetObjectCache(void* ignored, OdDbObject* object);

  // Object extents. extentsMode true asks for the bounded extents of the geometry (rays and
  // construction lines get a finite box); useCache lets the answer come from a cache.
  virtual OdResult getObjectExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache);
  virtual OdResult getBlockReferenceExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache);
  virtual OdResult getSplineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache);
  virtual OdResult get3dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache);
  virtual OdResult get2dPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache);
  virtual OdResult getPolylineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache);
  virtual OdResult getEllipseExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache);
  virtual OdResult getCircleExtents(const OdDbObject* object, OdGeExtents3d& extents, bool useCache);
  virtual OdResult getArcExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode, bool useCache);
  virtual OdResult getRayExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode);
  virtual OdResult getXlineExtents(const OdDbObject* object, OdGeExtents3d& extents, bool extentsMode);
  virtual OdResult getLineExtents(const OdDbObject* object, OdGeExtents3d& extents);
  virtual OdResult getGraphicsNodeExtents(const OdDbObject* object, OdGeExtents3d& extents);

  // Flags and a counter the library keeps in the application's object.
  virtual void setFlag1(bool value);
  virtual bool flag1() const;
  virtual void setFlag2(bool value);
  virtual bool flag2() const;
  virtual void incrementCounter();
  virtual void resetCounter();
  virtual OdInt32 counter() const;

  // Whether the external reference's drawing refers back, directly or through nested
  // references, to the host's reference file.
  virtual bool hasCircularXref(OdDbDatabase* host, OdDbBlockTableRecord* xrefBlock);
  // Whether the block, or a block it references at any depth, has the name (any letter case).
  virtual bool blockReferencesName(const OdDbObjectId& blockId, const OdString& name);

  // Set by the application around every drawing file it writes.
  virtual bool& savingFlag() = 0;
  virtual OdString& savingPath() = 0;

  virtual OdString getFontsFolder();
  virtual OdSmartPtr<OdGiRasterImage> createPreviewImage(OdDbDatabase* database, int width, int height);
  virtual void printGroupLabel(void* ignored);

  // The view that shows the drawing's active viewport: of model space (modelSpace true) or of
  // the paper-space layout; null when no view shows it.
  virtual OdSmartPtr<OdGsView> getActiveViewportView(OdDbDatabase* database, bool modelSpace);
  // Sets up a plot device for shaded plotting of the plot settings.
  virtual void setupShadePlot(OdRxObject* device, OdDbPlotSettings* settings);
  // Pass-throughs to the extended plot-settings validator's own operations, asked by the
  // validator's setPlotType, setPlotOrigin, setPlotWindowArea and setPlotRotation
  // (OdDbPlotSettingsValidator.h); this library's own answer eNotImplementedYet.
  virtual OdResult plotValidatorCall1(OdRxObject* validator, OdDbPlotSettings* settings, OdInt32 value);
  virtual OdResult plotValidatorCall2(OdRxObject* validator, OdDbPlotSettings* settings, double a, double b);
  virtual OdResult plotValidatorCall3(OdRxObject* validator, OdDbPlotSettings* settings, double a, double b, double c,
                                      double d);
  virtual OdResult plotValidatorCall4(OdRxObject* validator, OdDbPlotSettings* settings, OdInt32 value);

  // The library's own query: whether the database is undoing a block of undo steps at once
  // (the application then leaves out the per-step messages).
  bool IsUndoingBlock(const OdDbDatabase* database) const;
  // Marks and unmarks a database as undoing a block of steps (the undo command's, around a
  // multi-step undo).
  static void setUndoingBlock(const OdDbDatabase* database, bool undoing);

  // The UNDO command's groups and marks of a database, kept beside it until it goes. While a
  // group is open (UNDO BEgin, not yet End) the commands run join one undo step, which one U
  // takes back; groups nest, the step closes with the outermost End.
  struct UndoGroups
  {
    int depth = 0;           // groups begun and not yet ended
    bool heldBlock = false;  // the outermost group blocked undo recording (nobody else had)
    int marksKept = 0;       // marks in the undo steps that undo can still reach
    int marksUndone = 0;     // marks taken back by undo so far (UNDO Back stops at one)
  };
  static UndoGroups& undoGroups(const OdDbDatabase* database);
  // Forgets them (the database goes).
  static void forgetUndoGroups(const OdDbDatabase* database);
  // The application's undo record of a mark (UNDO Mark): [database class][kUndoMarkRecord]
  // [bool: true when undoing it is still to come], written into the database's open undo step.
  // Writing it with undoing true keeps one more mark; the application's replay writes it again
  // inverted and calls markReplayed.
  static constexpr short kUndoMarkRecord = 4602;
  static void writeUndoMark(OdDbDatabase* database, bool undoing);
  static void markReplayed(const OdDbDatabase* database, bool undoing);

protected:
  CFxDbExtension();
};

// Installs the hook object (null removes it); the library does not own it.
void SetFxDbExtension(CFxDbExtension* extension);
CFxDbExtension* GetFxDbExtension();
