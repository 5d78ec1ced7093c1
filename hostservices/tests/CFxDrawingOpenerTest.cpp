// Opening drawings: the extension table, engine errors turned into messages, the recovery
// offer, the read-only state, and an AC1027 DXF through the converter.
#include "CFxDrawingOpener.h"
#include "CFxDatabaseImpl.h"
#include "CFxIOImpl.h"
#include "OdDbAuditInfo.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "HostServicesFixture.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// A memory stream that names a file.
class NamedStream : public OdMemoryStream
{
public:
  // The opener takes the path, and with it the extension, from the stream, so a name is enough to
  // choose a reader without a file on disk.
  OdString fileName() override { return m_name; }
  OdString m_name;
};

// The default bytes carry no drawing version, so the stream is not taken for a newer format and
// the converter stays out of the test.
OdStreamBufPtr named(const QString& name, const QByteArray& bytes = QByteArray("xxxxxxxx"))
{
  auto* stream = new OdRxObjectImpl<NamedStream>();
  stream->setData(bytes);
  stream->m_name = OdString(name);
  // Attaching takes over the reference the new object starts with. Adding another would keep the
  // stream alive for good.
  return OdStreamBufPtr(stream, kOdRxObjAttach);
}
} // namespace

// Runs the opener with its services replaced by recorders. Boxes and command lines go to m_log,
// engine calls to m_reads, and the members below choose the user's answer, the engine's errors and
// whether the file is writable. Tests that need another engine replace the callbacks.
class CFxDrawingOpenerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    vxEnsureHatchPatternClass();
    m_services.programName = QStringLiteral("Vexil");
    // Logs a box as "box text|caption|flags" with the flags in hexadecimal, so 16 appears as 10
    // and 52 as 34 in the expected texts.
    m_services.messageBox = [this](const QString& text, const QString& caption, unsigned flags) {
      m_log << QStringLiteral("box %1|%2|%3").arg(text, caption).arg(flags, 0, 16);
      return m_answer;
    };
    m_services.printLine = [this](const QString& text) { m_log << QStringLiteral("line ") + text; };
    m_services.isWritable = [this](const QString&) { return m_writable; };
    m_services.engineRead = [this](OdStreamBuf* stream, bool partialLoad, const OdString& password) {
      m_reads << QStringLiteral("read ") + stream->fileName().qstr();
      m_passwords << password.qstr();
      m_partial << partialLoad;
      // Thrown after the call is recorded, so a failed read still shows in m_reads.
      if (m_readError >= 0)
        throw OdError(OdResult(m_readError));
      OdDbDatabasePtr db = OdDbDatabase::createObject();
      if (!m_readRealFile)
      {
        // By default the stream's bytes are not looked at and an empty database comes back. With
        // m_readRealFile set, the database is left uninitialised for readFile() to fill.
        db->initialize();
        return db;
      }
      db->readFile(stream);
      return db;
    };
    m_services.engineRecover = [this](OdStreamBuf* stream, OdDbAuditInfo* audit, const OdString& password) {
      m_reads << QStringLiteral("recover ") + stream->fileName().qstr();
      m_passwords << password.qstr();
      if (audit)
        audit->printError(OdString(u"LINE"), OdString(u"damaged"), OdString(u"readable"), OdString(u"removed"));
      if (m_recoverError >= 0)
        throw OdError(OdResult(m_recoverError));
      OdDbDatabasePtr db = OdDbDatabase::createObject();
      db->initialize();
      return db;
    };
  }
  // Reads by name with a new opener and keeps its file type and read-only state, since the opener
  // and its file data end with this call.
  OdDbDatabasePtr open(const QString& name)
  {
    CFxDrawingOpener opener(m_services);
    OdDbDatabasePtr db = opener.Read(named(name).get());
    m_type = opener.FileData().GetFileType();
    m_readOnly = opener.FileData().IsReadOnly();
    return db;
  }

  CFxDrawingOpener::Services m_services;
  QStringList m_log, m_reads, m_passwords;
  QList<bool> m_partial;
  // The tests use 7 for declining an offered recovery and 6 for accepting it, so a test that says
  // nothing declines.
  int m_answer = 7;
  // A negative value means no error. Zero would be thrown like any other code, so it cannot serve
  // as "none".
  int m_readError = -1;
  int m_recoverError = -1;
  bool m_writable = true;
  bool m_readRealFile = false;
  CFxFileData::FileType m_type = CFxFileData::kUnknown;
  bool m_readOnly = false;
};

