#pragma once
// CFxGraphicsBuilder: turns one entity of a drawing into its CFxEntityGraphics: curves in world
// x and y (arcs kept as arcs, flattened when painted), wide polyline segments as filled
// polygons, dashed linetypes cut into dashes, text placed by its style, alignment, rotation and
// width factor, block references walked with their nested blocks and attributes.
//
// The block walk is bounded: a block that contains itself (directly or through others) is not
// entered again, nesting stops at kMaxDepth, and one entity's walk stops after kMaxWork
// entities; the graphics are then marked incomplete.
//
// With the scene's display lists (CFxBlockGraphics), a block reference placed in the plane of
// the drawing by a turn, a move and one scale is drawn through its block's list: the walk makes
// the list once (a builder of its own, in the block's coordinates) and the reference's graphics
// are one kReference run. Clipped references, references within them and those scaled unevenly
// or out of the plane are walked entity by entity as before.
//
// A clipped block reference (XCLIP) shows only what lies inside its clip boundary, or outside
// it when the clip is inverted: its graphics are cut to the boundary as they are made, so that
// the view, picking and printing all see the same clipped entity, and its box is that of what
// shows.
#include "CFxBlockClipRegion.h"
#include "CFxBlockGraphics.h"
#include "CFxEntityGraphics.h"
#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdResult.h"

#include <QString>
#include <QTransform>

#include <initializer_list>
#include <vector>

class CFxLayerTable;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbDimension;
class OdDbEntity;
class OdDbHatch;
class OdDbMline;
class OdDbSpline;
class OdRxClass;

class CFxGraphicsBuilder
{
public:
  static const int kMaxDepth = 32;
  static const long kMaxWork = 2000000;
  // The most copies of one array of block references; a larger array draws as its frame.
  static const long kMaxCopies = 10000;
  // The most points of one entity's graphics; the rest of a larger entity is not drawn.
  static const std::size_t kMaxPoints = 4000000;

  // lists: the display lists references are drawn through; null: every reference walked.
  CFxGraphicsBuilder(const CFxLayerTable& layers, OdDbDatabase* db, CFxBlockGraphics* lists = nullptr);

  // The points along a spline as it is drawn (through its fit or control points when its
  // definition is unusable).
  static std::vector<OdGePoint3d> SplinePoints(const OdDbSpline* spline);

  // The graphics of an entity of a drawing space (model or paper space). Unknown and erased
  // entities give empty graphics.
  CFxEntityGraphics Build(const OdDbEntity* entity);
  // The same graphics, kept by the builder until its next walk (which reuses their memory).
  const CFxEntityGraphics& Graphics(const OdDbEntity* entity);
  // The graphics of an entity moved by a transform of the drawing's space first (in three
  // dimensions: its heights count where the transform turns them into x or y), as a drawing of
  // the entity under that model transform; the entity itself is not changed.
  const CFxEntityGraphics& Graphics(const OdDbEntity* entity, const OdGeMatrix3d& modelTransform);

  // What a view needs of an entity before its graphics: the box Build gives it (the same
  // numbers, computed the same way), its flags and, when every run of its graphics has one pen,
  // that pen, with which a view paints it while it is smaller than a pixel. Nothing of its
  // geometry is kept.
  struct Outline
  {
    QRectF box;               // null when the entity draws nothing
    std::uint32_t runs = 0;   // runs its graphics have
    std::size_t points = 0;   // and points
    bool onePen = true;       // every run has pen's layer, colour and lineweight
    CFxEntityGraphics::Run pen;   // the first run's pen and kind (start and count 0)
    bool unbounded = false;
    bool incomplete = false;
    bool hasBlock = false;
    bool isViewport = false;
    bool marks = false;       // has runs of points drawn in the point style
  };
  Outline Measure(const OdDbEntity* entity);

  // What the builder tells the user (a hatch pattern it does not know), once for the life of
  // the process: "once" names what the message is about.
  struct Message
  {
    QString once;
    QString text;
  };
  static void Tell(OdDbDatabase* db, const Message& message);
  // What the user is told of a PDF underlay whose page (as the underlay names it) of the file
  // at path cannot be shown, for the problem CFxUnderlayPages gives.
  static Message UnderlayMessage(const QString& path, const QString& page, OdResult problem);
  // A builder on a thread other than the GUI's keeps its messages for the caller to tell, in
  // order, on the GUI thread.
  void KeepMessages(bool keep) { m_keepMessages = keep; }
  std::vector<Message> TakeMessages() { return std::move(m_messages); }

