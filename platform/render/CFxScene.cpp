#include "CFxScene.h"
#include "CFxAffineInverse.h"
#include "CFxGsModel.h"

#include "CFxRegenAbortController.h"

#include "CFxDbSharedReads.h"
#include "CFxGraphicsBuilder.h"
#include "CFxTextShapes.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbHostAppProgressMeter.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbTextStyleFonts.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <mutex>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// A space with more entities than this shows the progress of its building.
const std::size_t kProgressThreshold = 10000;
const std::size_t kProgressStep = 1000;

// Gives back the unused end of an array when it is more than an eighth of it: a copy of the whole
// array costs more than a little room left over.
template <typename T, typename A> void ShrinkIfSlack(std::vector<T, A>& v)
{
  if (v.capacity() - v.size() > v.capacity() / 8)
    v.shrink_to_fit();
}

// Whether two boxes meet (as the painter tells it).
bool meets(const QRectF& a, const QRectF& b)
{
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

CFxSpatialIndex::Box boxOf(const QRectF& r)
{
  return { r.left(), r.top(), r.right(), r.bottom() };
}

// What an entity that cannot be opened draws.
const CFxEntityGraphics& noGraphics()
{
  static const CFxEntityGraphics none;
  return none;
}
} // namespace

std::size_t CFxScene::RecordIndex::SlotOf(const OdDbStub* id) const
{
  // Fibonacci hashing of the address: its high bits pick the slot.
  const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(id)) * 0x9E3779B97F4A7C15ull;
  return std::size_t(h >> 32) & (m_slots.size() - 1);
}

std::uint32_t CFxScene::RecordIndex::Find(const OdDbStub* id, const Records& records) const
{
  if (m_slots.empty())
    return kNoRecord;
  for (std::size_t slot = SlotOf(id);; slot = (slot + 1) & (m_slots.size() - 1))
  {
    const std::uint32_t record = m_slots[slot];
    if (record == kNoRecord)
      return kNoRecord;
    if (record < records.size() && records[record].id == id)
      return record;
  }
}

void CFxScene::RecordIndex::Grow(std::size_t size, const Records& records)
{
  std::vector<std::uint32_t> old(size, kNoRecord);
  old.swap(m_slots);
  for (const std::uint32_t record : old)
    if (record != kNoRecord)
      for (std::size_t slot = SlotOf(records[record].id);; slot = (slot + 1) & (m_slots.size() - 1))
        if (m_slots[slot] == kNoRecord)
        {
          m_slots[slot] = record;
          break;
        }
}

void CFxScene::RecordIndex::Reserve(std::size_t count, const Records& records)
{
  // At most half full: a look-up then probes little more than one slot on average.
  std::size_t size = 16;
  while (size < 2 * count)
    size *= 2;
  if (size > m_slots.size())
    Grow(size, records);
}

void CFxScene::RecordIndex::Insert(std::uint32_t record, const Records& records)
{
  if (2 * (m_count + 1) > m_slots.size())
    Reserve(m_count + 1, records);
  const OdDbStub* id = records[record].id;
  for (std::size_t slot = SlotOf(id);; slot = (slot + 1) & (m_slots.size() - 1))
  {
    std::uint32_t& at = m_slots[slot];
    if (at == kNoRecord)
    {
      at = record;
      ++m_count;
      return;
    }
    if (at < records.size() && records[at].id == id)
    {
      at = record;   // the entity filed again
      return;
    }
  }
}

void CFxScene::RecordIndex::InsertAll(const Records& records)
{
  Reserve(m_count + records.size(), records);
  // A slot is a miss of the cache for a large space: the next ones are asked for early.
  const std::size_t ahead = 16;
  for (std::size_t i = 0; i < records.size(); ++i)
  {
    if (i + ahead < records.size())
      __builtin_prefetch(&m_slots[SlotOf(records[i + ahead].id)], 1);
    Insert(std::uint32_t(i), records);
  }
}

void CFxScene::RecordIndex::Clear()
{
  std::vector<std::uint32_t>().swap(m_slots);
  m_count = 0;
}

std::size_t CFxScene::DefaultLayoutThreads()
{
  // One a core, up to eight: the threads take the slices one after another, so that a core
  // another process holds only takes fewer of them; past eight the joining of the slices and
  // the first paint, the calling thread's alone, are most of what is left.
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(cores, 1, 8);
}

CFxScene::CFxScene(OdDbDatabase* db) : m_db(db)
{
  if (m_db)
  {
    m_layers.Rebuild(m_db);
    m_db->addReactor(this);
  }
  m_gsListener = CFxGsModel::get()->AddListener(
    [this](const OdDbObject* entity, int setFlags, int clearFlags, int) { OnRedrawEntity(entity, setFlags, clearFlags); });
}

CFxScene::~CFxScene()
{
  CFxGsModel::get()->RemoveListener(m_gsListener);
  if (m_db)
    m_db->removeReactor(this);
}

void CFxScene::OnRedrawEntity(const OdDbObject* entity, int setFlags, int clearFlags)
{
  if (!m_db || !entity || entity->database() != m_db)
    return;
  OdDbStub* id = entity->objectId().stub();
  const int before = m_displayFlags.value(id);
  const int after = (before | setFlags) & ~clearFlags;
  if (after == before)
    return;
  if (after)
    m_displayFlags.insert(id, after);
  else
    m_displayFlags.remove(id);
  const bool hadWorkingSet = m_workingSet > 0;
  const bool was = (before & CFxGsModel::kWorkingSet) != 0, is = (after & CFxGsModel::kWorkingSet) != 0;
  m_workingSet += int(is) - int(was);
  // The fading of the other entities comes or goes with the first or last member: everything
  // is drawn again; otherwise only where the entity is.
  const bool everything = hadWorkingSet != (m_workingSet > 0);
  for (auto& space : m_spaces)
  {
    Changes& changes = m_pending[space->block];
    changes.all = changes.all || everything;
    const std::uint32_t found = space->RecordOf(id);
    if (found >= space->records.size())
      continue;
    Record& r = space->records[found];
    r.flags = std::uint8_t(is ? (r.flags | Record::kWorkingSet) : (r.flags & ~Record::kWorkingSet));
    if (r.IsEmpty())
      continue;
    if (r.ReachesPastBox() || r.IsViewport())
      changes.all = true;
    else
      changes.regions.push_back(r.PaintedBox());
  }
  Notify();
}