TEST_F(CFxDrawingOpenerTest, TheExtensionChoosesTheReaderAndTheFileType)
{
  QTemporaryDir dir;
  CFxIOImpl io(vxtest::binDir());
  m_services.io = &io;
  struct Case { const char* name; CFxFileData::FileType type; bool engine; };
  // Upper and mixed case are recognised, a template (dwt) counts as a drawing, and qcd shares the
  // reader and the type of flx.
  const Case cases[] = {
    {"plan.dwg", CFxFileData::kDwg, true}, {"PLAN.DWG", CFxFileData::kDwg, true},
    {"plan.Dwg", CFxFileData::kDwg, true}, {"plan.dwt", CFxFileData::kDwg, true},
    {"plan.dxf", CFxFileData::kDxf, true}, {"plan.dwf", CFxFileData::kDwf, false},
    {"plan.shp", CFxFileData::kShp, false}, {"plan.flx", CFxFileData::kFlx, false},
    {"plan.qcd", CFxFileData::kFlx, false},
  };
  auto refusal = [](const Case& c) {
    const QString format = c.type == CFxFileData::kDwf ? QStringLiteral("DWF")
                           : c.type == CFxFileData::kShp ? QStringLiteral("SHP")
                                                         : QStringLiteral("legacy (FLX)");
    return QStringLiteral("line Unable to open file. Error This build cannot read %1 files.").arg(format);
  };
  for (const Case& c : cases)
  {
    // The recorders belong to the fixture and would carry entries from one row into the next.
    m_reads.clear();
    m_log.clear();
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    OdDbDatabasePtr db = open(path);
    EXPECT_EQ(m_type, c.type) << c.name;
    EXPECT_EQ(m_reads.size(), c.engine ? 1 : 0) << c.name;
    // The format libraries of this build refuse their formats, saying so: a clear failure.
    EXPECT_EQ(db.isNull(), !c.engine) << c.name;
    // The reason appears twice, on the command line and in the closing box. mid(5) takes the "line
    // " mark off the logged text to get the bare message.
    if (!c.engine)
      EXPECT_EQ(m_log, (QStringList{refusal(c), QStringLiteral("box %1|Open Drawing|10").arg(refusal(c).mid(5))})) << c.name;
  }
}

TEST_F(CFxDrawingOpenerTest, AnUnsupportedTypeIsReportedOnce)
{
  for (const char* name : {"plan", "plan.txt"})
  {
    m_log.clear();
    EXPECT_TRUE(open(QString::fromLatin1(name)).isNull());
    // The box about the type is the whole report: the general "Unable to open file" does not
    // follow, and the engine is not asked.
    ASSERT_EQ(m_log.size(), 1);
    EXPECT_TRUE(m_log[0].startsWith(QStringLiteral("box Cannot open selected file type:\n\""))) << m_log[0].toStdString();
    EXPECT_TRUE(m_log[0].endsWith(QStringLiteral("|Unsupported file type|30")));
    EXPECT_TRUE(m_reads.isEmpty());
  }
}

