#pragma once
// CFxUserIOSite: what a document's input engine needs of its document: the command window, the
// drawing's variables, the view (its widget, the cursor's drawing point, the pick source) and
// the queue of typed input. The document implements it; the tests give a small one.
#include <QPoint>
#include <QRectF>
#include <QString>
#include "CFxCursor.h"
#include "CFxDrawingView.h"
#include "CFxUnitsFormatter.h"
#include "OdGePoint3d.h"
#include "OdResBuf.h"

class CFxDocument;
class CFxExpressionParser;
class CFxInputQueue;
class CFxPickSource;
class CFxSelectionSet;
class OdDbDatabase;
class QWidget;

class CFxUserIOSite
{
public:
  virtual ~CFxUserIOSite() = default;

  // The document the program's events for this input name (CFxCustomEvent).
  virtual CFxDocument* Document() const = 0;

  // Writes an HTML fragment to the document's command window.
  virtual void WriteToCommandWindow(const QString& html) = 0;
  virtual CFxInputQueue* InputQueue() = 0;
  // The document's active input parser (the parser that runs the command whose prompts ask,
  // and behind which what is typed while they wait is chained), or null.
  virtual CFxExpressionParser* ParameterParser() const { return nullptr; }
  // The program is shutting down or the document is closing: waits end at once with a cancel.
  virtual bool IsExiting() const { return false; }
  // A script runs in the document: its commands take their answers from it alone and never
  // wait for the user, so a prompt that finds none left is cancelled.
  virtual bool IsScriptRunning() const { return false; }
  // An action macro plays in the document: the answers queued for its prompts are its own.
  virtual bool IsMacroPlaying() const { return false; }

  // The drawing the prompts select in (null: sets without a drawing).
  virtual OdDbDatabase* Database() const { return nullptr; }
  // Drawing variables.
  virtual CFxUnitsSettings UnitsSettings() const = 0;
  virtual OdGePoint3d LastPoint() const = 0;
  virtual void SetLastPointNoUndo(const OdGePoint3d& p) = 0;
  // True with the limits when LIMCHECK is on and the points asked are model points (not those of
  // a sheet's own view).
  virtual bool LimitsChecked(QRectF& limits) const { (void)limits; return false; }
  // PICKBOX (pixels), PICKADD, PICKDRAG and PICKFIRST.
  virtual int PickBox() const { return 3; }
  virtual int PickDrag() const { return 0; }
  virtual int PickAdd() const { return 1; }
  virtual bool PickFirst() const { return true; }
  // TOUCHSCREENMODE: a point comes from the left button's release, never its press.
  virtual bool TouchScreenMode() const { return false; }
  // APERTURE (pixels): how far from the pick object snaps look.
  virtual int Aperture() const { return 10; }
  // OSMODE: the running object snaps (bit 16384: off for now).
  virtual int OsnapMode() const { return 0; }
  // DYNASNAP (8 polar tracking, 16 object-snap tracking) and POLARANG (degrees).
  virtual int TrackingModes() const { return 0; }
  virtual double PolarAngleDegrees() const { return 90.0; }
  // The crosshair's and the pick box's look in the space shown: the display options' colour
  // for it and CURSORSIZE.
  virtual CFxCrosshairStyle CrosshairStyle() const { return {}; }

  // The view: its widget, the drawing point under a pixel of the widget, the drawing units per
  // pixel, the pick source and the pickfirst set. Null or false when the document has no view.
  virtual QWidget* ViewWidget() const = 0;
  virtual bool PixelToWorld(const QPoint& pixel, OdGePoint3d& out) const = 0;
  // A drawing point in the eye coordinates of the active view (its target at the origin, the
  // screen's axes as x and y); the point itself when there is no view.
  virtual OdGePoint3d WorldToEye(const OdGePoint3d& world) const { return world; }
  virtual double WorldPerPixel() const = 0;
  virtual const CFxPickSource* PickSource() const = 0;
  virtual CFxSelectionSet* PickfirstSet() { return nullptr; }
  // The command now running took the pickfirst set as its selection (its command token is
  // marked; the grip reactor empties the set when such a command ends).
  virtual void MarkPickfirstUsed() {}
  // A prompt begins and ends waiting for the user (typed input goes to it meanwhile).
  virtual void BeginWait() {}
  virtual void EndWait() {}
  // Runs a chain of typed input in the document (as typed on its command line). False when it
  // could not be handed over (no document to run it in). With keepSelection the commands it
  // starts leave the pickfirst set as it is.
  virtual bool StartCommandParser(const OdResBufPtr& chain, bool keepSelection = false)
  {
    (void)chain, (void)keepSelection;
    return false;
  }
  // The viewport under a pixel of the view, and the one input goes to (CVPORT); none without a
  // view.
  virtual CFxViewHit ViewportAt(const QPoint& pixel) { (void)pixel; return {}; }
  virtual CFxViewHit ActiveViewport() const { return {}; }
  // Makes the viewport of that number the active one (CVPORT); false when the drawing refuses.
  virtual bool SetActiveViewport(int number) { (void)number; return false; }
  // The trackers changed: the view repaints its overlay (not the drawing).
  virtual void UpdateOverlay() {}
};
