#pragma once
// CFxDisplayDeviceImpl: the display device of a document: it shows one drawing space (model
// space or a sheet, chosen by InitializeLayout) through its active view, over the scene of the
// drawing, and paints it for the document's view widget. A document makes one while a drawing
// is attached; the view widget (CFxOverallWindow or CFxOverallWindowGL) is bound to it for that
// time and paints through it.
#include "CFxDraftingAids.h"
#include "CFxDrawingView.h"
#include "CFxScene.h"
#include "CFxScenePainter.h"
#include "CFxView.h"
#include "OdDbObjectId.h"
#include "OdStaticRxObject.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class CFxDeviceReactor;
class QTimer;
class CFxDocument;
class CFxViewCanvas;
class CFxViewWidget;
class OdDbDatabase;

class CFxDisplayDeviceImpl : public CFxDrawingView
{
public:
  // For a document: its drawing, and its view widget when that is one of the library's views.
  explicit CFxDisplayDeviceImpl(CFxDocument* document);
  // For a drawing alone (no widget bound; paint with Paint).
  explicit CFxDisplayDeviceImpl(OdDbDatabase* db);
  ~CFxDisplayDeviceImpl() override;
  CFxDisplayDeviceImpl(const CFxDisplayDeviceImpl&) = delete;
  CFxDisplayDeviceImpl& operator=(const CFxDisplayDeviceImpl&) = delete;

  CFxView* GetActiveView() { return &m_view; }
  const CFxView* GetActiveView() const { return &m_view; }
  OdDbDatabase* GetDatabase() const { return m_db; }
  CFxScene* GetScene() { return m_scene.get(); }
  // The block of the space shown (null before InitializeLayout).
  OdDbObjectId GetSpaceBlock() const { return m_block; }
  bool IsPaperSpace() const { return m_paper; }
  // The viewport the active view shows: in model space the drawing's active viewport record, on
  // a sheet the sheet's own viewport entity; null before InitializeLayout, after DestroyLayout
  // and for a sheet without its own viewport.
  OdDbObjectId GetShownViewport() const { return m_viewport; }

  // The view under a pixel of the device: on a sheet the viewport there that is on (the one
  // drawn last where they overlap; its clipping outline when it has one), else the sheet's own
  // view; in model space its one view (numbered CVPORT). None outside the device or before
  // InitializeLayout.
  CFxViewHit HitTest(const QPoint& pixel);
  // The view input goes to: the one CVPORT numbers (on a sheet, 1 is its own view).
  CFxViewHit GetActiveViewHit() const;
  // While a viewport onto the drawing is active on the sheet shown (CVPORT above 1): from model
  // space to the device's pixels through that viewport, and true. False in model space, on the
  // sheet's own view, or when the active viewport is off, missing or has no usable view.
  bool ActiveModelToDevice(QTransform& out);
  // The space input and selection reach: model space while a viewport onto it is active on the
  // sheet shown (see ActiveModelToDevice), else the space shown. Its spatial index (null before
  // InitializeLayout), and the part of it the device shows (in that space's coordinates).
  OdDbObjectId GetInputSpaceBlock();
  const CFxSpatialIndex* GetInputSpatialIndex();
  QRectF InputVisibleRect();
  // Frames the active viewport onto the drawing of the sheet shown (CVPORT above 1) boldly
  // over a painting of the device, so that the user sees where input goes; nothing in model
  // space, on the sheet's own view or for a viewport that is off.
  void PaintActiveViewportFrame(QPainter& painter);
  // That viewport's outline on the device (what it shows of model space lies within); empty where
  // no frame is painted.
  QPolygonF ActiveViewportOutline();

