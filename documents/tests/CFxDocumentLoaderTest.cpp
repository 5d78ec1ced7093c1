// Loading a drawing into a document: plain open, the refusals (missing file, DWG, damaged DXF)
// that leave no document behind, recovery with its audit file and file-type sniffing, new
// drawings from defaults or a template, and the conversion to colour-dependent plot styles.
#include "BlockEntityCount.h"
#include "CFxDatabase.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentLoader.h"
#include "CFxFileData.h"
#include "CFxIO.h"
#include "../../platform/kernel/tests/OtherProgramRun.h"
#include "DocumentsTestEnvironment.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewportTableRecord.h"
#include "SniffDocumentFileType.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

// Puts a writable copy of a fixture into the test's folder and returns its full path, so that a
// test may lock, damage or recover the file without touching the shared fixture. It reports a
// failed copy with EXPECT, because ASSERT cannot be used in a function that returns a value.
QString copyFixture(const QTemporaryDir& dir, const QString& fixture, const QString& name)
{
  const QString target = dir.filePath(name);
  // QFile::copy refuses to overwrite, so a second round that uses the same name would fail without
  // this removal.
  QFile::remove(target);
  EXPECT_TRUE(QFile::copy(vxtest::dataPath(fixture), target));
  // The copy takes over the fixture's permissions. If the fixtures are checked out read-only, the
  // drawing could not be opened for editing without this line.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

// Writes the bytes as they are, replacing an earlier file of that name. The local QFile closes on
// return, so the caller gets the path of a finished file that nothing holds open.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
  QFile file(dir.filePath(name));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return file.fileName();
}

// Counts model space alone, so entities in paper space or in block definitions do not show in the
// numbers the tests expect.
int entityCount(OdDbDatabase* db)
{
  return BlockEntityCount(db->getModelSpaceId());
}

} // namespace

// The tests reach the loader through the manager's OpenDocument and NewDocument, as the program
// does, and read the outcome from the document, the reactor's events and what the services printed
// or boxed. The folder is a member of this class, so it is destroyed before the members of the
// base.
class DocumentLoaderTest : public DocumentsTest
{
protected:
  // Opens without a code page and with an empty password. The kind is 0 for a plain open, or flags
  // such as kReadOnly and kRecover.
  CFxDocument* Open(const QString& path, int kind = 0)
  {
    return m_manager.OpenDocument(CFxString(path), nullptr, kind, OdString());
  }
  QTemporaryDir m_dir;
};

TEST(SniffDocumentFileType, TypesFromTheFirstHundredBytes)
{
  struct Case { QByteArray bytes; QString type; };
  // The binary DXF case gives its length because a bare literal would end at the first zero byte:
  // 18 letters, the line end (2), 0x1a and the closing zero make 22. The cases with an empty type
  // are near misses: "AC10" is too short for a version and "SECTI" breaks off within the word.
  const Case cases[] = {
    { "AC1015\0\0\0\0\0\x01", "dwg" },
    { "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n", "dxf" },
    { "999\r\nmade by hand\r\n  0\r\nSECTION\r\n", "dxf" },
    { QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(10, '\0'), "dxf" },
    { "(DWF V06.00)", "dwf" },
    { "xx TMAK yy", "flx" },
    // Text that merely holds the letters A and C is no drawing.
    { "Dear Jack, the accounts are attached.", "" },
    { "  0\nSECTI", "" },
    { "AC10", "" },
    { "", "" },
  };
  for (const Case& c : cases)
    EXPECT_EQ(SniffDocumentBytes(c.bytes), c.type) << c.bytes.toStdString();
  // Only the first 100 bytes count.
  EXPECT_EQ(SniffDocumentBytes(QByteArray(100, ' ') + "TMAK"), QString());

  QTemporaryDir dir;
  // Starting from a value that is no type shows that a failed sniff clears the caller's string
  // instead of leaving the old answer in it.
  QString type = QStringLiteral("old");
  EXPECT_FALSE(SniffDocumentFileType(dir.filePath(QStringLiteral("none")), type));
  EXPECT_TRUE(type.isEmpty());
  // A file that exists but holds nothing is a failure too, unlike one with unknown contents, for
  // which the sniffing of the bytes simply gives an empty type.
  QFile empty(dir.filePath(QStringLiteral("empty")));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  EXPECT_FALSE(SniffDocumentFileType(empty.fileName(), type));
}

