#pragma once
// CFxDocumentUserIOSite: the input engine's site in a real document: the document's view widget
// (either view of the render library) with its display device, camera and spatial index; the
// drawing's variables; the command window through the system services; the queue of typed
// answers, fed from the document's command input. The engine's trackers, the pickfirst set and
// the entities a selection prompt has taken and the grips are painted as an overlay of the view's canvas, over
// the cached picture of the drawing, with the crosshair at the cursor (the view hides the system's
// pointer).
#include <QPointer>
#include <QTransform>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include "CFxInputQueue.h"
#include "CFxMainSelectionSet.h"
#include "CFxUserIOSite.h"
#include "CFxViewPickSource.h"

class CFxDisplayDeviceImpl;
class CFxUserIOImpl;
class CFxView;
class CFxViewCanvas;
class OdDbDatabase;
class QColor;
class QPainter;

class CFxDocumentUserIOSite : public CFxUserIOSite
{
public:
  explicit CFxDocumentUserIOSite(CFxDocument* document);
  ~CFxDocumentUserIOSite() override;
  CFxDocumentUserIOSite(const CFxDocumentUserIOSite&) = delete;
  CFxDocumentUserIOSite& operator=(const CFxDocumentUserIOSite&) = delete;

  // The engine whose trackers and selection the view shows (set once it exists).
  void SetEngine(CFxUserIOImpl* engine);
  // Called around a wait for the user (see CFxUserIOSite::BeginWait).
  void SetWaitHooks(std::function<void()> begin, std::function<void()> end);

  CFxDocument* Document() const override { return m_document; }
  void WriteToCommandWindow(const QString& html) override;
  CFxInputQueue* InputQueue() override { return &m_queue; }
  CFxExpressionParser* ParameterParser() const override;
  bool IsExiting() const override;
  bool IsScriptRunning() const override;
  bool IsMacroPlaying() const override;

  CFxUnitsSettings UnitsSettings() const override;
  OdGePoint3d LastPoint() const override;
  void SetLastPointNoUndo(const OdGePoint3d& p) override;
  bool LimitsChecked(QRectF& limits) const override;
  int PickBox() const override;
  int PickAdd() const override;
  int PickDrag() const override;
  bool TouchScreenMode() const override;
  bool PickFirst() const override;
  int Aperture() const override;
  int OsnapMode() const override;
  int TrackingModes() const override;
  double PolarAngleDegrees() const override;
  CFxCrosshairStyle CrosshairStyle() const override;

  QWidget* ViewWidget() const override;
  bool PixelToWorld(const QPoint& pixel, OdGePoint3d& out) const override;
  OdGePoint3d WorldToEye(const OdGePoint3d& world) const override;
  double WorldPerPixel() const override;
  const CFxPickSource* PickSource() const override;
  CFxSelectionSet* PickfirstSet() override { return &m_pickfirst; }
  void MarkPickfirstUsed() override;
  void BeginWait() override;
  void EndWait() override;
  void UpdateOverlay() override;
  bool StartCommandParser(const OdResBufPtr& chain, bool keepSelection = false) override;
  CFxViewHit ViewportAt(const QPoint& pixel) override;
  CFxViewHit ActiveViewport() const override;
  bool SetActiveViewport(int number) override;

  // The display device and camera of the document's view; null without a view.
  CFxDisplayDeviceImpl* Device() const;
  CFxView* View() const;
  // From the coordinates points are read in to the view's pixels: model space through the
  // sheet's active viewport onto the drawing, else the view's own world.
  QTransform InputToDevice(const CFxView& view) const;
  // The HTML of a prompt as the command window's plain text (line breaks kept).
  static QString PlainText(const QString& html);

  OdDbDatabase* Database() const override;

private:
  CFxViewCanvas* Canvas() const;
  // Puts the tracker overlay on the canvas of the current view (again when the view changed).
  void AttachOverlay();
  // A variable by name as an integer; the fallback when the drawing or program has none.
  int IntVariable(const char* name, int fallback) const;
  // The crosshair at the cursor, while the cursor is over the view and no prompt draws a cursor
  // of its own (the pick box, the selection's cross).
  void DrawCrosshair(QPainter& painter) const;
  // The display options' colour of tracking paths in the space shown.
  QColor TrackingColour() const;
  // Where the cursor is over the view: kept by a watcher of the view widget's mouse events.
  class CursorWatcher;
  friend class CursorWatcher;
  void SetCursorPixel(const std::optional<QPoint>& pixel);

  CFxDocument* m_document;
  // The last prompts with markup written and their plain text: a script asks the same few
  // prompts over and over, each converted once.
  struct ConvertedPrompt
  {
    QString html;
    QString plain;
    quint64 used = 0;  // when last written: the one written longest ago makes room
  };
  std::array<ConvertedPrompt, 4> m_converted;
  quint64 m_promptsWritten = 0;
  CFxUserIOImpl* m_engine = nullptr;
  CFxInputQueue m_queue;
  mutable CFxViewPickSource m_pickSource;
  CFxMainSelectionSet m_pickfirst;
  QPointer<QWidget> m_overlayWidget;
  int m_overlayKey = 0;
  std::unique_ptr<CursorWatcher> m_cursorWatcher;
  std::optional<QPoint> m_cursorPixel;
  OdGePoint3d m_lastPoint;  // LASTPOINT of a drawing that has no such variable
  std::function<void()> m_beginWait;
  std::function<void()> m_endWait;
};