  // How a referencing block reference passes its own properties to what it holds.
  struct Inherited
  {
    std::uint16_t layer = 0;        // for entities on layer "0"
    bool colorByLayer = false;      // for ByBlock colour
    std::uint32_t rgb = 0xFFFFFF;
    bool lineWeightByLayer = false; // for ByBlock lineweight
    std::int16_t lineWeight = -3;
    OdDbObjectId linetype;          // for ByBlock linetype (null: continuous)
  };

private:
  struct Context
  {
    OdGeMatrix3d toWorld;
    bool inBlock = false;
    Inherited inherited;
    int depth = 0;
  };
  struct Style
  {
    std::uint16_t layer = 0;
    std::uint8_t flags = 0;
    std::uint32_t rgb = 0xFFFFFF;
    std::int16_t lineWeight = -3;
    std::vector<double> dashes;   // world units; empty: continuous
  };

  void AddEntity(const OdDbEntity* entity, const Context& ctx);
  Style StyleOf(const OdDbEntity* entity, const Context& ctx) const;
  Inherited InheritedFrom(const Style& style, const OdDbEntity* entity, const Context& ctx) const;

  // Output helpers: points are world points (already through the context's transformation).
  void AddCurve(const Style& style, std::vector<QPointF>&& pts, bool closed);
  void AddRun(const Style& style, CFxEntityGraphics::Kind kind, const std::vector<QPointF>& pts);
  void AddRun(const Style& style, CFxEntityGraphics::Kind kind, std::initializer_list<QPointF> pts);
  void AddRun(const Style& style, CFxEntityGraphics::Kind kind, const QPointF* pts, std::size_t count);
  // A run of the style's pen.
  static CFxEntityGraphics::Run RunOf(const Style& style, CFxEntityGraphics::Kind kind, std::uint32_t start, std::size_t count);
  // AddRun's storing of a run (already cut to the clip boundaries in force).
  void EmitRun(const Style& style, CFxEntityGraphics::Kind kind, const QPointF* pts, std::size_t count);
  // A run cut to the clip boundaries in force: what shows of it as runs of its kind (curves as
  // polylines, filled areas as even-odd fills).
  void ClipRun(const Style& style, CFxEntityGraphics::Kind kind, const QPointF* pts, std::size_t count);
  void AddArc(const Style& style, const OdGePoint3d& centre, const OdGeVector3d& u, const OdGeVector3d& v,
              double start, double end, const OdGeMatrix3d& toWorld);
  void AddText(const Style& style, const OdDbEntity* text, const Context& ctx);
  void AddBlockReference(const OdDbEntity* reference, const Context& ctx, const Style& style);
  // A PDF underlay (an entity the engine keeps unread): its page's picture and its frame.
  void AddPdfUnderlay(const Style& style, const OdDbEntity* underlay, const OdGeMatrix3d& toWorld);
  // The entities of a block through toWorld, inheriting from owner's style.
  void AddBlockContents(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, const OdDbEntity* owner,
                        const Context& ctx, const Style& style);
  // The block's entities through the context of its inside, the block on the walk's stack.
  void AddBlockEntities(const OdDbBlockTableRecord* block, const Context& inner);
  // A reference through toWorld drawn through its block's display list (made when there is
  // none); false when it is to be walked (no lists, not a placement the list can follow, or the
  // lists are full).
  bool AddThroughList(const OdDbBlockTableRecord* block, const OdGeMatrix3d& toWorld, const OdDbEntity* owner,
                      const Context& ctx, const Style& style);
  // The graphics of a block's entities in its own coordinates, for its display list.
  void WalkBlock(const OdDbBlockTableRecord* block, const Inherited& inherited, int parentDepth);
  // Dashes (world units) of a linetype as this builder cuts them (in a list's coordinates).
  void ScaleDashes(std::vector<double>& dashes, double entityScale) const;
  // Text of one font, height 1 in text units, placed by textToWorld.
  void EmitText(const Style& style, const QString& text, const QString& family, const QTransform& textToWorld,
                double width, double descent);
  // Multiline text: contents with format codes at location, lines along xdir in the plane of
  // normal (object coordinates of toWorld).
  struct MTextPlacement
  {
    OdGePoint3d location;
    OdGeVector3d xdir{ 1, 0, 0 };
    OdGeVector3d normal{ 0, 0, 1 };
    double height = 0.0;     // 0: the style's
    double width = 0.0;
    int attachment = 1;
    double spacing = 1.0;
    OdDbObjectId textStyle;
  };
  void AddMText(const Style& style, const QString& contents, const MTextPlacement& placement, const OdGeMatrix3d& toWorld);
  void AddHatch(const Style& style, const OdDbHatch* hatch, const OdGeMatrix3d& toWorld);
  // A multiline as its multiline style lays it out: each element with its colour and linetype,
  // the fill under them, the caps and the miters.
  void AddMline(const Style& style, const OdDbMline* mline, const Context& ctx);
  // The pen of an element of a multiline style: colour index 256 the layer's, 1 to 255 its own,
  // else the multiline's; linetype "BYLAYER" the layer's, a name of the drawing's linetypes that
  // one, else the multiline's.
  Style ElementStyle(const Style& own, int color, const QString& linetype, const OdDbEntity* entity,
                     const Context& ctx) const;
  void AddDimension(const Style& style, const OdDbDimension* dim, const Context& ctx);
  void AddDimensionFromPoints(const Style& style, const OdDbDimension* dim, const OdGeMatrix3d& toWorld);
  // A closed filled arrowhead with its tip at tip, pointing away from from.
  void AddArrow(const Style& style, const QPointF& tip, const QPointF& from, double size);
  // Loops filled (kFill, kMask) or with a gradient: one run.
  void AddLoops(const Style& style, CFxEntityGraphics::Kind kind, const std::vector<std::vector<QPointF>>& loops,
                const std::vector<QPointF>& head = {});
  // A polyline in world coordinates kept as a kBulged run; flat: the points it stands for.
  void AddBulged(const Style& style, const std::vector<OdGePoint3d>& pts, const std::vector<double>& bulges,
                 bool closed, const std::vector<QPointF>& flat);
  void AddPolyline(const Style& style, const std::vector<OdGePoint3d>& pts, const std::vector<double>& bulges,
                   const std::vector<double>& startWidths, const std::vector<double>& endWidths, bool closed,
                   const OdGeMatrix3d& toWorld);
  // Extends the box by a point of what is drawn; within a clipped reference only the points of
  // the cut runs count (Grow), as what is hidden has no place in the box.
  void Extend(const QPointF& p);
  void Grow(const QPointF& p);
  // The corners of the points' convex hull.
  static std::vector<QPointF> HullOf(std::vector<QPointF> points);
  // Points of an outline kept before they are reduced to their hull.
  static constexpr std::size_t kOutlineReduceAt = 4096;
  // The kinds of the builder's list an entity is of (bits), and the entity as kind T or null.
  std::uint32_t KindsOf(const OdDbEntity* e);
  template <class T> const T* As(const OdDbEntity* e);
  // toWorld times the transformation from the plane of normal (an entity's own coordinates).
  OdGeMatrix3d InPlane(const OdGeMatrix3d& toWorld, const OdGeVector3d& normal);
  // Notes a run made (and stores it unless only the outline is wanted).
  void Keep(const CFxEntityGraphics::Run& run);
  void Start();
  void Finish();
  // The walk of Build and Measure: the entity's runs into m_out (only counted when outlineOnly).
  void Walk(const OdDbEntity* entity, bool outlineOnly, const OdGeMatrix3d& modelTransform = OdGeMatrix3d::kIdentity);