void CFxScene::ApplyDisplayFlags(Record& record) const
{
  if (!m_displayFlags.isEmpty() && (m_displayFlags.value(record.id) & CFxGsModel::kWorkingSet))
    record.flags |= Record::kWorkingSet;
}

void CFxScene::goodbye(const OdDbDatabase* db)
{
  if (db == m_db)
  {
    m_db = nullptr;
    m_spaces.clear();
    m_pending.clear();
  }
}

void CFxScene::Notify()
{
  if (m_onChange)
    m_onChange();
}

CFxScene::Space* CFxScene::FindOrLayOut(const OdDbObjectId& block, OdDbHostAppProgressMeter* progress)
{
  if (!m_db || block.isNull())
    return nullptr;
  for (auto& s : m_spaces)
    if (s->block == block.stub())
      return s.get();
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(block.openObject());
  if (btr.isNull())
    return nullptr;
  m_spaces.push_back(std::make_unique<Space>());
  m_spaces.back()->lists = m_blockLists.get();
  Space& space = *m_spaces.back();
  space.block = block.stub();
  BuildSpace(space, progress, nullptr, true);
  return &space;
}

const CFxScene::Space* CFxScene::LaidOut(const OdDbObjectId& block, OdDbHostAppProgressMeter* progress)
{
  return FindOrLayOut(block, progress);
}

const CFxScene::Space* CFxScene::SpaceOf(const OdDbObjectId& block, OdDbHostAppProgressMeter* progress)
{
  Space* space = FindOrLayOut(block, progress);
  if (space)
    CompletePending(*space);
  return space;
}

const CFxScene::Space* CFxScene::SpaceForView(const OdDbObjectId& block, const QTransform& toDevice,
                                              const QRectF& deviceArea)
{
  Space* space = FindOrLayOut(block, nullptr);
  if (!space || space->pendingDone >= space->pending.size())
    return space;
  // The painter's own tests: what meets the area, and what it draws as a dot.
  const QRectF worldArea = CFxAffineInverse(toDevice).mapRect(deviceArea);
  const double scale = std::max(std::hypot(toDevice.m11(), toDevice.m12()), std::hypot(toDevice.m21(), toDevice.m22()));
  std::vector<std::uint32_t> shown;
  for (std::size_t k = space->pendingDone; k < space->pending.size(); ++k)
  {
    const std::uint32_t i = space->pending[k];
    if (i >= space->records.size() || !space->records[i].IsPending())
      continue;
    const Record& r = space->records[i];
    if (meets(r.box, worldArea) && !(r.box.width() * scale < 1.0 && r.box.height() * scale < 1.0))
      shown.push_back(i);
  }
  // Many (the first picture of a large drawing): built by several threads at once.
  if (m_layoutThreads > 1 && shown.size() >= 2 * m_sliceEntities)
  {
    BuildShownInSlices(*space, shown);
    return space;
  }
  CFxGraphicsBuilder builder(m_layers, m_db, m_blockLists.get());
  for (const std::uint32_t i : shown)
    BuildPendingRecord(*space, i, builder);
  return space;
}

namespace {
// A space's spatial index from the boxes of the records listed.
std::unique_ptr<CFxSpatialIndex> indexOfRecords(const CFxScene::Records& records, const std::vector<std::uint32_t>& listed)
{
  auto made = std::make_unique<CFxSpatialIndex>();
  made->Rebuild(listed.size(), [&records, &listed](std::size_t k) {
    const CFxScene::Record& r = records[listed[k]];
    return std::make_pair(OdDbObjectId(r.id), boxOf(r.box));
  });
  return made;
}
} // namespace

void CFxScene::Space::TakeRecordIndex() const
{
  if (recordIndexDue)
  {
    // Asked before the space was shown: filed here.
    recordIndexDue = false;
    indexOf.InsertAll(records);
    return;
  }
  if (!indexOfJob.valid())
    return;
  std::unique_ptr<RecordIndex> made = indexOfJob.get();
  if (made)
    indexOf.Swap(*made);
}

void CFxScene::StartIndex(Space& space)
{
  // Until it is taken in, no record is added or taken out and no box changes: the workers read
  // the ids and boxes of the listed records and nothing else.
  const Records* records = &space.records;
  if (space.recordIndexDue)
  {
    try
    {
      space.indexOfJob = std::async(std::launch::async, [records]() {
        auto made = std::make_unique<RecordIndex>();
        made->InsertAll(*records);
        return made;
      });
      space.recordIndexDue = false;
    }
    catch (const std::system_error&)
    {
      // No thread to be had: filed when first looked up.
    }
  }
  if (space.indexDue)
  {
    try
    {
      space.indexJob = std::async(std::launch::async, [records, listed = std::move(space.toIndex)]() {
        std::unique_ptr<CFxSpatialIndex> made = indexOfRecords(*records, listed);
#ifdef __GLIBC__
        // The packing's working array lay below the tree in this thread's heap, where nothing
        // else will use it: its pages are given back.
        malloc_trim(0);
#endif
        return made;
      });
      space.indexDue = false;
      space.toIndex = {};
    }
    catch (const std::system_error&)
    {
      // No thread to be had: made when first looked up.
    }
  }
}

void CFxScene::TakeIndex(Space& space)
{
  space.TakeRecordIndex();
  if (space.indexDue)
  {
    // Asked before the space was shown: made here.
    space.indexDue = false;
    std::unique_ptr<CFxSpatialIndex> made = indexOfRecords(space.records, space.toIndex);
    std::vector<std::uint32_t>().swap(space.toIndex);
    space.index.Swap(*made);
    return;
  }
  if (!space.indexJob.valid())
    return;
  std::unique_ptr<CFxSpatialIndex> made = space.indexJob.get();
  if (made)
    space.index.Swap(*made);
}

CFxSpatialIndex::Box CFxScene::Bounds(const OdDbObjectId& block)
{
  Space* space = FindOrLayOut(block, nullptr);
  if (!space)
    return { 1, 1, -1, -1 };
  return space->indexDue || space->indexJob.valid() ? space->laidOutBounds : space->index.Bounds();
}

