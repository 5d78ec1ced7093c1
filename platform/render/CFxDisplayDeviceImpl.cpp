/*
 * Ties a drawing's scene, its camera and the canvas that shows them into one device.
 * InitializeLayout picks the block to show, has the scene lay it out and sets the camera from a
 * saved view or the extents. Update resizes the camera and brings the scene up to date, by a whole
 * regeneration or by syncing what changed. Paint then draws the background and grid, the block's
 * entities and, on a sheet, model space through the viewports. The queries, from hit tests to the
 * input space of an active viewport, are steered by m_block, null while no layout is shown, and
 * m_paper.
 */
#include "CFxDisplayDeviceImpl.h"
#include "CFxAffineInverse.h"

#include "CFxRegenAbortController.h"

#include "CFxDraftingAids.h"

#include <QPainterPath>
#include <QPolygonF>

#include "CFxCurrentProfile.h"
#include "CFxDatabase.h"
#include "CFxPreferencesDisplay.h"
#include "CFxDeviceReactor.h"
#include "CFxDocument.h"
#include "CFxScenePainter.h"
#include "CFxUnderlayPages.h"
#include "CFxGraphicsBuilder.h"
#include "CFxTextShapes.h"
#include "CFxViewCanvas.h"
#include "CFxViewWidget.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// A viewport record with the view a new record has: what the engine gives a drawing whose
// file saved no active view.
bool hasDefaultView(const OdDbViewportTableRecord& record)
{
  // Compares exactly against a record made on the spot, so the defaults are not written down here
  // a second time. One field that differs is enough to make it a view of the drawing's own.
  const OdSmartPtr<OdDbViewportTableRecord> fresh = OdDbViewportTableRecord::createObject();
  return record.centerPoint() == fresh->centerPoint() && record.height() == fresh->height()
      && record.width() == fresh->width() && record.target() == fresh->target()
      && record.viewDirection() == fresh->viewDirection() && record.viewTwist() == fresh->viewTwist();
}

// Edges that touch count as meeting, and so do boxes without width or height: a drawing of one
// horizontal line has a box of height 0, which QRectF::intersects would not report. Both
// rectangles must be normalized.
bool meets(const QRectF& a, const QRectF& b)
{
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The host's progress meter for long regenerations, returned when the work is done.
class ProgressMeter
{
public:
  // m_meter is initialised from m_services, which works only as long as m_services is declared
  // first in the class. Without a database or host services there is no meter and get() gives
  // null.
  explicit ProgressMeter(OdDbDatabase* db)
      : m_services(db ? db->appServices() : nullptr), m_meter(m_services ? m_services->newProgressMeter() : nullptr)
  {
  }
  ~ProgressMeter()
  {
    if (m_meter)
      m_services->releaseProgressMeter(m_meter);
  }
  OdDbHostAppProgressMeter* get() const { return m_meter; }

private:
  OdDbHostAppServices* m_services;
  OdDbHostAppProgressMeter* m_meter;
};
} // namespace

// Init runs before the canvas is told of this device, so that the scene exists by the time the
// canvas can call. A document whose view widget is of another type leaves the device without a
// canvas.
CFxDisplayDeviceImpl::CFxDisplayDeviceImpl(CFxDocument* document)
    : m_db(document ? document->GetFxDatabase() : nullptr), m_document(document)
{
  Init();
  if (document)
    if (CFxViewWidget* widget = dynamic_cast<CFxViewWidget*>(document->GetViewWidget()))
    {
      m_canvas = &widget->Canvas();
      m_canvas->SetDevice(this);
    }
}

CFxDisplayDeviceImpl::CFxDisplayDeviceImpl(OdDbDatabase* db) : m_db(db) { Init(); }

// The canvas bound before is let go first, so that it no longer points to this device. A null
// widget only detaches.
void CFxDisplayDeviceImpl::BindWidget(CFxViewWidget* widget)
{
  if (m_canvas)
    m_canvas->SetDevice(nullptr);
  m_canvas = widget ? &widget->Canvas() : nullptr;
  if (m_canvas)
    m_canvas->SetDevice(this);
}

void CFxDisplayDeviceImpl::Init()
{
  m_scene = std::make_unique<OdStaticRxObject<CFxScene>>(m_db);
  // The view gets a callback instead of a box, so it sees the extents as they are when it asks.
  m_view.SetExtentsSource([this] { return Extents(); });
  // A change of the drawing is painted at the widget's next paint, which is asked for now.
  m_scene->SetChangeCallback([this] {
    if (m_canvas)
      m_canvas->RequestPaint();
  });
  // A PDF underlay's page rendered in the background is painted when it is ready; one given
  // up stays its frame, and the user is told why.
  m_underlayListener = CFxUnderlayPages::AddListener([this](std::uint32_t, const QString& path, int pageIndex, OdResult problem) {
    if (problem != eOk && m_db)
      CFxGraphicsBuilder::Tell(m_db, CFxGraphicsBuilder::UnderlayMessage(path, QString::number(pageIndex + 1), problem));
    invalidate();
  });
  for (CFxDeviceReactor* r : m_reactors)
    r->OnViewCreated(&m_view);
}

// The underlay listener goes first, as its callback uses the device; then the canvas drops its
// pointer, and the reactors are told last, while m_view still exists.
CFxDisplayDeviceImpl::~CFxDisplayDeviceImpl()
{
  CFxUnderlayPages::RemoveListener(m_underlayListener);
  if (m_canvas)
    m_canvas->SetDevice(nullptr);
  const std::vector<CFxDeviceReactor*> reactors = m_reactors;
  for (CFxDeviceReactor* r : reactors)
    r->OnViewDestroyed(&m_view);
}

