#pragma once
// A document for the input engine's tests: an empty drawing of its own (a test may give another,
// or none), a command window that collects its output, a view widget of 400 by 300 pixels
// showing the drawing at 0.1 units per pixel from the origin, a pick index, a pickfirst set and
// the drawing's variables.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>
#include "CFxDocument.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxInputQueue.h"
#include "CFxPickIndex.h"
#include "CFxSelectionSet.h"
#include "CFxUserIOSite.h"
#include "OdDbDatabase.h"
#include "OdError.h"

class FakeUserIOSite : public CFxUserIOSite, public CFxDocument
{
public:
  CFxDocument* Document() const override { return detached ? nullptr : const_cast<FakeUserIOSite*>(this); }
  CFxDatabase* GetFxDatabase() override { return nullptr; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return &view; }
  bool IsCommandActive() override { return commandActive; }
  CFxActionRecorder* GetActionRecorder() override { return recorder; }

  FakeUserIOSite()
  {
    drawing = OdDbDatabase::createObject();
    drawing->initialize(OdDb::kMetric);
    database = drawing.get();
    view.resize(400, 300);
    queue.SetUserInput(false);
  }
  void WriteToCommandWindow(const QString& html) override { output << html; }
  void BeginWait() override { ++waits; }
  CFxInputQueue* InputQueue() override { return &queue; }
  CFxExpressionParser* ParameterParser() const override { return parser; }
  bool IsExiting() const override { return exiting; }
  bool IsScriptRunning() const override { return scriptRunning; }
  bool IsMacroPlaying() const override { return macroPlaying; }
  OdDbDatabase* Database() const override { return database; }
  CFxUnitsSettings UnitsSettings() const override { return units; }
  OdGePoint3d LastPoint() const override { return lastPoint; }
  void SetLastPointNoUndo(const OdGePoint3d& p) override { lastPoint = p; }
  bool LimitsChecked(QRectF& l) const override
  {
    l = limits;
    return limitsChecked;
  }
  int PickBox() const override { return pickbox; }
  int PickAdd() const override { return pickadd; }
  int PickDrag() const override { return pickdrag; }
  bool PickFirst() const override { return pickfirstOn; }
  bool TouchScreenMode() const override { return touchScreen; }
  QWidget* ViewWidget() const override { return const_cast<QWidget*>(&view); }
  bool PixelToWorld(const QPoint& pixel, OdGePoint3d& out) const override
  {
    if (pixel == failingPixel)
      throw OdError(eInvalidInput);
    out = OdGePoint3d(pixel.x() * worldPerPixel, pixel.y() * worldPerPixel, 0.0);
    return true;
  }
  double WorldPerPixel() const override { return worldPerPixel; }
  int OsnapMode() const override { return osmode; }
  int TrackingModes() const override { return trackingModes; }
  double PolarAngleDegrees() const override { return polarAngle; }
  const CFxPickSource* PickSource() const override { return &index; }
  CFxSelectionSet* PickfirstSet() override { return &pickfirst; }
  CFxViewHit ViewportAt(const QPoint& pixel) override { return viewportAt ? viewportAt(pixel) : CFxViewHit(); }
  CFxViewHit ActiveViewport() const override { return activeViewport; }
  bool SetActiveViewport(int number) override
  {
    if (refuseViewport)
      return false;
    activeViewport = { number, number == 1 };
    return true;
  }
  bool StartCommandParser(const OdResBufPtr& chain, bool keepSelection = false) override
  {
    sent.push_back(chain);
    keptSelection.push_back(keepSelection);
    return true;
  }

  // The pixel of a drawing point.
  QPoint Pixel(double x, double y) const { return QPoint(int(x / worldPerPixel + 0.5), int(y / worldPerPixel + 0.5)); }
  // Everything written since the last call, as one text.
  QString TakeOutput()
  {
    const QString all = output.join(QString());
    output.clear();
    return all;
  }
  void Type(const QString& text) { queue.Append(text); }

  QStringList output;
  CFxInputQueue queue;
  CFxUnitsSettings units;
  OdDbDatabasePtr drawing;  // the site's own drawing
  OdDbDatabase* database = nullptr;  // the drawing the prompts see: its own unless a test gives another or none
  OdGePoint3d lastPoint;
  QRectF limits;
  bool limitsChecked = false;
  bool exiting = false;
  bool touchScreen = false;
  bool scriptRunning = false;
  bool macroPlaying = false;
  bool commandActive = false;
  bool detached = false;  // the input engine is told of no document
  int waits = 0;          // the waits for the user begun
  int pickbox = 3;
  int pickadd = 1;
  int pickdrag = 0;
  bool pickfirstOn = true;
  double worldPerPixel = 0.1;
  int osmode = 0;  // OSMODE: every prompt in the drawing starts with these running snaps
  int trackingModes = 0;  // DYNASNAP
  double polarAngle = 90.0;  // POLARANG
  // The view cannot map this pixel (it throws).
  QPoint failingPixel{ -1000, -1000 };
  QWidget view;
  CFxPickIndex index;
  CFxSelectionSet pickfirst{ &index };
  // The chains handed to the document's command input.
  std::vector<OdResBufPtr> sent;
  std::vector<bool> keptSelection;  // for each chain sent: sent with the selection kept
  CFxActionRecorder* recorder = nullptr;  // none unless a test gives one
  CFxExpressionParser* parser = nullptr;   // the document's active input parser: none unless a test gives one
  // The viewports of the view: which one lies under a pixel, the active one, and whether the
  // drawing refuses a switch.
  std::function<CFxViewHit(const QPoint&)> viewportAt;
  CFxViewHit activeViewport;
  bool refuseViewport = false;
};

// Whether a tracker of that class name draws over the view now.
inline bool ShowsTracker(const CFxInputPointManagerImpl& input, const char* name)
{
  for (CFxTracker* t : input.Trackers())
    if (t->Name() == QLatin1String(name))
      return true;
  return false;
}