TEST_F(DocumentLoaderTest, OpensADrawingIntoAnActiveDocument)
{
  const QString path = copyFixture(m_dir, QStringLiteral("plan.dxf"), QStringLiteral("plan.dxf"));
  CFxDocument* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(m_manager.GetActiveDocument(), doc);
  CFxDatabase* db = doc->GetFxDatabase();
  ASSERT_NE(db, nullptr);
  // The fixture plan.dxf has three entities in model space. Other tests here count on the same 3
  // to show that a drawing came from it.
  EXPECT_EQ(entityCount(db), 3);
  // DBMOD is the drawing's record of unsaved changes. Reading sets many values in the database,
  // and none of that may make a freshly opened drawing look edited.
  EXPECT_EQ(db->getDBMOD(), 0);
  EXPECT_EQ(db->GetFileData()->GetPath().toQString(), path);
  EXPECT_TRUE(db->GetFileData()->IsLocked());
  EXPECT_EQ(m_reactor.events.first(), QStringLiteral("CreateStarted"));
  EXPECT_TRUE(m_reactor.events.contains(QStringLiteral("PreOpen - 0 0")));
  // Closing releases the file's lock.
  CFxDocumentImplPtr held(static_cast<CFxDocumentImpl*>(doc));
  // A closed document gives up its drawing, so this reference keeps the database alive for the
  // question about its lock after the closing.
  CFxDatabasePtr keep(db);
  m_manager.CloseDocument(doc);
  EXPECT_FALSE(keep->GetFileData()->IsLocked());
}

TEST_F(DocumentLoaderTest, AReadOnlyOpenTakesNoLock)
{
  const QString path = copyFixture(m_dir, QStringLiteral("plan.dxf"), QStringLiteral("plan.dxf"));
  CFxDocument* doc = Open(path, CFxDocumentRequest::kReadOnly);
  ASSERT_NE(doc, nullptr);
  // Compare the plain open above, which locks the same fixture: the lock goes with the right to
  // write, so a read-only open must leave the file free for somebody else.
  EXPECT_TRUE(doc->GetFxDatabase()->GetFileData()->IsReadOnly());
  EXPECT_FALSE(doc->GetFxDatabase()->GetFileData()->IsLocked());
}

// One drawing has one writer: opened a second time here, or while another session holds its
// lock, a drawing opens as a read-only copy without a lock, and the user is told who holds it.
TEST_F(DocumentLoaderTest, ADrawingSomebodyEditsOpensReadOnlyNamingTheHolder)
{
  const QString path = copyFixture(m_dir, QStringLiteral("plan.dxf"), QStringLiteral("plan.dxf"));
  CFxDocument* first = Open(path);
  ASSERT_NE(first, nullptr);
  // The second open makes a document of its own and does not hand back the first one, and it must
  // not weaken the first one's lock either.
  CFxDocument* second = Open(path);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_FALSE(first->GetFxDatabase()->GetFileData()->IsReadOnly());
  EXPECT_TRUE(first->GetFxDatabase()->GetFileData()->IsLocked());
  EXPECT_TRUE(second->GetFxDatabase()->GetFileData()->IsReadOnly());
  EXPECT_FALSE(second->GetFxDatabase()->GetFileData()->IsLocked());
  EXPECT_TRUE(m_services.printed.join(QString()).contains(QStringLiteral("is open for editing in this program")))
      << m_services.printed.join('|').toStdString();

  // Another session's lock.
  const QString other = copyFixture(m_dir, QStringLiteral("plan.dxf"), QStringLiteral("other.dxf"));
  OtherProgramRun session(other);
  // Without a lock that is really held, the third open would be an ordinary one and the checks
  // below would say nothing about other sessions.
  ASSERT_TRUE(session.holds());
  // The lines about the first drawing's holder are still in the list and could satisfy the search
  // for the message about the other session.
  m_services.printed.clear();
  CFxDocument* third = Open(other);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->GetFxDatabase()->GetFileData()->IsReadOnly());
  const QString told = m_services.printed.join(QString());
  EXPECT_TRUE(told.contains(QStringLiteral("by process "))) << told.toStdString();
  // Opening the copy must leave the other session's lock file in place, or a further open could
  // take the drawing for free.
  EXPECT_TRUE(QFile::exists(other + QStringLiteral(".lck")));

  // Once the first copy is closed, the drawing opens for editing again.
  m_manager.CloseDocument(first);
  m_services.printed.clear();
  // The read-only second document still has this file open. It holds no lock, so it does not stand
  // in the way of a new writer.
  CFxDocument* again = Open(path);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->GetFxDatabase()->GetFileData()->IsReadOnly());
  EXPECT_FALSE(m_services.printed.join(QString()).contains(QStringLiteral("open for editing")))
      << m_services.printed.join('|').toStdString();
}

