// A large space is laid out with its entities' boxes and pens alone; their graphics are built
// when a view shows them larger than a pixel, between events, or when anything else reads the
// space. Nothing of this may show: every picture, box and built graphic is the same as a space
// built whole at once.
#include "BenchmarkDrawing.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "CFxScene.h"
#include "OdDbArc.h"
#include "OdDbAttributeDefinition.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "MeterServices.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdStaticRxObject.h"
#include "RenderTestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

const QSize kSize(320, 200);

std::size_t Pending(const CFxScene::Space& space)
{
  std::size_t n = 0;
  for (const CFxScene::Record& r : space.records)
    n += r.IsPending() ? 1 : 0;
  return n;
}

// Every record of a space against the same space built otherwise: the same box, flags and
// runs, with the same points and texts (of a pending record, the same pen).
void ExpectSameGraphics(const CFxScene::Space& a, const CFxScene::Space& b)
{
  ASSERT_EQ(a.records.size(), b.records.size());
  EXPECT_EQ(a.index.Size(), b.index.Size());
  for (std::size_t i = 0; i < a.records.size(); ++i)
  {
    const CFxScene::Record& x = a.records[i];
    const CFxScene::Record& y = b.records[i];
    SCOPED_TRACE(i);
    ASSERT_EQ(x.id, y.id);
    ASSERT_EQ(x.box, y.box);
    ASSERT_EQ(x.flags, y.flags);
    ASSERT_EQ(x.runCount, y.runCount);
    for (std::uint32_t k = 0; k < x.runCount; ++k)
    {
      const CFxEntityGraphics::Run& p = a.runs[x.firstRun + k];
      const CFxEntityGraphics::Run& q = b.runs[y.firstRun + k];
      ASSERT_EQ(p.kind, q.kind);
      ASSERT_EQ(p.count, q.count);
      ASSERT_EQ(p.layer, q.layer);
      ASSERT_EQ(p.flags, q.flags);
      ASSERT_EQ(p.rgb, q.rgb);
      ASSERT_EQ(p.lineWeight, q.lineWeight);
      if (x.IsPending())
        continue;
      if (p.kind == CFxEntityGraphics::kText)
      {
        ASSERT_EQ(a.texts[p.start].text, b.texts[q.start].text);
        ASSERT_EQ(a.texts[p.start].ToWorld(), b.texts[q.start].ToWorld());
      }
      else
        for (std::uint32_t n = 0; n < p.count; ++n)
        {
          const QPointF u = a.points[p.start + n], v = b.points[q.start + n];
          // NaNs separate the loops of fills.
          ASSERT_TRUE(u == v || (std::isnan(u.x()) && std::isnan(v.x())));
        }
    }
  }
}

// A scene of the drawing whose spaces are laid out with pending graphics above the threshold
// (0: never), by the calling thread alone or by threads in slices of the given entities.
// (0 threads: as many as the scene takes by default).
std::unique_ptr<OdStaticRxObject<CFxScene>> SceneOf(OdDbDatabase* db, std::size_t deferAbove,
                                                    std::size_t threads = 0, std::size_t slice = 1)
{
  auto scene = std::make_unique<OdStaticRxObject<CFxScene>>(db);
  scene->SetHostProgress(false);
  scene->SetDeferralThreshold(deferAbove);
  if (threads > 0)
    scene->SetLayoutThreads(threads, slice);
  return scene;
}

struct Opened
{
  explicit Opened(OdDbDatabase* db, std::size_t deferAbove, std::size_t threads = 0, std::size_t slice = 1)
  {
    widget.resize(kSize);
    device = std::make_unique<CFxDisplayDeviceImpl>(db);
    device->GetScene()->SetDeferralThreshold(deferAbove);
    if (threads > 0)
      device->GetScene()->SetLayoutThreads(threads, slice);
    device->GetScene()->SetHostProgress(false);
    device->BindWidget(&widget);
    device->onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
    device->InitializeLayout(OdDbObjectId());
  }
  QImage Grab() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  CFxOverallWindow widget{ nullptr, nullptr, false };
  std::unique_ptr<CFxDisplayDeviceImpl> device;
};

} // namespace