bool CFxScene::HasPending() const
{
  for (const auto& s : m_spaces)
    if (s->pendingDone < s->pending.size())
      return true;
  return false;
}

bool CFxScene::BuildPending(double milliseconds)
{
  QElapsedTimer clock;
  clock.start();
  CFxGraphicsBuilder builder(m_layers, m_db, m_blockLists.get());
  for (auto& s : m_spaces)
  {
    Space& space = *s;
    // The program is idle after a picture: the indexes are made beside the slices.
    StartIndex(space);
    if (space.indexJob.valid() && space.indexJob.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      TakeIndex(space);
    while (space.pendingDone < space.pending.size())
    {
      const std::uint32_t i = space.pending[space.pendingDone++];
      if (i < space.records.size() && space.records[i].IsPending())
        BuildPendingRecord(space, i, builder);
      if ((space.pendingDone & 255) == 0 && clock.nsecsElapsed() > qint64(milliseconds * 1e6))
        return HasPending();
    }
    std::vector<std::uint32_t>().swap(space.pending);
    space.pendingDone = 0;
  }
  return false;
}

void CFxScene::CompletePending(Space& space)
{
  TakeIndex(space);
  if (space.pendingDone < space.pending.size())
  {
    CFxGraphicsBuilder builder(m_layers, m_db, m_blockLists.get());
    while (space.pendingDone < space.pending.size())
    {
      const std::uint32_t i = space.pending[space.pendingDone++];
      if (i < space.records.size() && space.records[i].IsPending())
        BuildPendingRecord(space, i, builder);
    }
  }
  std::vector<std::uint32_t>().swap(space.pending);
  space.pendingDone = 0;
}

void CFxScene::BuildPendingRecord(Space& space, std::uint32_t index, CFxGraphicsBuilder& builder)
{
  Record& r = space.records[index];
  const QRectF box = r.box;
  const std::uint32_t penRun = r.firstRun;
  OdDbEntityPtr e = OdDbEntity::cast(OdDbObjectId(r.id).openObject());
  const CFxEntityGraphics& g = e.isNull() ? noGraphics() : builder.Graphics(e.get());
  ++m_builds;
  if (g.runs.size() == 1 && !g.isViewport && g.box == box)
  {
    // The usual case: its one run takes the place of its pen.
    CFxEntityGraphics::Run run = g.runs.front();
    if (run.kind == CFxEntityGraphics::kText)
    {
      run.start = std::uint32_t(space.texts.size());
      space.texts.insert(space.texts.end(), g.texts.begin(), g.texts.end());
    }
    else
    {
      run.start = std::uint32_t(space.points.size());
      space.points.insert(space.points.end(), g.points.begin(), g.points.end());
    }
    space.runs[penRun] = run;
    r.flags = std::uint8_t((r.flags & ~(Record::kPending | Record::kGlyphs)) | (run.kind == CFxEntityGraphics::kText ? Record::kGlyphs : 0));
    return;
  }
  // Anything else (the entity changed since, or is not what its outline said): stored as any
  // built entity, the index following its box. The index being made reads the records' boxes:
  // it is taken in before a box changes.
  TakeIndex(space);
  const bool wasEmpty = r.IsEmpty();
  Store(space, r, g);
  if (!(r.box == box && r.IsEmpty() == wasEmpty))
  {
    if (!wasEmpty)
      space.index.Remove(OdDbObjectId(r.id), boxOf(box));
    if (!r.IsEmpty())
      space.index.Insert(OdDbObjectId(r.id), boxOf(r.box));
  }
}

void CFxScene::LayOutRange(Space& space, Slice& slice, CFxGraphicsBuilder& builder, const std::vector<OdDbObjectId>& ids,
                           bool defer, CFxRegenAbortController* abort, const std::function<void()>& onStep) const
{
  // Graphics go to the slice's arrays (the space's own when the slice is the whole space);
  // records and the lists hold the space's record numbers, which are the entities' places.
  Space& out = slice.out ? *slice.out : space;
  for (std::size_t i = slice.begin; i < slice.end; ++i)
  {
    // The space's records and pen slots were sized unfilled: each is written here first.
    Record& r = space.records[i];
    r = Record();
    r.id = ids[i].stub();
    if (slice.pens)
      slice.pens[i] = CFxEntityGraphics::Run();
    if (abort && abort->ShouldAbort())
    {
      // Broken off: the entity keeps its place and waits, without graphics, for the next Sync.
      slice.dirty.push_back(std::uint32_t(i));
      continue;
    }
    OdDbEntityPtr e = OdDbEntity::cast(ids[i].openObject());
    if (!e.isNull() && defer)
    {
      const CFxGraphicsBuilder::Outline o = builder.Measure(e.get());
      if (o.runs > 0 && o.onePen && !o.unbounded && !o.isViewport && !o.marks)
      {
        r.box = o.box;
        r.runCount = 1;
        r.flags = std::uint8_t(Record::kPending | (o.incomplete ? Record::kIncomplete : 0)
                               | (o.hasBlock ? Record::kHasBlock : 0)
                               | (o.pen.kind == CFxEntityGraphics::kText ? Record::kGlyphs : 0));
        if (slice.pens)
        {
          r.firstRun = std::uint32_t(i);
          slice.pens[i] = o.pen;
        }
        else
        {
          r.firstRun = std::uint32_t(out.runs.size());
          out.runs.push_back(o.pen);
        }
        slice.pending.push_back(std::uint32_t(i));
        if (o.pen.kind == CFxEntityGraphics::kText)
          slice.moreTexts += o.runs;
        else
          slice.morePoints += o.points;
        if (boxOf(r.box).IsValid())
          slice.boxed.push_back(std::uint32_t(i));
        if (onStep && (i + 1) % kProgressStep == 0)
          onStep();
        continue;
      }
    }
    if (!e.isNull())
      Store(out, r, builder.Graphics(e.get()));
    ApplyDisplayFlags(r);
    ++slice.builds;
    if (!r.IsEmpty() && r.id && boxOf(r.box).IsValid())
      slice.boxed.push_back(std::uint32_t(i));
    if (onStep && (i + 1) % kProgressStep == 0)
      onStep();
  }
}

void CFxScene::RunInSlices(std::size_t count,
                           const std::function<std::size_t(std::size_t, CFxGraphicsBuilder&)>& work,
                           std::vector<std::vector<CFxGraphicsBuilder::Message>>& messages,
                           const std::function<void(std::size_t)>& progress)
{
  // Each thread takes the next slice not taken, with a builder of its own that keeps its
  // messages; this one tells the progress as slices end. The drawing's objects are only opened
  // for read, by several threads at once.
  CFxDbSharedReads shared;
  messages.assign(count, {});
  std::atomic<std::size_t> next{ 0 };
  std::atomic<std::size_t> finished{ 0 };
  std::vector<std::exception_ptr> failures(count);
  const auto slices = [&](bool calling) {
    CFxGraphicsBuilder builder(m_layers, m_db, m_blockLists.get());
    builder.KeepMessages(true);
    for (std::size_t k = next.fetch_add(1); k < count; k = next.fetch_add(1))
    {
      std::size_t done = 0;
      try
      {
        done = work(k, builder);
      }
      catch (...)
      {
        failures[k] = std::current_exception();
      }
      messages[k] = builder.TakeMessages();
      const std::size_t all = finished.fetch_add(done, std::memory_order_relaxed) + done;
      if (calling && progress)
        progress(all);
    }
  };
  const std::size_t helpers = std::min(m_layoutThreads, count) - 1;
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t)
  {
    try
    {
      threads.emplace_back(slices, false);
    }
    catch (const std::system_error&)
    {
      break;   // fewer threads: this one takes what is left
    }
  }
  slices(true);
  for (std::thread& t : threads)
    t.join();
  if (progress)
    progress(finished.load());
  for (std::exception_ptr& failure : failures)
    if (failure)
      std::rethrow_exception(failure);
}

