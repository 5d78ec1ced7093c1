// The drawing of the command line read on a worker thread while the program starts: the
// start-up document's read takes it when it reads the same, unchanged file the same way, and
// reads the file itself otherwise, with the same result and the same messages.
#include "CFxStartupDrawingRead.h"
#include "TestSupport.h"
#include "CFxDrawingOpener.h"
#include "CFxDatabaseImpl.h"
#include "HostServicesFixture.h"
#include "BlockEntityCount.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace
{
// Writes a DXF drawing with the number of lines in model space, and a centred text whose
// position the open puts right (its alignment point is the centre).
bool writeDrawing(const QString& path, int lines)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite).get());
  for (int i = 0; i < lines; ++i)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(i, 0, 0));
    line->setEndPoint(OdGePoint3d(i, 1, 0));
    model->appendOdDbEntity(line);
  }
  OdDbTextPtr text = OdDbText::createObject();
  text->setTextString(OdString(u"centred"));
  text->setHeight(2.0);
  text->setHorizontalMode(OdDb::kTextCenter);
  text->setAlignmentPoint(OdGePoint3d(50, 20, 0));
  text->setPosition(OdGePoint3d(0, 0, 0));
  model->appendOdDbEntity(text);
  model.release();
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out->data()) == out->data().size();
}

class StartupDrawingReadTest : public HostServicesTest
{
public:
  void SetUp() override
  {
    HostServicesTest::SetUp();
    m_classes.emplace();
    m_path = m_dir.filePath(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(writeDrawing(m_path, 3));
  }
  void TearDown() override
  {
    CFxStartupDrawingRead::Drop();
    m_classes.reset();
  }

  // The host's read of the file as the start-up document's open makes it, with the opener's
  // messages logged.
  OdDbDatabasePtr open(const QString& path, QStringList* log = nullptr, const OdString& password = OdString())
  {
    CFxDrawingOpener::Services services = CFxDrawingOpener::ServicesFor(&hs());
    services.messageBox = [log](const QString& text, const QString& caption, unsigned) {
      if (log)
        *log << text + QLatin1Char('|') + caption;
      return 0;
    };
    services.printLine = [log](const QString& text) {
      if (log)
        *log << text;
    };
    services.isWritable = [](const QString&) { return true; };
    return CFxDrawingOpener(services).Read(OdRdFileBuf::createObject(OdString(path)).get(), password);
  }

  std::optional<ProgramDrawingClasses> m_classes;
  QTemporaryDir m_dir;
  QString m_path;
};
} // namespace