  const CFxLayerTable& m_layers;
  OdDbDatabase* m_db;
  CFxBlockGraphics* m_lists = nullptr;
  double m_ltScale = 1.0;
  // A display list's builder: the scale from its coordinates to the world, and whether dashes
  // were cut for it.
  double m_worldScale = 1.0;
  mutable bool m_dashed = false;
  CFxEntityGraphics m_out;
  // The box as the least and greatest coordinates met (valid when m_hasBox).
  double m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
  bool m_hasBox = false;
  // While a block's list is made: every point its box grew by, kept as their hull from time to
  // time (the list's outline, which its references carry to their boxes).
  std::vector<QPointF>* m_outlinePoints = nullptr;
  std::size_t m_outlineReduceAt = 0;
  bool m_outlineOnly = false;
  bool m_keepMessages = false;
  std::vector<Message> m_messages;
  Outline m_outline;
  std::size_t m_points = 0;   // points of the graphics so far (kept or not)
  long m_work = 0;
  std::vector<OdDbStub*> m_blockStack;
  // The clip boundaries of the clipped block references being walked.
  CFxBlockClipRegion m_clip;
  // The kinds of the classes met last (a class lives at least as long as a builder).
  struct ClassKinds
  {
    const OdRxClass* cls = nullptr;
    std::uint32_t kinds = 0;
  };
  static const unsigned kClassKinds = 8;
  ClassKinds m_classKinds[kClassKinds];
  unsigned m_classKindsNext = 0;
  unsigned m_classKindsLast = 0;   // the slot that answered last
  // The text style met last (the drawing does not change while a builder lives).
  struct TextStyle
  {
    bool known = false;
    OdDbObjectId id;
    double size = 0.0;   // the style's height; 0 or less: none
    QString family;      // its font file's name
  };
  TextStyle m_textStyle;
  // Buffers of lines and light polylines kept from one entity to the next.
  std::vector<QPointF> m_curve;
  std::vector<QPointF> m_kept;
  std::vector<OdGePoint3d> m_vertices;
  std::vector<OdGePoint3d> m_flat;
  std::vector<double> m_bulges, m_startWidths, m_endWidths;
  // The last InPlane asked for and its answer.
  bool m_planeKnown = false;
  OdGeVector3d m_planeNormal;
  OdGeMatrix3d m_planeContext;
  OdGeMatrix3d m_plane;
};
