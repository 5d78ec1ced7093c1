#pragma once
// CFxScene: the graphics of one drawing, kept up to date as it changes. For every drawing space
// that a view shows (model space, a sheet) it holds the graphics of each entity in drawing
// order and a spatial index of their boxes. As a reactor of the drawing it only notes what
// changed; Update builds the graphics of the changed entities again, once per change and not
// per paint, and reports the changes so that a view can redraw only what they touch.
#include "CFxBlockGraphics.h"
#include "CFxEntityGraphics.h"
#include "CFxGraphicsBuilder.h"
#include "CFxLayerTable.h"
#include "CFxSpatialIndex.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbObjectId.h"

#include <QHash>
#include <QRectF>
#include <QSet>
#include <QTransform>
#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class OdDbDatabase;
class CFxGraphicsBuilder;
class CFxRegenAbortController;
class OdDbHostAppProgressMeter;

class CFxScene : public OdDbDatabaseReactor
{
public:
  // One entity's graphics: its runs are records.runs[firstRun .. firstRun + runCount) of its
  // space, whose starts point into the space's points or texts. Forty-eight bytes: a space of a
  // million entities holds a million of them.
  struct Record
  {
    enum Flags : std::uint8_t
    {
      kUnbounded = 1,    // rays or construction lines (the box holds their base points)
      kIncomplete = 2,   // the block walk stopped at a limit
      kHasBlock = 4,     // a block reference: built again when a block or layer changes
      kMarks = 8,        // points drawn in the point style, larger than their box
      kWorkingSet = 16,  // in the working set (shown as it is while the others are faded)
      kPending = 32,     // only its box and pen are known yet (see LaidOut)
      kViewport = 64,    // a viewport of a sheet (Space::ViewportOf tells which)
      kGlyphs = 128,     // holds text: ascenders and accents reach above its box (cap height)
    };
    static constexpr std::uint32_t kMaxRuns = (1u << 24) - 1;
    OdDbStub* id = nullptr;
    QRectF box;                           // world box; meaningful when there are runs
    std::uint32_t firstRun = 0;
    std::uint32_t runCount : 24 = 0;      // at most kMaxRuns
    std::uint32_t flags : 8 = 0;
    bool IsEmpty() const { return runCount == 0; }
    bool IsViewport() const { return (flags & kViewport) != 0; }
    bool IsUnbounded() const { return (flags & kUnbounded) != 0; }
    bool IsIncomplete() const { return (flags & kIncomplete) != 0; }
    bool HasBlock() const { return (flags & kHasBlock) != 0; }
    bool InWorkingSet() const { return (flags & kWorkingSet) != 0; }
    // Its one run is only the pen of its graphics, which are not built yet.
    bool IsPending() const { return (flags & kPending) != 0; }
    // Its pixels may reach past its box: a change to it draws everything again.
    bool ReachesPastBox() const { return (flags & (kUnbounded | kMarks)) != 0; }
    // The world box its pixels lie in, for painting a change anew: its box, and for text the
    // box grown by half its smaller side, which holds what glyphs draw past cap height and
    // below the descent.
    QRectF PaintedBox() const
    {
      if (!(flags & kGlyphs))
        return box;
      const double grow = 0.5 * std::min(box.width(), box.height());
      return box.adjusted(-grow, -grow, grow, grow);
    }
  };
  static_assert(sizeof(Record) <= 48, "a record is forty-eight bytes");
  static const std::uint32_t kNoViewport = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;
  // The allocator of the arrays that a space's layout writes element by element: growing by a
  // resize leaves the new elements as the memory has them (the threads laying the slices out
  // each write theirs, and the memory is first touched there, several threads at once, not
  // filled once on the calling thread before). Elements given a value are made as usual.
  template <typename T> struct UnfilledAllocator : std::allocator<T>
  {
    using value_type = T;
    template <typename U> struct rebind
    {
      using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() noexcept = default;
    template <typename U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <typename U> void construct(U*) noexcept
    {
      static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>,
                    "only plain data is left unfilled");
    }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using Records = std::vector<Record, UnfilledAllocator<Record>>;
  using Runs = std::vector<CFxEntityGraphics::Run, UnfilledAllocator<CFxEntityGraphics::Run>>;
  // The records of a space by their entities: a table of record numbers, open addressed, whose
  // keys are the records' own ids (four bytes an entry, no node per entity).
  class RecordIndex
  {
  public:
    // The record of the entity, or kNoRecord.
    std::uint32_t Find(const OdDbStub* id, const Records& records) const;
    // Files records[record] under its id (in place of another record of that id).
    void Insert(std::uint32_t record, const Records& records);
    // Files every record in order, as Insert one after the other does (a space just laid
    // out): the slots of the records a little ahead are fetched while the others are filed.
    void InsertAll(const Records& records);
    void Reserve(std::size_t count, const Records& records);
    void Clear();
    void Swap(RecordIndex& other) { m_slots.swap(other.m_slots); std::swap(m_count, other.m_count); }
    std::size_t Bytes() const { return m_slots.capacity() * sizeof(std::uint32_t); }

  private:
    std::size_t SlotOf(const OdDbStub* id) const;
    void Grow(std::size_t size, const Records& records);
    std::vector<std::uint32_t> m_slots;   // record numbers; kNoRecord where free
    std::size_t m_count = 0;
  };
  // The graphics of a space live in shared arrays, so that an entity costs no allocations of its
  // own; a changed entity's old runs stay behind as garbage until the arrays are compacted.
  struct Space
  {
    OdDbStub* block = nullptr;
    // The display lists its references' kReference runs name (the scene's).
    const CFxBlockGraphics* lists = nullptr;
    Records records;                   // drawing order
    Runs runs;
    std::vector<QPointF> points;
    std::vector<CFxEntityGraphics::Text> texts;
    std::vector<CFxEntityGraphics::Viewport> viewports;
    // The viewport of each record that is one (few: a sheet's), by entity.
    std::vector<std::pair<OdDbStub*, std::uint32_t>> viewportOf;
    std::size_t garbage = 0;           // runs, points and texts no record uses
    // Where a record's viewport is in viewports, or kNoViewport when the record is none.
    std::uint32_t ViewportOf(const Record& r) const
    {
      if (r.IsViewport())
        for (const auto& v : viewportOf)
          if (v.first == r.id)
            return v.second;
      return kNoViewport;
    }
    // A space laid out with pending graphics has its records filed by entity once the program
    // is idle after a picture (on a worker thread, which reads the records' ids alone) or when
    // an entity is looked up (here, at once);
    // until it is taken in (the first RecordOf, or with the spatial index), indexOf is empty.
    mutable RecordIndex indexOf;
    mutable std::future<std::unique_ptr<RecordIndex>> indexOfJob;
    mutable bool recordIndexDue = false;   // not filed yet, nor being filed
    // Takes in the records' index made on the worker thread, waiting for it when it is not done,
    // or files the records here when no worker was asked to.
    void TakeRecordIndex() const;
    // The record of an entity of the space, or kNoRecord.
    std::uint32_t RecordOf(const OdDbStub* id) const
    {
      if (recordIndexDue || indexOfJob.valid())
        TakeRecordIndex();
      return indexOf.Find(id, records);
    }
    CFxSpatialIndex index;
    // A space laid out with pending graphics has its index made from the boxes of the records
    // listed in toIndex once the program is idle after a picture (BuildPending, on a worker
    // thread) or when it is looked up (here, at once): a drawing that a script quits before the
    // program is idle never makes it.
    // Until it is taken in, the boxes' bounds stand for the index's.
    std::future<std::unique_ptr<CFxSpatialIndex>> indexJob;
    std::vector<std::uint32_t> toIndex;
    bool indexDue = false;                 // not made yet, nor being made
    CFxSpatialIndex::Box laidOutBounds { 1, 1, -1, -1 };
    // Whether the index and the records by entity are still to be taken in.
    bool IndexPending() const { return indexDue || indexJob.valid() || recordIndexDue || indexOfJob.valid(); }
    QSet<std::uint32_t> dirty;
    std::vector<std::uint32_t> pending;   // records that were pending when laid out, in order
    std::size_t pendingDone = 0;          // of which the first ones are built
    bool orderStale = false;
    bool built = false;
  };
  // What changed in a space since the last Update.
  struct Changes
  {
    bool all = false;                       // everything must be drawn again
    std::vector<QRectF> regions;            // world boxes that changed (old and new places)
    std::vector<std::uint32_t> appended;    // records only added (drawn over what is there)
    bool IsEmpty() const { return !all && regions.empty() && appended.empty(); }
  };

  explicit CFxScene(OdDbDatabase* db);
  ~CFxScene() override;

  OdDbDatabase* Database() const { return m_db; }
  const CFxLayerTable& Layers() const { return m_layers; }

  // The space of a block (model space or a sheet's block), built on first use: every entity is
  // turned into graphics, with the host's progress meter running when the drawing is large.
  const Space* SpaceOf(const OdDbObjectId& block, OdDbHostAppProgressMeter* progress = nullptr);
  // The space of a block with every entity's box in its index and its drawing order, made on
  // first use. In a space of more than the deferral threshold's entities, the graphics of the
  // entities with one pen are left pending: their records hold the box and the pen alone (what
  // paints them while smaller than a pixel), and they are built by SpaceForView when a view
  // shows them larger, by BuildPending between events, or all at once by SpaceOf.
  const Space* LaidOut(const OdDbObjectId& block, OdDbHostAppProgressMeter* progress = nullptr);
  // LaidOut, then the graphics of every pending entity that the device area of a view, through
  // its world-to-device transformation, shows larger than a pixel: what a painter of that area
  // draws is then exactly what it draws of the whole space.
  const Space* SpaceForView(const OdDbObjectId& block, const QTransform& toDevice, const QRectF& deviceArea);
  // Builds pending graphics for about the given time; whether any are left.
  bool BuildPending(double milliseconds);
  bool HasPending() const;
  // The box around every entity of the block's space with extents (laid out first): its index's
  // bounds, known before the index is made.
  CFxSpatialIndex::Box Bounds(const OdDbObjectId& block);
  // Spaces of more entities than this are laid out with pending graphics (0: never).
  void SetDeferralThreshold(std::size_t entities) { m_deferAbove = entities; }
  // Such a space of at least two slices of entities is laid out by up to the given threads at
  // once (1: by the calling thread alone), a slice at a time; by default a thread a core (at
  // most eight) and slices of kSliceEntities.
  void SetLayoutThreads(std::size_t threads, std::size_t sliceEntities = kSliceEntities)
  {
    m_layoutThreads = std::max<std::size_t>(1, threads);
    m_sliceEntities = std::max<std::size_t>(1, sliceEntities);
  }
  // Builds every tracked space again (linetype scale changed, regeneration asked for). With an
  // abort controller the user may break it off between entities: the entities it did not reach
  // keep their places and are built by the next Sync.
  void RegenerateAll(OdDbHostAppProgressMeter* progress = nullptr, CFxRegenAbortController* abort = nullptr);
  // Brings the graphics and indexes up to date with the drawing; the changes are kept for
  // TakeChanges. With an abort controller the user may break off the building of changed
  // entities between two of them: those not reached are built by the next Sync.
  void Sync(CFxRegenAbortController* abort = nullptr);
  // Sync, then the changes of the block's space since the last call for that space (changes of
  // spaces not asked for wait). Only the painter of the space's picture should take them.
  Changes TakeChanges(const OdDbObjectId& block);
  bool HasPendingChanges() const;
  // Whether a build without a meter of the caller's runs the host's progress meter. A build
  // done while a window paints runs none: the meter shows through widgets that paint at once,
  // inside the paint.
  void SetHostProgress(bool on) { m_hostProgress = on; }
  bool HasHostProgress() const { return m_hostProgress; }

  // Display flags the graphics model gave the drawing's entities (CFxGsModel::RedrawEntity):
  // an entity's flags, and whether any entity is in the working set, in which case the views
  // draw every other entity faded.
  int DisplayFlagsOf(const OdDbObjectId& id) const { return m_displayFlags.value(id.stub()); }
  // The flags of every entity that has any; null when none has.
  const QHash<OdDbStub*, int>* DisplayFlags() const { return m_displayFlags.isEmpty() ? nullptr : &m_displayFlags; }
  bool HasWorkingSet() const { return m_workingSet > 0; }

  // Bytes of memory held by the graphics, indexes and text outlines.
  std::size_t MemoryBytes() const;
  // Entities whose graphics were built since the scene was made (for tests and measurements).
  std::size_t BuildCount() const { return m_builds; }
  // The display lists of the drawing's blocks that its references are drawn through.
  const CFxBlockGraphics& BlockLists() const { return *m_blockLists; }

  // Database reactor: notes the change; nothing is built here.
  void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectUnAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectReAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased = true) override;
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override;
  void goodbye(const OdDbDatabase* db) override;

