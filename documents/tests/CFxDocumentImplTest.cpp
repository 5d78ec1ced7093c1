// The document object: what its drawing's changes do to DBMOD, the transcript's length, the
// working set, and what closing leaves.
#include "BlockEntityCount.h"
#include "CFxCommand.h"
#include "CFxCommandStringEntry.h"
#include "CFxDatabase.h"
#include "CFxAlloc.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxUnderlayPages.h"
#include "CFxOverallWindow.h"
#include "CFxViewCanvas.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentInputImpl.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxInputQueue.h"
#include "CFxUserIOImpl.h"
#include "CFxWorkingSelectionSet.h"
#include "CFxObjectCache.h"
#include "DocumentsTestEnvironment.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdEdCommandStack.h"
#include "OdStaticRxObject.h"
#include "RegisteredCommands.h"

#include <QImage>
#include <QPainter>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

OdDbObjectId addLine(CFxDatabase* db)
{
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite).get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 1, 0));
  return model->appendOdDbEntity(line.get());
}

} // namespace

class DocumentObjectTest : public DocumentsTest
{
};

TEST_F(DocumentObjectTest, ChangesOfTheDrawingSetTheirModificationFlags)
{
  CFxDocument* doc = NewDrawing();
  ASSERT_NE(doc, nullptr);
  CFxDatabase* db = doc->GetFxDatabase();
  struct Case { const char* name; std::function<void()> change; short dbmod; };
  const OdDbObjectId line = addLine(db);
  db->setDBMOD(0);
  const Case cases[] = {
    { "entity modified", [&] { OdDbLine::cast(line.safeOpenObject(OdDb::kForWrite).get())->setStartPoint(OdGePoint3d(2, 0, 0)); }, 1 },
    { "layer modified", [&] {
        OdDbLayerTableRecord::cast(db->getLayerZeroId().safeOpenObject(OdDb::kForWrite).get())->setColorIndex(3); }, 1 },
    { "entity appended", [&] { addLine(db); }, 1 },
    { "entity erased", [&] { line.safeOpenObject(OdDb::kForWrite)->erase(true); }, 1 },
    { "header variable", [&] { db->setLTSCALE(2.0); }, 4 },
    { "point answered", [&] { db->setLASTPOINT(OdGePoint3d(1, 2, 0)); }, 0 },
  };
  for (const Case& c : cases) {
    db->setDBMOD(0);
    c.change();
    EXPECT_EQ(db->getDBMOD(), c.dbmod) << c.name;
  }
  // Flags add up.
  db->setDBMOD(0);
  db->setLTSCALE(3.0);
  addLine(db);
  EXPECT_EQ(db->getDBMOD(), 5);
}

TEST_F(DocumentObjectTest, LinetypeScaleChangeTellsWhetherTheModelIsRebuilt)
{
  CFxDocument* doc = NewDrawing();
  CFxDatabase* db = doc->GetFxDatabase();
  for (OdInt16 regen : { 0, 1 }) {
    db->setREGENMODE(regen);
    m_services.printed.clear();
    db->setLTSCALE(regen + 5.0);
    EXPECT_TRUE(m_services.printed.contains(regen ? QStringLiteral("\nRebuilding model.") : QStringLiteral("\nRebuild queued.")))
        << m_services.printed.join('|').toStdString();
  }
}

TEST_F(DocumentObjectTest, ReattachingKeepsTheDocumentAndStartsUnmodified)
{
  CFxDocument* doc = NewDrawing();
  CFxDocumentImpl* impl = static_cast<CFxDocumentImpl*>(doc);
  CFxDatabasePtr first(doc->GetFxDatabase());
  addLine(first.get());
  CFxDatabasePtr second = CFxDatabase::cast(host().createDatabase(true, OdDb::kMetric).get());
  m_reactor.events.clear();
  // With timing on, the attachment is measured under its own name.
  CFxIncrementalTimerManager::clear();
  CFxIncrementalTimerManager::enable(true);
  impl->AttachDatabase(second.get());
  CFxIncrementalTimerManager::enable(false);
  const std::vector<CFxIncrementalTimerManager::Entry> timers = CFxIncrementalTimerManager::entries();
  CFxIncrementalTimerManager::clear();
  const auto attach = std::find_if(timers.begin(), timers.end(), [](const CFxIncrementalTimerManager::Entry& e) {
    return e.label.toQString() == QLatin1String("Attach database");
  });
  ASSERT_NE(attach, timers.end());
  EXPECT_EQ(attach->runs, 1);
  EXPECT_FALSE(attach->running);
  EXPECT_EQ(doc->GetFxDatabase(), second.get());
  EXPECT_EQ(second->getDBMOD(), 0);
  EXPECT_EQ(m_reactor.events, (QStringList{ "Detached 0", "Attached 0" }));
  // The first drawing no longer reports to the document.
  first->setDBMOD(0);
  addLine(first.get());
  EXPECT_EQ(second->getDBMOD(), 0);
}