// A new drawing without a template shows its limits at once: the active viewport and VIEWSIZE
// hold the same view, around the limits' centre.
TEST_F(DocumentLoaderTest, ANewDrawingsFirstViewShowsItsLimits)
{
  CFxDocument* doc = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
  ASSERT_NE(doc, nullptr);
  CFxDatabase* db = doc->GetFxDatabase();
  const OdGePoint2d low = db->getLIMMIN();
  const OdGePoint2d high = db->getLIMMAX();
  // Empty limits would make the lower bounds on the view's size hold for nearly any value, so the
  // test stops here in that case.
  ASSERT_GT(high.x - low.x, 0);
  // VIEWSIZE is the height of the view, and the width is taken as 4/3 of it. Limits of 400 by 270
  // would need a height of at least 270 for the height and 300 for the width, so 300 decides. The
  // upper bound, here 600, catches a view that contains the limits but shows them far too small.
  const double size = db->getVIEWSIZE();
  EXPECT_GE(size, high.y - low.y);
  EXPECT_GE(size * 4 / 3, high.x - low.x);
  EXPECT_LE(size, 1.5 * std::max(high.y - low.y, high.x - low.x));
  EXPECT_NEAR(db->getVIEWCTR().x, (low.x + high.x) / 2, 1e-9);
  EXPECT_NEAR(db->getVIEWCTR().y, (low.y + high.y) / 2, 1e-9);
  OdDbSymbolTablePtr viewports = OdDbSymbolTable::cast(db->getViewportTableId().openObject().get());
  OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::cast(viewports->getAt(OdString(u"*ACTIVE")).openObject().get());
  ASSERT_FALSE(active.isNull());
  // The view is stored twice, in the header variables and in the "*ACTIVE" viewport record. If one
  // were set without the other, the two would disagree about what the drawing shows.
  EXPECT_DOUBLE_EQ(active->height(), size);
  EXPECT_NEAR(active->centerPoint().x, db->getVIEWCTR().x, 1e-9);
  EXPECT_EQ(db->getDBMOD(), 0);
}

TEST_F(DocumentLoaderTest, RefusedFilesLeaveNoDocumentBehind)
{
  // With create false no file is written and the path leads nowhere. An empty message means that
  // any text will do, as long as the user is told something.
  struct Case { QString name; QByteArray bytes; bool create; QString message; };
  QFile damaged(vxtest::dataPath(QStringLiteral("damaged.dxf")));
  ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
  const Case cases[] = {
    { "missing.dxf", {}, false, "Cannot find the drawing file" },
    { "old.dwg", QByteArray("AC1015") + QByteArray(200, '\0'), true, "" },
    { "damaged.dxf", damaged.readAll(), true, "" },
  };
  // This document takes number 0. Each refused one therefore gets number 1, which is free again
  // after its withdrawal, and that is why every round expects "CreateCanceled 1" and a count of 1.
  CFxDocument* active = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
  for (const Case& c : cases) {
    // All three records are emptied for each round, so that a message or a cancellation from the
    // round before cannot pass for this one's.
    m_services.printed.clear();
    m_services.boxes.clear();
    m_reactor.events.clear();
    const QString path = c.create ? writeFile(m_dir, c.name, c.bytes) : m_dir.filePath(c.name);
    EXPECT_EQ(Open(path), nullptr) << c.name.toStdString();
    EXPECT_EQ(m_manager.GetDocumentCount(), 1) << c.name.toStdString();
    EXPECT_EQ(m_manager.GetActiveDocument(), active);
    EXPECT_TRUE(m_reactor.events.contains(QStringLiteral("CreateCanceled 1"))) << c.name.toStdString();
    // Something told the user why: a line or a box.
    const QString told = m_services.printed.join(QLatin1Char(' ')) + m_services.boxes.join(QLatin1Char(' '));
    EXPECT_FALSE(told.trimmed().isEmpty()) << c.name.toStdString();
    if (!c.message.isEmpty())
      EXPECT_TRUE(told.contains(c.message)) << told.toStdString();
  }
}