// Walks a copy of the list, since a reactor may add or remove itself or others while it handles
// the event. One removed midway still gets this event; one added midway gets the next.
void CFxDisplayDeviceImpl::Fire(void (CFxDeviceReactor::*event)())
{
  const std::vector<CFxDeviceReactor*> reactors = m_reactors;
  for (CFxDeviceReactor* r : reactors)
    (r->*event)();
}

// Null and a reactor already in the list are passed over, so a reactor hears an event once and a
// single RemoveReactor is enough.
void CFxDisplayDeviceImpl::AddReactor(CFxDeviceReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
  {
    m_reactors.push_back(reactor);
    reactor->OnViewAdded(&m_view);
  }
}

void CFxDisplayDeviceImpl::RemoveReactor(CFxDeviceReactor* reactor)
{
  auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (it != m_reactors.end())
  {
    // Taken out before it is told, so that a call back into the device from OnViewRemoved no
    // longer finds it in the list.
    m_reactors.erase(it);
    reactor->OnViewRemoved(&m_view);
  }
}

// The corners may come in any order: (800, 0) and (0, 600) give a device of 800 by 600.
void CFxDisplayDeviceImpl::onSize(const QPoint& corner1, const QPoint& corner2)
{
  m_view.SetDeviceSize(QSize(std::abs(corner2.x() - corner1.x()), std::abs(corner2.y() - corner1.y())));
  invalidate();
}

// The box is flat, at z 0, and has no valid extents when there is no block, or neither bounds nor
// paper; callers must allow for that. Unlike GetDrawnExtents, this does not sync the scene itself.
OdGeExtents3d CFxDisplayDeviceImpl::Extents()
{
  OdGeExtents3d ext;
  if (!m_scene || m_block.isNull())
    return ext;
  // Every entity's box is known before its graphics are built.
  const CFxSpatialIndex::Box b = m_scene->Bounds(m_block);
  if (b.IsValid())
  {
    ext.addPoint(OdGePoint3d(b.minX, b.minY, 0));
    ext.addPoint(OdGePoint3d(b.maxX, b.maxY, 0));
  }
  // A sheet's extents hold its paper.
  const QRectF paper = PaperRect();
  if (!paper.isNull())
  {
    ext.addPoint(OdGePoint3d(paper.left(), paper.top(), 0));
    ext.addPoint(OdGePoint3d(paper.right(), paper.bottom(), 0));
  }
  return ext;
}

bool CFxDisplayDeviceImpl::GetDrawnExtents(OdGePoint2d& min, OdGePoint2d& max)
{
  if (!m_scene || m_block.isNull())
    return false;
  // Changes still waiting are taken in first, so that the bounds are those of the drawing as it
  // now is.
  m_scene->Sync();
  // What is drawn, on a sheet too (its title block, its viewports), not the paper around it:
  // the paper only for a sheet that draws nothing.
  OdGeExtents3d ext;
  const CFxSpatialIndex::Box b = m_scene->Bounds(m_block);
  if (b.IsValid())
  {
    ext.addPoint(OdGePoint3d(b.minX, b.minY, 0));
    ext.addPoint(OdGePoint3d(b.maxX, b.maxY, 0));
  }
  else
    ext = Extents();
  if (!ext.isValidExtents())
    return false;
  min = OdGePoint2d(ext.minPoint().x, ext.minPoint().y);
  max = OdGePoint2d(ext.maxPoint().x, ext.maxPoint().y);
  return true;
}

bool CFxDisplayDeviceImpl::ZoomExtents()
{
  const bool done = m_view.ZoomToBox(Extents());
  if (done)
    invalidate();
  return done;
}

// Shows the record's saved view and falls back to ZoomExtents when the record cannot be read, has
// no usable height, still has the default view, throws while the view is set, or looks at a place
// clear of the drawing. Without valid extents there is nothing to compare with, so a saved view
// stands.
void CFxDisplayDeviceImpl::SetViewFromRecord(const OdDbObjectId& viewportRecord)
{
  m_viewport = viewportRecord;
  OdDbViewportTableRecordPtr vp = OdDbViewportTableRecord::cast(viewportRecord.openObject());
  bool shown = false;
  if (!vp.isNull() && vp->height() > 0 && std::isfinite(vp->height()) && !hasDefaultView(*vp))
  {
    try
    {
      const OdGeVector3d dir = vp->viewDirection().isZeroLength() ? OdGeVector3d(0, 0, 1) : vp->viewDirection().normal();
      // The centre is given in the view's own plane, relative to the target.
      const OdGePoint3d target = vp->target();
      const double twist = vp->viewTwist();
      // The up direction must not be parallel to the line of sight. Within about 2.6 degrees of
      // straight up or down, where |z| exceeds 0.999, world Y takes the place of world Z.
      OdGeVector3d up = std::fabs(dir.z) > 0.999 ? OdGeVector3d(0, 1, 0) : OdGeVector3d(0, 0, 1);
      // The twist is applied with its sign reversed, about the line of sight; one that is not
      // finite counts as none.
      up = up.rotateBy(std::isfinite(twist) ? -twist : 0.0, dir);
      const double height = vp->height();
      const double width = std::isfinite(vp->width()) && vp->width() > 0 ? vp->width() : height;
      m_view.setView(target + dir, target, up, width, height);
      m_view.dolly(vp->centerPoint().x, vp->centerPoint().y, 0.0);
      // Keep the field height; the width follows the device.
      const QSize device = m_view.DeviceSize();
      m_view.SetDeviceSize(QSize(1, 1));
      m_view.SetDeviceSize(device);
      shown = true;
    }
    catch (const OdError&)
    {
      shown = false;
    }
  }
  const OdGeExtents3d ext = Extents();
  if (shown && ext.isValidExtents())
  {
    const QRectF visible = m_view.VisibleWorldRect();
    const QRectF drawing(QPointF(ext.minPoint().x, ext.minPoint().y), QPointF(ext.maxPoint().x, ext.maxPoint().y));
    shown = meets(visible, drawing);
  }
  if (!shown)
    ZoomExtents();
}