// Asked for the classes of its histories and of its layout-manager reactor, the document
// answers as itself, with a reference for the caller; a class it is not answers nothing.
TEST_F(DocumentObjectTest, QueryXAnswersTheHistoriesAndTheLayoutManagerReactor)
{
  CFxDocument* doc = NewDrawing();
  auto* impl = static_cast<CFxDocumentImpl*>(doc);
  std::vector<OdRxClass*> made;
  for (const char16_t* name : { u"CFxInputContextReactor", u"CFxLayoutManagerReactor", u"SomethingElse" })
    if (!odrxGetClass(OdString(name)))
      made.push_back(newOdRxClass(OdString(name), OdRxObject::desc(), nullptr, 0, 0, 0, OdString(), OdString()));
  for (const char16_t* name : { u"CFxInputContextReactor", u"CFxLayoutManagerReactor" }) {
    const auto before = doc->numRefs();
    OdRxObject* answer = impl->queryX(odrxGetClass(OdString(name)));
    ASSERT_NE(answer, nullptr) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(answer, static_cast<OdRxObject*>(doc));
    EXPECT_EQ(doc->numRefs(), before + 1);
    answer->release();
  }
  EXPECT_NE(dynamic_cast<CFxInputContextReactor*>(static_cast<CFxDocument*>(impl)), nullptr);
  EXPECT_EQ(impl->queryX(odrxGetClass(OdString(u"SomethingElse"))), nullptr);
  for (OdRxClass* c : made)
    deleteOdRxClass(c);
}

TEST_F(DocumentObjectTest, TheTranscriptKeepsTheLastHundredLines)
{
  CFxDocument* doc = NewDrawing();
  QStringList lines;
  for (int i = 0; i < 150; ++i)
    lines << QString::number(i);
  doc->GetTranscript()->setPlainText(lines.join(QLatin1Char('\n')));
  const QStringList kept = doc->GetCommandLineText().toQString().split(QLatin1Char('\n'));
  EXPECT_EQ(kept.size(), 100);
  EXPECT_EQ(kept.first(), QStringLiteral("50"));
}

TEST_F(DocumentObjectTest, WorkingSetAnnouncesItsFirstEntityAndLosesErasedOnes)
{
  CFxDocument* doc = NewDrawing();
  CFxWorkingSelectionSet* set = static_cast<CFxDocumentImpl*>(doc)->GetWorkingSelectionSet();
  QStringList events;
  set->SetObserver([&](CFxWorkingSelectionSet::Event e, const OdDbObjectId&) { events << QString::number(e); });
  const OdDbObjectId a = addLine(doc->GetFxDatabase());
  const OdDbObjectId b = addLine(doc->GetFxDatabase());
  EXPECT_TRUE(set->Append(a));
  EXPECT_TRUE(set->Append(b));
  EXPECT_TRUE(set->Append(b));
  EXPECT_EQ(events, (QStringList{ "0", "2", "1", "2" }));
  // Each member's graphics cache item says it is in the working set, and the graphics model
  // has the views draw it marked.
  auto inWorkingSet = [](const OdDbObjectId& id) {
    const OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    CFxObjectCache* cache = CFxObjectCache::Get(object.get(), false);
    auto* item = cache ? static_cast<CFxGsModelCache*>(cache->GetCacheItem(CFxGsModelCache::Type())) : nullptr;
    return item && item->IsInWorkingSet();
  };
  EXPECT_TRUE(inWorkingSet(a));
  EXPECT_TRUE(inWorkingSet(b));
  events.clear();
  a.safeOpenObject(OdDb::kForWrite)->erase(true);
  EXPECT_FALSE(set->Contains(a));
  EXPECT_FALSE(inWorkingSet(a));
  EXPECT_EQ(events, (QStringList{ "3" }));
  // Un-erasing does not bring it back.
  a.openObject(OdDb::kForWrite, true)->erase(false);
  EXPECT_FALSE(set->Contains(a));
  EXPECT_EQ(set->Count(), 1u);
  set->Clear();
  EXPECT_FALSE(inWorkingSet(b));
  set->SetObserver(nullptr);
}

