// Saving a drawing: temporary file, backup, and the previous drawing kept whenever a save
// fails or is vetoed.
#include "DatabaseTestEnvironment.h"

#include "CFxDrawingSaver.h"
#include "CFxEditorSaveEvents.h"
#include "CFxFileData.h"
#include "CFxIO.h"
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdRxObjectImpl.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Comparing the result
// with non-empty text therefore also proves that the file exists, while a file's absence has to be
// checked with QFile::exists.
QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves just this helper: the calling test records the
// failure and runs on. Opening with WriteOnly empties a file that is already there, and the data
// is flushed when f closes at the end of the scope.
void writeAll(const QString& path, const QByteArray& data)
{
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// A file stream that fails once more than a given number of bytes were written: a full disk.
class FullDiskStream : public OdStreamBuf
{
public:
  // Has to run before any other call, since m_file is null until then and the other methods go
  // through it unchecked.
  void init(const OdString& path, OdUInt64 room)
  {
    m_file = OdWrFileBuf::createObject(path);
    m_room = room;
  }
  OdUInt64 tell() override { return m_file->tell(); }
  OdUInt64 length() override { return m_file->length(); }
  OdUInt64 seek(OdInt64 offset, SeekType seekType) override { return m_file->seek(offset, seekType); }
  bool isEof() override { return m_file->isEof(); }
  // Goes through putBytes so that single bytes count against the room too.
  void putByte(OdUInt8 value) override { putBytes(&value, 1); }
  void putBytes(const void* buffer, OdUInt32 numBytes) override
  {
    // The check comes before the write, so a block that does not fit is refused whole. With room
    // 100 and the position at 90, ten bytes still pass (100 > 100 is false) and eleven throw. The
    // position counts, not the length, so seeking back and overwriting uses no extra room.
    if (m_file->tell() + numBytes > m_room)
      throw OdError(eFileWriteError);
    m_file->putBytes(buffer, numBytes);
  }

private:
  OdSmartPtr<OdWrFileBuf> m_file;
  OdUInt64 m_room = 0;
};

class FullDiskDatabase : public CFxDatabaseImpl
{
public:
  // Less than a saved drawing takes, so the stream breaks off in the middle of the save and not at
  // its opening.
  OdUInt64 room = 100;
  OdSmartPtr<OdStreamBuf> openSaveStream(const OdString& path) override
  {
    auto s = new OdRxObjectImpl<FullDiskStream>();
    s->init(path, room);
    // The new object already carries one reference, and kOdRxObjAttach hands that one to the smart
    // pointer. Without the flag a second reference would be added and the stream would not be
    // destroyed, nor its file closed, when the last pointer goes.
    return OdSmartPtr<OdStreamBuf>(static_cast<OdStreamBuf*>(s), kOdRxObjAttach);
  }
};

class VetoingEditor : public CFxEditorSaveEvents
{
public:
  // Tests that just want to listen to the events set this to false; left alone, the editor stops
  // the save.
  bool veto = true;
  QStringList events;
  void AllowVeto() override { events << "allow"; }
  void fire_beginSaveEx(OdDbDatabase*, const OdString& path, int type, int) override
  {
    // Logs the bare file name, because the folder is a new temporary one on each run. A save of
    // the fixture's drawing gives "beginSaveEx plan.dxf 1".
    events << QStringLiteral("beginSaveEx %1 %2").arg(QFileInfo(path.qstr()).fileName()).arg(type);
  }
  bool IsVeto() override { return veto; }
};

class Saving : public ::testing::Test
{
protected:
  // The drawing gets its name here but no file is written, so a test that needs a previous drawing
  // puts one at target itself. The messages and boxes are cleared last, so that tests counting
  // them start from zero.
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    target = dir.filePath("plan.dxf");
    db = newDatabase();
    nameDrawing(*db, target);
    fakeServices().printed.clear();
    fakeServices().boxes.clear();
  }
  // Create hands over an object the caller must delete, and CopyFrom fills the database's own file
  // data from it, so the temporary one can go on return. It is static and takes the database,
  // since some tests name databases other than the fixture's db.
  static void nameDrawing(CFxDatabaseImpl& d, const QString& path)
  {
    std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString(path)));
    d.GetFileData()->CopyFrom(*data);
  }

  // Declared before db on purpose: members are destroyed in reverse order, so the database is
  // released while its folder still exists.
  QTemporaryDir dir;
  QString target;
  CFxDatabaseImplPtr db;
};

} // namespace