// Looks for viewport number 1 among the block's entities. One without a positive view height is
// remembered in m_viewport while the search goes on; the first with a height sets the camera,
// looking straight down, and ends it. When there is none, or setting the view throws, the sheet is
// zoomed to its extents.
void CFxDisplayDeviceImpl::SetViewFromSheet(const OdDbObjectId& block)
{
  // The sheet's own viewport (number 1) gives the part of the sheet shown.
  m_viewport = OdDbObjectId();
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(block.openObject());
  if (!btr.isNull())
    for (const OdDbObjectId& id : btr->entityIds())
    {
      OdDbViewportPtr vp = OdDbViewport::cast(id.openObject());
      if (vp.isNull() || vp->isErased() || vp->number() != 1)
        continue;
      if (m_viewport.isNull())
        m_viewport = id;
      // Written as a negated comparison so that a height of NaN is refused too.
      if (!(vp->viewHeight() > 0))
        continue;
      m_viewport = id;
      try
      {
        const OdGePoint3d target(vp->viewCenter().x, vp->viewCenter().y, 0);
        const double h = vp->viewHeight();
        // The view takes the viewport's proportions: a viewport of 297 by 210 with a view height
        // of 420 gives a width of 420 * 297 / 210 = 594. Without usable sizes the view is square.
        const double w = vp->width() > 0 && vp->height() > 0 ? h * vp->width() / vp->height() : h;
        m_view.setView(target + OdGeVector3d(0, 0, 1), target, OdGeVector3d(0, 1, 0), w, h);
        const QSize device = m_view.DeviceSize();
        m_view.SetDeviceSize(QSize(1, 1));
        m_view.SetDeviceSize(device);
        return;
      }
      catch (const OdError&)
      {
        break;
      }
    }
  ZoomExtents();
}

// Falls back by steps: the layout asked for, then the database's current one, then model space. A
// null id therefore means the current layout, which is how Update calls it. Without a database
// nothing changes.
void CFxDisplayDeviceImpl::InitializeLayout(const OdDbObjectId& layoutId)
{
  if (!m_db)
    return;
  OdDbObjectId layoutToShow = layoutId;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutToShow.openObject());
  if (layout.isNull())
  {
    layoutToShow = m_db->currentLayoutId();
    layout = OdDbLayout::cast(layoutToShow.openObject());
  }
  m_block = layout.isNull() ? m_db->getModelSpaceId() : layout->getBlockTableRecordId();
  if (m_block.isNull())
    m_block = m_db->getModelSpaceId();
  m_paper = m_block != m_db->getModelSpaceId();
  {
    ProgressMeter meter(m_db);
    // m_blocking covers the reactors' start and finish calls as well as the work between them,
    // here as in Update.
    m_blocking = true;
    Fire(&CFxDeviceReactor::OnRegenerationStarted);
    const std::size_t builds = m_scene->BuildCount();
    // The graphics of what the first picture shows are built when it is painted, the rest
    // between events after it.
    m_scene->LaidOut(m_block, meter.get());
    if (m_paper)
      m_scene->LaidOut(m_db->getModelSpaceId(), meter.get());
    // A regeneration asked for right after this would build the same graphics again.
    m_freshlyBuilt = m_scene->BuildCount() != builds || m_scene->HasPending();
    Fire(&CFxDeviceReactor::OnRegenerationFinished);
    m_blocking = false;
  }
  // The camera is set last, because both ways may ask for Extents, which reads m_block, m_paper
  // and the scene's bounds.
  if (m_paper)
    SetViewFromSheet(m_block);
  else
    SetViewFromRecord(m_db->getActiveViewportId());
  invalidate();
}

// With m_block null, painting, hit tests and record searches return early, so the next paint shows
// the background alone.
void CFxDisplayDeviceImpl::DestroyLayout()
{
  m_block = OdDbObjectId();
  m_paper = false;
  m_viewport = OdDbObjectId();
  invalidate();
}

// A width or height of 0 keeps the device's size, as when Regenerate calls. Either everything is
// regenerated or only the pending changes are synced, not both. The layout is chosen after that,
// and only when none is shown yet.
void CFxDisplayDeviceImpl::Update(int width, int height, bool initialLayout)
{
  Fire(&CFxDeviceReactor::OnUpdateStarted);
  if (width > 0 && height > 0)
    m_view.SetDeviceSize(QSize(width, height));
  // Drops a regeneration asked for right after InitializeLayout, unless entities have changed
  // meanwhile. The flag is cleared just below, so it spares one request at most: the next Update
  // with m_regenerate set does the work.
  if (m_regenerate && m_freshlyBuilt && !m_scene->HasPendingChanges())
    m_regenerate = false;
  m_freshlyBuilt = false;
  if (m_regenerate)
  {
    // Cleared before the work starts, so that a request made while it runs stays for the next
    // Update.
    m_regenerate = false;
    ProgressMeter meter(m_db);
    m_blocking = true;
    Fire(&CFxDeviceReactor::OnRegenerationStarted);
    // The begin hook is called only when there is also an abort test, and before the controller
    // that gets this test is made.
    if (m_regenAbortTest && m_regenAbortBegin)
      m_regenAbortBegin();
    CFxRegenAbortController abort(m_regenAbortTest, m_regenAbortInterval);
    m_scene->RegenerateAll(meter.get(), &abort);
    m_regenAborted = abort.IsAborted();
    Fire(&CFxDeviceReactor::OnRegenerationFinished);
    m_blocking = false;
  }
  else if (m_scene->HasPendingChanges())
  {
    // The entities changed since the last picture (or left by a broken-off regeneration) are
    // built now; only a wheel turn breaks this off (the main tracker asks the device which
    // work runs), and what was not reached is built with the next picture.
    m_sceneUpdating = true;
    if (m_regenAbortTest && m_regenAbortBegin)
      m_regenAbortBegin();
    CFxRegenAbortController abort(m_regenAbortTest, m_regenAbortInterval);
    m_scene->Sync(&abort);
    m_sceneUpdating = false;
  }
  if (initialLayout && m_block.isNull())
    InitializeLayout(OdDbObjectId());
  invalidate();
  Fire(&CFxDeviceReactor::OnUpdateFinished);
}