// PDFFRAME is a variable of the drawing; changing it paints the view anew once pages of PDF
// underlays are held (their frames follow it), and leaves the picture alone before.
TEST_F(DocumentObjectTest, PdfFrameRedrawsTheViewOnceUnderlayPagesAreHeld)
{
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDatabase* db = doc->GetFxDatabase();
  // The document's device painting a view widget of its own.
  CFxOverallWindow widget(nullptr, nullptr, false);
  widget.resize(200, 200);
  CFxDisplayDeviceImpl* device = doc->GetFxDisplayDevice();
  ASSERT_NE(device, nullptr);
  device->BindWidget(&widget);
  struct Unbind
  {
    CFxDisplayDeviceImpl* device;
    ~Unbind() { device->BindWidget(nullptr); }
  } unbind{ device };
  widget.grab();
  const auto paint = [&] {
    widget.grab();
    return widget.Canvas().GetLastPaint().full;
  };
  ASSERT_FALSE(CFxUnderlayPages::HoldsPages()) << "another test left pages";
  EXPECT_EQ(db->getPDFFRAME(), 1);
  db->setPDFFRAME(0);
  EXPECT_EQ(db->getPDFFRAME(), 0);
  EXPECT_FALSE(paint()) << "painted anew with no page held";

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  {
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
  }
  CFxUnderlayPages::Get(pdf, 0);
  ASSERT_TRUE(CFxUnderlayPages::WaitForRendering(300000));
  ASSERT_TRUE(CFxUnderlayPages::HoldsPages());
  paint();
  EXPECT_FALSE(paint());
  db->setPDFFRAME(2);
  EXPECT_TRUE(paint()) << "not painted anew with a page held";
}

// The last reference of a document gives the memory pools' free space back.
TEST_F(DocumentObjectTest, ADocumentGoingGivesThePoolsFreeSpaceBack)
{
  struct CountingPools : CFxAlloc
  {
    int shrinks = 0;
    bool ShrinkPools() override { ++shrinks; return true; }
    int InitPool() override { return 0; }
    void FreePool() override {}
    void* Allocate(size_t size) override { return std::malloc(size ? size : 1); }
    void Free(void* block) override { std::free(block); }
  };
  // Blocks drawn from it may outlive the test: it lives for the process.
  static CountingPools pools;
  CFxAlloc* before = GetFxAlloc();
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  m_manager.CloseDocument(doc.get());
  SetFxAlloc(&pools);
  pools.shrinks = 0;
  doc.release();
  EXPECT_EQ(pools.shrinks, 1);
  SetFxAlloc(before);
}

TEST_F(DocumentObjectTest, ClosingLeavesADetachedDocumentThatIsNotAlive)
{
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  EXPECT_TRUE(doc->IsAlive());
  EXPECT_EQ(doc->baseDatabase(), doc->GetFxDatabase());
  // A command defined by one of the document's LISP programs.
  struct LispDefined : OdEdCommand {
    OdString group;
    const OdString groupName() const override { return group; }
    const OdString globalName() const override { return OdString(u"C:VXCLOSETEST"); }
    void execute(OdEdCommandContext*) override {}
  };
  OdStaticRxObject<LispDefined> defined;
  defined.group = CFxCommand::GetLISPGroupName(doc.get()).toOdString();
  odedRegCmds()->addCommand(&defined);
  m_manager.CloseDocument(doc.get());
  // Still held here, the closed document runs none of its LISP commands any more.
  EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString(u"C:VXCLOSETEST")).isNull());
  EXPECT_FALSE(doc->IsAlive());
  EXPECT_EQ(doc->GetFxDatabase(), nullptr);
  EXPECT_EQ(doc->baseDatabase(), nullptr);
  // A closing document is never loaded again.
  CFxDocumentRequest load;
  load.kind = CFxDocumentRequest::kCreateDrawing;
  load.document = doc.get();
  EXPECT_EQ(m_manager.NewDocument(CFxString(), load, OdString(), CFxString()), nullptr);
}