void CFxScene::LayOutInSlices(Space& space, const std::vector<OdDbObjectId>& ids, std::vector<Slice>& slices,
                              OdDbHostAppProgressMeter* progress)
{
  std::size_t ticked = 0;
  std::vector<std::vector<CFxGraphicsBuilder::Message>> messages;
  RunInSlices(
    slices.size(),
    [&](std::size_t k, CFxGraphicsBuilder& builder) {
      LayOutRange(space, slices[k], builder, ids, true, nullptr, {});
      return slices[k].end - slices[k].begin;
    },
    messages,
    [&](std::size_t done) {
      if (progress)
        for (const std::size_t steps = done / kProgressStep; ticked < steps; ++ticked)
          progress->meterProgress();
    });
  for (std::size_t k = 0; k < slices.size(); ++k)
    slices[k].messages = std::move(messages[k]);
}

void CFxScene::BuildShownInSlices(Space& space, const std::vector<std::uint32_t>& shown)
{
  // Each slice's builder fills arrays of the slice's own, which are moved to the end of the
  // space's points and texts under a lock as soon as the slice ends (a run's points stay
  // together; the arrays' order is not the drawing's, the records' is): the graphics are not
  // held twice until every slice is done. An entity whose one run takes its pen's place (the
  // usual case) is joined after the slices; any other is built again on this thread as
  // BuildPendingRecord builds it. While the slices run, only they append to the space's arrays.
  struct Built
  {
    std::vector<std::pair<std::uint32_t, CFxEntityGraphics::Run>> done;   // record, its run
    std::vector<std::uint32_t> others;
  };
  const std::size_t count = (shown.size() + m_sliceEntities - 1) / m_sliceEntities;
  std::vector<Built> built(count);
  std::vector<std::vector<CFxGraphicsBuilder::Message>> messages;
  const Records& records = space.records;
  std::vector<QPointF>& spacePoints = space.points;
  std::vector<CFxEntityGraphics::Text>& spaceTexts = space.texts;
  std::mutex joining;
  RunInSlices(
    count,
    [&](std::size_t k, CFxGraphicsBuilder& builder) {
      Built& out = built[k];
      std::vector<QPointF> points;
      std::vector<CFxEntityGraphics::Text> texts;
      const std::size_t begin = k * m_sliceEntities, end = std::min(shown.size(), begin + m_sliceEntities);
      for (std::size_t n = begin; n < end; ++n)
      {
        const std::uint32_t i = shown[n];
        const Record& r = records[i];
        OdDbEntityPtr e = OdDbEntity::cast(OdDbObjectId(r.id).openObject());
        const CFxEntityGraphics& g = e.isNull() ? noGraphics() : builder.Graphics(e.get());
        if (!(g.runs.size() == 1 && !g.isViewport && g.box == r.box))
        {
          out.others.push_back(i);
          continue;
        }
        CFxEntityGraphics::Run run = g.runs.front();
        if (run.kind == CFxEntityGraphics::kText)
        {
          run.start = std::uint32_t(texts.size());
          texts.insert(texts.end(), g.texts.begin(), g.texts.end());
        }
        else
        {
          run.start = std::uint32_t(points.size());
          points.insert(points.end(), g.points.begin(), g.points.end());
        }
        out.done.emplace_back(i, run);
      }
      std::uint32_t pointBase = 0, textBase = 0;
      {
        const std::lock_guard<std::mutex> guard(joining);
        pointBase = std::uint32_t(spacePoints.size());
        textBase = std::uint32_t(spaceTexts.size());
        spacePoints.insert(spacePoints.end(), points.begin(), points.end());
        spaceTexts.insert(spaceTexts.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
      }
      for (auto& [i, run] : out.done)
        run.start += run.kind == CFxEntityGraphics::kText ? textBase : pointBase;
      return end - begin;
    },
    messages, {});
  for (const Built& out : built)
    for (const auto& [i, run] : out.done)
    {
      Record& r = space.records[i];
      space.runs[r.firstRun] = run;
      r.flags = std::uint8_t((r.flags & ~(Record::kPending | Record::kGlyphs)) | (run.kind == CFxEntityGraphics::kText ? Record::kGlyphs : 0));
      ++m_builds;
    }
  for (const auto& told : messages)
    for (const CFxGraphicsBuilder::Message& message : told)
      CFxGraphicsBuilder::Tell(m_db, message);
  CFxGraphicsBuilder builder(m_layers, m_db, m_blockLists.get());
  for (const Built& out : built)
    for (const std::uint32_t i : out.others)
      BuildPendingRecord(space, i, builder);
}

void CFxScene::BuildSpace(Space& space, OdDbHostAppProgressMeter* progress, CFxRegenAbortController* abort, bool defer)
{
  // Text styles made since the drawing was read have their fonts placed before their texts are
  // laid out (on the threads that lay out, the host services are not asked).
  OdDbTextStyleFonts::place(m_db);
  // Layers and linetypes added since the scene was made must be known first.
  if (m_layersChanged)
    m_layers.Rebuild(m_db);
  // An index being made reads the records; one still due is not made.
  space.indexDue = false;
  std::vector<std::uint32_t>().swap(space.toIndex);
  space.recordIndexDue = false;
  TakeIndex(space);
  space.records.clear();
  space.runs.clear();
  space.points.clear();
  space.texts.clear();
  space.viewports.clear();
  space.viewportOf.clear();
  space.garbage = 0;
  space.indexOf.Clear();
  space.dirty.clear();
  space.laidOutBounds = { 1, 1, -1, -1 };
  space.pending.clear();
  space.pendingDone = 0;
  space.orderStale = false;
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(OdDbObjectId(space.block).openObject());
  if (btr.isNull())
  {
    space.index.Clear();
    return;
  }
  const std::vector<OdDbObjectId>& ids = btr->entityIds();
  // Without a meter of the caller's, the drawing's host gives one.
  OdDbHostAppServices* host = nullptr;
  if (!progress && m_hostProgress && ids.size() > kProgressThreshold && m_db->appServices())
  {
    host = m_db->appServices();
    progress = host->newProgressMeter();
  }
  const bool showProgress = progress && ids.size() > kProgressThreshold;
  if (showProgress)
  {
    progress->start(OdString(QCoreApplication::translate("CFxScene", "Regenerating")));
    progress->setLimit(int(ids.size() / kProgressStep));
  }
  // A record per entity, in its place: sized here, written (and its memory first touched) as
  // its entity is laid out, on whichever thread lays out its slice.
  space.records.resize(ids.size());
  // Most entities make one run of two to five points: the arrays grow from there, not from
  // nothing (each doubling touches fresh memory for all that is already there).
  space.runs.reserve(ids.size());
  defer = defer && m_deferAbove > 0 && ids.size() > m_deferAbove && !abort;
  if (!defer)
    space.points.reserve(ids.size() * 3);
  // A large space to lay out is cut in slices that several threads lay out at once, each into
  // arrays of its own, which are then joined in the drawing order: the same records as one
  // thread makes.
  std::vector<Slice> slices;
  try
  {
    if (defer && m_layoutThreads > 1 && m_sliceEntities > 0 && ids.size() >= 2 * m_sliceEntities)
    {
      // Most records are pending with one run, their pen: each pen is written in place, in a
      // slot of the record's own at the head of the space's runs, and only the runs of the
      // others go to the slice's arrays (no second copy of every pen while the slices join).
      space.runs.resize(ids.size());
      const std::size_t count = (ids.size() + m_sliceEntities - 1) / m_sliceEntities;
      slices.resize(count);
      for (std::size_t k = 0; k < count; ++k)
      {
        slices[k].begin = k * m_sliceEntities;
        slices[k].end = std::min(ids.size(), (k + 1) * m_sliceEntities);
        slices[k].own = std::make_unique<Space>();
        slices[k].own->lists = m_blockLists.get();
        slices[k].out = slices[k].own.get();
        slices[k].pens = space.runs.data();
      }
      LayOutInSlices(space, ids, slices, showProgress ? progress : nullptr);
    }
    else
    {
      slices.resize(1);
      slices[0].begin = 0;
      slices[0].end = ids.size();
      CFxGraphicsBuilder builder(m_layers, m_db, m_blockLists.get());
      std::function<void()> onStep;
      if (showProgress)
        onStep = [progress] { progress->meterProgress(); };
      LayOutRange(space, slices[0], builder, ids, defer, abort, onStep);
    }
  }
  catch (...)
  {
    // A slice that failed left records unwritten: every record is its entity's, empty, and
    // the graphics made so far are dropped with the slices.
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
      space.records[i] = Record();
      space.records[i].id = ids[i].stub();
    }
    space.runs.clear();
    space.points.clear();
    space.texts.clear();
    space.viewports.clear();
    space.viewportOf.clear();
    throw;
  }
  // The slices joined: their graphics after the space's, each record's runs and viewport
  // moved by what came before.
  std::vector<std::uint32_t> boxed;
  if (slices.size() == 1)
  {
    boxed.swap(slices[0].boxed);
    space.pending.swap(slices[0].pending);
  }
  else
  {
    std::size_t boxes = 0, pendings = 0;
    for (const Slice& slice : slices)
    {
      boxes += slice.boxed.size();
      pendings += slice.pending.size();
    }
    boxed.reserve(boxes);
    space.pending.reserve(pendings);
  }
  std::size_t morePoints = 0, moreTexts = 0;
  for (Slice& slice : slices)
  {
    m_builds += slice.builds;
    morePoints += slice.morePoints;
    moreTexts += slice.moreTexts;
    for (const std::uint32_t i : slice.dirty)
      space.dirty.insert(i);
    if (!slice.out)
      continue;
    Space& from = *slice.out;
    const std::uint32_t runBase = std::uint32_t(space.runs.size()), pointBase = std::uint32_t(space.points.size()),
                        textBase = std::uint32_t(space.texts.size()),
                        viewportBase = std::uint32_t(space.viewports.size());
    for (std::size_t i = slice.begin; i < slice.end; ++i)
    {
      Record& r = space.records[i];
      const bool inPlace = slice.pens && r.IsPending() && r.runCount > 0;
      if (slice.pens && !inPlace)
        ++space.garbage;   // its pen's slot stays unused
      if (r.runCount == 0 || inPlace)
        continue;
      if (!r.IsPending())
        for (std::uint32_t k = 0; k < r.runCount; ++k)
        {
          CFxEntityGraphics::Run& run = from.runs[r.firstRun + k];
          run.start += run.kind == CFxEntityGraphics::kText ? textBase : pointBase;
        }
      r.firstRun += runBase;
    }
    space.runs.insert(space.runs.end(), from.runs.begin(), from.runs.end());
    space.points.insert(space.points.end(), from.points.begin(), from.points.end());
    space.texts.insert(space.texts.end(), std::make_move_iterator(from.texts.begin()),
                       std::make_move_iterator(from.texts.end()));
    space.viewports.insert(space.viewports.end(), from.viewports.begin(), from.viewports.end());
    for (const auto& v : from.viewportOf)
      space.viewportOf.emplace_back(v.first, v.second + viewportBase);
    boxed.insert(boxed.end(), slice.boxed.begin(), slice.boxed.end());
    space.pending.insert(space.pending.end(), slice.pending.begin(), slice.pending.end());
    slice.own.reset();
  }
  // Messages of the slices' builders, in the drawing's order.
  for (Slice& slice : slices)
    for (const CFxGraphicsBuilder::Message& message : slice.messages)
      CFxGraphicsBuilder::Tell(m_db, message);
  Records* records = &space.records;
  const auto entry = [records, &boxed](std::size_t k) {
    const Record& r = (*records)[boxed[k]];
    return std::make_pair(OdDbObjectId(r.id), boxOf(r.box));
  };
  if (defer)
  {
    // The index is not needed for the first picture (the painter walks the records): it is made
    // on worker threads once the program is idle after a picture (BuildPending), or when it is
    // first asked for (TakeIndex). Until it is taken in, the boxes' bounds stand for its own.
    CFxSpatialIndex::Box& b = space.laidOutBounds;
    for (const std::uint32_t k : boxed)
    {
      const CFxSpatialIndex::Box e = boxOf(space.records[k].box);
      if (b.minX > b.maxX)
        b = e;
      else
      {
        b.minX = std::min(b.minX, e.minX);
        b.minY = std::min(b.minY, e.minY);
        b.maxX = std::max(b.maxX, e.maxX);
        b.maxY = std::max(b.maxY, e.maxY);
      }
    }
    space.index.Clear();
    // The records by entity likewise: the first picture does not look entities up. Both are
    // made once the space is shown (StartIndex) or looked up (TakeIndex).
    space.recordIndexDue = true;
    space.toIndex = std::move(boxed);
    space.indexDue = true;
  }
  else
  {
    space.indexOf.InsertAll(space.records);
    space.index.Rebuild(boxed.size(), entry);
  }
  ShrinkIfSlack(space.runs);
  if (space.pending.empty())
  {
    ShrinkIfSlack(space.points);
    ShrinkIfSlack(space.texts);
  }
  else
  {
    // Reserved, not touched: the memory is taken as the pending graphics are built.
    space.points.reserve(space.points.size() + morePoints);
    space.texts.reserve(space.texts.size() + moreTexts);
  }
  space.built = true;
  if (showProgress)
    progress->stop();
  if (host && progress)
    host->releaseProgressMeter(progress);
}