// Marks the canvas's picture as out of date and asks for a paint later, where Redraw has the
// canvas repaint at once.
void CFxDisplayDeviceImpl::invalidate()
{
  if (m_canvas) {
    m_canvas->Invalidate();
    m_canvas->RequestPaint();
  }
}

void CFxDisplayDeviceImpl::Redraw()
{
  Fire(&CFxDeviceReactor::OnRedrawStarted);
  if (m_canvas)
    m_canvas->RepaintNow();
  Fire(&CFxDeviceReactor::OnRedrawFinished);
}

void CFxDisplayDeviceImpl::GetShownArea(OdGePoint2d& center, double& width, double& height) const
{
  const OdGePoint3d target = m_view.target();
  center = OdGePoint2d(target.x, target.y);
  width = m_view.fieldWidth();
  height = m_view.fieldHeight();
}

// Moves the eye by the same amount as the target, so the direction, the up vector and the
// projection stay as they were. Values that are not finite and heights not above 0 are refused
// before the view is touched; false also comes back when the view throws.
bool CFxDisplayDeviceImpl::ShowArea(const OdGePoint2d& center, double height)
{
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(height) || !(height > 0))
    return false;
  const QSize device = m_view.DeviceSize();
  // The width follows the device's shape: a height of 60 on 800 by 600 pixels gives a width of 80.
  const double width = height * double(device.width()) / double(device.height());
  const OdGePoint3d target(center.x, center.y, m_view.target().z);
  try
  {
    m_view.setView(target + (m_view.position() - m_view.target()), target, m_view.upVector(), width, height,
                   m_view.isPerspective() ? OdGsView::kPerspective : OdGsView::kParallel);
  }
  catch (const OdError&)
  {
    return false;
  }
  invalidate();
  return true;
}

// Clearing m_freshlyBuilt keeps Update from dropping the request as a repeat of the layout just
// built, so a regeneration asked for here is carried out.
void CFxDisplayDeviceImpl::Regenerate()
{
  SetRegeneration(true);
  m_freshlyBuilt = false;
  Update(0, 0, false);
  Redraw();
}

void CFxDisplayDeviceImpl::ShrinkMemory()
{
  if (m_canvas)
    m_canvas->DropPicture();
}

// A colour given to SetBackground comes before the user's options. In the options red is the
// lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor CFxDisplayDeviceImpl::Background() const
{
  if (m_background.isValid())
    return m_background;
  // The user's display options give the backgrounds of model space and of sheets (colours
  // 0x00BBGGRR); without a current profile they are black and white.
  if (CFxPreferencesDisplay* display = CFxCurrentProfile::Display()) {
    const int value = m_paper ? display->GetGraphicsWinLayoutBackgrndColor() : display->GetGraphicsWinModelBackgrndColor();
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  }
  return m_paper ? QColor(Qt::white) : QColor(Qt::black);
}

void CFxDisplayDeviceImpl::OptionsChanged()
{
  // Gives back the kept image, so the next background with a grid is drawn anew under the new
  // options.
  m_backdrop = Backdrop();
  if (m_canvas) {
    m_canvas->Invalidate();
    m_canvas->RequestPaint();
  }
}

void CFxDisplayDeviceImpl::SetBackground(const QColor& colour)
{
  if (colour == m_background)
    return;
  m_background = colour;
  m_backdrop = Backdrop();
  if (m_canvas) {
    m_canvas->Invalidate();
    m_canvas->RequestPaint();
  }
}

CFxScene::Changes CFxDisplayDeviceImpl::TakeChanges()
{
  m_freshlyBuilt = false;   // painted since: a regeneration asked for now is meant
  if (m_block.isNull())
    return CFxScene::Changes();
  CFxScene::Changes changes = m_scene->TakeChanges(m_block);
  if (m_paper)
  {
    // Model space shows through the sheet's viewports: any change there draws the sheet again.
    const CFxScene::Changes model = m_scene->TakeChanges(m_db->getModelSpaceId());
    if (!model.IsEmpty())
      changes.all = true;
  }
  return changes;
}

// The index is the scene's own, so ask for it again after the drawing changes instead of keeping
// the pointer. Null when no layout is shown or the scene has no space for the block.
const CFxSpatialIndex* CFxDisplayDeviceImpl::GetSpatialIndex()
{
  if (m_block.isNull())
    return nullptr;
  m_scene->Sync();
  const CFxScene::Space* space = m_scene->SpaceOf(m_block);
  return space ? &space->index : nullptr;
}

// A pixel outside the device, or no layout, gives an empty hit. In model space the active viewport
// answers for the whole canvas. On a sheet the pixel is mapped to paper and the viewport found
// there answers, or else the sheet itself, as number 1.
CFxViewHit CFxDisplayDeviceImpl::HitTest(const QPoint& pixel)
{
  if (m_block.isNull() || !m_db || !QRect(QPoint(0, 0), m_view.DeviceSize()).contains(pixel))
    return {};
  if (!m_paper)
    return GetActiveViewHit();
  const QPointF at = m_view.DeviceToWorld().map(QPointF(pixel));
  if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
    return { 1, true };
  const CFxEntityGraphics::Viewport* under = FindViewport([&](const CFxEntityGraphics::Viewport& vp) {
    // A clipped viewport is hit only inside its outline; with odd-even filling, an area the
    // outline winds round twice counts as outside.
    return vp.clip.size() >= 3 ? OutlineOf(vp).containsPoint(at, Qt::OddEvenFill) : vp.paperRect.contains(at);
  });
  return under ? CFxViewHit{ under->number, false } : CFxViewHit{ 1, true };
}

