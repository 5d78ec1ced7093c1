#pragma once
// CFxInputPointManagerImpl: a document's input state that the view and the prompts share: the
// pending flag (a prompt is gathering an answer), the cursor's drawing point, the base point of
// a rubber band, the trackers drawn over the view, the grips of the pickfirst set with the hot
// grip, and the input-context listeners. The input engine derives from it, and so is the
// document's input point manager as the kernel's interface gives it out.
#include <QColor>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>
#include <vector>
#include "CFxGripPoints.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxInputContextReactor.h"
#include "CFxInputPointManager.h"
#include "CFxOsnapFinder.h"
#include "CFxOsnapPointNodes.h"
#include "CFxTracker.h"
#include "OdGePlane.h"

class CFxDisplayDeviceImpl;
class CFxDocument;
class CFxPickSource;
class CFxView;
class OdDbDatabase;
class QEvent;
class QKeyEvent;
class QPainter;

class CFxInputPointManagerImpl : public CFxInputPointManager
{
public:
  CFxInputPointManagerImpl() { m_hitTest.SetFxInputPointManager(this); }
  CFxInputPointManagerImpl(const CFxInputPointManagerImpl&) = delete;
  CFxInputPointManagerImpl& operator=(const CFxInputPointManagerImpl&) = delete;
  ~CFxInputPointManagerImpl() override = default;

  // The active input parser is the command context's; the manager keeps none of its own.
  CFxParameterParser* GetParameterParser() override { return nullptr; }

  bool IsPending() const { return m_pending; }
  void SetPending(bool pending) { m_pending = pending; }

  // The cursor's drawing point (the rubber band's free end).
  const OdGePoint3d& GetPrimaryPoint() const { return m_primary; }
  void SetPrimaryPoint(const OdGePoint3d& p) { m_primary = p; }
  OdGePoint3d GetRubberLinePoint() const override { return m_primary; }
  OdGePoint3d GetCursorPoint() const override { return m_primary; }
  // The plane a prompt's points and angles refer to: the world XY plane unless a prompt gives
  // another for its own duration.
  void SetWorkingPlane(const OdGePlane& plane) { m_workingPlane = plane; }
  const OdGePlane& GetWorkingPlane() const { return m_workingPlane; }
  OdGeMatrix3d WorldToWorkingPlaneMatrix() const override;
  // The point a rubber band starts from, when a prompt gave one.
  const std::optional<OdGePoint3d>& GetBasePoint() const { return m_base; }
  // A new base point ends the tracking that followed the old one.
  void SetBasePoint(const std::optional<OdGePoint3d>& base);
  // Whether the base point is the start of a line the prompt asks for (the default), or the
  // first corner of a rectangle (a window's opposite corner): ortho and polar tracking keep a
  // line on their directions, never a corner.
  void SetBaseStartsLine(bool line) { m_baseStartsLine = line; }
  bool BaseStartsLine() const { return m_baseStartsLine; }
  // A clicked or dragged point as the drawing's drafting aids place it: rounded to the snap
  // lattice while SNAPMODE is on, kept on the ortho axes through the base point while
  // ORTHOMODE is on and a base point that starts a line is given. Typed points never come here.
  OdGePoint3d ConstrainPoint(const OdGePoint3d& point, const OdDbDatabase* database) const;