TEST_F(CFxDrawingOpenerTest, EngineErrorsBecomeMessagesAndRecoveryIsOffered)
{
  struct Case { int code; bool tryRecovery; int answer; int recoverError; QStringList log; bool opened; };
  // Closes the cases in which a box of its own has already told the reason, so this one need not
  // repeat it.
  const QString failed = QStringLiteral("box Unable to open file|Open Drawing|10");
  // The closing box says again why, as the line did.
  auto failedFor = [](const QString& line) { return QStringLiteral("box %1|Open Drawing|10").arg(line.mid(5)); };
  const QString invalid = QStringLiteral("line Unable to open file. Error Invalid Drawing");
  const QString notRecoverable = QStringLiteral("line Drawing file is not valid. Dwg file not recoverable");
  const QString notSupported = QStringLiteral("line Unable to open file. Error ") + QString::fromLatin1(odResultText(eDwgNotSupported));
  const QString question = QStringLiteral("box plan.dwg requires recovery.\nDo you want to proceed?|Open Drawing|34");
  const QString notEvenRecovered =
      QStringLiteral("line plan.dwg could not be opened: Invalid Drawing. Recovering it failed as well: Invalid Drawing.");
  // Codes 42, 306, 308, 77 and eDwgNotSupported must not lead to an offer. Their rows allow
  // recovery and would accept it, so the absence of the question in the log proves that it was not
  // asked. Code 2 brings the question, provided tryRecovery is set.
  const Case cases[] = {
    {42, true, 6, -1, {QStringLiteral("box This version of drawing file is not supported.|Vexil|10"), failed}, false},
    {306, true, 6, -1, {QStringLiteral("box Drawing file is password protected.|Vexil|10"), failed}, false},
    {308, true, 6, -1, {QStringLiteral("box Drawing file is password protected.|Vexil|10"), failed}, false},
    {77, true, 6, -1, {notRecoverable, failedFor(notRecoverable)}, false},
    {int(eDwgNotSupported), true, 6, -1, {notSupported, failedFor(notSupported)}, false},
    {2, false, 6, -1, {invalid, failedFor(invalid)}, false},
    // Declined: the reason the read failed, then the failure.
    {2, true, 7, -1, {question, invalid, failedFor(invalid)}, false},
    // Not even recovery reads it: one message that names the file and says why, on the line
    // and in the closing box.
    {2, true, 6, 2, {question, notEvenRecovered, failedFor(notEvenRecovered)}, false},
    // Recovered: the audit's summary, never "Unable to open file".
    {2, true, 6, -1, {question, QStringLiteral("line The drawing was recovered: 0 errors found, 0 fixed.")}, true},
  };
  for (const Case& c : cases)
  {
    m_log.clear();
    m_readError = c.code;
    m_recoverError = c.recoverError;
    m_services.tryRecovery = c.tryRecovery;
    m_answer = c.answer;
    m_writable = false;
    OdDbDatabasePtr db = open(QStringLiteral("plan.dwg"));
    // The lists are compared whole, so the order of the messages and the absence of others are
    // checked as well.
    EXPECT_EQ(m_log, c.log) << c.code;
    EXPECT_EQ(!db.isNull(), c.opened) << c.code;
    if (c.opened)
      EXPECT_TRUE(m_readOnly) << "a recovered drawing keeps the read-only state";
  }
}

TEST_F(CFxDrawingOpenerTest, OtherExceptionsAreReportedAndPassedOn)
{
  // The return type is spelled out because a lambda that just throws would be deduced as returning
  // void.
  m_services.engineRead = [](OdStreamBuf*, bool, const OdString&) -> OdDbDatabasePtr { throw std::runtime_error("boom"); };
  // An exception that is not an OdError is no engine verdict on the file: one line is shown,
  // without a box, and the caller still receives it.
  EXPECT_THROW(open(QStringLiteral("plan.dwg")), std::runtime_error);
  EXPECT_EQ(m_log, QStringList{QStringLiteral("line Unable to open file. Please attempt File -> Recover...")});
}

TEST_F(CFxDrawingOpenerTest, ANewerDxfIsConvertedReadAndItsCopyRemoved)
{
  QTemporaryDir dir, temp;
  const QString source = dir.filePath(QStringLiteral("site.dxf"));
  ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("line2013.dxf")), source));
  m_services.converterPath = QDir(vxtest::binDir()).filePath(QStringLiteral("vx_converter"));
  m_services.tempFolder = temp.path();
  // The engine has to read the converter's real output here, or the version checked below would
  // not come from the copy.
  m_readRealFile = true;
  CFxDrawingOpener opener(m_services);
  OdDbDatabasePtr db = opener.Read(OdRdFileBuf::createObject(OdString(source)).get());
  ASSERT_FALSE(db.isNull()) << m_log.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(db->originalFileVersion(), OdDb::vAC24);
  // The recorded version is that of the converted copy, not the newer one of the source.
  EXPECT_EQ(opener.FileData().GetDwgVersion(), int(OdDb::vAC24));
  ASSERT_EQ(m_reads.size(), 1);
  EXPECT_NE(m_reads[0], QStringLiteral("read ") + source);
  // The copy is gone although the database is still in use.
  EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
  // The converter sends a note about the conversion, but an ordinary open does not show it.
  EXPECT_TRUE(m_log.isEmpty());
}