// A clip needs at least three corners to enclose anything; with fewer, the viewport's rectangle is
// its outline.
QPolygonF CFxDisplayDeviceImpl::OutlineOf(const CFxEntityGraphics::Viewport& viewport)
{
  return viewport.clip.size() >= 3 ? QPolygonF(QList<QPointF>(viewport.clip.begin(), viewport.clip.end()))
                                   : QPolygonF(viewport.paperRect);
}

// Walks the records from last to first, so that of viewports that overlap the later one is found.
// The pointer leads into the scene's own space: use it before the scene is synced or changed
// again.
const CFxEntityGraphics::Viewport*
CFxDisplayDeviceImpl::FindViewport(const std::function<bool(const CFxEntityGraphics::Viewport&)>& match)
{
  if (m_block.isNull() || !m_paper)
    return nullptr;
  m_scene->Sync();
  const CFxScene::Space* space = m_scene->SpaceOf(m_block);
  if (!space)
    return nullptr;
  for (auto r = space->records.rbegin(); r != space->records.rend(); ++r)
  {
    const std::uint32_t viewport = space->ViewportOf(*r);
    // Passes over records that have no entry among the viewports. IsEmpty must be tested before
    // the layer, because an empty record has no first run to read the layer from.
    if (viewport >= space->viewports.size() || r->IsEmpty()
        || !m_scene->Layers().IsVisible(space->runs[r->firstRun].layer))
      continue;
    const CFxEntityGraphics::Viewport& vp = space->viewports[viewport];
    // Number 1 is the sheet's own view and no window onto model space, so it is never offered to
    // the match.
    if (vp.on && vp.number > 1 && match(vp))
      return &vp;
  }
  return nullptr;
}

// The outline is in device pixels. It is empty in model space, when the sheet itself is active
// (CVPORT 1), and when the active viewport is off or on a hidden layer, since FindViewport passes
// over those.
QPolygonF CFxDisplayDeviceImpl::ActiveViewportOutline()
{
  const int active = m_paper && m_db ? m_db->getCVPORT() : 0;
  if (active <= 1)
    return QPolygonF();
  const CFxEntityGraphics::Viewport* vp =
    FindViewport([active](const CFxEntityGraphics::Viewport& v) { return v.number == active; });
  return vp ? m_view.WorldToDevice().map(OutlineOf(*vp)) : QPolygonF();
}

void CFxDisplayDeviceImpl::PaintActiveViewportFrame(QPainter& painter)
{
  const QPolygonF outline = ActiveViewportOutline();
  if (outline.isEmpty())
    return;
  // Black on a background of lightness above 127, white on a darker one. A cosmetic pen keeps its
  // 3 pixels whatever transform the painter has.
  QPen pen(Background().lightness() > 127 ? QColor(Qt::black) : QColor(Qt::white), 3);
  pen.setCosmetic(true);
  painter.save();
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(outline);
  painter.restore();
}

// Serves both as the way from model space to pixels through the active viewport and as the test of
// whether input goes to model space. The result is written only on success, so on false the
// caller's transform is as it was.
bool CFxDisplayDeviceImpl::ActiveModelToDevice(QTransform& out)
{
  const int active = m_paper && m_db && !m_db->getTILEMODE() ? m_db->getCVPORT() : 0;
  if (active <= 1)
    return false;
  const CFxEntityGraphics::Viewport* vp =
    FindViewport([active](const CFxEntityGraphics::Viewport& v) { return v.number == active; });
  QTransform modelToPaper;
  if (!vp || !vp->ModelToPaper(modelToPaper))
    return false;
  // Qt applies the left factor first: model to paper, then paper to pixels.
  const QTransform t = modelToPaper * m_view.WorldToDevice();
  // InputVisibleRect inverts the result, so a transform that squashes the plane flat is refused
  // here.
  if (!t.isInvertible())
    return false;
  out = t;
  return true;
}

OdDbObjectId CFxDisplayDeviceImpl::GetInputSpaceBlock()
{
  QTransform unused;
  // m_db needs no test of its own, as ActiveModelToDevice gives true only with a database.
  return ActiveModelToDevice(unused) ? m_db->getModelSpaceId() : m_block;
}

const CFxSpatialIndex* CFxDisplayDeviceImpl::GetInputSpatialIndex()
{
  const OdDbObjectId block = GetInputSpaceBlock();
  if (block.isNull())
    return nullptr;
  m_scene->Sync();
  const CFxScene::Space* space = m_scene->SpaceOf(block);
  return space ? &space->index : nullptr;
}

// Inside an active viewport the whole device is mapped back to model space, not just the
// viewport's part of it. The box therefore reaches beyond the viewport's edges, and in a turned
// view it is the box around the turned rectangle.
QRectF CFxDisplayDeviceImpl::InputVisibleRect()
{
  QTransform toDevice;
  if (!ActiveModelToDevice(toDevice))
    return m_view.VisibleWorldRect();
  return toDevice.inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(m_view.DeviceSize())));
}

// Number 1 is kept for the sheet, so in model space a CVPORT below 2 is reported as 2 and higher
// numbers as they are.
CFxViewHit CFxDisplayDeviceImpl::GetActiveViewHit() const
{
  if (m_block.isNull() || !m_db)
    return {};
  const int number = m_db->getCVPORT();
  if (m_paper)
    return number > 1 ? CFxViewHit{ number, false } : CFxViewHit{ 1, true };
  return { std::max(number, 2), false };
}