void CFxScene::RegenerateAll(OdDbHostAppProgressMeter* progress, CFxRegenAbortController* abort)
{
  m_layers.Rebuild(m_db);
  m_blockLists->Clear();
  m_regenerate = false;
  m_layersChanged = false;
  m_blocksChanged = false;
  for (auto& s : m_spaces)
  {
    if (abort && abort->IsAborted())
    {
      // Not reached: every entity of the space is built again by the next Sync.
      for (std::uint32_t i = 0; i < s->records.size(); ++i)
        s->dirty.insert(i);
    }
    else
      BuildSpace(*s, progress, abort);
    m_pending[s->block].all = true;
  }
}

void CFxScene::SyncOrder(Space& space)
{
  // Pending records are listed by their places, which this may change.
  CompletePending(space);
  space.orderStale = false;
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(OdDbObjectId(space.block).openObject());
  if (btr.isNull())
    return;
  const std::vector<OdDbObjectId>& ids = btr->entityIds();
  bool prefix = ids.size() >= space.records.size();
  for (std::size_t i = 0; prefix && i < space.records.size(); ++i)
    prefix = ids[i].stub() == space.records[i].id;
  if (prefix)
  {
    // Appended at the end: new records, built by the next step.
    for (std::size_t i = space.records.size(); i < ids.size(); ++i)
    {
      Record r;
      r.id = ids[i].stub();
      const std::uint32_t index = std::uint32_t(space.records.size());
      space.records.push_back(std::move(r));
      space.indexOf.Insert(index, space.records);
      space.dirty.insert(index);
    }
    return;
  }
  // Entities taken out (an undone append, a block redefined) or the order changed: keep what
  // was built, in the new order. When the entities still there keep their order, only the
  // places of those taken out are painted anew; otherwise the whole space is.
  Records old;
  old.swap(space.records);
  RecordIndex oldIndex;
  oldIndex.Swap(space.indexOf);
  QSet<std::uint32_t> oldDirty;
  oldDirty.swap(space.dirty);
  bool orderKept = true;
  std::int64_t last = -1;
  for (const OdDbObjectId& id : ids)
  {
    const std::uint32_t index = std::uint32_t(space.records.size());
    const std::uint32_t was = oldIndex.Find(id.stub(), old);
    Record r;
    r.id = id.stub();
    if (was < old.size())
    {
      r = old[was];
      orderKept = orderKept && std::int64_t(was) > last;
      last = was;
      if (oldDirty.contains(was))
        space.dirty.insert(index);
    }
    else
      space.dirty.insert(index);
    space.records.push_back(std::move(r));
    space.indexOf.Insert(index, space.records);
  }
  Changes& changes = m_pending[space.block];
  for (Record& r : old)
    if (space.RecordOf(r.id) == kNoRecord)
    {
      if (!r.IsEmpty())
      {
        space.index.Remove(OdDbObjectId(r.id), boxOf(r.box));
        if (r.ReachesPastBox() || r.IsViewport())
          changes.all = true;
        else
          changes.regions.push_back(r.PaintedBox());
      }
      Release(space, r);
    }
  if (!orderKept)
    changes.all = true;
}