// However the read of a converted copy ends, the copy leaves the temporary folder: a failed
// read, a recovery on open, a recovery that fails.
TEST_F(CFxDrawingOpenerTest, TheConvertedCopyGoesHoweverTheReadEnds)
{
  struct Case { const char* what; int readError; int answer; int recoverError; bool recover; bool opened; };
  // The first three rows fail the read and differ in what follows; the last calls Recover()
  // directly, so its read error and its answer play no part. The engine is the recorder, so no row
  // depends on the content of the copy.
  const Case cases[] = {
    {"failed read, no recovery", int(eInvalidInput), 7, -1, false, false},
    {"failed read, recovered", int(eInvalidInput), 6, -1, false, true},
    {"failed read, recovery failed", int(eInvalidInput), 6, int(eInvalidInput), false, false},
    {"recovery, failed", -1, 7, int(eInvalidInput), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New folders for each row, so a copy left by one cannot be blamed on another. The services
    // point into this row's folder until the next row sets them anew.
    QTemporaryDir dir, temp;
    const QString source = dir.filePath(QStringLiteral("site.dxf"));
    ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("line2013.dxf")), source));
    m_services.converterPath = QDir(vxtest::binDir()).filePath(QStringLiteral("vx_converter"));
    m_services.tempFolder = temp.path();
    m_services.tryRecovery = true;
    m_readError = c.readError;
    m_answer = c.answer;
    m_recoverError = c.recoverError;
    m_reads.clear();
    CFxDrawingOpener opener(m_services);
    OdStreamBufPtr stream = OdRdFileBuf::createObject(OdString(source));
    OdDbDatabasePtr db;
    db = c.recover ? opener.Recover(stream.get()) : opener.Read(stream.get());
    EXPECT_EQ(!db.isNull(), c.opened);
    // Has to stop the test when it fails, because last() on an empty list is not allowed.
    ASSERT_FALSE(m_reads.isEmpty());
    // For a recovered read the last entry is the recovery, so this shows that the recovery too
    // worked on the copy and not on the source.
    EXPECT_FALSE(m_reads.last().endsWith(source)) << "the engine read the converted copy";
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty()) << QDir(temp.path()).entryList(QDir::Files).join(u' ').toStdString();
    // The clean-up must remove the copy alone and leave the user's file.
    EXPECT_TRUE(QFile::exists(source));
  }
}

TEST_F(HostServicesTest, ReadFileOpensADrawingThroughTheOpener)
{
  QTemporaryDir dir;
  // The extension is in capitals to cover the case-blind choice of reader through the real host
  // services as well.
  const QString path = dir.filePath(QStringLiteral("plan.DXF"));
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    // Written as AC1024, which the version check does not count as newer, so no converter is
    // needed.
    db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
    // The file object ends with this block, so the drawing is on disk before it is read back.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out->data());
  }
  OdDbDatabasePtr db = hs().readFile(OdRdFileBuf::createObject(OdString(path)).get());
  ASSERT_FALSE(db.isNull());
  // A database opened this way has to be tied to the services object that opened it.
  EXPECT_EQ(db->appServices(), &hs());
  EXPECT_TRUE(hs().readFile(named(dir.filePath(QStringLiteral("plan.txt"))).get()).isNull());
}

TEST_F(CFxDrawingOpenerTest, RecoveryPicksTheReaderAndShowsNothing)
{
  QTemporaryDir dir;
  CFxIOImpl io(vxtest::binDir());
  m_services.io = &io;
  // The SHP library of this build refuses its format: nothing to recover.
  QFile(dir.filePath(QStringLiteral("plan.shp"))).open(QIODevice::WriteOnly);
  struct Case { const char* name; bool opened; CFxFileData::FileType type; };
  // The type is compared for the opened rows alone; for the refused ones the missing database is
  // what counts.
  const Case cases[] = {{"PLAN.DWG", true, CFxFileData::kDwg}, {"plan.dxf", true, CFxFileData::kDxf},
                        {"plan.shp", false, CFxFileData::kShp}, {"plan.dwf", false, CFxFileData::kUnknown},
                        {"plan.txt", false, CFxFileData::kUnknown}};
  for (const Case& c : cases)
  {
    // Not writable, so the check below shows that recovery takes over the read-only state as
    // reading does.
    m_writable = false;
    CFxDrawingOpener opener(m_services);
    OdDbDatabasePtr db = opener.Recover(named(dir.filePath(QString::fromLatin1(c.name))).get());
    EXPECT_EQ(!db.isNull(), c.opened) << c.name;
    if (c.opened)
    {
      EXPECT_EQ(opener.FileData().GetFileType(), c.type) << c.name;
      EXPECT_TRUE(opener.FileData().IsReadOnly()) << c.name;
    }
  }
  // With an engine that fails, Recover() returns no database and does not throw.
  m_recoverError = 2;
  CFxDrawingOpener opener(m_services);
  EXPECT_TRUE(opener.Recover(named(QStringLiteral("plan.dwg")).get()).isNull());
  // Covers the whole test: neither the unsupported types nor the failed recovery show anything,
  // whereas Read() reports such cases to the user.
  EXPECT_TRUE(m_log.isEmpty());
}