TEST_F(DocumentLoaderTest, RecoveryReadsWhatItCanAndWritesAnAuditFileWhenAsked)
{
  struct Case { short auditctl; bool adt; };
  for (const Case c : { Case{ 0, false }, Case{ 1, true } }) {
    // AUDITCTL decides about the audit file: 0 writes none, 1 writes "damaged.adt" beside the
    // drawing. The recovery itself must come out the same both times, with two entities.
    host().setAUDITCTL(c.auditctl);
    // The upper-case suffix is recovered as DXF.
    const QString path = copyFixture(m_dir, QStringLiteral("damaged.dxf"), QStringLiteral("damaged.DXF"));
    const QString adt = m_dir.filePath(QStringLiteral("damaged.adt"));
    // Both rounds share the folder and the name, so a file left by one would be taken for one
    // written by the other.
    QFile::remove(adt);
    m_services.printed.clear();
    CFxDocument* doc = Open(path, CFxDocumentRequest::kRecover);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(entityCount(doc->GetFxDatabase()), 2);
    EXPECT_EQ(doc->GetFxDatabase()->GetFileData()->GetFileType(), CFxFileData::kDxf);
    EXPECT_EQ(QFileInfo::exists(adt), c.adt);
    // What the audit found reaches the command line through the host services' audit print
    // (the service object's message output; its plain lines start with a line feed here), and
    // the audit file holds the same lines.
    QStringList auditLines;
    for (const QString& line : m_services.printed)
      if (!line.isEmpty() && !line.startsWith(QLatin1Char('\n')))
        auditLines << line;
    // An empty list would mean that the audit was not told at all. It would also make the
    // comparison with the file below worthless.
    EXPECT_FALSE(auditLines.isEmpty()) << m_services.printed.join(QLatin1Char('|')).toStdString();
    if (c.adt) {
      QFile file(adt);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
      // The comparison covers the text and the order of the lines. Skipping empty parts drops the
      // piece that a final line feed would leave at the end.
      EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), auditLines);
    }
    // The next round copies the fixture to the same path, which must not still be open in a
    // document of this round.
    m_manager.CloseAllDocuments();
  }
}

TEST_F(DocumentLoaderTest, RecoveryOfAnUnknownSuffixGoesByTheContents)
{
  const QString path = copyFixture(m_dir, QStringLiteral("damaged.dxf"), QStringLiteral("damaged.dwg1"));
  // The suffix "dwg1" names no known type, so the loader has to look at the bytes, which are those
  // of a DXF. The two entities are the same that recovery finds under the proper suffix.
  CFxDocument* doc = Open(path, CFxDocumentRequest::kRecover);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(entityCount(doc->GetFxDatabase()), 2);
  // A DWF file has no recovery: no document and no message box.
  m_services.boxes.clear();
  EXPECT_EQ(Open(writeFile(m_dir, QStringLiteral("sheet.bin"), "(DWF V06.00)"), CFxDocumentRequest::kRecover), nullptr);
  EXPECT_TRUE(m_services.boxes.isEmpty());
  // The one document left is the DXF recovered above. The refused DWF added none.
  EXPECT_EQ(m_manager.GetDocumentCount(), 1);
}

// A format library that hands out the drawing it is given, and notes what it was asked.
class HandingFormatLibrary : public CFxIO
{
public:
  // The version goes both ways: the caller passes one in, and the library puts the one it read in
  // its place. The call is noted before the assignment, so the note shows the value passed in and
  // the file data later shows 17.
  OdDbDatabasePtr ReadLegacyFile(const CFxString& fileName, CFxFileData::FlxVersion& version) override
  {
    calls << QStringLiteral("legacy %1 %2").arg(QFileInfo(fileName.toQString()).fileName()).arg(version);
    version = 17;
    return drawing();
  }
  // Writing and DWF play no part in the test that uses this library, so these methods just answer
  // with failure.
  bool WriteLegacyFile(OdDbDatabasePtr, const CFxString&, CFxFileData::FlxVersion) override { return false; }
  OdDbDatabasePtr ReadDwfFile(const CFxString&) override { return OdDbDatabasePtr(); }
  bool WriteDwfFile(OdDbDatabasePtr, const CFxString&) override { return false; }
  OdDbDatabasePtr ReadShpFile(const CFxString& fileName) override
  {
    calls << QStringLiteral("shp %1").arg(QFileInfo(fileName.toQString()).fileName());
    return drawing();
  }
  bool WriteShpFile(OdDbDatabasePtr, const CFxString&) override { return false; }

  // Called anew for each read, so a test can change the result between two opens. It has to be set
  // before the first read, because calling an empty std::function throws.
  std::function<OdDbDatabasePtr()> drawing;
  QStringList calls;
};