TEST_F(Saving, DxfSaveGoesThroughTheTemporaryFile)
{
  writeAll(target + ".tmp", "stale temporary file of an earlier run");
  const QByteArray userBefore = qgetenv("USER");
  qputenv("USER", "drafter7");
  // The result is kept in a variable so that USER can be put back before the first ASSERT, which
  // might leave the test with the changed name still in the environment.
  const bool saved = db->Save(nullptr, true);
  qputenv("USER", userBefore);
  ASSERT_TRUE(saved) << qPrintable(db->lastSaveError());
  const QByteArray written = readAll(target);
  EXPECT_TRUE(written.contains("SECTION"));
  EXPECT_TRUE(written.contains("EOF"));
  // The drawing says who saved it last.
  const qsizetype savedBy = written.indexOf("$LASTSAVEDBY");
  ASSERT_GE(savedBy, 0);
  // In DXF a header variable takes three lines: its name, a group code and the value. Splitting
  // from the name on gives "$LASTSAVEDBY" at 0, the group code at 1 and "drafter7" at 2. The forty
  // bytes are enough for all three, trimmed() drops a carriage return, and value(2) gives an empty
  // array if lines are missing.
  EXPECT_EQ(written.mid(savedBy, 40).split('\n').value(2).trimmed(), QByteArray("drafter7"));
  EXPECT_FALSE(QFile::exists(target + ".tmp"));
  // Nothing stood at the target before this save, so there is no previous drawing to keep.
  EXPECT_FALSE(QFile::exists(dir.filePath("plan.bak")));
  EXPECT_TRUE(db->lastSaveError().isEmpty());
  EXPECT_TRUE(db->GetFileData()->IsLocked());
}

TEST_F(Saving, BackupKeepsThePreviousDrawing)
{
  writeAll(target, "previous drawing");
  // The backup's name is already taken, so the save has to replace the older backup and not stop
  // at it. The name is formed by exchanging the extension: plan.dxf gives plan.bak.
  writeAll(dir.filePath("plan.bak"), "older backup");
  ASSERT_TRUE(db->Save(nullptr, false)) << qPrintable(db->lastSaveError());
  EXPECT_EQ(readAll(dir.filePath("plan.bak")), "previous drawing");
  EXPECT_TRUE(readAll(target).contains("SECTION"));
}

TEST_F(Saving, FailingWritesLeaveThePreviousDrawingAndAreReported)
{
  struct Case
  {
    const char* what;
    std::function<CFxDatabaseImplPtr(const QString&)> make;
  };
  const Case cases[] = {
    {"the engine cannot write DWG",
     [this](const QString&) {
       // Ignores the path it is given: the .dwg name is what makes this save fail, with an
       // ordinary database behind it.
       CFxDatabaseImplPtr d = newDatabase();
       nameDrawing(*d, dir.filePath("plan.dwg"));
       return d;
     }},
    {"the disk is full",
     [this](const QString& path) {
       OdSmartPtr<FullDiskDatabase> d(static_cast<FullDiskDatabase*>(new FullDiskDatabase()), kOdRxObjAttach);
       d->initialize();
       nameDrawing(*d, path);
       // The returned pointer takes a reference of its own from the raw pointer. The one held by d
       // is released on return, and the database lives on in the caller's hands.
       return CFxDatabaseImplPtr(d.get());
     }},
  };
  for (const Case& c : cases) {
    CFxDatabaseImplPtr d = c.make(target);
    // Asked of the database and not taken from target, because the DWG case has a name of its own.
    // The previous drawing must lie where this save would really write.
    const QString path = d->GetFileData()->GetPath().toQString();
    writeAll(path, "previous drawing");
    // Cleared for each case, or the message of the first failure would satisfy the check for the
    // second.
    fakeServices().printed.clear();
    EXPECT_FALSE(d->Save(nullptr, false)) << c.what;
    EXPECT_EQ(readAll(path), "previous drawing") << c.what;
    EXPECT_FALSE(QFile::exists(path + ".tmp")) << c.what;
    EXPECT_FALSE(d->lastSaveError().isEmpty()) << c.what;
    EXPECT_FALSE(fakeServices().printed.isEmpty()) << c.what;
  }
}

