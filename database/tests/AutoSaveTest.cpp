// The automatic save: a changed drawing is copied into the automatic-save folder once its
// interval has passed, never while a command runs, never when it has no unsaved change; the
// drawing itself is left as it was; closing it takes the copy away.
#include "DatabaseTestEnvironment.h"

#include "CFxAutoSave.h"
#include "CFxFileData.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class AutoSave : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    db = newDatabase();
    std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString(dir.filePath("plan.dxf"))));
    db->GetFileData()->CopyFrom(*data);
    folder = dir.filePath("autosave");
    ASSERT_TRUE(QDir().mkpath(folder));
  }

  CFxAutoSave::Sources sources()
  {
    CFxAutoSave::Sources s;
    s.drawings = [this] {
      std::vector<CFxDatabase*> list;
      if (db)
        list.push_back(db.get());
      return list;
    };
    s.minutes = [this] { return minutes; };
    s.folder = [this] { return folder; };
    s.busy = [this](CFxDatabase*) { return busy; };
    s.unsaved = [this](CFxDatabase*) { return unsaved; };
    return s;
  }

  void addCircle()
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
    circle->setRadius(7);
    space->appendOdDbEntity(circle.get());
    unsaved = true;
  }

  QStringList copies() const { return QDir(folder).entryList(QDir::Files); }

  QTemporaryDir dir;
  QString folder;
  CFxDatabaseImplPtr db;
  int minutes = 2;
  bool busy = false;
  bool unsaved = false;
};

} // namespace

TEST_F(AutoSave, AChangedDrawingIsCopiedOnceItsIntervalHasPassed)
{
  CFxAutoSave autoSave(sources(), 3600000);
  autoSave.Check();  // the drawing is seen, unchanged
  addCircle();
  autoSave.Check();  // one minute since the change
  EXPECT_TRUE(copies().isEmpty());
  busy = true;
  autoSave.Check();  // two minutes, but a command runs
  EXPECT_TRUE(copies().isEmpty());
  busy = false;
  autoSave.Check();
  const QString copy = autoSave.CopyOf(db.get());
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(folder).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(copy).fileName().startsWith("plan_autosave_")) << qPrintable(copy);
  EXPECT_EQ(copies(), QStringList{QFileInfo(copy).fileName()}) << "no temporary file is left";

  // The copy is a drawing with the change; the drawing keeps its own name and file.
  CFxDatabaseImplPtr read = newDatabase();
  ASSERT_NO_THROW(read->OdDbDatabase::readFile(OdString(copy)));
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(read->getModelSpaceId().openObject());
  int circles = 0;
  for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
    circles += OdDbCircle::cast(it->entity()).isNull() ? 0 : 1;
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(db->GetFileData()->GetPath().toQString(), dir.filePath("plan.dxf"));
  EXPECT_FALSE(QFile::exists(dir.filePath("plan.dxf")));

  // Nothing changed since: no second write.
  QFile::remove(copy);
  autoSave.Check();
  autoSave.Check();
  autoSave.Check();
  EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(AutoSave, IntervalZeroOrASavedDrawingWritesNothing)
{
  CFxAutoSave autoSave(sources(), 3600000);
  autoSave.Check();
  addCircle();
  minutes = 0;
  for (int i = 0; i < 4; ++i)
    autoSave.Check();
  EXPECT_TRUE(copies().isEmpty());

  // Copied, then saved by the drafter: the older copy goes.
  minutes = 1;
  autoSave.Check();
  ASSERT_FALSE(autoSave.CopyOf(db.get()).isEmpty());
  addCircle();
  unsaved = false;
  autoSave.Check();
  autoSave.Check();
  EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AutoSave, ClosingTheDrawingTakesItsCopyAway)
{
  CFxAutoSave autoSave(sources(), 3600000);
  minutes = 1;
  autoSave.Check();
  addCircle();
  autoSave.Check();
  ASSERT_EQ(copies().size(), 1);
  db = CFxDatabaseImplPtr();
  EXPECT_TRUE(copies().isEmpty());
}

TEST_F(AutoSave, AFailedWriteIsSaidOnceAndTriedAgain)
{
  CFxAutoSave autoSave(sources(), 3600000);
  minutes = 1;
  folder = dir.filePath("missing/folder");
  autoSave.Check();
  addCircle();
  fakeServices().printed.clear();
  autoSave.Check();
  autoSave.Check();
  EXPECT_EQ(fakeServices().printed.size(), 1);
  EXPECT_TRUE(fakeServices().printed.value(0).contains("automatic save of plan failed")) << qPrintable(fakeServices().printed.join('\n'));
  // The folder comes back: the next minute writes the copy.
  ASSERT_TRUE(QDir().mkpath(folder));
  autoSave.Check();
  EXPECT_FALSE(autoSave.CopyOf(db.get()).isEmpty());
}

TEST_F(AutoSave, CopiesLeftByARunThatEndedWithoutClosingAreFoundWhenNewerThanTheDrawing)
{
  const QString drawing = dir.filePath("plan.dxf");
  const auto write = [](const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0\nEOF\n");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  };
  const QDateTime now = QDateTime::currentDateTime();
  write(drawing, now.addSecs(-600));
  const qint64 own = QCoreApplication::applicationPid();
  const struct { QString name; int age; bool left; } cases[] = {
    { "plan_autosave_999001_1.dxf", -60, true },                   // a killed run, newer
    { "plan_autosave_999002_3.dxf", -30, true },                   // another killed run, newest
    { "plan_autosave_999003_1.dxf", -1200, false },                // older than the drawing
    { "plan_autosave_999004_1.dxf", -60, false },                  // its run still runs
    { QStringLiteral("plan_autosave_%1_1.dxf").arg(own), -60, false },  // this run's own
    { "plan2_autosave_999001_1.dxf", -60, false },                 // another drawing's
    { "plan_autosave_x_1.dxf", -60, false },                       // not a name of ours
  };
  for (const auto& c : cases)
    write(QDir(folder).filePath(c.name), now.addSecs(c.age));
  const auto running = [](qint64 pid) { return pid == 999004; };

  QStringList expected;
  for (const char* name : { "plan_autosave_999002_3.dxf", "plan_autosave_999001_1.dxf" })
    expected << QFileInfo(QDir(folder).filePath(QString::fromLatin1(name))).absoluteFilePath();
  EXPECT_EQ(CFxAutoSave::LeftCopies(folder, drawing, running), expected);

  // A drawing without a file of its own, or no folder: nothing to compare with.
  EXPECT_TRUE(CFxAutoSave::LeftCopies(folder, dir.filePath("never saved.dxf"), running).isEmpty());
  EXPECT_TRUE(CFxAutoSave::LeftCopies(QString(), drawing, running).isEmpty());
}