TEST_F(DocumentLoaderTest, TheLegacyFormatAndShpAreRecoveredByTheirLibraries)
{
  const QString plan = copyFixture(m_dir, QStringLiteral("plan.dxf"), QStringLiteral("plan.dxf"));
  HandingFormatLibrary library;
  // Reads the file again for each call, so that every document gets a database of its own rather
  // than sharing one with a document already closed.
  library.drawing = [&] { return host().readFile(OdString(plan)); };
  m_services.io = &library;
  struct Case { const char* name; CFxFileData::FileType type; };
  // The suffix picks the library method and the file type whatever its case: "shp" goes to
  // ReadShpFile, while "FLX" and "qcd" both go to ReadLegacyFile and end as kFlx.
  for (const Case c : { Case{ "site.shp", CFxFileData::kShp }, Case{ "site.FLX", CFxFileData::kFlx },
                        Case{ "site.qcd", CFxFileData::kFlx } }) {
    SCOPED_TRACE(c.name);
    // These bytes belong to no drawing format. The type can therefore come from the suffix alone,
    // and the three entities from the library alone.
    const QString path = writeFile(m_dir, QString::fromLatin1(c.name), "the library's own bytes");
    CFxDocument* doc = Open(path, CFxDocumentRequest::kRecover);
    ASSERT_NE(doc, nullptr) << m_services.printed.join(QLatin1Char('\n')).toStdString();
    CFxFileData* data = doc->GetFxDatabase()->GetFileData();
    EXPECT_EQ(entityCount(doc->GetFxDatabase()), 3);
    EXPECT_EQ(data->GetFileType(), c.type);
    // The database was read from plan.dxf, yet the document must carry the path the user opened,
    // or a save would go to the wrong file.
    EXPECT_EQ(data->GetPath().toQString(), path);
    if (c.type == CFxFileData::kFlx)
      EXPECT_EQ(data->GetFlxVersion(), 17) << "the version the library read";
    m_manager.CloseAllDocuments();
  }
  // The 14 is what the loader passes in, noted before the library answers with 17. The list also
  // shows one call for each file, in the order of the cases, with the case of the file names kept.
  EXPECT_EQ(library.calls, (QStringList{ "shp site.shp", "legacy site.FLX 14", "legacy site.qcd 14" }));

  // A library that reads nothing: a failed recovery, said as such.
  library.drawing = [] { return OdDbDatabasePtr(); };
  m_services.boxes.clear();
  EXPECT_EQ(Open(writeFile(m_dir, QStringLiteral("empty.shp"), "x"), CFxDocumentRequest::kRecover), nullptr);
  // Stops the test here if there is no box, since the next line reads the first one.
  ASSERT_EQ(m_services.boxes.size(), 1);
  EXPECT_TRUE(m_services.boxes[0].contains(" could not be recovered: ")) << m_services.boxes[0].toStdString();
  // The library is a local of this test while the services belong to the fixture, so the pointer
  // is taken back before the library is gone.
  m_services.io = nullptr;
}

TEST_F(DocumentLoaderTest, AFailedRecoverySaysSo)
{
  const QString path = writeFile(m_dir, QStringLiteral("noise.dxf"), QByteArray("not a drawing at all\n"));
  // The suffix says DXF but the text has no DXF structure, so there is nothing that recovery could
  // save.
  EXPECT_EQ(Open(path, CFxDocumentRequest::kRecover), nullptr);
  ASSERT_EQ(m_services.boxes.size(), 1);
  // A box is recorded as its text, a "|" and its title. The two checks together fix the start with
  // the native path, the full stop that ends the reason, and the title "Recover Drawing".
  EXPECT_TRUE(m_services.boxes[0].startsWith(QDir::toNativeSeparators(path) + " could not be recovered: "))
      << m_services.boxes[0].toStdString();
  EXPECT_TRUE(m_services.boxes[0].endsWith(".|Recover Drawing")) << m_services.boxes[0].toStdString();
  EXPECT_TRUE(m_services.printed.join(QString()).contains(" could not be recovered: "));
  // Nothing was open before, so a count of 0 shows that the half-made document was withdrawn.
  EXPECT_EQ(m_manager.GetDocumentCount(), 0);
}

TEST_F(DocumentLoaderTest, NewDrawingsGetAnAutomaticNameAndStartUntitled)
{
  CFxDocument* doc = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
  ASSERT_NE(doc, nullptr);
  CFxDatabase* db = doc->GetFxDatabase();
  // Even an unsaved drawing has a name, built from the AUTONEWNAME setting. The file type stays
  // kUnknown and DWGTITLED false until the drawing has a real file.
  EXPECT_FALSE(db->GetFileData()->GetPath().isEmpty());
  EXPECT_TRUE(db->GetFileData()->GetPath().toQString().startsWith(host().getAUTONEWNAME().qstr()));
  EXPECT_EQ(db->GetFileData()->GetFileType(), CFxFileData::kUnknown);
  EXPECT_FALSE(db->getDWGTITLED());
  EXPECT_EQ(db->getDBMOD(), 0);
  // A named one keeps its name; two automatic names differ.
  CFxDocument* named = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString(QStringLiteral("site.dwg")));
  // The name is kept exactly as given, without a folder being added in front.
  EXPECT_EQ(named->GetFxDatabase()->GetFileData()->GetPath().toQString(), QStringLiteral("site.dwg"));
  // The first drawing is still open here, so the two automatic names exist side by side and must
  // tell the documents apart.
  CFxDocument* third = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
  EXPECT_NE(third->GetFxDatabase()->GetFileData()->GetPath(), db->GetFileData()->GetPath());
}

