// The drawing converter helper: version sniffing, the converter run (with the real converter
// and with fake ones written as shell scripts), messages and passwords.
#include "CFxDWGConvHelper.h"
#include "CFxIPCServer.h"
#include "HostServicesFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdRxClass.h"
#include "OdMemoryStream.h"
#include "OdFileBuf.h"
#include "OdPwdCache.h"
#include "OdRxObjectImpl.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace
{
OdStreamBufPtr memory(const QByteArray& bytes)
{
  return OdMemoryStream::createNew(bytes);
}

// Builds the first 100 bytes of a binary DXF with the version text at offset 54. For "AC1027" the
// text fills bytes 54 to 59, its closing zero is byte 60 and filler follows; "AC1027X" pushes the
// zero to byte 61, so the version no longer ends where it should.
QByteArray binaryDxfHead(const QByteArray& version)
{
  // The length is given because it counts the literal's closing zero: 18 letters and blanks, CR,
  // LF, 0x1A and the zero make 22.
  QByteArray bytes("AutoCAD Binary DXF\r\n\x1a", 22);
  bytes.resize(54, '\x01');
  bytes += version;
  bytes += '\0';
  bytes.resize(100, '\x02');
  return bytes;
}

// Writes an executable shell script.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
  const QString path = dir.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("#!/bin/sh\n" + body);
  // The script must be closed before it is run: this flushes its text, and Linux refuses to
  // execute a file that is still open for writing.
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Works on a copy, so no test can harm the shared data file. QFile::copy does not overwrite, so
// the name must be free in the folder.
QString copyOf(const QTemporaryDir& dir, const QString& source, const QString& name)
{
  const QString path = dir.filePath(name);
  QFile::copy(source, path);
  return path;
}
} // namespace

TEST(CFxDWGConvHelperTest, DwgVersionIsRecognisedAndTheStreamStaysWhereItWas)
{
  struct Case { QByteArray bytes; bool newer; };
  // The version is matched without regard to case and needs no bytes after it, as the six-byte
  // "ac1027" shows. A head too short for a version, even an empty one, is simply not newer.
  const Case cases[] = {{"AC1027xxxx", true}, {"ac1027", true}, {"AC1024xxxx", false}, {"AC10", false}, {"", false}};
  for (const Case& c : cases)
  {
    OdStreamBufPtr stream = memory(c.bytes);
    EXPECT_EQ(CFxDWGConvHelper::IsDwg2013Format(stream), c.newer) << c.bytes.constData();
    // The same stream goes on to a reader afterwards, so sniffing must put the position back.
    EXPECT_EQ(stream->tell(), 0u);
  }
}

TEST(CFxDWGConvHelperTest, DxfVersionIsRecognisedWithEitherLineEnd)
{
  struct Case { QByteArray bytes; bool newer; };
  // The text rows vary the line end and the padding of the group codes. AC10271 and the binary
  // AC1027X show that the whole value must match, not just its start. The row with 120 blanks in
  // front and no section header is expected not to be recognised.
  const Case cases[] = {
    {"  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1027\r\n", true},
    {"  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n", true},
    {"0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n", true},
    {"  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n", false},
    {"  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC10271\n", false},
    {QByteArray(120, ' ') + "9\n$ACADVER\n  1\nAC1027\n", false},
    {binaryDxfHead("AC1027"), true},
    {binaryDxfHead("AC1027X"), false},
  };
  for (const Case& c : cases)
  {
    OdStreamBufPtr stream = memory(c.bytes);
    stream->seek(0, OdStreamBuf::kSeekFromStart);
    EXPECT_EQ(CFxDWGConvHelper::IsDxf2013Format(stream), c.newer) << c.bytes.left(60).constData();
    EXPECT_EQ(stream->tell(), 0u);
  }
}