TEST_F(StartupDrawingReadTest, TheStartUpOpenTakesTheDrawingReadOnTheWorker)
{
  const CFxStartupDrawingRead::Counts before = CFxStartupDrawingRead::GetCounts();
  ASSERT_TRUE(CFxStartupDrawingRead::Start(&hs(), m_path));
  OdDbDatabasePtr db;
  {
    CFxStartupDrawingRead::TakeScope scope;
    db = open(m_path);
  }
  ASSERT_FALSE(db.isNull());
  const CFxStartupDrawingRead::Counts after = CFxStartupDrawingRead::GetCounts();
  // Read once, on the worker: the open's own engine read did not run.
  EXPECT_EQ(after.started, before.started + 1);
  EXPECT_EQ(after.taken, before.taken + 1);
  EXPECT_EQ(after.dropped, before.dropped);
  // The same drawing as a read of the open's own gives.
  OdDbDatabasePtr plain = open(m_path);
  ASSERT_FALSE(plain.isNull());
  EXPECT_NE(dynamic_cast<CFxDatabaseImpl*>(db.get()), nullptr);
  EXPECT_EQ(db->appServices(), &hs());
  EXPECT_EQ(BlockEntityCount(db->getModelSpaceId()), 4);
  EXPECT_EQ(db->getFilename(), plain->getFilename());
  EXPECT_EQ(db->handseed().value(), plain->handseed().value());
  EXPECT_EQ(db->originalFileVersion(), plain->originalFileVersion());
  // The centred text is where the open's own read puts it.
  auto textOf = [](OdDbDatabase* drawing) {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(drawing->getModelSpaceId().safeOpenObject().get());
    for (OdDbBlockTableRecordIteratorPtr it = model->newIterator(); !it->done(); it->step())
      if (OdDbTextPtr text = OdDbText::cast(it->entity().get()); !text.isNull())
        return text->position();
    return OdGePoint3d(-1, -1, -1);
  };
  EXPECT_NE(textOf(plain.get()), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(textOf(db.get()), textOf(plain.get()));
}

// The scope's use of the wait runs once, before the first read takes the drawing, and only
// while the worker still reads; a drawing read already is taken without it.
TEST_F(StartupDrawingReadTest, TheWaitIsUsedOnceWhileTheWorkerStillReads)
{
  EXPECT_FALSE(CFxStartupDrawingRead::IsReading());
  // Large enough that the worker is most likely still reading when the open asks.
  const QString large = m_dir.filePath(QStringLiteral("large.dxf"));
  ASSERT_TRUE(writeDrawing(large, 20000));
  const int takenBefore = CFxStartupDrawingRead::GetCounts().taken;
  ASSERT_TRUE(CFxStartupDrawingRead::Start(&hs(), large));
  int used = 0;
  bool beforeTheTake = true;
  OdDbDatabasePtr db;
  {
    CFxStartupDrawingRead::TakeScope scope([&] {
      ++used;
      beforeTheTake = beforeTheTake && CFxStartupDrawingRead::GetCounts().taken == takenBefore;
    });
    db = open(large);
    // Later reads in the scope read for themselves and do not use the wait.
    EXPECT_FALSE(open(large).isNull());
  }
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(BlockEntityCount(db->getModelSpaceId()), 20001);
  EXPECT_LE(used, 1);
  EXPECT_TRUE(beforeTheTake);
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().taken, takenBefore + 1);
  EXPECT_FALSE(CFxStartupDrawingRead::IsReading());

  // The worker done before the open asks: nothing to wait for, nothing used.
  const CFxStartupDrawingRead::Counts before = CFxStartupDrawingRead::GetCounts();
  ASSERT_TRUE(CFxStartupDrawingRead::Start(&hs(), m_path));
  vxtest::waitUntil([] { return !CFxStartupDrawingRead::IsReading(); }, 10);
  ASSERT_FALSE(CFxStartupDrawingRead::IsReading());
  used = 0;
  {
    CFxStartupDrawingRead::TakeScope scope([&] { ++used; });
    EXPECT_FALSE(open(m_path).isNull());
  }
  EXPECT_EQ(used, 0);
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().taken, before.taken + 1);
}

// While the worker reads, the program goes on with drawings of its own (the engine's classes,
// object pool and reactor table, the extents cache are shared): both read what they read.
TEST_F(StartupDrawingReadTest, OtherDrawingsAreReadWhileTheWorkerReads)
{
  ASSERT_TRUE(writeDrawing(m_path, 4000));
  const QString other = m_dir.filePath(QStringLiteral("other.dxf"));
  ASSERT_TRUE(writeDrawing(other, 300));
  const CFxStartupDrawingRead::Counts before = CFxStartupDrawingRead::GetCounts();
  ASSERT_TRUE(CFxStartupDrawingRead::Start(&hs(), m_path));
  for (int i = 0; i < 5; ++i)
  {
    OdDbDatabasePtr db = open(other);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(BlockEntityCount(db->getModelSpaceId()), 301);
  }
  OdDbDatabasePtr taken;
  {
    CFxStartupDrawingRead::TakeScope scope;
    taken = open(m_path);
  }
  ASSERT_FALSE(taken.isNull());
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().taken, before.taken + 1);
  EXPECT_EQ(BlockEntityCount(taken->getModelSpaceId()), 4001);
}