  // Tells the scene's listener that something changed and an Update is due (set by the device).
  void SetChangeCallback(std::function<void()> callback) { m_onChange = std::move(callback); }

private:
  // Entities [begin, end) of a space being laid out: their records are the space's own, their
  // graphics go to arrays of the slice's own (out) or, without one, to the space's.
  struct Slice
  {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::unique_ptr<Space> own;
    Space* out = nullptr;
    // Where the pens of pending records go, one slot per record of the space (the space's own
    // runs, made room for before the slices are laid out): record i's pen at pens[i], in place.
    // Null: with the other runs, in out's runs.
    CFxEntityGraphics::Run* pens = nullptr;
    std::vector<std::uint32_t> pending;   // the space's record numbers, in order
    std::vector<std::uint32_t> boxed;     // records with a box for the index
    std::vector<std::uint32_t> dirty;     // records left for the next Sync
    std::size_t morePoints = 0;           // what the pending graphics will add
    std::size_t moreTexts = 0;
    std::size_t builds = 0;
    std::vector<CFxGraphicsBuilder::Message> messages;   // told when the slices are joined
  };
  void Note(const OdDbObject* object);
  // Lays out (defer: measures what may wait) or builds the slice's entities.
  void LayOutRange(Space& space, Slice& slice, CFxGraphicsBuilder& builder, const std::vector<OdDbObjectId>& ids,
                   bool defer, CFxRegenAbortController* abort, const std::function<void()>& onStep) const;
  // Lays out the slices on m_layoutThreads threads, this one among them; rethrows the first
  // slice's failure.
  void LayOutInSlices(Space& space, const std::vector<OdDbObjectId>& ids, std::vector<Slice>& slices,
                      OdDbHostAppProgressMeter* progress);
  // Runs work(k, builder) for the slices k of [0, count) on up to m_layoutThreads threads, this
  // one among them, each thread with a builder of its own that keeps its messages (messages[k],
  // told by the caller). work gives the entities it did; progress hears on this thread what
  // all have done. Rethrows the first slice's failure once every thread has ended.
  void RunInSlices(std::size_t count, const std::function<std::size_t(std::size_t, CFxGraphicsBuilder&)>& work,
                   std::vector<std::vector<CFxGraphicsBuilder::Message>>& messages,
                   const std::function<void(std::size_t)>& progress);
  // Builds the graphics of the pending records listed (a view's) on several threads at once.
  void BuildShownInSlices(Space& space, const std::vector<std::uint32_t>& shown);
  void BuildSpace(Space& space, OdDbHostAppProgressMeter* progress, CFxRegenAbortController* abort = nullptr,
                  bool defer = false);
  Space* FindOrLayOut(const OdDbObjectId& block, OdDbHostAppProgressMeter* progress);
  // Builds the graphics of a pending record (its box stays what its outline gave).
  void BuildPendingRecord(Space& space, std::uint32_t index, CFxGraphicsBuilder& builder);
  void CompletePending(Space& space);
  // Takes in the indexes made on worker threads, waiting for them when they are not done; the
  // indexes no worker was asked for are made here.
  static void TakeIndex(Space& space);
  // Has worker threads make the indexes of a space, when they are still due.
  static void StartIndex(Space& space);
  void SyncOrder(Space& space);
  void BuildRecord(Space& space, std::uint32_t index, Changes* changes);
  // Stores built graphics as the record's (its old ones become garbage).
  static void Store(Space& space, Record& record, const CFxEntityGraphics& graphics);
  static void Release(Space& space, Record& record);
  static void Compact(Space& space);
  void MarkBlockReferencesDirty();
  void Notify();
  // The graphics model redraws an entity with its display flags changed.
  void OnRedrawEntity(const OdDbObject* entity, int setFlags, int clearFlags);
  // Gives a record just built the display flags of its entity.
  void ApplyDisplayFlags(Record& record) const;

  OdDbDatabase* m_db;
  CFxLayerTable m_layers;
  std::unique_ptr<CFxBlockGraphics> m_blockLists = std::make_unique<CFxBlockGraphics>();
  std::vector<std::unique_ptr<Space>> m_spaces;
  QHash<OdDbStub*, Changes> m_pending;   // per space block
  bool m_layersChanged = false;
  bool m_hostProgress = true;
  bool m_blocksChanged = false;
  bool m_regenerate = false;
  std::size_t m_builds = 0;
  std::size_t m_deferAbove = kDeferAbove;
  std::function<void()> m_onChange;
  QHash<OdDbStub*, int> m_displayFlags;  // entities with flags only
  int m_workingSet = 0;                   // entities with the working-set flag
  int m_gsListener = 0;

  std::size_t m_layoutThreads = DefaultLayoutThreads();
  std::size_t m_sliceEntities = kSliceEntities;
  static std::size_t DefaultLayoutThreads();

public:
  static const std::size_t kDeferAbove = 20000;
  static const std::size_t kSliceEntities = 4096;
};