// Gives record numbers in ascending order without repeats, whatever order the index found them in;
// an unbounded record that the index gives as well is listed once. It does not sync, so the
// numbers hold for the space as it stands at the call.
std::vector<std::uint32_t> CFxDisplayDeviceImpl::RecordsIn(const QRectF& worldBox)
{
  std::vector<std::uint32_t> out;
  const CFxScene::Space* space = m_block.isNull() ? nullptr : m_scene->SpaceOf(m_block);
  if (!space)
    return out;
  for (const OdDbObjectId& id : space->index.Intersecting(
           CFxSpatialIndex::Box::FromCorners(worldBox.left(), worldBox.top(), worldBox.right(), worldBox.bottom())))
  {
    const std::uint32_t record = space->RecordOf(id.stub());
    if (record != CFxScene::kNoRecord)
      out.push_back(record);
  }
  // Rays and construction lines are not in the index by their whole length.
  for (std::uint32_t i = 0; i < space->records.size(); ++i)
    if (space->records[i].IsUnbounded())
      out.push_back(i);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Needs a database: Paint and PaintRecords both test m_db before they call this.
CFxScenePainter::Options CFxDisplayDeviceImpl::PaintOptions() const
{
  CFxScenePainter::Options options;
  options.background = Background();
  options.lineWeights = m_db->getLWDISPLAY();
  // LWDISPSCALE (0.1 to 1.0) scales the lineweights of model space; its default, 0.55, shows
  // them at their size on a 96-dpi screen. On a sheet they keep the paper's scale.
  if (OdDbHostAppServices* services = m_db->appServices())
  {
    constexpr double kDefaultScale = 0.55;
    const double scale = services->getLWDISPSCALE();
    if (std::isfinite(scale))
      options.lineWeightScale = std::clamp(scale, 0.1, 1.0) / kDefaultScale;
    // What a lineweight of "Default" shows as (LWDEFAULT, hundredths of a millimetre).
    const int byDefault = int(services->getLWDEFAULT());
    // The largest value taken, 211, is 2.11 mm. Anything outside the range, a negative number for
    // instance, leaves the option's own value.
    if (byDefault >= 0 && byDefault <= 211)
      options.defaultLineWeight = byDefault;
  }
  options.pointMode = m_db->getPDMODE();
  options.pointSize = std::isfinite(m_db->getPDSIZE()) ? m_db->getPDSIZE() : 0.0;
  options.viewHeight = m_view.DeviceSize().height();
  options.fadeOutsideWorkingSet = m_scene && m_scene->HasWorkingSet();
  options.displayFlags = m_scene ? m_scene->DisplayFlags() : nullptr;
  // Underlays' frames show on screen unless PDFFRAME is 0.
  options.underlayFrames = m_db->getPDFFRAME() != 0;
  if (m_paper)
  {
    // Paper units are millimetres.
    const QTransform t = m_view.WorldToDevice();
    // The length in pixels of one paper unit along x. With hypot it holds in a turned view too:
    // m11 = 3 and m12 = 4 give 5.
    options.paperPixels = std::hypot(t.m11(), t.m12());
  }
  return options;
}

// A null rectangle means no paper: in model space, and for a sheet whose limits are reversed,
// empty, not finite or more than 1e9 across. Extents and SheetShown both test for it.
QRectF CFxDisplayDeviceImpl::PaperRect() const
{
  if (!m_paper || !m_db)
    return QRectF();
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(m_block.openObject());
  OdDbLayoutPtr layout = btr.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(btr->getLayoutId().openObject());
  if (layout.isNull())
    return QRectF();
  const OdGePoint2d a = layout->getLimMin(), b = layout->getLimMax();
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) || !(b.x > a.x) || !(b.y > a.y)
      || b.x - a.x > 1e9 || b.y - a.y > 1e9)
    return QRectF();
  return QRectF(a.x, a.y, b.x - a.x, b.y - a.y);
}

// Fills the sheet step by step and returns at the first thing missing, so a null paper or
// printable tells DrawBackdrop to leave that part out. Without a profile the paper, its shadow and
// its margins count as switched on.
CFxDisplayDeviceImpl::Sheet CFxDisplayDeviceImpl::SheetShown() const
{
  Sheet sheet;
  sheet.paper = PaperRect();
  if (sheet.paper.isNull())
    return sheet;
  CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
  sheet.paperShown = !display || display->GetLayoutDisplayPaper();
  sheet.shadow = sheet.paperShown && (!display || display->GetLayoutDisplayPaperShadow());
  if (display && !display->GetLayoutDisplayMargins())
    return sheet;
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(m_block.openObject());
  OdDbLayoutPtr layout = btr.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(btr->getLayoutId().openObject());
  if (layout.isNull())
    return sheet;
  // The device's margins are given for the paper as it goes through the device; a page turned
  // a quarter lies with them turned too.
  double m[4] = { 0, 0, 0, 0 };   // left, bottom, right, top
  layout->getPlotPaperMargins(m[0], m[1], m[2], m[3]);
  const int turns = int(layout->plotRotation()) & 3;
  // Each quarter turn takes the margins from one place further on. Margins of 5, 10, 15 and 20
  // with one turn give left 10, bottom 15, right 20 and top 5.
  double left = m[(0 + turns) % 4], bottom = m[(1 + turns) % 4], right = m[(2 + turns) % 4], top = m[(3 + turns) % 4];
  const QRectF& paper = sheet.paper;
  // Margins that leave nothing, or none at all, show no line of their own.
  if (!std::isfinite(left + bottom + right + top) || left < 0 || bottom < 0 || right < 0 || top < 0
      || left + bottom + right + top <= 0 || left + right >= paper.width() || bottom + top >= paper.height())
    return sheet;
  // PaperRect puts the lower y limit in the rectangle's top(), so the bottom margin is the one
  // added to it.
  sheet.printable = QRectF(paper.left() + left, paper.top() + bottom, paper.width() - left - right,
                           paper.height() - bottom - top);
  return sheet;
}