// Anything but the start-up open's first read of the unchanged file reads the file itself, and
// the worker's drawing is dropped.
TEST_F(StartupDrawingReadTest, OtherReadsReadTheFileThemselves)
{
  struct Case
  {
    const char* name;
    std::function<OdDbDatabasePtr(StartupDrawingReadTest&)> read;
    int lines;  // what the read must find
  };
  const QString copy = m_dir.filePath(QStringLiteral("copy.dxf"));
  ASSERT_TRUE(QFile::copy(m_path, copy));
  const Case cases[] = {
    {"changed after the start", [](StartupDrawingReadTest& t) {
       EXPECT_TRUE(writeDrawing(t.m_path, 5));
       CFxStartupDrawingRead::TakeScope scope;
       return t.open(t.m_path);
     }, 6},
    {"another file", [copy](StartupDrawingReadTest& t) {
       CFxStartupDrawingRead::TakeScope scope;
       OdDbDatabasePtr other = t.open(copy);
       // The scope's first read was the other file's: the start-up drawing is gone.
       EXPECT_FALSE(t.open(t.m_path).isNull());
       return other;
     }, 4},
    {"with a password", [](StartupDrawingReadTest& t) {
       CFxStartupDrawingRead::TakeScope scope;
       return t.open(t.m_path, nullptr, OdString(u"secret"));
     }, 4},
  };
  for (const Case& c : cases)
  {
    ASSERT_TRUE(writeDrawing(m_path, 3)) << c.name;
    const CFxStartupDrawingRead::Counts before = CFxStartupDrawingRead::GetCounts();
    ASSERT_TRUE(CFxStartupDrawingRead::Start(&hs(), m_path)) << c.name;
    OdDbDatabasePtr db = c.read(*this);
    ASSERT_FALSE(db.isNull()) << c.name;
    EXPECT_EQ(BlockEntityCount(db->getModelSpaceId()), c.lines) << c.name;
    const CFxStartupDrawingRead::Counts after = CFxStartupDrawingRead::GetCounts();
    EXPECT_EQ(after.taken, before.taken) << c.name;
    EXPECT_EQ(after.dropped, before.dropped + 1) << c.name;
  }
}

TEST_F(StartupDrawingReadTest, OnlyAReadInsideTheScopeTakesItAndTheScopeDropsWhatIsLeft)
{
  const CFxStartupDrawingRead::Counts before = CFxStartupDrawingRead::GetCounts();
  ASSERT_TRUE(CFxStartupDrawingRead::Start(&hs(), m_path));
  // A second start while one read is pending starts nothing.
  EXPECT_FALSE(CFxStartupDrawingRead::Start(&hs(), m_path));
  // A read before the start-up open (a template, say) leaves it.
  EXPECT_FALSE(open(m_path).isNull());
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().taken, before.taken);
  {
    CFxStartupDrawingRead::TakeScope scope;
  }
  const CFxStartupDrawingRead::Counts after = CFxStartupDrawingRead::GetCounts();
  EXPECT_EQ(after.taken, before.taken);
  EXPECT_EQ(after.dropped, before.dropped + 1);
  // Nothing is started for what is not a regular file.
  EXPECT_FALSE(CFxStartupDrawingRead::Start(&hs(), m_dir.filePath(QStringLiteral("missing.dxf"))));
  EXPECT_FALSE(CFxStartupDrawingRead::Start(&hs(), m_dir.path()));
}

// A file that does not read says so as it does without the worker's read, and recovery is
// offered as before.
TEST_F(StartupDrawingReadTest, AFileThatFailsGivesTheSameMessages)
{
  const QString bad = m_dir.filePath(QStringLiteral("bad.dxf"));
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  }
  QStringList plainLog;
  EXPECT_TRUE(open(bad, &plainLog).isNull());
  ASSERT_FALSE(plainLog.isEmpty());

  const CFxStartupDrawingRead::Counts before = CFxStartupDrawingRead::GetCounts();
  ASSERT_TRUE(CFxStartupDrawingRead::Start(&hs(), bad));
  QStringList startupLog;
  {
    CFxStartupDrawingRead::TakeScope scope;
    EXPECT_TRUE(open(bad, &startupLog).isNull());
  }
  EXPECT_EQ(startupLog, plainLog);
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().taken, before.taken);
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().dropped, before.dropped + 1);
}