TEST(CFxDWGConvHelperTest, MessagesAreParsedByKind)
{
  CFxDWGConvHelper helper;
  EXPECT_TRUE(helper.HandleMessage(QStringLiteral("PROGRESS:37.5")).isEmpty());
  EXPECT_DOUBLE_EQ(helper.Progress(), 37.5);
  // A value that is no number and a message without a colon both leave the last good progress in
  // place.
  helper.HandleMessage(QStringLiteral("PROGRESS:abc"));
  helper.HandleMessage(QStringLiteral("PROGRESS"));
  EXPECT_DOUBLE_EQ(helper.Progress(), 37.5);
  // Only the first colon divides kind from text, so texts with colons of their own are valid. The
  // unknown kind OTHER is dropped, which leaves two messages kept.
  helper.HandleMessage(QStringLiteral("PRINTINFO:see C:/plans"));
  helper.HandleMessage(QStringLiteral("PRINTERROR:a:b"));
  helper.HandleMessage(QStringLiteral("OTHER:x"));
  ASSERT_EQ(helper.Messages().size(), 2);
  EXPECT_EQ(helper.GetProtocolName(), QStringLiteral("vx_converter"));

  QStringList seen;
  CFxDWGConvHelper::AuditSink sink;
  sink.printInfo = [&](const QString& t) { seen << QStringLiteral("info ") + t; };
  sink.printError = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
    seen << QStringLiteral("error %1|%2|%3|%4").arg(a, b, c, d);
  };
  // Without a sink nothing is handed on; with one, in order.
  helper.FlushMessages();
  EXPECT_TRUE(seen.isEmpty());
  QTemporaryDir dir;
  helper.SetConverterPath(dir.filePath(QStringLiteral("missing")));
  helper.SetTempFolder(dir.path());
  OdStreamBufPtr stream = memory("x");
  // The helper holds two messages and now has a sink, yet a conversion that throws does not hand
  // them on by itself.
  EXPECT_THROW(helper.Convert(stream, &sink, OdString()), OdError);
  EXPECT_TRUE(seen.isEmpty()) << "a failed conversion hands nothing on";
}

TEST(CFxDWGConvHelperTest, AFloodOfMessagesIsKeptWithinBounds)
{
  CFxDWGConvHelper helper;
  // Five more than the limit: the first kMaxMessages are kept and the other five are just counted,
  // so a talkative converter cannot fill the memory.
  for (int i = 0; i < CFxDWGConvHelper::kMaxMessages + 5; ++i)
    helper.HandleMessage(QStringLiteral("PRINTINFO:n"));
  EXPECT_EQ(helper.Messages().size(), CFxDWGConvHelper::kMaxMessages);
  EXPECT_EQ(helper.DroppedMessages(), 5);
  QStringList infos;
  CFxDWGConvHelper::AuditSink sink;
  sink.printInfo = [&](const QString& t) { infos << t; };
  QTemporaryDir dir;
  helper.SetConverterPath(dir.filePath(QStringLiteral("missing")));
  helper.SetTempFolder(dir.path());
  // The report says how many were not kept.
  OdStreamBufPtr stream = memory("x");
  // The failing call serves to give the helper its sink. It keeps the messages collected before,
  // and the flush below then delivers them.
  EXPECT_THROW(helper.Convert(stream, &sink, OdString()), OdError);
  helper.FlushMessages();
  // The extra entry comes last and tells the number of dropped messages, here 5.
  ASSERT_EQ(infos.size(), CFxDWGConvHelper::kMaxMessages + 1);
  EXPECT_TRUE(infos.last().contains(QLatin1String("5"))) << infos.last().toStdString();
}