TEST_F(DocumentLoaderTest, NewDrawingsFollowTheTemplateOrTheDefaults)
{
  const QString templ = copyFixture(m_dir, QStringLiteral("plan.dxf"), QStringLiteral("plan.dxf"));
  // The template gives its contents but not its identity. The new drawing has the three entities,
  // holds no lock on the template, and has another path, so that saving it does not overwrite the
  // template.
  CFxDocument* fromTemplate = m_manager.NewDocument(CFxString(templ), 0, OdString(), CFxString());
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(entityCount(fromTemplate->GetFxDatabase()), 3);
  EXPECT_FALSE(fromTemplate->GetFxDatabase()->GetFileData()->IsLocked());
  EXPECT_NE(fromTemplate->GetFxDatabase()->GetFileData()->GetPath().toQString(), templ);
  // A template not found still gives a drawing, from the defaults, and the user is told which.
  m_services.printed.clear();
  // No file is made under this name, which leads to the "not found" message. The broken template
  // further down does exist and leads to "could not be read".
  const QString gone = m_dir.filePath(QStringLiteral("gone.dwt"));
  CFxDocument* fallback = m_manager.NewDocument(CFxString(gone), 0, OdString(), CFxString());
  ASSERT_NE(fallback, nullptr);
  // No entities means that the drawing was built from the defaults and took nothing over.
  EXPECT_EQ(entityCount(fallback->GetFxDatabase()), 0);
  EXPECT_TRUE(m_services.printed.join(QString()).contains(
      QStringLiteral("The template \"%1\" was not found; the new drawing has the default metric settings").arg(gone)))
      << m_services.printed.join('|').toStdString();
  // Measurement: imperial with kind 1, metric with kind 0.
  EXPECT_EQ(int(fallback->GetFxDatabase()->getMEASUREMENT()), int(OdDb::kMetric));
  CFxDocument* imperial = m_manager.NewDocument(CFxString(), 1, OdString(), CFxString());
  EXPECT_EQ(int(imperial->GetFxDatabase()->getMEASUREMENT()), int(OdDb::kEnglish));
  // A template that is there but no drawing says why it was not used.
  const QString broken = m_dir.filePath(QStringLiteral("broken.dwt"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a drawing at all\n");
  file.close();
  m_services.printed.clear();
  // Kind 1 asks for imperial, so the message has to name the imperial defaults, where the missing
  // template with kind 0 named the metric ones.
  CFxDocument* unread = m_manager.NewDocument(CFxString(broken), 1, OdString(), CFxString());
  ASSERT_NE(unread, nullptr);
  const QString told = m_services.printed.join(QString());
  EXPECT_TRUE(told.contains(QStringLiteral("The template \"%1\" could not be read").arg(broken))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("the default imperial settings"))) << told.toStdString();
}

TEST_F(DocumentLoaderTest, PlotStylePolicyOfNewDrawings)
{
  for (OdInt32 policy : { 0, 1 }) {
    // The policy is a setting of the host and is read when a drawing is made, so it must be set
    // before NewDocument. With 0 the drawing gets named plot styles (PSTYLEMODE false), with 1
    // colour-dependent ones (true).
    host().setPSTYLEPOLICY(policy);
    CFxDocument* doc = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFxDatabase()->getPSTYLEMODE(), policy != 0);
  }
}