void CFxScene::BuildRecord(Space& space, std::uint32_t index, Changes* changes)
{
  TakeIndex(space);
  Record& r = space.records[index];
  const QRectF oldBox = r.box, oldPainted = r.PaintedBox();
  const bool wasEmpty = r.IsEmpty();
  const bool wasUnbounded = r.ReachesPastBox();
  const bool wasViewport = r.IsViewport();
  CFxGraphicsBuilder builder(m_layers, m_db, m_blockLists.get());
  OdDbEntityPtr e = OdDbEntity::cast(OdDbObjectId(r.id).openObject());
  if (!wasEmpty)
    space.index.Remove(OdDbObjectId(r.id), boxOf(oldBox));
  Store(space, r, e.isNull() ? noGraphics() : builder.Graphics(e.get()));
  ApplyDisplayFlags(r);
  ++m_builds;
  if (!r.IsEmpty())
    space.index.Insert(OdDbObjectId(r.id), boxOf(r.box));
  if (changes)
  {
    if (wasUnbounded || r.ReachesPastBox() || wasViewport || r.IsViewport())
      changes->all = true;
    else if (wasEmpty && !r.IsEmpty() && index + 1 == space.records.size())
      changes->appended.push_back(index);
    else
    {
      if (!wasEmpty)
        changes->regions.push_back(oldPainted);
      if (!r.IsEmpty())
        changes->regions.push_back(r.PaintedBox());
    }
  }
  if (space.garbage > std::max<std::size_t>(65536, space.runs.size() + space.points.size()))
    Compact(space);
}