namespace
{

// Compares exactly, so the slightest change of the lattice calls for a new backdrop.
bool sameLattice(const CFxDraftingAids::Lattice& a, const CFxDraftingAids::Lattice& b)
{
  return a.base.x == b.base.x && a.base.y == b.base.y && a.angle == b.angle && a.unitX == b.unitX && a.unitY == b.unitY
         && a.isometric == b.isometric;
}

} // namespace

// Draws from back to front: the fill, the shadow, the paper, the margin line and then the grid, so
// that its dots lie on the paper. It leaves the number of points drawn in m_lastGridPoints, 0
// without a grid, which PaintBackground stores with its picture.
void CFxDisplayDeviceImpl::DrawBackdrop(QPainter& painter, const QRect& area, const Sheet& sheet,
                                        const QTransform& toDevice, const CFxDraftingAids::Settings& settings,
                                        bool gridShown)
{
  // Without its paper shown, a sheet is its background colour all over.
  const bool paperOnGrey = !sheet.paper.isNull() && sheet.paperShown;
  painter.fillRect(area, paperOnGrey ? QColor(0x80, 0x80, 0x80) : Background());
  m_lastGridPoints = 0;
  if (!sheet.paper.isNull())
  {
    painter.save();
    painter.setClipRect(area);
    if (paperOnGrey)
    {
      // The sheet of paper, in the sheets' background colour, with its shadow when asked for.
      const QRectF paper = toDevice.mapRect(sheet.paper);
      // The paper is already mapped to the device, so the offset of 4 is in device units and the
      // shadow does not grow with the zoom.
      if (sheet.shadow)
        painter.fillRect(paper.translated(4, 4), QColor(0x40, 0x40, 0x40));
      painter.fillRect(paper, Background());
    }
    if (!sheet.printable.isNull())
    {
      // The printable area's edge, dashed in a grey that shows on light and dark paper alike.
      QPen pen(Background().lightness() > 127 ? QColor(0x60, 0x60, 0x60) : QColor(0xA0, 0xA0, 0xA0), 1, Qt::DashLine);
      pen.setCosmetic(true);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.drawRect(toDevice.mapRect(sheet.printable));
    }
    painter.restore();
  }
  if (!gridShown)
    return;
  const QRectF world = CFxAffineInverse(toDevice).mapRect(QRectF(area));
  // A dot of a colour between the background's and its opposite.
  const QColor back = Background();
  // Each channel is one third its own value and two thirds its opposite: black, 0, gives (0 + 510)
  // / 3 = 170, and white, 255, gives 255 / 3 = 85.
  const QColor dot((back.red() + (255 - back.red()) * 2) / 3 % 256, (back.green() + (255 - back.green()) * 2) / 3 % 256,
                   (back.blue() + (255 - back.blue()) * 2) / 3 % 256);
  std::vector<QPoint> points;
  // Allows about one point to a pixel: 801 * 601 = 481401 for an area of 800 by 600. The cast
  // widens the first factor, so the product is formed in 64 bits and a large area does not
  // overflow an int.
  const long long limit = (long long)(area.width() + 1) * (area.height() + 1);
  CFxDraftingAids::ForEachPoint(settings.gridLattice, OdGePoint2d(world.left(), world.top()),
                                OdGePoint2d(world.right(), world.bottom()), limit, [&](const OdGePoint2d& p) {
                                  points.push_back(toDevice.map(QPointF(p.x, p.y)).toPoint());
                                });
  painter.save();
  painter.setPen(QPen(dot, 1));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.drawPoints(points.data(), int(points.size()));
  painter.restore();
  m_lastGridPoints = points.size();
}