// Runs the helper against files on disk. Sources and fake converters normally go to m_dir, while
// m_temp is the folder the helper writes to, so whatever tempFiles() lists there was left behind
// by the helper.
class ConverterRunTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    vxEnsureHatchPatternClass();
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_temp.isValid());
  }
  OdStreamBufPtr open(const QString& path) { return OdRdFileBuf::createObject(OdString(path)); }
  // Turns the outcome into a number for the tables: the code of the OdError raised, or 0 when the
  // conversion went through. Other exceptions pass on and fail the test.
  int codeOf(CFxDWGConvHelper& helper, const QString& source)
  {
    try
    {
      helper.ConvertToReadableFile(open(source), OdString());
    }
    catch (const OdError& e)
    {
      return int(e.code());
    }
    return 0;
  }
  QStringList tempFiles() const { return QDir(m_temp.path()).entryList(QDir::Files); }

  QTemporaryDir m_dir;
  QTemporaryDir m_temp;
};

TEST_F(ConverterRunTest, TheConverterMakesANewerDxfReadable)
{
  const QString source = copyOf(m_dir, vxtest::dataPath(QStringLiteral("line2013.dxf")), QStringLiteral("site.dxf"));
  CFxDWGConvHelper helper;
  helper.SetConverterPath(QDir(vxtest::binDir()).filePath(QStringLiteral("vx_converter")));
  helper.SetTempFolder(m_temp.path());
  OdStreamBufPtr stream = open(source);
  // Makes sure that the source really needs converting; otherwise the test would prove nothing.
  ASSERT_TRUE(CFxDWGConvHelper::IsDxf2013Format(stream));
  OdStreamBufPtr converted = helper.ConvertToReadableFile(stream, OdString());
  ASSERT_FALSE(converted.isNull());
  const QString target = converted->fileName().qstr();
  EXPECT_NE(target, source);
  EXPECT_EQ(QFileInfo(target).absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
  EXPECT_EQ(QFileInfo(target).suffix(), QStringLiteral("dxf"));
  // This sniffs the same stream that readFile() gets next, which works because the position is put
  // back.
  EXPECT_FALSE(CFxDWGConvHelper::IsDxf2013Format(converted));

  OdDbDatabasePtr db = OdDbDatabase::createObject();
  EXPECT_NO_THROW(db->readFile(converted));
  EXPECT_EQ(db->originalFileVersion(), OdDb::vAC24);

  // The engine wrote the copy whole: the same entities as the source.
  OdDbDatabasePtr original = OdDbDatabase::createObject();
  original->readFile(open(source));
  // Lists the model space as "class|layer" texts in iteration order, so the comparison also
  // notices a lost, added or moved entity.
  auto entities = [](OdDbDatabase* d) {
    QStringList out;
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(d->getModelSpaceId().openObject());
    for (OdDbBlockTableRecordIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      out << it->entity()->isA()->name().qstr() + QLatin1Char('|') + it->entity()->layer().qstr();
    return out;
  };
  // Two empty lists would be equal as well, so the source must be shown to have entities.
  EXPECT_FALSE(entities(original.get()).isEmpty());
  EXPECT_EQ(entities(db.get()), entities(original.get()));
  // The first two arguments are the source and target paths, which differ from run to run, so the
  // comparison starts at the third.
  EXPECT_EQ(helper.LastArguments().mid(2), (QStringList{"1", "29", "0", "16", "", "0"}));
  // Progress and the note came from the converter over the inter-process server, which is down
  // again afterwards.
  EXPECT_DOUBLE_EQ(helper.Progress(), 100.0);
  EXPECT_EQ(helper.Messages(), QStringList{QStringLiteral("PRINTINFO:Converted to AC1024")});
  EXPECT_FALSE(CFxIPCServer::get()->IsRunning());
}

TEST_F(ConverterRunTest, ARecoveryHandsTheConvertersAuditReportOn)
{
  const QString source = copyOf(m_dir, vxtest::dataPath(QStringLiteral("line2013.dxf")), QStringLiteral("site.dxf"));
  CFxDWGConvHelper helper;
  helper.SetConverterPath(QDir(vxtest::binDir()).filePath(QStringLiteral("vx_converter")));
  helper.SetTempFolder(m_temp.path());
  QStringList infos;
  CFxDWGConvHelper::AuditSink sink;
  sink.printInfo = [&](const QString& t) { infos << t; };
  sink.printError = [](const QString&, const QString&, const QString&, const QString&) {};
  OdStreamBufPtr converted = helper.Convert(open(source), &sink, OdString());
  ASSERT_FALSE(converted.isNull());
  // The last argument is "1" for a recovery, against "0" in the plain conversion above.
  EXPECT_EQ(helper.LastArguments().last(), QStringLiteral("1"));
  // A successful Convert() delivers the messages to the sink itself, without a call of
  // FlushMessages(), and strips the PRINTINFO prefix.
  EXPECT_TRUE(infos.contains(QStringLiteral("Converted to AC1024"))) << infos.join(QLatin1Char('|')).toStdString();
  // After a success the copy belongs to the caller, who removes it.
  QFile::remove(converted->fileName().qstr());
}

TEST_F(ConverterRunTest, ASourceInTheTemporaryFolderIsNeverOverwritten)
{
  const QString source = copyOf(m_temp, vxtest::dataPath(QStringLiteral("line2013.dxf")), QStringLiteral("site.dxf"));
  const QByteArray before = [&] { QFile f(source); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  CFxDWGConvHelper helper;
  // The fake overwrites whatever target it is given and reports success. If the helper ever chose
  // the source's own name, the source would now hold "broken".
  helper.SetConverterPath(script(m_dir, QStringLiteral("conv"), "echo broken > \"$2\"; exit 0\n"));
  helper.SetTempFolder(m_temp.path());
  // The call succeeds although the output is no drawing: the helper goes by the exit status and
  // the presence of the file, not by its content.
  OdStreamBufPtr converted = helper.ConvertToReadableFile(open(source), OdString());
  EXPECT_NE(converted->fileName().qstr(), source);
  QFile f(source);
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(ConverterRunTest, FailuresRaiseARealCodeAndLeaveNothingBehind)
{
  const QString source = copyOf(m_dir, vxtest::dataPath(QStringLiteral("line2013.dxf")), QStringLiteral("site.dxf"));
  struct Case { const char* name; QByteArray body; int code; };
  // Success without an output file becomes eFileNotFound, while a failing exit status is passed on
  // as the error code, here 55.
  const Case cases[] = {
    {"silent", "exit 0\n", int(eFileNotFound)},
    {"fails", "exit 55\n", 55},
  };
  for (const Case& c : cases)
  {
    CFxDWGConvHelper helper;
    helper.SetConverterPath(script(m_dir, QString::fromLatin1(c.name), c.body));
    helper.SetTempFolder(m_temp.path());
    EXPECT_EQ(codeOf(helper, source), c.code) << c.name;
    EXPECT_TRUE(tempFiles().isEmpty()) << c.name;
  }
  // A converter that is missing or cannot be started ends at once.
  QFile plain(m_dir.filePath(QStringLiteral("notexec")));
  plain.open(QIODevice::WriteOnly);
  plain.write("not a program");
  plain.close();
  // The first path exists but has no execute permission, the second does not exist. Both must give
  // the same code.
  for (const QString& path : {plain.fileName(), m_dir.filePath(QStringLiteral("missing"))})
  {
    CFxDWGConvHelper helper;
    helper.SetConverterPath(path);
    helper.SetTempFolder(m_temp.path());
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(codeOf(helper, source), int(eInvalidDwgVersion));
    // A start that fails has to be noticed as such; waiting for the converter to connect or finish
    // would use up the limit.
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(tempFiles().isEmpty());
  }
}

// The fake takes the password from its standard input and writes its arguments to a file for the
// check below. A Unix process passes on just the low eight bits of its exit status, so "exit 1001"
// reaches the helper as 233 (1001 - 3 * 256).
TEST_F(ConverterRunTest, ThePasswordGoesOverTheChannel)
{
  const QString source = copyOf(m_dir, vxtest::dataPath(QStringLiteral("line2013.dxf")), QStringLiteral("site.dxf"));
  // Asks for a password (1001) until it receives "secret" on its input.
  const QString fake = script(m_dir, QStringLiteral("conv"),
                              "read pw\n"
                              "echo \"$@\" >> \"" + m_dir.filePath(QStringLiteral("args")).toUtf8() + "\"\n"
                              "[ \"$pw\" = secret ] || exit 1001\n"
                              "echo PRINTINFO:ok; cp \"$1\" \"$2\"; exit 0\n");
  {
    CFxDWGConvHelper helper;
    helper.SetConverterPath(fake);
    helper.SetTempFolder(m_temp.path());
    QList<bool> asked;
    helper.SetPasswordQuery([&](const QString&, bool again, QString& pw) { asked << again; pw = QStringLiteral("secret"); return true; });
    OdStreamBufPtr converted = helper.ConvertToReadableFile(open(source), OdString());
    // The first run goes out with the caller's empty password and is refused; the second carries
    // the typed one. The query gets true for its flag because a run has already failed by then.
    EXPECT_EQ(helper.Runs(), 2);
    EXPECT_EQ(asked, QList<bool>{true});
    // Messages come only over the inter-process server; what a converter prints is not read.
    EXPECT_TRUE(helper.Messages().isEmpty());
    QFile args(m_dir.filePath(QStringLiteral("args")));
    args.open(QIODevice::ReadOnly);
    // Other processes on the machine can list a command line, so the password must not be among
    // the arguments. The fake appends, so the file covers both runs.
    EXPECT_FALSE(args.readAll().contains("secret"));
    // Removed here so that the closing check of the folder sees nothing but what the helper failed
    // to clear up.
    QFile::remove(converted->fileName().qstr());
  }
  {
    CFxDWGConvHelper helper;
    helper.SetConverterPath(fake);
    helper.SetTempFolder(m_temp.path());
    // Returning false stands for a user who cancels: no second run follows and the encryption
    // error is raised.
    helper.SetPasswordQuery([](const QString&, bool, QString&) { return false; });
    EXPECT_EQ(codeOf(helper, source), int(eDwgFileIsEncrypted));
    EXPECT_EQ(helper.Runs(), 1);
  }
  EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(ConverterRunTest, TheCallersPasswordGoesFirstAndAnAskedOneIsCached)
{
  const QString source = copyOf(m_dir, vxtest::dataPath(QStringLiteral("line2013.dxf")), QStringLiteral("site.dxf"));
  const QString fake = script(m_dir, QStringLiteral("conv"),
                              "read pw\n"
                              "[ \"$pw\" = secret ] || exit 1001\n"
                              "cp \"$1\" \"$2\"; exit 0\n");
  struct Case { const char* given; int runs; bool asked; };
  // The right password passes at once. A wrong or an empty one costs a first run, then the query
  // supplies the right one for the second.
  for (const Case& c : {Case{"secret", 1, false}, Case{"wrong", 2, true}, Case{"", 2, true}})
  {
    // A new cache for each row, so a password kept by one row cannot affect the next.
    OdSmartPtr<OdPwdCache> cache = OdRxObjectImpl<OdPwdCache>::createObject();
    CFxDWGConvHelper helper;
    helper.SetConverterPath(fake);
    helper.SetTempFolder(m_temp.path());
    helper.SetPasswordCache(cache.get());
    bool asked = false;
    helper.SetPasswordQuery([&](const QString&, bool, QString& pw) {
      asked = true;
      pw = QStringLiteral("secret");
      return true;
    });
    OdStreamBufPtr converted = helper.ConvertToReadableFile(open(source), OdString(QString::fromLatin1(c.given)));
    EXPECT_EQ(helper.Runs(), c.runs) << c.given;
    EXPECT_EQ(asked, c.asked) << c.given;
    // Only a password the user typed is kept for later drawings.
    EXPECT_EQ(cache->find(OdString(u"secret")), c.asked) << c.given;
    QFile::remove(converted->fileName().qstr());
  }
}