void CFxScene::Release(Space& space, Record& record)
{
  for (std::uint32_t i = 0; i < record.runCount; ++i)
  {
    const CFxEntityGraphics::Run& run = space.runs[record.firstRun + i];
    space.garbage += 1 + (run.kind == CFxEntityGraphics::kText ? 4 : run.count);
  }
  record.runCount = 0;
  record.flags = 0;
  record.box = QRectF();
}

void CFxScene::Store(Space& space, Record& record, const CFxEntityGraphics& g)
{
  Release(space, record);
  record.firstRun = std::uint32_t(space.runs.size());
  // More runs than a record counts are not drawn (the builder's limits keep far below).
  const std::size_t runCount = std::min<std::size_t>(g.runs.size(), Record::kMaxRuns);
  record.runCount = std::uint32_t(runCount);
  const std::uint32_t pointBase = std::uint32_t(space.points.size()), textBase = std::uint32_t(space.texts.size());
  bool marks = false, glyphs = false;
  for (std::size_t i = 0; i < runCount; ++i)
  {
    CFxEntityGraphics::Run run = g.runs[i];
    marks = marks || run.kind == CFxEntityGraphics::kPointMark;
    glyphs = glyphs || run.kind == CFxEntityGraphics::kText;
    run.start += run.kind == CFxEntityGraphics::kText ? textBase : pointBase;
    space.runs.push_back(run);
  }
  space.points.insert(space.points.end(), g.points.begin(), g.points.end());
  space.texts.insert(space.texts.end(), g.texts.begin(), g.texts.end());
  record.box = g.box;
  record.flags = std::uint8_t((g.unbounded ? Record::kUnbounded : 0)
                              | (g.incomplete || runCount < g.runs.size() ? Record::kIncomplete : 0)
                              | (g.hasBlock ? Record::kHasBlock : 0) | (marks ? Record::kMarks : 0)
                              | (glyphs ? Record::kGlyphs : 0));
  if (g.isViewport)
  {
    const std::uint32_t at = std::uint32_t(space.viewports.size());
    space.viewports.push_back(g.viewport);
    record.flags |= Record::kViewport;
    auto known = std::find_if(space.viewportOf.begin(), space.viewportOf.end(),
                              [&](const auto& v) { return v.first == record.id; });
    if (known != space.viewportOf.end())
      known->second = at;
    else
      space.viewportOf.emplace_back(record.id, at);
  }
}

void CFxScene::Compact(Space& space)
{
  Runs runs;
  std::vector<QPointF> points;
  std::vector<CFxEntityGraphics::Text> texts;
  std::vector<CFxEntityGraphics::Viewport> viewports;
  std::vector<std::pair<OdDbStub*, std::uint32_t>> viewportOf;
  runs.reserve(space.runs.size());
  for (Record& r : space.records)
  {
    const std::uint32_t first = std::uint32_t(runs.size());
    for (std::uint32_t i = 0; i < r.runCount; ++i)
    {
      CFxEntityGraphics::Run run = space.runs[r.firstRun + i];
      if (r.IsPending())
        run.start = 0;   // a pen alone
      else if (run.kind == CFxEntityGraphics::kText)
      {
        texts.push_back(std::move(space.texts[run.start]));
        run.start = std::uint32_t(texts.size() - 1);
      }
      else
      {
        const std::uint32_t start = std::uint32_t(points.size());
        points.insert(points.end(), space.points.begin() + run.start, space.points.begin() + run.start + run.count);
        run.start = start;
      }
      runs.push_back(run);
    }
    r.firstRun = first;
    const std::uint32_t viewport = space.ViewportOf(r);
    if (viewport < space.viewports.size())
    {
      viewports.push_back(space.viewports[viewport]);
      viewportOf.emplace_back(r.id, std::uint32_t(viewports.size() - 1));
    }
  }
  space.runs.swap(runs);
  space.points.swap(points);
  space.texts.swap(texts);
  space.viewports.swap(viewports);
  space.viewportOf.swap(viewportOf);
  space.runs.shrink_to_fit();
  space.points.shrink_to_fit();
  space.texts.shrink_to_fit();
  space.garbage = 0;
}

void CFxScene::MarkBlockReferencesDirty()
{
  // The blocks' lists are made again as their references are built.
  m_blockLists->Clear();
  for (auto& s : m_spaces)
    for (std::uint32_t i = 0; i < s->records.size(); ++i)
      if (s->records[i].HasBlock())
        s->dirty.insert(i);
}