// Every test drawing, each space laid out with pending graphics (a threshold of one entity):
// the opened picture, a picture zoomed in on its middle and the graphics once all are built are
// those of the space built whole.
TEST(CFxPendingGraphics, TestDrawingsShowTheSameWithPendingGraphics)
{
  int deferred = 0;
  for (const QString& path : rendertest::testDrawingPaths())
  {
    SCOPED_TRACE(path.toStdString());
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readFile(OdString(path));
    Opened whole(db.get(), 0), lazy(db.get(), 1);
    const OdDbObjectId block = whole.device->GetSpaceBlock();
    ASSERT_EQ(block, lazy.device->GetSpaceBlock());
    const CFxScene::Space* laid = lazy.device->GetScene()->LaidOut(block);
    ASSERT_NE(laid, nullptr);
    deferred += Pending(*laid) > 0 ? 1 : 0;
    EXPECT_EQ(lazy.Grab(), whole.Grab()) << "opened";
    for (Opened* o : { &whole, &lazy })
    {
      OdGePoint2d centre;
      double width = 0, height = 0;
      o->device->GetShownArea(centre, width, height);
      ASSERT_TRUE(o->device->ShowArea(centre, height / 6));
    }
    EXPECT_EQ(lazy.Grab(), whole.Grab()) << "zoomed in";
    const CFxScene::Space* built = lazy.device->GetScene()->SpaceOf(block);
    EXPECT_EQ(Pending(*built), 0u);
    ExpectSameGraphics(*built, *whole.device->GetScene()->SpaceOf(block));
  }
  EXPECT_GE(deferred, 4);
}

// A space laid out in slices by several threads at once is the one a single thread lays out:
// every test drawing (slices of one entity, so that each is cut), its pictures, its records,
// the order of what is pending and its bounds.
TEST(CFxPendingGraphics, SpacesLaidOutInSlicesAreThoseOfOneThread)
{
  for (const QString& path : rendertest::testDrawingPaths())
  {
    SCOPED_TRACE(path.toStdString());
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readFile(OdString(path));
    Opened one(db.get(), 1, 1), sliced(db.get(), 1, 4, 1);
    const OdDbObjectId block = one.device->GetSpaceBlock();
    CFxScene& a = *one.device->GetScene();
    CFxScene& b = *sliced.device->GetScene();
    for (const OdDbObjectId& space : { block, db->getModelSpaceId() })
    {
      const CFxScene::Space* x = a.LaidOut(space);
      const CFxScene::Space* y = b.LaidOut(space);
      ASSERT_NE(x, nullptr);
      ASSERT_NE(y, nullptr);
      EXPECT_EQ(x->pending, y->pending);
      EXPECT_EQ(x->viewportOf.size(), y->viewportOf.size());
      ExpectSameGraphics(*y, *x);
      const CFxSpatialIndex::Box p = a.Bounds(space), q = b.Bounds(space);
      EXPECT_TRUE(p.minX == q.minX && p.minY == q.minY && p.maxX == q.maxX && p.maxY == q.maxY);
      for (std::size_t i = 0; i < y->records.size(); ++i)
        ASSERT_EQ(y->RecordOf(y->records[i].id), i);
    }
    EXPECT_EQ(sliced.Grab(), one.Grab());
    EXPECT_EQ(b.BuildCount(), a.BuildCount());
    ExpectSameGraphics(*b.SpaceOf(block), *a.SpaceOf(block));
  }
}

// The benchmark drawing laid out by four threads in slices of a thousand entities: the same
// records as one thread's, and its graphics once built those of the space built whole.
TEST(CFxPendingGraphics, ALargeSpaceLaidOutInSlicesIsTheSame)
{
  constexpr int kEntities = 30000;
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  const auto one = SceneOf(db.get(), 1000, 1);
  const auto sliced = SceneOf(db.get(), 1000, 4, 1000);
  const CFxScene::Space* x = one->LaidOut(db->getModelSpaceId());
  const CFxScene::Space* y = sliced->LaidOut(db->getModelSpaceId());
  EXPECT_EQ(Pending(*y), std::size_t(kEntities));
  EXPECT_EQ(x->pending, y->pending);
  ExpectSameGraphics(*y, *x);
  EXPECT_EQ(sliced->BuildCount(), 0u);
  ExpectSameGraphics(*sliced->SpaceOf(db->getModelSpaceId()), *SceneOf(db.get(), 0)->SpaceOf(db->getModelSpaceId()));
}