void CFxDisplayDeviceImpl::PaintBackground(QPainter& painter, const QRect& area)
{
  const Sheet sheet = SheetShown();
  const QTransform toDevice = m_view.WorldToDevice();
  CFxDraftingAids::Settings settings;
  if (m_db)
    settings = CFxDraftingAids::Read(m_db);
  // The root of the determinant is the number of pixels to a world unit. Its sign is dropped
  // because y turns over between world and device: a determinant of -4 means 2 pixels to the unit.
  const bool gridShown = m_db && settings.grid
                         && !CFxDraftingAids::IsTooDense(settings.gridLattice, std::sqrt(std::fabs(toDevice.determinant())));
  // Without a grid, or on anything but a plain image (a printer, a transformed painter), the
  // background is drawn as it is.
  QPaintDevice* device = painter.device();
  const bool onImage = device && device->devType() == QInternal::Image && painter.transform().isIdentity()
                       && painter.worldMatrixEnabled();
  // Measured in the painter's logical units. At a ratio of 1.5, an image 1201 pixels wide is 800
  // units across, and the backdrop made for it below is 1200 pixels wide.
  const QRect whole = onImage ? QRect(0, 0, int(device->width() / device->devicePixelRatio()),
                                      int(device->height() / device->devicePixelRatio()))
                              : QRect();
  if (!gridShown || !onImage || !whole.contains(area))
  {
    // With no grid shown the kept image has no use, so its memory is given back. A grid drawn on
    // another kind of device leaves it for the next paint on an image.
    if (!gridShown)
      m_backdrop = Backdrop();
    DrawBackdrop(painter, area, sheet, toDevice, settings, gridShown);
    return;
  }
  // The grid's points are computed and drawn once for this camera and grid; every later
  // background, whole or in part, is a copy of that picture.
  const qreal ratio = device->devicePixelRatio();
  const QSize pixels = QSize(qRound(whole.width() * ratio), qRound(whole.height() * ratio));
  Backdrop& b = m_backdrop;
  const QRgb background = Background().rgb();
  // These are the things DrawBackdrop's picture depends on. Anything new that it reads must be
  // compared here and stored below, or an outdated background would be copied.
  if (b.image.size() != pixels || b.image.devicePixelRatio() != ratio || b.toDevice != toDevice || !(b.sheet == sheet)
      || b.background != background || !sameLattice(b.lattice, settings.gridLattice))
  {
    // The image of the same size is drawn over again rather than made anew.
    if (b.image.size() != pixels)
      b.image = QImage(pixels, QImage::Format_RGB32);
    // An image that could not be allocated is null. The area is then drawn directly, and the next
    // paint tries again because the sizes still differ.
    if (b.image.isNull())
    {
      DrawBackdrop(painter, area, sheet, toDevice, settings, gridShown);
      return;
    }
    b.image.setDevicePixelRatio(ratio);
    {
      // The inner block ends this painter before the image is read for the copy below.
      QPainter p(&b.image);
      DrawBackdrop(p, whole, sheet, toDevice, settings, true);
    }
    b.toDevice = toDevice;
    b.sheet = sheet;
    b.background = background;
    b.lattice = settings.gridLattice;
    b.points = m_lastGridPoints;
  }
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // The target is in logical units but the source in the image's pixels: at a ratio of 1.5, an
  // area that starts at x 10 is copied from x 15.
  painter.drawImage(QRectF(area), b.image, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
  painter.restore();
  m_lastGridPoints = b.points;
}

// The background is drawn before any test, so a device with no layout still covers its area; stats
// is then left untouched.
void CFxDisplayDeviceImpl::Paint(QPainter& painter, const QRect& area, PaintStats* stats)
{
  PaintBackground(painter, area);
  if (m_block.isNull() || !m_db)
    return;
  const QTransform toDevice = m_view.WorldToDevice();
  // Graphics put off by InitializeLayout are built here for this camera and area; the rest is left
  // to SchedulePendingGraphics at the end.
  const CFxScene::Space* space = m_scene->SpaceForView(m_block, toDevice, area);
  if (!space)
    return;
  const CFxScenePainter::Options options = PaintOptions();
  painter.save();
  painter.setClipRect(area);
  CFxScenePainter scenePainter(painter, m_scene->Layers(), options);
  scenePainter.SetRecorder(m_recordLines, m_recordDots);
  if (m_antialiased)
    painter.setRenderHint(QPainter::Antialiasing, true);
  scenePainter.PaintSpace(*space, toDevice, area);
  if (m_paper)
  {
    // Model space through each viewport of the sheet.
    if (const CFxScene::Space* model = m_scene->SpaceOf(m_db->getModelSpaceId()))
      scenePainter.PaintViewports(*space, *model, toDevice, area);
  }
  // Flush comes before restore, so that whatever it still draws falls under the clip and render
  // hints set above.
  scenePainter.Flush();
  painter.restore();
  if (scenePainter.GetStats().referencesCut)
    CFxGraphicsBuilder::Tell(m_db, { QStringLiteral("references past the bound"),
                                     QCoreApplication::translate("CFxDisplayDeviceImpl",
                                                                 "Block references nested too many times over to draw in full are shown as their boxes.") });
  // The counts replace what stats held, whereas PaintRecords adds to them.
  if (stats)
  {
    const CFxScenePainter::Stats& s = scenePainter.GetStats();
    *stats = { s.entities, s.lines, s.dots, s.texts };
  }
  SchedulePendingGraphics();
}

// A QTimer fires through the event loop of the thread it lives in, so only a paint on the
// application's own thread starts it. A paint elsewhere, or without an application, leaves the
// rest pending.
void CFxDisplayDeviceImpl::SchedulePendingGraphics()
{
  if (!m_scene->HasPending() || !QCoreApplication::instance()
      || QThread::currentThread() != QCoreApplication::instance()->thread())
    return;
  if (!m_pendingTimer)
  {
    // Slices short enough that input and paints between them are not held up.
    m_pendingTimer = std::make_unique<QTimer>();
    m_pendingTimer->setSingleShot(true);
    m_pendingTimer->setInterval(0);
    // Each shot builds one slice and sets the timer again only while BuildPending returns true.
    // The timer belongs to the device, so the captured this lasts as long as the connection.
    QObject::connect(m_pendingTimer.get(), &QTimer::timeout, [this] {
      if (m_scene->BuildPending(kPendingSliceMs))
        m_pendingTimer->start();
    });
  }
  if (!m_pendingTimer->isActive())
    m_pendingTimer->start();
}

// Draws the given records alone, over what is already there: no background, and no model space
// through the viewports. The numbers must belong to the space as it now stands, such as those just
// given by RecordsIn.
void CFxDisplayDeviceImpl::PaintRecords(QPainter& painter, const std::vector<std::uint32_t>& records, const QRect& area,
                                        PaintStats* stats)
{
  const CFxScene::Space* space = m_block.isNull() ? nullptr : m_scene->SpaceOf(m_block);
  if (!space || !m_db)
    return;
  painter.save();
  painter.setClipRect(area);
  CFxScenePainter scenePainter(painter, m_scene->Layers(), PaintOptions());
  if (m_antialiased)
    painter.setRenderHint(QPainter::Antialiasing, true);
  scenePainter.PaintRecords(*space, records, m_view.WorldToDevice(), area);
  scenePainter.Flush();
  painter.restore();
  if (stats)
  {
    const CFxScenePainter::Stats& s = scenePainter.GetStats();
    stats->entities += s.entities;
    stats->lines += s.lines;
    stats->dots += s.dots;
    stats->texts += s.texts;
  }
}

// Counts the grid's backdrop and the canvas's picture along with the scene. Of these, ShrinkMemory
// asks only the canvas to drop its picture.
std::size_t CFxDisplayDeviceImpl::MemoryBytes() const
{
  std::size_t bytes = sizeof(*this) + (m_scene ? m_scene->MemoryBytes() : 0) + std::size_t(m_backdrop.image.sizeInBytes());
  if (m_canvas)
    bytes += m_canvas->PictureBytes();
  return bytes;
}