TEST_F(DocumentObjectTest, ADisplayDeviceShowsTheDrawingExactlyWhileOneIsAttached)
{
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDisplayDeviceImpl* device = doc->GetFxDisplayDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetDatabase(), doc->GetFxDatabase());
  EXPECT_EQ(device->GetSpaceBlock(), doc->GetFxDatabase()->getModelSpaceId());

  // A red line across model space is painted by the device once it is in view.
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(doc->GetFxDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite).get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(100, 100, 0));
  line->setColorIndex(1);
  model->appendOdDbEntity(line.get());
  model.release();
  line.release();
  device->GetActiveView()->SetDeviceSize(QSize(200, 200));
  device->TakeChanges();
  ASSERT_TRUE(device->ZoomExtents());
  QImage picture(200, 200, QImage::Format_RGB32);
  {
    QPainter painter(&picture);
    device->Paint(painter, picture.rect());
  }
  int red = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      red += picture.pixelColor(x, y) == QColor(Qt::red);
  EXPECT_GT(red, 100);

  // Another drawing gets a device of its own; a closed document has none.
  CFxDatabasePtr second = CFxDatabase::cast(host().createDatabase(true, OdDb::kMetric).get());
  doc->AttachDatabase(second.get());
  ASSERT_NE(doc->GetFxDisplayDevice(), nullptr);
  EXPECT_EQ(doc->GetFxDisplayDevice()->GetDatabase(), second.get());
  m_manager.CloseDocument(doc.get());
  EXPECT_EQ(doc->GetFxDisplayDevice(), nullptr);
}

// The display device shows the layout its drawing switches to (an empty sheet first gets the
// viewports of a new sheet); another drawing's switch, and any switch after the closing step,
// leave the document alone.
TEST_F(DocumentObjectTest, TheDeviceFollowsTheLayoutsOfItsOwnDrawingOnly)
{
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDatabasePtr db(doc->GetFxDatabase());
  CFxDisplayDeviceImpl* device = doc->GetFxDisplayDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_FALSE(device->IsPaperSpace());
  const OdDbObjectId sheet = db->findLayoutNamed(OdString(u"Layout1"));
  ASSERT_FALSE(sheet.isNull());
  ASSERT_EQ(BlockEntityCount(db->getPaperSpaceId()), 0);

  db->setCurrentLayout(sheet);
  EXPECT_EQ(doc->GetFxDisplayDevice(), device);
  EXPECT_TRUE(device->IsPaperSpace());
  EXPECT_EQ(device->GetSpaceBlock(), db->getPaperSpaceId());
  EXPECT_EQ(BlockEntityCount(db->getPaperSpaceId()), 2);

  CFxDatabasePtr other = CFxDatabase::cast(host().createDatabase(true, OdDb::kMetric).get());
  other->setCurrentLayout(other->findLayoutNamed(OdString(u"Layout1")));
  other->setCurrentLayout(other->findLayoutNamed(OdString(u"Model")));
  EXPECT_TRUE(device->IsPaperSpace());
  EXPECT_EQ(BlockEntityCount(other->getPaperSpaceId()), 0);

  // TILEMODE takes the drawing back to model space, and the device with it.
  db->setTILEMODE(true);
  EXPECT_FALSE(device->IsPaperSpace());
  EXPECT_EQ(device->GetSpaceBlock(), db->getModelSpaceId());

  m_manager.CloseDocument(doc.get());
  db->setCurrentLayout(sheet);
  EXPECT_EQ(doc->GetFxDisplayDevice(), nullptr);
}

namespace {

// Documents made while it lives get the program's interactive input.
struct InteractiveInput
{
  InteractiveInput() { CFxDocumentInput::SetMaker(&CFxDocumentInputImpl::Create); }
  ~InteractiveInput() { CFxDocumentInput::SetMaker(nullptr); }
};

// What Up (previous) or Down shows at the command line.
QString Recall(CFxDocument* doc, bool previous)
{
  CFxString text;
  EXPECT_TRUE(doc->RecallInput(previous, text));
  return text.toQString();
}

} // namespace