  // The device's size from two corners in pixels, in any order (the document passes (0, height)
  // and (width, 0)).
  void onSize(const QPoint& corner1, const QPoint& corner2);
  // Shows the layout's space: model space with the view of the drawing's active viewport record,
  // a sheet with the view of its own viewport; a view that shows none of the drawing (or no saved
  // view) becomes the drawing's extents. An id that is not a layout shows the current layout.
  void InitializeLayout(const OdDbObjectId& layoutId);
  // Forgets the space shown (the sheet is left); painting shows the background until the next
  // InitializeLayout.
  void DestroyLayout();
  // With true, the next Update builds every entity's graphics again.
  void SetRegeneration(bool on) { m_regenerate = on; }
  // Takes the size and brings the graphics up to date (regenerating when asked); with
  // initialLayout the current layout is shown if none is yet.
  void Update(int width, int height, bool initialLayout);
  // The picture is made again at the next paint (layers, variables, grid changed).
  void invalidate();
  void InvalidateAllViewports() { invalidate(); }
  // Paints the bound widget again now.
  void Redraw() override;

  // ---- The view as commands reach it ----
  bool ShowsModelSpace() const override { return !m_block.isNull() && !m_paper; }
  void GetShownArea(OdGePoint2d& center, double& width, double& height) const override;
  bool ShowArea(const OdGePoint2d& center, double height) override;
  // Builds every entity's graphics again, then paints the widget now.
  void Regenerate() override;
  bool GetDrawnExtents(OdGePoint2d& min, OdGePoint2d& max) override;
  QSize GetPixelSize() const override { return m_view.DeviceSize(); }
  // Drops what can be made again: the widget's picture and the text outlines.
  void ShrinkMemory();
  // True while the device regenerates: input is held back then.
  bool IsBlocking() const { return m_blocking; }
  // The user may break off a regeneration: begin is called as one starts (the program forgets
  // the input seen so far), test between entities (true: stop here). What a broken-off
  // regeneration did not reach is built by the next paint. The test is asked at most once per
  // interval.
  void SetRegenAbortTest(std::function<void()> begin, std::function<bool()> test, int intervalMs = 50)
  {
    m_regenAbortBegin = std::move(begin);
    m_regenAbortTest = std::move(test);
    m_regenAbortInterval = intervalMs;
  }
  // Whether the last regeneration was broken off.
  bool WasRegenerationAborted() const { return m_regenAborted; }
  // True while Update brings the scene up to date with the entities changed since the last
  // picture, outside a whole regeneration: the abort test then asks only about the wheel.
  bool IsSceneUpdatingActive() const { return m_sceneUpdating; }

  void AddReactor(CFxDeviceReactor* reactor);
  void RemoveReactor(CFxDeviceReactor* reactor);

  // The spatial index of the entities of the space shown, up to date with the drawing (for hit
  // tests and window selection; world x and y, see CFxSpatialIndex); null before
  // InitializeLayout. Valid until the layout changes or the device goes.
  const CFxSpatialIndex* GetSpatialIndex();
  // Fits the view to the extents of the space shown; false when it draws nothing.
  bool ZoomExtents();
  // World extents of the space shown (for a sheet, the sheet's own entities).
  OdGeExtents3d Extents();