namespace {
// The host of the next tests: its progress meter counts, and its warnings are kept with the
// thread that gave them.
class WatchingServices : public rendertest::MeterServices
{
public:
  QStringList warnings;
  std::vector<std::thread::id> threads;
  void warning(const OdString& message) override
  {
    warnings << message.qstr();
    threads.push_back(std::this_thread::get_id());
  }
};
} // namespace

// Laid out by several threads, a large space shows its progress step by step, as one thread
// does, on the calling thread.
TEST(CFxPendingGraphics, ASpaceLaidOutInSlicesShowsItsProgress)
{
  static OdStaticRxObject<WatchingServices> services;
  OdDbDatabasePtr db = makeBenchmarkDrawing(30000);
  db->setAppServices(&services);
  {
    OdStaticRxObject<CFxScene> scene(db.get());
    scene.SetDeferralThreshold(1000);
    scene.SetLayoutThreads(4, 1000);
    scene.LaidOut(db->getModelSpaceId());
    EXPECT_EQ(services.meter.starts, 1);
    EXPECT_EQ(services.meter.stops, 1);
    EXPECT_EQ(services.meter.limit, 30);
    EXPECT_EQ(services.meter.steps, 30);
  }
  db->setAppServices(nullptr);
}

// What the builders of the slices have to tell the user (hatch patterns they do not know) is
// told on the calling thread once the slices are joined, once each, in the drawing's order.
TEST(CFxPendingGraphics, MessagesOfTheSlicesAreToldInOrderOnTheCallingThread)
{
  // Two hatches of patterns without definitions, of names no other test uses.
  QFile kind(QStringLiteral(VX_TEST_DATA_DIR "/kinds/hatch_unknown.dxf"));
  ASSERT_TRUE(kind.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(kind.readAll());
  const qsizetype from = text.indexOf(QStringLiteral("  0\nHATCH\n"));
  const qsizetype to = text.indexOf(QStringLiteral("  0\nENDSEC\n"), from);
  ASSERT_GT(from, 0);
  ASSERT_GT(to, from);
  QString second = text.mid(from, to - from);
  second.replace(QStringLiteral("\n  5\n30\n"), QStringLiteral("\n  5\nFF30\n"));
  second.replace(QStringLiteral("NOSUCH"), QStringLiteral("SLICED_SECOND"));
  text.insert(to, second);
  text.replace(from, to - from, text.mid(from, to - from).replace(QStringLiteral("NOSUCH"), QStringLiteral("SLICED_FIRST")));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile file(dir.filePath(QStringLiteral("two_hatches.dxf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
  file.close();

  static OdStaticRxObject<WatchingServices> services;
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(file.fileName()));
  for (int i = 0; i < 40; ++i)
    rendertest::addLine(db.get(), i, 0, i, 5);
  db->setAppServices(&services);
  {
    OdStaticRxObject<CFxScene> scene(db.get());
    scene.SetHostProgress(false);
    scene.SetDeferralThreshold(1);
    scene.SetLayoutThreads(4, 1);
    scene.LaidOut(db->getModelSpaceId());
    scene.SpaceOf(db->getModelSpaceId());
  }
  db->setAppServices(nullptr);
  ASSERT_EQ(services.warnings.size(), 2) << services.warnings.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(services.warnings[0].contains(QLatin1String("SLICED_FIRST")));
  EXPECT_TRUE(services.warnings[1].contains(QLatin1String("SLICED_SECOND")));
  for (const std::thread::id& thread : services.threads)
    EXPECT_EQ(thread, std::this_thread::get_id());
}

// The benchmark drawing: laid out, nothing is built but its boxes; the first picture of the whole
// drawing, whose entities are smaller than a pixel, builds none; a view of a corner builds what
// it shows; slices between events build the rest, each within its time.
TEST(CFxPendingGraphics, ALargeSpaceIsBuiltForItsViewFirstAndTheRestInSlices)
{
  constexpr int kEntities = 50000;
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  const auto whole = SceneOf(db.get(), 0);
  const CFxScene::Space* full = whole->SpaceOf(db->getModelSpaceId());
  const auto lazy = SceneOf(db.get(), kEntities / 2);
  CFxScene& scene = *lazy;
  const CFxScene::Space* space = scene.LaidOut(db->getModelSpaceId());
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(scene.BuildCount(), 0u);
  EXPECT_EQ(Pending(*space), std::size_t(kEntities));
  EXPECT_TRUE(scene.HasPending());
  // The bounds are known before the index is made (on a worker thread).
  const CFxSpatialIndex::Box a = scene.Bounds(db->getModelSpaceId()), b = full->index.Bounds();
  EXPECT_EQ(a.minX, b.minX);
  EXPECT_EQ(a.minY, b.minY);
  EXPECT_EQ(a.maxX, b.maxX);
  EXPECT_EQ(a.maxY, b.maxY);

  // The whole drawing (1000 x 50 units) on 500 pixels: every entity is a dot.
  QTransform all = QTransform::fromScale(0.5, -0.5);
  all.translate(0, -60);
  scene.SpaceForView(db->getModelSpaceId(), all, QRectF(0, 0, 500, 30));
  EXPECT_EQ(scene.BuildCount(), 0u);

  // Ten units square on 500 pixels: the entities there and only those.
  QTransform corner = QTransform::fromScale(50, -50);
  corner.translate(0, -10);
  scene.SpaceForView(db->getModelSpaceId(), corner, QRectF(0, 0, 500, 500));
  EXPECT_GT(scene.BuildCount(), 90u);
  EXPECT_LT(scene.BuildCount(), 200u);
  for (const OdDbObjectId& id : full->index.Intersecting({ 0.5, 0.5, 9.5, 9.5 }))
    EXPECT_FALSE(space->records[space->RecordOf(id.stub())].IsPending());

  // Slices of a millisecond or so; each returns while some are left.
  int slices = 0;
  QElapsedTimer clock;
  qint64 longest = 0;
  for (bool more = true; more; ++slices)
  {
    clock.start();
    more = scene.BuildPending(1.0);
    longest = std::max(longest, clock.elapsed());
  }
  EXPECT_GT(slices, 3);
  EXPECT_LT(longest, 200) << "a slice held the event loop up";
  EXPECT_FALSE(scene.HasPending());
  EXPECT_EQ(scene.BuildCount(), std::size_t(kEntities));
  // Reading the space takes the index in; nothing is built again.
  EXPECT_EQ(scene.SpaceOf(db->getModelSpaceId()), space);
  EXPECT_EQ(scene.BuildCount(), std::size_t(kEntities));
  EXPECT_EQ(scene.Bounds(db->getModelSpaceId()).maxX, b.maxX);
  ExpectSameGraphics(*space, *full);
}

// Changes while graphics are pending: an entity moved is built where it now is, appended and
// erased ones keep the drawing order, and nothing is built twice or lost.
TEST(CFxPendingGraphics, ChangesWhileGraphicsArePending)
{
  constexpr int kEntities = 2000;
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  const auto lazy = SceneOf(db.get(), 10);
  CFxScene& scene = *lazy;
  const CFxScene::Space* space = scene.LaidOut(db->getModelSpaceId());
  ASSERT_EQ(Pending(*space), std::size_t(kEntities));

  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  const std::vector<OdDbObjectId> ids = ms->entityIds();
  {
    OdDbLinePtr line = OdDbLine::cast(ids[5].openObject(OdDb::kForWrite));
    ASSERT_FALSE(line.isNull());
    line->setEndPoint(OdGePoint3d(500, 500, 0));
  }
  scene.Sync();
  const CFxScene::Record& moved = space->records[5];
  EXPECT_FALSE(moved.IsPending());
  EXPECT_EQ(moved.box, QRectF(QPointF(5, 0), QPointF(500, 500)));
  EXPECT_EQ(space->index.AtPoint(400, 400, 1).size(), 1u) << "the index follows the new box";
  EXPECT_EQ(Pending(*space), std::size_t(kEntities - 1));

  // A new line and an erased circle: the order is made again, pending ones built first.
  rendertest::addLine(db.get(), -10, -10, -20, -20);
  {
    OdDbEntityPtr circle = OdDbEntity::cast(ids[6].openObject(OdDb::kForWrite));
    circle->erase();
  }
  scene.Sync();
  EXPECT_FALSE(scene.HasPending());

  ExpectSameGraphics(*scene.SpaceOf(db->getModelSpaceId()), *SceneOf(db.get(), 0)->SpaceOf(db->getModelSpaceId()));
}

// The builder keeps what it learnt of one entity (its class's kinds, its plane's transformation)
// for the next ones. Entities of other kinds, planes and block contexts in a row must each be
// built as they are built alone: the space built in one pass, and laid out and completed, is
// the same as the one built entity by entity as they were appended.
TEST(CFxPendingGraphics, EntitiesInARowAreEachBuiltAsTheyAreAlone)
{
  OdDbDatabasePtr db = rendertest::newDrawing();
  const auto oneByOne = SceneOf(db.get(), 0);
  oneByOne->SpaceOf(db->getModelSpaceId());
  // A block of a circle and a line in its own plane, referenced scaled and turned.
  OdDbObjectId blockId;
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"PLANES"));
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    blockId = blocks->add(block);
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(3, 0, 0));
    c->setRadius(1);
    block->appendOdDbEntity(c);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(4, 1, 0));
    block->appendOdDbEntity(l);
  }
  const OdGeVector3d up(0, 0, 1), down(0, 0, -1), tilted(0.6, 0, 0.8);
  auto circle = [&](double x, const OdGeVector3d& normal) {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(x, 10, 0));
    c->setRadius(2);
    c->setNormal(normal);
    return OdDbEntityPtr(c);
  };
  auto arc = [&](double x, const OdGeVector3d& normal) {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setCenter(OdGePoint3d(x, 20, 0));
    a->setRadius(3);
    a->setStartAngle(0.3);
    a->setEndAngle(2.0);
    a->setNormal(normal);
    return OdDbEntityPtr(a);
  };
  auto text = [&](double x, const OdGeVector3d& normal) {
    OdDbTextPtr t = OdDbText::createObject();
    t->setPosition(OdGePoint3d(x, 30, 0));
    t->setHeight(2);
    t->setTextString(OdString(u"Row 12"));
    t->setNormal(normal);
    return OdDbEntityPtr(t);
  };
  auto reference = [&](double x) {
    OdDbBlockReferencePtr r = OdDbBlockReference::createObject();
    r->setBlockTableRecord(blockId);
    r->setPosition(OdGePoint3d(x, 40, 0));
    r->setScaleFactors(OdGeVector3d(2, 2, 2));
    r->setRotation(0.5);
    return OdDbEntityPtr(r);
  };
  auto tag = [&](double x) {
    OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::createObject();
    d->setPosition(OdGePoint3d(x, 50, 0));
    d->setHeight(1.5);
    d->setTag(OdString(u"TAG"));
    return OdDbEntityPtr(d);
  };
  std::vector<OdDbEntityPtr> row = { circle(10, up),    circle(10, down),  arc(20, tilted), arc(20, up),
                                           circle(30, tilted), text(40, down),   text(40, up),    reference(50),
                                           circle(60, up),     reference(70),    tag(80),         text(90, up),
                                           arc(95, down),      circle(99, up) };
  for (OdDbEntityPtr& e : row)
  {
    rendertest::addToModelSpace(db, e.get());
    e.release();
    oneByOne->Sync();   // each one built by a builder of its own
  }
  const CFxScene::Space* alone = oneByOne->SpaceOf(db->getModelSpaceId());
  ASSERT_EQ(alone->records.size(), row.size());
  const auto inOnePass = SceneOf(db.get(), 0);
  ExpectSameGraphics(*inOnePass->SpaceOf(db->getModelSpaceId()), *alone);
  const auto laidOut = SceneOf(db.get(), 1);
  laidOut->LaidOut(db->getModelSpaceId());
  while (laidOut->BuildPending(1000.0))
  {
  }
  ExpectSameGraphics(*laidOut->SpaceOf(db->getModelSpaceId()), *alone);
}