TEST_F(DocumentObjectTest, AnswersTypedAtPromptsAreRecalledAtTheNextPromptOfTheirKind)
{
  InteractiveInput installed;
  CFxDocument* doc = NewDrawing();
  CFxDocumentInputImpl* input = CFxDocumentInputImpl::Of(doc);
  ASSERT_NE(input, nullptr);
  // The document hands out its input engine and its pickfirst set.
  EXPECT_EQ(doc->GetFxUserIO(), static_cast<CFxUserIO*>(&input->Engine()));
  EXPECT_EQ(doc->GetUserIO(), input->UserIO());
  EXPECT_EQ(doc->GetMainSelectionSet(), input->Site().PickfirstSet());
  CFxUserIOImpl& io = input->Engine();
  doc->GetFxDatabase()->setAUNITS(0);
  doc->GetFxDatabase()->setAUPREC(0);

  OdGePoint3d p;
  double distance = 0.0, angle = 0.0;
  io.PostInput(QStringLiteral("3,4\n"));
  ASSERT_EQ(io.GetPoint(QStringLiteral("First point"), nullptr, nullptr, p), 5100);
  io.PostInput(QStringLiteral("2.5\n"));
  ASSERT_EQ(io.GetDistance(QStringLiteral("Distance"), nullptr, nullptr, distance), 5100);
  io.PostInput(QStringLiteral("30\n"));
  ASSERT_EQ(io.GetAngle(QStringLiteral("Angle"), nullptr, nullptr, angle), 5100);
  io.PostInput(QString(CFxInputQueue::kCancel));
  ASSERT_EQ(io.GetPoint(QStringLiteral("Cancelled point"), nullptr, nullptr, p), -5002);

  // At the next point prompt Up shows the typed point (the cancelled prompt left nothing), and
  // the recalled text sent as it is gives the same point; Down past the newest shows nothing.
  QString atPoint, atPointDown, atDistance, atAngle;
  // The recalled point is marked in the view as the last point while the prompt waits.
  QColor marked, markedAfterDown;
  const auto markAt = [&] {
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    io.DrawTrackers(painter, QTransform::fromTranslate(17, 16));   // (3,4) at pixel (20,20)
    painter.end();
    return image.pixelColor(20, 20);
  };
  QTimer::singleShot(0, [&] {
    atPoint = Recall(doc, true);
    marked = markAt();
    atPointDown = Recall(doc, false);
    markedAfterDown = markAt();
    io.PostInput(atPoint + QLatin1Char('\n'));
  });
  ASSERT_EQ(io.GetPoint(QStringLiteral("Next point"), nullptr, nullptr, p), 5100);
  EXPECT_EQ(atPoint, QStringLiteral("3.0000,4.0000,0.0000"));  // in the drawing's units
  EXPECT_EQ(atPointDown, QString());
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_EQ(marked, QColor(255, 64, 64));
  EXPECT_EQ(markedAfterDown, QColor(Qt::white)) << "nothing recalled: nothing marked";

  // Each kind of prompt recalls its own kind: the distance, the angle in the drawing's units.
  QTimer::singleShot(0, [&] {
    atDistance = Recall(doc, true);
    io.PostInput(QString(CFxInputQueue::kCancel));
  });
  io.GetDistance(QStringLiteral("Distance"), nullptr, nullptr, distance);
  QTimer::singleShot(0, [&] {
    atAngle = Recall(doc, true);
    io.PostInput(QString(CFxInputQueue::kCancel));
  });
  io.GetAngle(QStringLiteral("Angle"), nullptr, nullptr, angle);
  EXPECT_EQ(atDistance, QStringLiteral("2.5"));
  EXPECT_EQ(atAngle, QStringLiteral("30"));

  // Once the drawing is detached the history no longer listens to the prompts (a point can no
  // longer be asked at all: the prompt fails at once, its typed answer left unread).
  static_cast<CFxDocumentImpl*>(doc)->DetachDatabase();
  io.PostInput(QStringLiteral("7\n"));
  ASSERT_EQ(io.GetDistance(QStringLiteral("Distance"), nullptr, nullptr, distance), 5100);
  EXPECT_EQ(distance, 7.0);
  const auto& distances = static_cast<CFxDocumentImpl*>(doc)->GetInputList(CFxCommandsHistoryImpl::kListDistance);
  ASSERT_EQ(distances.Size(), 1u) << "7 was not heard";
  io.PostInput(QStringLiteral("7,7\n"));
  EXPECT_EQ(io.GetPoint(QStringLiteral("Point"), nullptr, nullptr, p), -5001);
  const auto& points = static_cast<CFxDocumentImpl*>(doc)->GetInputList(CFxCommandsHistoryImpl::kListPoint);
  ASSERT_EQ(points.Size(), 1u);
  EXPECT_TRUE(points.At(0)->getPoint3d().isEqualTo(OdGePoint3d(3, 4, 0)));
}