  // ---- Object snaps. The current OSMODE (the prompt's running snaps, or an override's single
  // mode), whether snaps and object tracking are calculated at all, and the snap found for the
  // cursor (none when nothing is there, or snaps are off).
  int GetCurrentOSMODE() const { return m_osmode; }
  void SetCurrentOSMODE(int osmode);
  bool IsOsnapCalculationEnabled() const { return m_osnapEnabled; }
  void EnableOsnapCalculation(bool enable);
  bool IsOtrackCalculationEnabled() const { return m_otrackEnabled; }
  void EnableOtrackCalculation(bool enable) { m_otrackEnabled = enable; }
  // The snap of the cursor; with recompute, searched anew at the primary point first.
  const std::optional<CFxOsnapFinder::Snap>& GetOsnapPoint(bool recompute);
  void SetOsnapPoint(const std::optional<CFxOsnapFinder::Snap>& snap);
  // The point a cursor position in the drawing stands for: the running snap found there (it
  // wins over the snap lattice and ortho), else the point as the drafting aids place it.
  OdGePoint3d InputPoint(const OdGePoint3d& cursor, const OdDbDatabase* database);
  // The entities whose pieces the extension and parallel snaps follow (the newest last; at most
  // kAcquiredLimit). A point snap found on an entity acquires it.
  static constexpr size_t kAcquiredLimit = 7;
  const std::vector<OdDbObjectId>& AcquiredEntities() const { return m_acquired; }
  void ClearAcquired() { m_acquired.clear(); }
  // Object-tracking base points (a temporary tracking point, or a snap point acquired for
  // tracking): the object-snap point nodes of the current question; a point already there is
  // not added twice.
  void AddOtrackBasePoint(const CFxOsnapFinder::Snap& point, bool show);
  const std::vector<CFxOsnapFinder::Snap>& GetOtrackBasePoints() const { return OsnapPointNodes().nodes(); }
  void ClearOtrackBasePoints() { OsnapPointNodes().clear(); }
  // The nodes of the question that waits: the manager's own unless its owner keeps them per
  // question (the input engine keeps them in its prompt frames).
  virtual CFxOsnapPointNodes& OsnapPointNodes() { return m_ownNodes; }
  virtual const CFxOsnapPointNodes& OsnapPointNodes() const { return m_ownNodes; }

  // ---- Tracking: polar tracking (DYNASNAP 8) follows the multiples of POLARANG from the base
  // point; object-snap tracking (DYNASNAP 16) follows the horizontal and vertical through each
  // acquired point. The cursor within the aperture of such an alignment path is put on it; near
  // the crossing of two paths, on the crossing.
  struct TrackPath
  {
    OdGePoint3d origin;
    OdGeVector3d direction;  // of unit length
    bool ray = false;        // a polar path runs one way from the base point; the others both ways
    int mode = 0;            // the snap mode of the acquired point; 0 for a polar path
  };
  // The tracked point of the cursor and the paths it lies on (one, or two where two cross); none
  // when the cursor follows no path.
  const std::optional<OdGePoint3d>& GetOtrackPoint() const { return m_tracked; }
  const std::vector<TrackPath>& GetOtrackPointAndCurves() const { return m_paths; }
  // Puts the cursor on the alignment path near it (and remembers point and paths); none when no
  // path is near or tracking is off.
  std::optional<OdGePoint3d> TrackCursor(const OdGePoint3d& cursor);
  // Where a typed distance starts and the way it goes while the cursor follows one path: the
  // path's origin and its direction towards the tracked point. False otherwise.
  bool TrackedDistanceBase(OdGePoint3d& origin, OdGeVector3d& direction) const;
  // The direction of the multiple of the polar angle (degrees) nearest to an angle (radians);
  // exact on the axes.
  static OdGeVector3d PolarDirection(double angle, double polarAngleDegrees);
  void ClearTracking();

  // Where snaps look: the view's entities, and the aperture in drawing units (none without a
  // view).
  virtual const CFxPickSource* OsnapSource() const { return nullptr; }
  virtual double OsnapAperture() const { return 0.0; }
  // DYNASNAP (8 polar tracking, 16 object-snap tracking) and POLARANG (degrees).
  virtual int TrackingModes() const { return 0; }
  virtual double PolarAngleDegrees() const { return 90.0; }
  // The marker of the snap found (its shape tells the mode), over the cached picture, with the
  // tracking paths followed in the tracking colour of the display options; its half size in
  // pixels.
  static constexpr int kMarkerHalfSize = 6;
  void DrawOsnapMarker(QPainter& painter, const QTransform& worldToPixel, const QColor& trackingColour) const;
  static void DrawMarker(QPainter& painter, CFxOsnapFinder::Mode mode, const QPointF& centre);