// The table of records by entity: every entity filed is found at its record through growth and
// wrapped probes, an entity filed again moves to its new record, and any other is not found.
TEST(CFxPendingGraphics, TheRecordIndexFindsEveryEntityFiledAndNoOther)
{
  // Addresses only: the index never reads through an id.
  static char stubs[3 * 5000];
  auto stub = [](std::size_t i) { return reinterpret_cast<OdDbStub*>(stubs + 3 * i); };
  CFxScene::Records records;
  CFxScene::RecordIndex index;
  EXPECT_EQ(index.Find(stub(0), records), CFxScene::kNoRecord);
  index.Reserve(10, records);   // grows past what was reserved
  for (std::size_t i = 0; i < 4000; ++i)
  {
    CFxScene::Record r;
    r.id = stub(i);
    records.push_back(r);
    index.Insert(std::uint32_t(i), records);
  }
  for (std::size_t i = 0; i < 4000; ++i)
    ASSERT_EQ(index.Find(stub(i), records), std::uint32_t(i));
  for (std::size_t i = 4000; i < 5000; ++i)
    ASSERT_EQ(index.Find(stub(i), records), CFxScene::kNoRecord);
  // The entity of record 7 filed again at the end.
  CFxScene::Record again;
  again.id = stub(7);
  records.push_back(again);
  index.Insert(std::uint32_t(records.size() - 1), records);
  EXPECT_EQ(index.Find(stub(7), records), std::uint32_t(records.size() - 1));
  EXPECT_EQ(index.Find(stub(8), records), 8u);
  index.Clear();
  EXPECT_EQ(index.Find(stub(8), records), CFxScene::kNoRecord);
  // Filed all at once, as a space just laid out files them: the same, the entity of record 7
  // at its later record.
  index.InsertAll(records);
  for (std::size_t i = 0; i < 4000; ++i)
    ASSERT_EQ(index.Find(stub(i), records), i == 7 ? std::uint32_t(records.size() - 1) : std::uint32_t(i));
  EXPECT_EQ(index.Find(stub(4500), records), CFxScene::kNoRecord);
}