TEST_F(DocumentObjectTest, ARememberedKeywordIsRecalledOnlyWhereThePromptOffersIt)
{
  InteractiveInput installed;
  CFxDocument* doc = NewDrawing();
  CFxUserIOImpl& io = CFxDocumentInputImpl::Of(doc)->Engine();
  const auto keywords = [&](const char* list) {
    CFxKeywordArray k;
    CFxKeywordArray::ParseKeywordList(QString::fromUtf8(list), k);
    io.SetKeywords(0, k);
  };
  QString result;
  keywords("Line Circle");
  io.PostInput(QStringLiteral("ci\n"));
  ASSERT_EQ(io.GetKeyword(QStringLiteral("Kind"), QString(), result), 5100);

  // Shown as the waiting prompt names it; a prompt without it recalls nothing.
  QString offered, notOffered;
  keywords("Arc Circle");
  QTimer::singleShot(0, [&] {
    offered = Recall(doc, true);
    io.PostInput(QString(CFxInputQueue::kCancel));
  });
  io.GetKeyword(QStringLiteral("Kind"), QString(), result);
  keywords("Arc Spline");
  QTimer::singleShot(0, [&] {
    notOffered = Recall(doc, true);
    io.PostInput(QString(CFxInputQueue::kCancel));
  });
  io.GetKeyword(QStringLiteral("Kind"), QString(), result);
  EXPECT_EQ(offered, QStringLiteral("Circle"));
  EXPECT_EQ(notOffered, QString());
}

namespace {

// A document's input that writes down what the document asks of it when the drawing changes
// layout.
class LayoutInputRecorder : public CFxDocumentInput
{
public:
  explicit LayoutInputRecorder(QStringList* log) : m_log(log) {}
  OdDbUserIO* UserIO() override { return nullptr; }
  void AddInputContextReactor(CFxInputContextReactor*) override {}
  void RemoveInputContextReactor(CFxInputContextReactor*) override {}
  bool LocalKeyword(const QString&, QString&) const override { return false; }
  void ClearPickfirst() override { *m_log << QStringLiteral("clear pickfirst"); }
  void ResetCurrentInputContext() override { *m_log << QStringLiteral("reset context"); }

private:
  QStringList* m_log;
};
} // namespace

// Leaving a layout of the document's own drawing empties the pickfirst set; arriving in the new
// one clears the state flag of the current prompt's input context. Another drawing's layout
// changes ask nothing of this document's input.
TEST_F(DocumentObjectTest, LayoutChangesEmptyThePickfirstSetAndResetTheInputContext)
{
  QStringList log;
  CFxDocumentInput::SetMaker([&log](CFxDocument*) { return std::make_unique<LayoutInputRecorder>(&log); });
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDocumentInput::SetMaker(nullptr);
  CFxDatabasePtr db(doc->GetFxDatabase());
  const OdDbObjectId sheet = db->findLayoutNamed(OdString(u"Layout1"));
  ASSERT_FALSE(sheet.isNull());
  log.clear();

  db->setCurrentLayout(sheet);
  EXPECT_EQ(log, (QStringList{"clear pickfirst", "reset context"}));

  log.clear();
  CFxDatabasePtr other = CFxDatabase::cast(host().createDatabase(true, OdDb::kMetric).get());
  other->setCurrentLayout(other->findLayoutNamed(OdString(u"Layout1")));
  EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char(',')).toStdString();

  db->setCurrentLayout(db->findLayoutNamed(OdString(u"Model")));
  EXPECT_EQ(log, (QStringList{"clear pickfirst", "reset context"}));
  m_manager.CloseDocument(doc.get());
}

namespace {
// A document's input whose user always wants the regeneration broken off; it counts the looks.
class ImpatientInput : public CFxDocumentInput
{
public:
  OdDbUserIO* UserIO() override { return nullptr; }
  void AddInputContextReactor(CFxInputContextReactor*) override {}
  void RemoveInputContextReactor(CFxInputContextReactor*) override {}
  bool LocalKeyword(const QString&, QString&) const override { return false; }
  bool CheckRegenAbort() override
  {
    ++looks;
    return true;
  }
  int looks = 0;
};
} // namespace