TEST_F(CFxDrawingOpenerTest, TheDrawingsDescriptorIsLockedUnlessTheFileIsReadOnly)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.dwg"));
  QFile(path).open(QIODevice::WriteOnly);
  // Registers the class once. Another test of the same process may have done so already, which a
  // non-null descriptor shows.
  if (!CFxDatabaseImpl::desc())
    CFxDatabaseImpl::rxInit();
  // The fixture's engine returns a plain OdDbDatabase, which has no file data of its own, so both
  // callbacks are replaced to build the program's database class.
  m_services.engineRead = [](OdStreamBuf*, bool, const OdString&) {
    OdDbDatabasePtr db(CFxDatabaseImpl::createObject());
    db->initialize();
    return db;
  };
  m_services.engineRecover = [](OdStreamBuf*, OdDbAuditInfo*, const OdString&) {
    OdDbDatabasePtr db(CFxDatabaseImpl::createObject());
    db->initialize();
    return db;
  };
  for (bool writable : {true, false})
  {
    m_writable = writable;
    // Reading and recovering fill the descriptor on different paths, so each is run with a
    // writable and a read-only file.
    for (bool recover : {false, true})
    {
      CFxDrawingOpener opener(m_services);
      OdDbDatabasePtr db = recover ? opener.Recover(named(path).get()) : opener.Read(named(path).get());
      auto* drawing = dynamic_cast<CFxDatabase*>(db.get());
      // Stops the test here, since the checks below use the pointer.
      ASSERT_NE(drawing, nullptr);
      EXPECT_EQ(drawing->GetFileData()->GetPath().toQString(), path);
      EXPECT_EQ(drawing->GetFileData()->IsReadOnly(), !writable);
      EXPECT_EQ(drawing->GetFileData()->IsLocked(), writable) << recover;
    }
  }
}

TEST_F(CFxDrawingOpenerTest, LayoutsSharingANameFailTheReadWithRecoveryOffered)
{
  struct Case { const char* name; bool opened; };
  // An initialised database already has a layout called Layout1. The same spelling must fail the
  // read, while LAYOUT1 is a different name, so the comparison heeds case.
  for (const Case& c : {Case{"Layout1", false}, Case{"LAYOUT1", true}})
  {
    m_log.clear();
    m_services.tryRecovery = true;
    m_answer = 7;
    const QString second = QString::fromLatin1(c.name);
    // The name is captured by value because the callback is kept in the services and runs later.
    m_services.engineRead = [second](OdStreamBuf*, bool, const OdString&) {
      OdDbDatabasePtr db = OdDbDatabase::createObject();
      db->initialize();
      OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite).get());
      OdDbLayoutPtr layout = OdDbLayout::createObject();
      layout->setLayoutName(OdString(second));
      // The dictionary key differs from the existing ones, so the clash lies in the layouts' own
      // names and not in the keys.
      layouts->setAt(OdString(u"Copy"), layout);
      return db;
    };
    OdDbDatabasePtr db = open(QStringLiteral("plan.dwg"));
    EXPECT_EQ(!db.isNull(), c.opened) << c.name;
    // Recovery is offered (and declined here): the reason follows the question.
    if (!c.opened)
      EXPECT_EQ(m_log.value(1), QStringLiteral("line Unable to open file. Error Invalid Drawing"));
  }
}

TEST_F(CFxDrawingOpenerTest, TheProgressMeterStopsHoweverTheReadEnds)
{
  int stops = 0;
  m_services.stopProgress = [&] { ++stops; };
  struct Case { const char* what; int readError; bool otherException; };
  // The row that replaces the engine must come last, since the replacement stays and would make
  // later rows throw as well.
  for (const Case& c : {Case{"read", -1, false}, Case{"engine error", 2, false}, Case{"other exception", -1, true}})
  {
    stops = 0;
    m_readError = c.readError;
    if (c.otherException)
      m_services.engineRead = [](OdStreamBuf*, bool, const OdString&) -> OdDbDatabasePtr { throw std::runtime_error("boom"); };
    try
    {
      open(QStringLiteral("plan.dwg"));
    }
    catch (const std::runtime_error&)
    {
      // The opener passes this exception on, which is right for the third row alone; an engine
      // error must not get out.
      EXPECT_TRUE(c.otherException);
    }
    // At least one stop is required, not exactly one, so the opener may stop the meter at more
    // than one point.
    EXPECT_GE(stops, 1) << c.what;
  }
}