  // Trackers, drawn in the order added. Adding one twice keeps one entry. first: the tracker
  // goes before those there (it is asked and drawn first; a tracker that watches the whole of
  // a call, around the prompts' own), else after them.
  void AddTracker(CFxTracker* tracker, bool first = false);
  void RemoveTracker(CFxTracker* tracker);
  bool HasTracker(const CFxTracker* tracker) const;
  const std::vector<CFxTracker*>& Trackers() const { return m_trackers; }
  // The cursor moved: every tracker follows it; the view's overlay is asked to repaint.
  void UpdateTrackers(const OdGePoint3d& cursor);
  // A key was pressed: the trackers are offered it until one takes it, the eager ones first
  // (IsEager), each group in the order added. The hit-test information then says whether
  // keyboard input is to be skipped (a tracker took it).
  void UpdateTrackers(const QKeyEvent& key);
  // The hit-test information takes what the event tells, for the trackers that follow it
  // (document: the event's, null for the program's events, which name their own).
  void InitializeHitTestInfo(const QEvent& event, CFxDocument* document = nullptr);
  // Between entities of a regeneration: true when one of the trackers says to stop.
  bool CheckTrackersRegenAbort() const;
  // An input event of the document that no waiting prompt took (the drawing's ORTHOMODE
  // changed, input began or ended, parsing resumes): the trackers follow the cursor again,
  // so that what they draw takes the change. Events of other types are ignored.
  void UpdateTrackers(const QEvent& event);
  const CFxHitTestInfoImpl& GetHitTestInfo() const { return m_hitTest; }
  CFxHitTestInfoImpl& GetHitTestInfoImpl() { return m_hitTest; }
  // Called by the view after it painted its cached picture: each tracker draws with a context
  // of the painter, the mapping and the painted device's rectangle. device: the display device
  // painted (entities trackers draw take its layers and paint options); throughViewport: the
  // mapping is model space's through the active viewport of the sheet the device shows.
  void DrawTrackers(QPainter& painter, const QTransform& worldToPixel, CFxDisplayDeviceImpl* device = nullptr,
                    bool throughViewport = false) const;

  // ---- Temporary vectors that add-ons draw over a view: each a line between two world points
  // in a colour index (1-255; 0, 7 and 256 the foreground), highlighted ones dashed. They stay
  // until ClearGrVecs (a regeneration of the view asked for by the add-on).
  struct GrVec
  {
    const CFxView* view = nullptr;
    int colour = 7;
    OdGePoint3d start;
    OdGePoint3d end;
    bool highlight = false;
  };
  // At most kGrVecLimit vectors are kept; further ones are dropped (an add-on drawing in a loop
  // that never regenerates must not take the memory).
  static constexpr size_t kGrVecLimit = 100000;
  void AddGrVecsVector(const CFxView* view, int colour, const OdGePoint3d& start, const OdGePoint3d& end,
                       bool highlight);
  void ClearGrVecs();
  const std::vector<GrVec>& GrVecs() const { return m_grVecs; }
  // The drag mode of add-ons' point prompts: -1 or 0 none, 1 a rubber line and 2 a rubber box
  // from the first point to the cursor (to the second point when one is given). 5100, or -5001
  // for another mode or a mode 1 or 2 without a first point (the old mode then stays).
  int SetDragMode(int mode, const OdGePoint3d* first, const OdGePoint3d* second);
  int GetDragMode() const { return m_dragMode; }
  // The temporary vectors and the drag mode's rubber line or box, over the cached picture.
  void DrawGrVecs(QPainter& painter, const QTransform& worldToPixel) const;