TEST_F(DocumentLoaderTest, NamedPlotStylesAreConvertedInEveryLayoutAndBlockWhenAsked)
{
  // Gives the number of layouts that have a style sheet and of entities that have a plot style
  // name. Walking the whole block table covers model space, the paper spaces and the block
  // definitions alike, so a conversion that missed nested entities would show.
  auto styled = [](OdDbDatabase* db) {
    int layouts = 0, entities = 0;
    OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getLayoutDictionaryId().safeOpenObject().get());
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
      layouts += OdDbLayout::cast(it->getObject().get())->getCurrentStyleSheet().isEmpty() ? 0 : 1;
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().safeOpenObject().get());
    for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(b->getRecordId().safeOpenObject().get());
      for (OdDbBlockTableRecordIteratorPtr e = block->newIterator(); !e->done(); e->step())
        entities += e->entity()->plotStyleNameId().isNull() ? 0 : 1;
    }
    return std::make_pair(layouts, entities);
  };
  const QString path = copyFixture(m_dir, QStringLiteral("named_styles.dxf"), QStringLiteral("named_styles.dxf"));
  // Both opens are read-only, so neither takes a lock and the second is not affected by the first
  // one still being open.
  CFxDocument* kept = Open(path, CFxDocumentRequest::kReadOnly);
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->GetFxDatabase()->getPSTYLEMODE());
  // The fixture starts with three layouts that have a style sheet and four entities that have a
  // named style. Without these numbers, the zeros after the conversion would prove nothing.
  EXPECT_EQ(styled(kept->GetFxDatabase()), std::make_pair(3, 4));

  // The preference acts at the time of opening. The same file opened again now comes out with
  // colour-dependent styles and with every sheet and style name removed.
  m_preferences.GetOpenSave()->SetForceOpenWithCtbPrintMode(true);
  CFxDocument* converted = Open(path, CFxDocumentRequest::kReadOnly);
  ASSERT_NE(converted, nullptr);
  EXPECT_TRUE(converted->GetFxDatabase()->getPSTYLEMODE());
  EXPECT_EQ(styled(converted->GetFxDatabase()), std::make_pair(0, 0));
  // The conversion does not count as a change by the user.
  EXPECT_EQ(converted->GetFxDatabase()->getDBMOD(), 0);
}

// Opening what cannot be read as it is: a damaged DXF is recovered only when the profile offers
// recovery and the user takes it; a DWG gets the engine's refusal, a missing file or a folder a
// message naming it. Every refused open withdraws its document (the count stays, the creation is
// cancelled) and leaves the active document active.
TEST_F(DocumentLoaderTest, OpenFollowsTheProfileOnRecoveryAndLeavesNoHalfMadeDocument)
{
  QFile damagedFixture(vxtest::dataPath(QStringLiteral("damaged.dxf")));
  ASSERT_TRUE(damagedFixture.open(QIODevice::ReadOnly));
  // The damaged bytes are kept in memory and written again for each round that uses them, so every
  // such round starts from the same damage whatever the round before did to the file.
  const QByteArray damaged = damagedFixture.readAll();
  // The question names the file without its folder. The declined case expects two boxes, this
  // question first and then the reading error that the refusal leaves standing.
  const QString question = QStringLiteral("damaged.dxf requires recovery.\nDo you want to proceed?|Open Drawing");
  struct Case
  {
    const char* name;
    QString file;
    bool tryRecovery;
    int answer;       // to every message box: 6 Yes, 7 No
    bool opened;
    QStringList boxes; // the start of each box's text
    QString printed;  // a part of what the command line shows
  };
  // A folder with a drawing's suffix passes the test for existence but cannot be read as a file.
  // It separates "Cannot read" from "Cannot find".
  const QString folder = m_dir.filePath(QStringLiteral("folder.dxf"));
  QDir().mkpath(folder);
  const Case cases[] = {
    { "damaged, no recovery offered", "damaged.dxf", false, 6, false, { "Unable to open file. Error Bad DXF file: bad group code at line" },
      "Unable to open file. Error Bad DXF file: bad group code at line" },
    { "damaged, recovery declined", "damaged.dxf", true, 7, false, { question, "Unable to open file. Error Bad DXF file" },
      "Unable to open file. Error Bad DXF file" },
    { "damaged, recovered", "damaged.dxf", true, 6, true, { question }, "The drawing was recovered: " },
    { "DWG", "old.dwg", true, 6, false, { "Unable to open file. Error DWG files are not supported" },
      "DWG files are not supported: this build reads and writes DXF only" },
    { "missing", "none.dxf", true, 6, false, {}, "Cannot find the drawing file" },
    { "folder", "folder.dxf", true, 6, false, {}, "Cannot read the drawing file" },
  };
  CFxDocument* active = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
  ASSERT_NE(active, nullptr);
  writeFile(m_dir, QStringLiteral("old.dwg"), QByteArray("AC1015") + QByteArray(200, '\0'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file == QLatin1String("damaged.dxf"))
      writeFile(m_dir, c.file, damaged);
    m_preferences.GetOpenSave()->SetTryRecovery(c.tryRecovery);
    // The box is answered while OpenDocument runs, so the answer has to be in place before it. In
    // the case without an offer the answer is Yes as well, which shows that the user was not
    // asked.
    m_services.answer = c.answer;
    m_services.printed.clear();
    m_services.boxes.clear();
    m_reactor.events.clear();
    CFxDocument* doc = Open(m_dir.filePath(c.file));
    EXPECT_EQ(doc != nullptr, c.opened);
    // Stops the round if the counts differ, because the loop reads both lists with the same index.
    ASSERT_EQ(m_services.boxes.size(), c.boxes.size()) << m_services.boxes.join('|').toStdString();
    for (qsizetype i = 0; i < c.boxes.size(); ++i) {
      EXPECT_TRUE(m_services.boxes[i].startsWith(c.boxes[i])) << m_services.boxes[i].toStdString();
      EXPECT_TRUE(m_services.boxes[i].endsWith(QStringLiteral("|Open Drawing"))) << m_services.boxes[i].toStdString();
    }
    EXPECT_TRUE(m_services.printed.join(QLatin1Char('|')).contains(c.printed)) << m_services.printed.join('|').toStdString();
    if (c.opened) {
      EXPECT_EQ(m_manager.GetDocumentCount(), 2);
      EXPECT_EQ(m_manager.GetActiveDocument(), doc);
      EXPECT_NE(doc->GetFxDatabase(), nullptr);
      m_manager.CloseDocument(doc);
      // Puts the first drawing back in front, so that the refused rounds that follow can compare
      // the active document with it.
      m_manager.SetActiveDocument(active);
    } else {
      EXPECT_EQ(m_manager.GetDocumentCount(), 1);
      EXPECT_EQ(m_manager.GetActiveDocument(), active);
      EXPECT_TRUE(m_reactor.events.contains(QStringLiteral("CreateCanceled 1"))) << m_reactor.events.join('|').toStdString();
      // A refused document must not be announced as created, or reactors would begin to work with
      // a document that has no drawing.
      EXPECT_FALSE(m_reactor.events.contains(QStringLiteral("Created 1")));
    }
  }
}