// A regeneration at the idle prompt, with no command running, is broken off when the user acts,
// as one inside a command is.
TEST_F(DocumentObjectTest, ARegenerationWithNoCommandRunningLooksAtTheUsersInput)
{
  ImpatientInput* input = nullptr;
  CFxDocumentInput::SetMaker([&input](CFxDocument*) {
    auto made = std::make_unique<ImpatientInput>();
    input = made.get();
    return made;
  });
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDocumentInput::SetMaker(nullptr);
  ASSERT_NE(input, nullptr);
  CFxDatabasePtr db(doc->GetFxDatabase());
  for (int i = 0; i < 4 * 64; ++i)
    addLine(db.get());
  ASSERT_FALSE(doc->IsCommandActive());
  CFxDisplayDeviceImpl* device = doc->GetFxDisplayDevice();
  ASSERT_NE(device, nullptr);
  device->Regenerate();
  EXPECT_GT(input->looks, 0) << "the input was not looked at";
  EXPECT_TRUE(device->WasRegenerationAborted());
  m_manager.CloseDocument(doc.get());
}

namespace {
// A document's input that writes down what the document asks of it when the drawing's
// coordinate system or viewport changes and when the drawing is detached.
class FrameInputRecorder : public CFxDocumentInput
{
public:
  explicit FrameInputRecorder(QStringList* log) : m_log(log) {}
  OdDbUserIO* UserIO() override { return nullptr; }
  void AddInputContextReactor(CFxInputContextReactor*) override {}
  void RemoveInputContextReactor(CFxInputContextReactor*) override {}
  bool LocalKeyword(const QString&, QString&) const override { return false; }
  void InvalidateFrames() override { *m_log << QStringLiteral("invalidate"); }
  void RestartQuiescentState() override { *m_log << QStringLiteral("restart"); }
  void ReleaseInputState() override { *m_log << QStringLiteral("release"); }
  void FireQuiescentState(bool idle) override { *m_log << (idle ? QStringLiteral("idle") : QStringLiteral("busy")); }

private:
  QStringList* m_log;
};
} // namespace

TEST_F(DocumentObjectTest, CoordinateSystemAndViewportChangesReachTheInputAndDetachingReleasesIt)
{
  QStringList log;
  CFxDocumentInput::SetMaker([&log](CFxDocument*) { return std::make_unique<FrameInputRecorder>(&log); });
  CFxDocumentImplPtr doc(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDocumentInput::SetMaker(nullptr);
  CFxDatabasePtr db(doc->GetFxDatabase());
  const struct
  {
    const char* name;
    std::function<void()> change;
    QStringList asked;
  } cases[] = {
    { "ELEVATION", [&] { db->setELEVATION(5.0); }, { "invalidate" } },
    { "UCSORG", [&] { db->setUCSORG(OdGePoint3d(1, 2, 0)); }, { "invalidate" } },
    { "CVPORT", [&] { db->setCVPORT(3); }, { "invalidate", "restart" } },
    { "LTSCALE", [&] { db->setLTSCALE(2.0); }, {} },
  };
  for (const auto& c : cases) {
    log.clear();
    c.change();
    EXPECT_EQ(log, c.asked) << c.name;
  }
  log.clear();
  m_manager.CloseDocument(doc.get());
  EXPECT_TRUE(log.contains(QStringLiteral("release"))) << log.join(QLatin1Char(',')).toStdString();
}

TEST_F(DocumentObjectTest, ACommandLeavesTheIdleStateAndActivationEntersIt)
{
  QStringList log;
  CFxDocumentInput::SetMaker([&log](CFxDocument*) { return std::make_unique<FrameInputRecorder>(&log); });
  CFxDocumentImplPtr first(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDocumentImplPtr second(static_cast<CFxDocumentImpl*>(NewDrawing()));
  CFxDocumentInput::SetMaker(nullptr);
  RegisteredCommands commands({ QStringLiteral("VXIDLETEST") });

  // A command run at the idle prompt: busy while it runs, idle after it.
  log.clear();
  CFxCommandStringEntry::StartCommandParser(true, second.get(), nullptr,
                                            OdResBuf::newRb(OdResBuf::kRtString, OdString(u"VXIDLETEST")));
  EXPECT_EQ(log, (QStringList{ "busy", "idle" }));
  // The document made active starts idle; activating the active one again says nothing.
  log.clear();
  m_manager.SetActiveDocument(first.get());
  EXPECT_EQ(log, QStringList{ "idle" });
  log.clear();
  m_manager.SetActiveDocument(first.get());
  EXPECT_TRUE(log.isEmpty());
  m_manager.CloseDocument(second.get());
  m_manager.CloseDocument(first.get());
}
