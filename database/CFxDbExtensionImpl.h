#pragma once
// CFxDbExtensionImpl: the program's database-library hook. Beside the object extents of its
// base it answers the engine with the drawing's file path and marked objects, keeps the
// engine's flags and counter and the path of the drawing file being written, checks external
// references for cycles and blocks for a name, names the fonts folder and prints the group
// label, draws the preview picture of a drawing and passes page-setup changes to the extended
// plot-settings validator.
#include "CFxObjectExtentsHook.h"

class CFxDbExtensionImpl : public CFxObjectExtentsHook
{
public:
  bool getDatabaseFilePath(OdRxObject* database, OdString& path) override;
  bool removeMarkedObjects(OdRxObject* database, OdArray<OdDbObjectId>& ids) override;
  bool countMarkedObjects(OdRxObject* database, const OdArray<OdDbObjectId>& ids, OdInt32* counts) override;

  // Tell a kernel layout-manager reactor (CFxLayoutManagerReactor) that the layout is about
  // to become current, or about to be left; any other reactor is left alone.
  void notifyLayoutToBeActivated(OdDbLayoutManagerReactor* reactor, const OdString& layoutName,
                                 const OdDbObjectId& layoutId) override;
  void notifyLayoutReactor(OdDbLayoutManagerReactor* reactor, const OdString& layoutName,
                           const OdDbObjectId& layoutId) override;

  void setFlag1(bool value) override { m_flag1 = value; }
  bool flag1() const override { return m_flag1; }
  void setFlag2(bool value) override { m_flag2 = value; }
  bool flag2() const override { return m_flag2; }
  void incrementCounter() override { ++m_counter; }
  void resetCounter() override { m_counter = 0; }
  OdInt32 counter() const override { return m_counter; }

  // Looks into the reference's drawing and those it refers to (each file once); a cycle back
  // to the reference's own file is reported on the command line.
  bool hasCircularXref(OdDbDatabase* host, OdDbBlockTableRecord* xrefBlock) override;
  bool blockReferencesName(const OdDbObjectId& blockId, const OdString& name) override;

  bool& savingFlag() override { return m_savingFlag; }
  OdString& savingPath() override { return m_savingPath; }

  // The folder named Fonts beside the program's folder, with forward slashes.
  OdString getFontsFolder() override;
  // A 32-bit raster of the drawing's active layout (CFxDrawingPreview); null for an empty or
  // oversized picture.
  OdSmartPtr<OdGiRasterImage> createPreviewImage(OdDbDatabase* database, int width, int height) override;
  void printGroupLabel(void* ignored) override;

  // The view of the drawing's document that shows the active viewport: model space's active
  // viewport record, or the active viewport of the paper-space layout. OdError
  // eNotThatKindOfClass for a database not of the program's class.
  OdSmartPtr<OdGsView> getActiveViewportView(OdDbDatabase* database, bool modelSpace) override;
  // Refused with OdError eNotImplementedYet: this build has no plot library.
  void setupShadePlot(OdRxObject* device, OdDbPlotSettings* settings) override;
  // The extended validator's first to fourth own operations (plot area, origin, window,
  // rotation) with the other arguments; eNotImplementedYet when the object is no plot-settings
  // validator, OdError eNotThatKindOfClass for a validator that is not an extended one.
  OdResult plotValidatorCall1(OdRxObject* validator, OdDbPlotSettings* settings, OdInt32 value) override;
  OdResult plotValidatorCall2(OdRxObject* validator, OdDbPlotSettings* settings, double a, double b) override;
  OdResult plotValidatorCall3(OdRxObject* validator, OdDbPlotSettings* settings, double a, double b, double c,
                              double d) override;
  OdResult plotValidatorCall4(OdRxObject* validator, OdDbPlotSettings* settings, OdInt32 value) override;

  // The external-reference path names that a drawing file holds (read through the host
  // services; none when it cannot be read).
  static QStringList xrefPathNames(const QString& drawingFile);

private:
  bool m_flag1 = false;
  bool m_savingFlag = false;
  bool m_flag2 = false;
  OdString m_savingPath;
  OdInt32 m_counter = 0;
};