  // Paints the space into the painter over the device area (device pixels of the active view),
  // background first. Returns the painter's statistics through stats when given.
  struct PaintStats
  {
    std::size_t entities = 0, lines = 0, dots = 0, texts = 0;
  };
  void Paint(QPainter& painter, const QRect& area, PaintStats* stats = nullptr);
  // The background of the area (on a sheet, the paper with its shadow) with the drawing's grid
  // on it (GRIDMODE on and the grid not too dense to show).
  void PaintBackground(QPainter& painter, const QRect& area);
  // How many grid points the last background showed (0: no grid).
  std::size_t LastGridPoints() const { return m_lastGridPoints; }
  // Paints only the records of the shown space given by index (drawing order), without
  // background.
  void PaintRecords(QPainter& painter, const std::vector<std::uint32_t>& records, const QRect& area,
                    PaintStats* stats = nullptr);
  // Brings the scene up to date; the changes of the shown space since the last call.
  CFxScene::Changes TakeChanges();
  // Records of the shown space whose boxes meet the world box, in drawing order.
  std::vector<std::uint32_t> RecordsIn(const QRectF& worldBox);
  QColor Background() const;
  // The background while a reference is edited in place; an invalid colour gives the usual
  // one of model space or the sheet back.
  void SetBackground(const QColor& colour);
  // The display options changed (backgrounds, paper, margins, crosshair or tracking colours):
  // the view is painted anew with them.
  void OptionsChanged();
  // Binds a view widget (of a device made without a document); null unbinds.
  void BindWidget(CFxViewWidget* widget);
  // The bound widget goes away: paint nothing more into it.
  void Unbind() { m_canvas = nullptr; }
  bool Antialiased() const { return m_antialiased; }
  void SetAntialiased(bool on) { m_antialiased = on; }
  // When set, everything painted is also appended here (for the measurement of the floor).
  void SetRecorder(std::vector<QLineF>* lines, std::vector<QPointF>* dots)
  {
    m_recordLines = lines;
    m_recordDots = dots;
  }
  // Bytes of memory of the device's caches: the scene's graphics and index, and the picture.
  std::size_t MemoryBytes() const;
  // How the view paints its entities: background, lineweights, point style, display flags.
  CFxScenePainter::Options PaintOptions() const;

private:
  // Starts building what the scene left pending once the event loop is free again.
  void SchedulePendingGraphics();
  void Init();
  // What the painter needs of the drawing's variables and the view.
  // The paper of the sheet shown (its limits); null in model space.
  QRectF PaperRect() const;
  // How the sheet shown looks, by its layout and the display options: its paper (null in model
  // space), the part of it the page setup's device prints on when the margins are shown (else
  // null), and whether the paper stands out from the grey around it, with its shadow.
  struct Sheet
  {
    QRectF paper;
    QRectF printable;
    bool paperShown = true;
    bool shadow = true;
    bool operator==(const Sheet&) const = default;
  };
  Sheet SheetShown() const;
  // The background, the paper and the grid's points over the area, drawn point by point.
  void DrawBackdrop(QPainter& painter, const QRect& area, const Sheet& sheet, const QTransform& toDevice,
                    const CFxDraftingAids::Settings& settings, bool gridShown);
  friend class CFxViewCanvas;
  void SetViewFromRecord(const OdDbObjectId& viewportRecord);
  // The viewports onto the drawing of the sheet shown that are on, the one drawn last first:
  // the first that matches, or null (also in model space).
  const CFxEntityGraphics::Viewport* FindViewport(const std::function<bool(const CFxEntityGraphics::Viewport&)>& match);
  // A viewport's outline on the sheet: its clipping outline, else its box.
  static QPolygonF OutlineOf(const CFxEntityGraphics::Viewport& viewport);
  void SetViewFromSheet(const OdDbObjectId& block);
  void Fire(void (CFxDeviceReactor::*event)());

  OdDbDatabase* m_db = nullptr;
  std::size_t m_lastGridPoints = 0;
  // While the grid shows on an image: the background with the paper and the grid over the whole
  // image, drawn once for a camera, paper, colour and grid, then copied wherever a background is
  // painted.
  struct Backdrop
  {
    QImage image;
    QTransform toDevice;
    Sheet sheet;
    QRgb background = 0;
    CFxDraftingAids::Lattice lattice;
    std::size_t points = 0;
  };
  Backdrop m_backdrop;
  CFxDocument* m_document = nullptr;
  CFxViewCanvas* m_canvas = nullptr;
  std::unique_ptr<CFxScene> m_scene;
  OdStaticRxObject<CFxView> m_view;
  OdDbObjectId m_block;
  bool m_paper = false;
  QColor m_background;   // set by SetBackground; invalid: the usual one
  OdDbObjectId m_viewport;
  bool m_regenerate = false;
  bool m_freshlyBuilt = false;   // InitializeLayout has just built the graphics
  // Builds the graphics the scene left pending, in slices between events.
  std::unique_ptr<QTimer> m_pendingTimer;
  int m_underlayListener = 0;
  static constexpr double kPendingSliceMs = 8.0;
  bool m_blocking = false;
  bool m_regenAborted = false;
  bool m_sceneUpdating = false;
  int m_regenAbortInterval = 50;
  std::function<void()> m_regenAbortBegin;
  std::function<bool()> m_regenAbortTest;
  bool m_antialiased = false;
  std::vector<CFxDeviceReactor*> m_reactors;
  std::vector<QLineF>* m_recordLines = nullptr;
  std::vector<QPointF>* m_recordDots = nullptr;
};