// A space laid out with pending graphics makes its spatial index and files its records by
// entity only once the program is idle after a picture (beside the slices that build the rest)
// or when asked: a drawing a script quits at once makes neither. Asked first, each is made at
// once and answers as the index of a space built whole.
TEST(CFxPendingGraphics, ASpaceMakesItsIndexesOnlyOnceIdleOrAsked)
{
  constexpr int kEntities = 3000;
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  const OdDbObjectId block = db->getModelSpaceId();
  const auto whole = SceneOf(db.get(), 0);
  const CFxScene::Space* full = whole->SpaceOf(block);
  const std::vector<OdDbObjectId> corner = full->index.Intersecting({ 0.5, 0.5, 9.5, 9.5 });
  ASSERT_FALSE(corner.empty());

  // Never idle: nothing made on a worker; a look-up files the records here, and the bounds
  // are the boxes' own.
  {
    const auto lazy = SceneOf(db.get(), 1, 4, 256);
    const CFxScene::Space* space = lazy->LaidOut(block);
    ASSERT_NE(space, nullptr);
    EXPECT_TRUE(space->IndexPending());
    EXPECT_FALSE(space->indexJob.valid());
    EXPECT_FALSE(space->indexOfJob.valid());
    EXPECT_EQ(space->index.Size(), 0u);
    EXPECT_EQ(space->RecordOf(corner.front().stub()), full->RecordOf(corner.front().stub()));
    EXPECT_FALSE(space->indexJob.valid());
    EXPECT_EQ(lazy->Bounds(block).maxX, full->index.Bounds().maxX);
    // Read whole: the index made here, the same as the space built whole.
    EXPECT_EQ(lazy->SpaceOf(block), space);
    EXPECT_FALSE(space->IndexPending());
    EXPECT_EQ(space->index.Intersecting({ 0.5, 0.5, 9.5, 9.5 }), corner);
    ExpectSameGraphics(*space, *full);
  }
  // Painted, then idle: made by workers beside the slices, taken in when the space is read.
  {
    const auto lazy = SceneOf(db.get(), 1, 4, 256);
    const CFxScene::Space* space = lazy->LaidOut(block);
    QTransform view = QTransform::fromScale(50, -50);
    view.translate(0, -10);
    lazy->SpaceForView(block, view, QRectF(0, 0, 500, 500));
    EXPECT_FALSE(space->indexJob.valid());
    EXPECT_FALSE(space->indexOfJob.valid());
    lazy->BuildPending(0.0);
    EXPECT_FALSE(space->indexDue);
    EXPECT_FALSE(space->recordIndexDue);
    EXPECT_EQ(lazy->SpaceOf(block), space);
    EXPECT_FALSE(space->IndexPending());
    EXPECT_EQ(space->index.Intersecting({ 0.5, 0.5, 9.5, 9.5 }), corner);
    ExpectSameGraphics(*space, *full);
  }
}