TEST_F(Saving, MissingFolder)
{
  const QString missing = dir.filePath("no such folder/plan.dxf");
  nameDrawing(*db, missing);
  EXPECT_FALSE(db->Save(nullptr, true));
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_FALSE(db->lastSaveError().isEmpty());
}

// A drawing written to /dev/full: every byte meets a full disk.
class DeviceFullDatabase : public CFxDatabaseImpl
{
public:
  // Ignores the path and opens the Linux device whose writes fail with "no space left".
  // FullDiskStream throws an error of its own making, whereas here the reason comes from the
  // operating system, which is what the test below looks for in the message.
  OdSmartPtr<OdStreamBuf> openSaveStream(const OdString&) override
  {
    OdSmartPtr<OdFileBuf> file = OdFileBuf::createObject();
    // Opens the existing device and creates nothing, so a system without /dev/full gets no
    // ordinary file of that name.
    file->open(OdString(u"/dev/full"), Oda::kShareDenyNo, Oda::kFileWrite, Oda::kOpenExisting);
    return OdSmartPtr<OdStreamBuf>(file.get());
  }
};

TEST_F(Saving, AFailedSaveNamesTheDrawingAndSaysWhyInTheSystemsWords)
{
  // A missing folder: the drawing's own path and the system's reason, not the temporary file.
  const QString missing = dir.filePath("no such folder/plan.dxf");
  nameDrawing(*db, missing);
  EXPECT_FALSE(db->Save(nullptr, true));
  QString error = db->lastSaveError();
  EXPECT_TRUE(error.contains(missing)) << qPrintable(error);
  EXPECT_FALSE(error.contains(".tmp")) << qPrintable(error);
  EXPECT_TRUE(error.contains("No such file or directory", Qt::CaseInsensitive)) << qPrintable(error);

  // A full disk: said as such, and the previous drawing stays.
  if (!QFile::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full here";
  OdSmartPtr<DeviceFullDatabase> full(static_cast<DeviceFullDatabase*>(new DeviceFullDatabase()), kOdRxObjAttach);
  full->initialize();
  nameDrawing(*full, target);
  writeAll(target, "previous drawing");
  EXPECT_FALSE(full->Save(nullptr, false));
  error = full->lastSaveError();
  // The bytes went to /dev/full, yet the message must name the drawing the user asked to save.
  EXPECT_TRUE(error.contains(target)) << qPrintable(error);
  EXPECT_TRUE(error.contains("No space left", Qt::CaseInsensitive)) << qPrintable(error);
  EXPECT_EQ(readAll(target), "previous drawing");
}

// A format library that writes what it is told to, or refuses, and notes each write.
class WritingFormatLibrary : public CFxIO
{
public:
  // kWrites makes the file and reports success, kRaises throws, and kClaimsOnly reports success
  // without making a file. The last one shows that a save may not rely on the returned true alone.
  enum Outcome { kWrites, kRaises, kClaimsOnly };
  OdDbDatabasePtr ReadLegacyFile(const CFxString&, CFxFileData::FlxVersion&) override { return OdDbDatabasePtr(); }
  bool WriteLegacyFile(OdDbDatabasePtr db, const CFxString& name, CFxFileData::FlxVersion version) override
  {
    return write(QStringLiteral("legacy %1").arg(version), db, name);
  }
  OdDbDatabasePtr ReadDwfFile(const CFxString&) override { return OdDbDatabasePtr(); }
  bool WriteDwfFile(OdDbDatabasePtr db, const CFxString& name) override { return write(QStringLiteral("dwf"), db, name); }
  OdDbDatabasePtr ReadShpFile(const CFxString&) override { return OdDbDatabasePtr(); }
  bool WriteShpFile(OdDbDatabasePtr db, const CFxString& name) override { return write(QStringLiteral("shp"), db, name); }

  Outcome outcome = kWrites;
  QStringList calls;
  // The database each write must be handed. Left null, it would make the check in write() fail for
  // a real database.
  OdDbDatabase* expected = nullptr;

private:
  bool write(const QString& what, OdDbDatabasePtr db, const CFxString& name)
  {
    EXPECT_EQ(db.get(), expected);
    // Noted before the outcome is looked at, so calls that end in a refusal are recorded as well.
    calls << what;
    if (outcome == kRaises)
      throw OdError(eNotImplementedYet, OdString(u"This library cannot write here."));
    // The file's content is the text of the call, for example "legacy 17", so a test can tell from
    // the saved file which call produced it.
    if (outcome == kWrites)
      writeAll(name.toQString(), what.toUtf8());
    return true;
  }
};

TEST_F(Saving, TheLegacyFormatDwfAndShpAreWrittenByTheirLibraries)
{
  WritingFormatLibrary library;
  library.expected = db.get();
  fakeServices().io = &library;
  struct Case { const char* name; CFxFileData::FileType type; const char* call; };
  const Case cases[] = { { "plan.shp", CFxFileData::kShp, "shp" },
                         { "plan.dwf", CFxFileData::kDwf, "dwf" },
                         { "plan.flx", CFxFileData::kFlx, "legacy 17" } };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString(path)));
    // The type is set by hand so that the case, and not what Create makes of the name, decides
    // which library is called. The version is set for all three types but shows only in the call
    // "legacy 17".
    data->SetFileType(c.type);
    data->SetFlxVersion(17);

    // What the library writes becomes the drawing's file, by way of the temporary file.
    library.outcome = WritingFormatLibrary::kWrites;
    library.calls.clear();
    ASSERT_TRUE(db->Save(data.get(), true)) << qPrintable(db->lastSaveError());
    EXPECT_EQ(library.calls, QStringList{ QString::fromLatin1(c.call) });
    EXPECT_EQ(readAll(path), QByteArray(c.call));
    EXPECT_FALSE(QFile::exists(path + ".tmp"));

    // A library that refuses, or claims a file it did not write: the previous file stays and
    // the user is told why.
    for (const auto outcome : { WritingFormatLibrary::kRaises, WritingFormatLibrary::kClaimsOnly }) {
      library.outcome = outcome;
      // Written anew in each round, because the successful save above left the library's own text
      // in this file.
      writeAll(path, "previous drawing");
      EXPECT_FALSE(db->Save(data.get(), true));
      EXPECT_EQ(readAll(path), "previous drawing");
      const QString error = db->lastSaveError();
      EXPECT_TRUE(error.startsWith(QStringLiteral("The drawing could not be saved to %1: ").arg(path))) << qPrintable(error);
      // Only the library that throws supplies words to quote. For the one that merely claims
      // success, the fixed beginning of the message is all that is checked.
      if (outcome == WritingFormatLibrary::kRaises)
        EXPECT_TRUE(error.contains("This library cannot write here.")) << qPrintable(error);
    }
  }
  // The services outlast this test while the library is a local object, so they must not keep a
  // pointer to it.
  fakeServices().io = nullptr;
}