void CFxScene::Sync(CFxRegenAbortController* abort)
{
  if (!m_db)
    return;
  if (m_regenerate)
    RegenerateAll();
  if (m_layersChanged)
  {
    m_layersChanged = false;
    std::vector<OdDbObjectId> linetypes;
    for (std::size_t i = 0; i < m_layers.Size(); ++i)
      linetypes.push_back(m_layers.At(std::uint16_t(i)).linetype);
    m_layers.Rebuild(m_db);
    bool linetypeChanged = false;
    for (std::size_t i = 0; i < linetypes.size(); ++i)
      linetypeChanged = linetypeChanged || m_layers.At(std::uint16_t(i)).linetype != linetypes[i];
    if (linetypeChanged)
      RegenerateAll();
    else
    {
      MarkBlockReferencesDirty();
      for (auto& s : m_spaces)
        m_pending[s->block].all = true;   // colours, visibility and widths of layers are painted
    }
  }
  if (m_blocksChanged)
  {
    m_blocksChanged = false;
    MarkBlockReferencesDirty();
  }
  for (auto& s : m_spaces)
  {
    if (s->orderStale)
      SyncOrder(*s);
    if (s->dirty.isEmpty())
      continue;
    Changes& changes = m_pending[s->block];
    std::vector<std::uint32_t> dirty(s->dirty.begin(), s->dirty.end());
    std::sort(dirty.begin(), dirty.end());
    s->dirty.clear();
    for (std::size_t i = 0; i < dirty.size(); ++i)
    {
      if (abort && abort->ShouldAbort())
      {
        // Broken off: what was not reached waits for the next Sync.
        for (std::size_t j = i; j < dirty.size(); ++j)
          s->dirty.insert(dirty[j]);
        break;
      }
      if (dirty[i] < s->records.size())
        BuildRecord(*s, dirty[i], &changes);
    }
  }
}

CFxScene::Changes CFxScene::TakeChanges(const OdDbObjectId& block)
{
  Sync();
  Changes out = m_pending.take(block.stub());
  if (out.all)
  {
    out.regions.clear();
    out.appended.clear();
  }
  return out;
}

bool CFxScene::HasPendingChanges() const
{
  if (m_layersChanged || m_blocksChanged || m_regenerate)
    return true;
  for (const auto& s : m_spaces)
    if (s->orderStale || !s->dirty.isEmpty())
      return true;
  for (const Changes& c : m_pending)
    if (!c.IsEmpty())
      return true;
  return false;
}

std::size_t CFxScene::MemoryBytes() const
{
  std::size_t bytes = sizeof(*this) + CFxTextShapes::Instance().MemoryBytes() + m_blockLists->MemoryBytes();
  for (const auto& s : m_spaces)
  {
    bytes += sizeof(Space) + s->records.capacity() * sizeof(Record)
             + s->runs.capacity() * sizeof(CFxEntityGraphics::Run) + s->points.capacity() * sizeof(QPointF)
             + s->texts.capacity() * sizeof(CFxEntityGraphics::Text)
             + s->viewports.capacity() * sizeof(CFxEntityGraphics::Viewport);
    for (const CFxEntityGraphics::Text& t : s->texts)
      bytes += std::size_t(t.text.capacity()) * sizeof(QChar) + 16;
    // An R-tree entry with its share of the nodes, and the id map.
    bytes += s->index.Size() * 64 + s->indexOf.Bytes();
  }
  return bytes;
}

void CFxScene::Note(const OdDbObject* object)
{
  if (!object || !m_db)
    return;
  // Mostly an entity (every one a command draws is noted twice): it is asked for first.
  const bool entity = OdDbEntity::cast(object).get() != nullptr;
  if (!entity && (OdDbLayerTableRecord::cast(object).get() || OdDbLinetypeTableRecord::cast(object).get()))
  {
    m_layersChanged = true;
    Notify();
    return;
  }
  if (const OdDbBlockTableRecord* btr = entity ? nullptr : OdDbBlockTableRecord::cast(object).get())
  {
    // Entities appended to or taken from a block.
    bool tracked = false;
    for (auto& s : m_spaces)
      if (s->block == btr->objectId().stub())
      {
        s->orderStale = true;
        tracked = true;
      }
    if (!tracked && !btr->isLayout())
      m_blocksChanged = true;
    Notify();
    return;
  }
  if (!entity)
    return;
  // Vertices and attributes change the entity that owns them; walk up to an entity that a
  // block holds (bounded: owners form no long chains).
  OdDbObjectId id = object->objectId();
  OdDbObjectId owner = object->ownerId();
  for (int step = 0; step < 4 && !owner.isNull(); ++step)
  {
    OdDbObjectPtr o = owner.openObject(OdDb::kForRead, true);
    if (o.isNull())
      return;
    if (const OdDbBlockTableRecord* btr = OdDbBlockTableRecord::cast(o).get())
    {
      for (auto& s : m_spaces)
        if (s->block == owner.stub())
        {
          const std::uint32_t record = s->RecordOf(id.stub());
          if (record != kNoRecord)
            s->dirty.insert(record);
          else
            s->orderStale = true;   // not known yet: appended
          Notify();
          return;
        }
      if (!btr->isLayout())
      {
        m_blocksChanged = true;
        Notify();
      }
      return;
    }
    id = owner;
    owner = o->ownerId();
  }
}

void CFxScene::objectAppended(const OdDbDatabase*, const OdDbObject* object) { Note(object); }
void CFxScene::objectUnAppended(const OdDbDatabase*, const OdDbObject* object) { Note(object); }
void CFxScene::objectReAppended(const OdDbDatabase*, const OdDbObject* object) { Note(object); }
void CFxScene::objectModified(const OdDbDatabase*, const OdDbObject* object) { Note(object); }
void CFxScene::objectErased(const OdDbDatabase*, const OdDbObject* object, bool) { Note(object); }

void CFxScene::headerSysVarChanged(const OdDbDatabase*, const OdString& name)
{
  const QString n = name.qstr().toUpper();
  if (n == QLatin1String("LTSCALE") && m_db && m_db->getREGENMODE() == 0)
  {
    // Without automatic regeneration the new scale waits for the next REGEN.
    return;
  }
  if (n == QLatin1String("LTSCALE") || n == QLatin1String("FILLMODE"))
  {
    m_regenerate = true;
    Notify();
  }
  else if (n == QLatin1String("LWDISPLAY") || n == QLatin1String("LWDEFAULT") || n == QLatin1String("PDMODE")
           || n == QLatin1String("PDSIZE") || n == QLatin1String("GRIDMODE") || n == QLatin1String("GRIDUNIT")
           || n == QLatin1String("SNAPUNIT") || n == QLatin1String("SNAPBASE") || n == QLatin1String("SNAPANG")
           || n == QLatin1String("SNAPSTYL"))
  {
    // Lineweights, points and the grid change the whole picture.
    for (auto& s : m_spaces)
      m_pending[s->block].all = true;
    Notify();
  }
}