// A drawing that fails to read, whose recovery the user takes, is recovered as the recover flag
// recovers it: its audit is told on the command line as well as written to the ".adt" file, and
// a read-only open stays read-only and unlocked. Declined or not offered, nothing is recovered
// and no audit file is written.
TEST_F(DocumentLoaderTest, AnAcceptedRecoveryOnOpenTakesTheRecoveryOfTheRecoverFlag)
{
  // The audit file is switched on for all the rounds. Where it is missing, the cause is then that
  // no recovery ran, and not the setting.
  host().setAUDITCTL(1);
  struct Case
  {
    const char* name;
    bool tryRecovery;
    int answer;
    int flags;
    bool opened;
  };
  const Case cases[] = {
    { "taken", true, 6, 0, true },
    { "taken, read-only", true, 6, CFxDocumentRequest::kReadOnly, true },
    { "declined", true, 7, 0, false },
    { "not offered", false, 6, 0, false },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = copyFixture(m_dir, QStringLiteral("damaged.dxf"), QStringLiteral("damaged.dxf"));
    const QString adt = m_dir.filePath(QStringLiteral("damaged.adt"));
    QFile::remove(adt);
    m_preferences.GetOpenSave()->SetTryRecovery(c.tryRecovery);
    m_services.answer = c.answer;
    m_services.printed.clear();
    CFxDocument* doc = Open(path, c.flags);
    ASSERT_EQ(doc != nullptr, c.opened) << m_services.printed.join('|').toStdString();
    // The audit file exists exactly when the drawing was recovered and opened.
    EXPECT_EQ(QFileInfo::exists(adt), c.opened);
    // A refused round has no document to look into, so the rest does not apply to it.
    if (!c.opened)
      continue;
    CFxDatabase* db = doc->GetFxDatabase();
    EXPECT_EQ(entityCount(db), 2);
    EXPECT_EQ(db->GetFileData()->GetPath().toQString(), path);
    EXPECT_EQ(db->GetFileData()->GetFileType(), CFxFileData::kDxf);
    // The recovery must not lose the flags of the original open: a plain open ends writable and
    // locked, a read-only one read-only and unlocked.
    const bool readOnly = (c.flags & CFxDocumentRequest::kReadOnly) != 0;
    EXPECT_EQ(db->GetFileData()->IsReadOnly(), readOnly);
    EXPECT_EQ(db->GetFileData()->IsLocked(), !readOnly);
    QStringList auditLines;
    // As in the recovery test above, lines that start with a line feed are ordinary messages and
    // the others come from the audit.
    for (const QString& line : m_services.printed)
      if (!line.isEmpty() && !line.startsWith(QLatin1Char('\n')))
        auditLines << line;
    ASSERT_FALSE(auditLines.isEmpty()) << m_services.printed.join('|').toStdString();
    QFile file(adt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), auditLines);
    EXPECT_TRUE(m_services.printed.join('|').contains(QStringLiteral("The drawing was recovered: ")));
    // Closes the document and frees the file, so the next round can replace it and open it without
    // meeting an earlier holder.
    m_manager.CloseAllDocuments();
  }
}