TEST_F(Saving, ADwgTypeIsRefusedWithAnAdviceThatFitsTheName)
{
  // The file's name, and whether the refusal may tell the user to rename it.
  const struct { const char* name; bool renameHelps; } cases[] = { { "plan.dwg", true }, { "plan.dxf", false }, { "plan.DXF", false } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString(path)));
    // Forces the DWG type whatever the name says. For the last two cases name and type disagree,
    // which is how a .dxf name comes to be refused.
    data->SetFileType(CFxFileData::kDwg);
    EXPECT_FALSE(db->Save(data.get(), true));
    EXPECT_FALSE(QFile::exists(path));
    const QString error = db->lastSaveError();
    EXPECT_TRUE(error.contains("writes DXF files only")) << qPrintable(error);
    // Compares both ways: the advice must appear for plan.dwg and must be missing for the other
    // two, whose names already end in DXF. plan.DXF shows that the ending is compared without
    // regard to case.
    EXPECT_EQ(error.contains("name ending in"), c.renameHelps) << qPrintable(error);
  }
}

TEST_F(Saving, ANewDrawingStaysNewUntilItIsSaved)
{
  std::unique_ptr<CFxFileData> fresh(CFxFileData::Create(CFxFileData::GetAutoName(CFxString("Plan"))));
  fresh->SetNewDrawing(true);
  db->GetFileData()->CopyFrom(*fresh);
  // Makes sure CopyFrom carried the flag over. Otherwise the later check that the drawing is no
  // longer new would pass without the save having done anything.
  ASSERT_TRUE(db->GetFileData()->IsNewDrawing());

  // A failed save to another place leaves it new.
  std::unique_ptr<CFxFileData> nowhere(CFxFileData::Create(CFxString(dir.filePath("no such folder/plan.dxf"))));
  EXPECT_FALSE(db->Save(nowhere.get(), true));
  EXPECT_TRUE(db->GetFileData()->IsNewDrawing());

  std::unique_ptr<CFxFileData> there(CFxFileData::Create(CFxString(target)));
  ASSERT_TRUE(db->Save(there.get(), true)) << qPrintable(db->lastSaveError());
  // A successful save under given file data makes that the drawing's own: the flag goes and the
  // path becomes the new one. The failed save above must take over neither.
  EXPECT_FALSE(db->GetFileData()->IsNewDrawing());
  EXPECT_EQ(db->GetFileData()->GetPath().toQString(), target);
}