  // The grips of the pickfirst set's entities, and the hot grip (the one picked for editing;
  // none when null).
  CFxGripPoints& GetGripPointsImpl() { return m_grips; }
  std::vector<OdDbObjectId> GetGripEntityIds() const override { return m_grips.Ids(); }
  const CFxGripPoints& GetGripPointsImpl() const { return m_grips; }
  const CFxGripPoints::Grip* GetGripPoint() const { return m_hotGrip ? &*m_hotGrip : nullptr; }
  void SetGripPoint(const CFxGripPoints::Grip* grip);
  // The pickfirst set changed: its entities' grips replace the old ones; a hot grip whose
  // entity left the set is dropped. A set of more than kGripEntityLimit entities shows no grips
  // (a large selection would otherwise open every entity and cover the view with squares).
  static constexpr size_t kGripEntityLimit = 100;
  // Half the side of a drawn grip square, in pixels.
  static constexpr int kGripHalfSize = 4;
  void UpdateOnMainSelectionChanged(const std::vector<OdDbObjectId>& selected);
  // Grips as small squares (the hot grip filled red, the others blue), over the cached picture.
  void DrawGrips(QPainter& painter, const QTransform& worldToPixel) const;

  // Input-context listeners. A listener removed while a notification runs is not called
  // afterwards in that pass; one added during a pass is called from the next pass on.
  void AddInputContextReactor(CFxInputContextReactor* reactor);
  void RemoveInputContextReactor(CFxInputContextReactor* reactor);
  virtual void FireBeginPrompt(CFxInputContextReactor::PromptKind kind, const QString& prompt);
  virtual void FireEndPrompt(CFxInputContextReactor::PromptKind kind, int status);
  virtual void FirePromptAnswer(CFxInputContextReactor::PromptKind kind, const OdResBuf* answer);
  virtual void FireBeginQuiescentState();
  void FireEndQuiescentState();

protected:
  // Calls each listener registered when the pass starts and still registered when its turn
  // comes: one removed by an earlier listener of the pass (and perhaps destroyed) is skipped.
  // Each prompt fires several passes: the pass is copied without the heap, and the listeners
  // are looked for only when the list changed meanwhile.
  template <class Call> void Fire(Call call)
  {
    if (m_reactors.empty())
      return;
    const QVarLengthArray<CFxInputContextReactor*, 16> pass(m_reactors.begin(), m_reactors.end());
    const quint64 changes = m_reactorChanges;
    for (CFxInputContextReactor* r : pass)
      if (m_reactorChanges == changes || std::find(m_reactors.begin(), m_reactors.end(), r) != m_reactors.end())
        call(r);
  }

  // The view's overlay needs painting again (the trackers changed or moved).
  virtual void InvalidateOverlay() {}

private:
  bool m_pending = false;
  OdGePoint3d m_primary;
  std::optional<OdGePoint3d> m_base;
  bool m_baseStartsLine = true;
  OdGePlane m_workingPlane;
  std::vector<CFxTracker*> m_trackers;
  CFxHitTestInfoImpl m_hitTest;
  std::vector<CFxInputContextReactor*> m_reactors;
  quint64 m_reactorChanges = 0; // listeners added or removed
  CFxGripPoints m_grips;
  std::optional<CFxGripPoints::Grip> m_hotGrip;
  int m_osmode = 0;
  bool m_osnapEnabled = true;
  bool m_otrackEnabled = true;
  std::optional<CFxOsnapFinder::Snap> m_osnap;
  std::vector<OdDbObjectId> m_acquired;
  CFxOsnapPointNodes m_ownNodes;
  std::optional<OdGePoint3d> m_tracked;
  std::vector<TrackPath> m_paths;
  std::vector<GrVec> m_grVecs;
  int m_dragMode = -1;
  std::optional<OdGePoint3d> m_dragFirst;
  std::optional<OdGePoint3d> m_dragSecond;
};