TEST_F(Saving, UnwritableFolder)
{
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind the super-user";
  const QString locked = dir.filePath("locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  const QString inside = locked + "/plan.dxf";
  writeAll(inside, "previous drawing");
  // The file itself stays writable; it is the folder that loses its write permission, so no
  // temporary file can be made in it and nothing in it can be renamed.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  nameDrawing(*db, inside);
  EXPECT_FALSE(db->Save(nullptr, false));
  // Given back before the checks, since the temporary folder can be removed at the end only if
  // this one may be emptied.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(readAll(inside), "previous drawing");
}

// The service object is asked whether the save's temporary file can be made; a folder where it
// cannot is said as such, for a save (whose reactors hear it end without a file) and a copy
// alike, and the drawing there stays as it was.
TEST_F(Saving, AFolderWhereNoFileCanBeMadeIsSaidBeforeTheSave)
{
  VetoingEditor editor;
  editor.veto = false;
  writeAll(target, "previous drawing");
  const QString tmp = target + ".tmp";
  // The folder on disk is writable. The refusal comes from the fake service alone, which shows
  // that the save asks it and heeds the answer.
  fakeServices().uncreatable = {tmp};
  SetFxEditorSaveEvents(&editor);
  EXPECT_FALSE(db->Save(nullptr, true));
  SetFxEditorSaveEvents(nullptr);
  const QString copy = dir.filePath("copy.dxf");
  // Added to the list and not put in its place, so both temporary names are refused at this point.
  fakeServices().uncreatable << copy + ".tmp";
  CFxDrawingSaver saver(*db);
  EXPECT_FALSE(saver.writeCopy(copy));
  fakeServices().uncreatable.clear();
  EXPECT_EQ(editor.events, (QStringList{"allow", "beginSaveEx plan.dxf 1"}));
  EXPECT_EQ(readAll(target), "previous drawing");
  EXPECT_FALSE(QFile::exists(tmp));
  EXPECT_FALSE(QFile::exists(copy));
  // One message for two refusals: the save prints its reason, while the copy leaves its own in
  // saver.error().
  ASSERT_EQ(fakeServices().printed.size(), 1);
  EXPECT_TRUE(fakeServices().printed.first().contains(QLatin1String("no file can be made in the folder")))
    << qPrintable(fakeServices().printed.first());
  EXPECT_TRUE(saver.error().contains(QLatin1String("copy.dxf cannot be saved"))) << qPrintable(saver.error());
  EXPECT_TRUE(db->GetFileData()->IsLocked());
  // Where a file can be made the save goes on.
  EXPECT_TRUE(db->Save(nullptr, true)) << qPrintable(db->lastSaveError());
  EXPECT_TRUE(fakeServices().canCreateAsked.contains(tmp));
}

TEST_F(Saving, VetoLeavesEverythingAsItWas)
{
  VetoingEditor editor;
  SetFxEditorSaveEvents(&editor);
  writeAll(target, "previous drawing");
  // A leftover from an earlier run has to be gone afterwards, even though this save is stopped by
  // the veto.
  writeAll(target + ".tmp", "stale");
  EXPECT_FALSE(db->Save(nullptr, true));
  SetFxEditorSaveEvents(nullptr);
  EXPECT_EQ(editor.events, (QStringList{"allow", "beginSaveEx plan.dxf 1"}));
  EXPECT_EQ(readAll(target), "previous drawing");
  EXPECT_FALSE(QFile::exists(target + ".tmp"));
  // The save's own lock was given back: the drawing holds its lock again.
  EXPECT_TRUE(db->GetFileData()->IsLocked());
}

TEST_F(Saving, ReadOnlyDrawing)
{
  // Marks the drawing's data and not a file: nothing exists at target, so the refusal cannot come
  // from file permissions.
  db->GetFileData()->SetReadOnly(true);
  fakeServices().printed.clear();
  EXPECT_FALSE(db->Save(nullptr, true));
  // The refusal says why.
  ASSERT_EQ(fakeServices().printed.size(), 1);
  EXPECT_TRUE(fakeServices().printed.first().contains(QLatin1String("is read-only"))) << qPrintable(fakeServices().printed.first());
  // The same file spelled with a doubled slash and in capitals. It must be recognised as the
  // drawing's own, or the read-only state could be got round by writing the name differently.
  std::unique_ptr<CFxFileData> same(CFxFileData::Create(CFxString(QDir::toNativeSeparators(dir.path() + "//PLAN.DXF"))));
  EXPECT_FALSE(db->Save(same.get(), true));
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_TRUE(db->GetFileData()->IsReadOnly());

  // A save under another name that fails keeps the drawing read-only.
  std::unique_ptr<CFxFileData> nowhere(CFxFileData::Create(CFxString(dir.filePath("missing/x.dxf"))));
  EXPECT_FALSE(db->Save(nowhere.get(), true));
  EXPECT_TRUE(db->GetFileData()->IsReadOnly());
  // A read-only drawing holds no lock, and the failed save must not leave one behind. The
  // successful save below gains the lock together with the new name.
  EXPECT_FALSE(db->GetFileData()->IsLocked());

  // One that succeeds makes it a drawing of the new, writable file.
  const QString copy = dir.filePath("copy.dxf");
  std::unique_ptr<CFxFileData> other(CFxFileData::Create(CFxString(copy)));
  ASSERT_TRUE(db->Save(other.get(), true)) << qPrintable(db->lastSaveError());
  EXPECT_FALSE(db->GetFileData()->IsReadOnly());
  EXPECT_EQ(db->GetFileData()->GetPath().toQString(), copy);
  EXPECT_TRUE(db->GetFileData()->IsLocked());
}

TEST_F(Saving, FileLockedByAnotherSessionIsNotReplaced)
{
  writeAll(target, "previous drawing");
  // The lock file of another program run on this host: a process that is alive, with the
  // host's identification taken from a lock of our own.
  QProcess other;
  other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(other.waitForStarted());
  QByteArrayList lines;
  {
    // Read while the lock is held, because the lock file is removed when mine goes out of scope.
    // The lines are declared outside the block to outlive it.
    QLockFile mine(dir.filePath("probe.lck"));
    ASSERT_TRUE(mine.tryLock(0));
    lines = readAll(dir.filePath("probe.lck")).split('\n');
  }
  ASSERT_GE(lines.size(), 3);
  // A Qt lock file lists the process id, the application's name and then the host's details. Only
  // the first two lines are exchanged. Qt takes a lock for stale if no such process runs on this
  // host or its name differs, so the entry must be "sleep" and the process must still be alive.
  lines[0] = QByteArray::number(other.processId());
  lines[1] = "sleep";
  writeAll(target + ".lck", lines.join('\n'));
  std::unique_ptr<CFxFileData> probe(CFxFileData::Create(CFxString(target)));
  // Checks that the made-up lock file really counts as another session's before the save is tried
  // against it.
  ASSERT_TRUE(probe->IsLockedByOther());
  EXPECT_FALSE(db->Save(nullptr, true));
  EXPECT_EQ(readAll(target), "previous drawing");
  ASSERT_EQ(fakeServices().boxes.size(), 1);
  EXPECT_TRUE(fakeServices().boxes.first().contains("exists and is open"));
  other.kill();
  other.waitForFinished();
}

TEST_F(Saving, BackgroundDrawingKeepsItsEditingTime)
{
  // A quarter of a day, that is six hours of editing time.
  odDbSetTDINDWG(db.get(), OdDbDate(0.25));
  EXPECT_EQ(db->getTDINDWG(), OdDbDate(0.25));
  ASSERT_TRUE(db->Save(nullptr, true)) << qPrintable(db->lastSaveError());
  // The qualified call goes past the override to the value stored in the base class. For a
  // background drawing both must agree, and saving must add nothing.
  EXPECT_EQ(db->OdDbDatabase::getTDINDWG(), OdDbDate(0.25));
  EXPECT_EQ(db->getTDUSRTIMER(), db->OdDbDatabase::getTDUSRTIMER());

  // The active drawing counts the time it has been open.
  ActiveDatabase active(db.get());
  EXPECT_GT(db->getTDINDWG().julianDate(), 0.25);
  ASSERT_TRUE(db->Save(nullptr, true));
  EXPECT_GT(db->OdDbDatabase::getTDINDWG().julianDate(), 0.25);
}

// A save under a name that holds something other than a writable regular file: what is there
// stays as it was, byte for byte and of its kind, and the refusal names it. A link to a regular
// file is followed: its file is replaced as any other (keeping its permissions), the link stays.
TEST_F(Saving, OnlyANewNameOrAWritableFileIsSavedOver)
{
  const QString outside = dir.filePath("outside.dxf");
  writeAll(outside, "the file a link leads to");
  QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  // The order of the rows matters: tofifo.dxf links to the fifo.dxf made two rows before it. All
  // rows share one folder and one database.
  struct Case
  {
    const char* name;
    std::function<void(const QString&)> make;
    const char* said;  // empty: saved
  } cases[] = {
      {"readonly.dxf", [](const QString& p) { writeAll(p, "read-only drawing"); QFile::setPermissions(p, QFile::ReadOwner); },
       "is read-only"},
      {"fifo.dxf", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, "is a FIFO"},
      {"folder.dxf", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "is a folder"},
      {"dangling.dxf", [this](const QString& p) { ASSERT_TRUE(QFile::link(dir.filePath("none.dxf"), p)); }, "link to nothing"},
      {"tofifo.dxf", [this](const QString& p) { ASSERT_TRUE(QFile::link(dir.filePath("fifo.dxf"), p)); }, "is a FIFO"},
      {"link.dxf", [&outside](const QString& p) { ASSERT_TRUE(QFile::link(outside, p)); }, ""},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.name);
    c.make(path);
    const QFileInfo before(path);
    // Reads plain files only. Opening a FIFO for reading would wait for a writer and hang the
    // test, and isFile() follows links, so these are excluded separately. That leaves readonly.dxf
    // as the row with bytes to compare.
    const QByteArray bytes = before.isFile() && !QFileInfo(path).isSymLink() ? readAll(path) : QByteArray();
    fakeServices().printed.clear();
    std::unique_ptr<CFxFileData> there(CFxFileData::Create(CFxString(path)));
    const bool saved = db->Save(there.get(), true);
    if (*c.said) {
      EXPECT_FALSE(saved) << c.name;
      const QString said = fakeServices().printed.join(QLatin1Char('\n'));
      EXPECT_TRUE(said.contains(QLatin1String(c.said)) && said.contains(path)) << c.name << ": " << said.toStdString();
      const QFileInfo after(path);
      EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.name;
      EXPECT_EQ(after.isDir(), before.isDir()) << c.name;
      EXPECT_EQ(after.permissions(), before.permissions()) << c.name;
      EXPECT_EQ(after.isFile(), before.isFile()) << c.name;
      if (!bytes.isEmpty())
        EXPECT_EQ(readAll(path), bytes) << c.name;
      EXPECT_FALSE(QFile::exists(path + ".tmp")) << c.name;
    } else {
      ASSERT_TRUE(saved) << c.name << ": " << qPrintable(db->lastSaveError());
      EXPECT_TRUE(QFileInfo(path).isSymLink()) << c.name;
      EXPECT_TRUE(readAll(outside).contains("SECTION")) << c.name;
      const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                          | QFile::ExeOther;
      // Qt also reports what the current user may do, as bits of their own. The mask keeps the
      // nine owner, group and other bits, so the comparison is with exactly the permissions set at
      // the start: read and write for the owner, read for the group.
      EXPECT_EQ(QFile::permissions(outside) & modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
  }
  struct stat fifo {};
  // lstat looks at the name itself and follows no link. It is done after the loop, when saves have
  // been tried both on the FIFO and on the link leading to it.
  ASSERT_EQ(::lstat(QFile::encodeName(dir.filePath("fifo.dxf")).constData(), &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
}
