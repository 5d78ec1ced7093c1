// The engine's own creating, reading and recovering of drawings behind the host services, the
// audit report they fill, and the password cache.
#include "OdDbAuditInfo.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"
#include "OdPwdCache.h"
#include "OdRxClass.h"
#include "OdStaticRxObject.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Host services that make databases of a chosen class.
class ClassHost : public OdDbHostAppServices2
{
public:
  // Null until a test sets it; createDatabase then still makes a database, as the first loop of
  // the next test shows.
  OdRxClass* databaseClass() const override { return m_class; }
  OdRxClass* m_class = nullptr;
};

// An audit report that keeps every message.
class KeepingAudit : public OdDbAuditInfo
{
public:
  using OdDbAuditInfo::printError;
  // Calls the base first so that getLastInfo() still works, then keeps the four parts joined as
  // name|value|validation|default. The tests match the beginning and end of that string, so its
  // order and separator must stay.
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override
  {
    OdDbAuditInfo::printError(name, value, validation, defaultValue);
    errors << QStringLiteral("%1|%2|%3|%4").arg(name.qstr(), value.qstr(), validation.qstr(), defaultValue.qstr());
  }
  void printInfo(const OdString& text) override
  {
    OdDbAuditInfo::printInfo(text);
    infos << text.qstr();
  }
  QStringList errors, infos;
};

// Callers pass .get() of the returned pointer straight into a read; the temporary holds the stream
// until that full expression ends, which covers the call.
OdStreamBufPtr fileStream(const QString& path) { return OdRdFileBuf::createObject(OdString(path)); }

// Keeps the order of the block's iterator, which the recovery test relies on when it compares a
// list of layers.
std::vector<OdDbEntityPtr> modelEntities(OdDbDatabase* db)
{
  std::vector<OdDbEntityPtr> out;
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  for (OdDbBlockTableRecordIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    out.push_back(it->entity());
  return out;
}

QString layerOf(const OdDbEntity* entity) { return entity->layer().qstr(); }
} // namespace

TEST(HostServicesDrawings, CreateDatabaseMakesTheHostsClassWithOrWithoutContents)
{
  // The databases point back to this host, so it is declared before them and destroyed after them.
  OdStaticRxObject<ClassHost> host;
  for (OdDb::MeasurementValue measurement : {OdDb::kEnglish, OdDb::kMetric})
  {
    OdDbDatabasePtr db = host.createDatabase(true, measurement);
    EXPECT_EQ(db->appServices(), &host);
    EXPECT_EQ(db->getMEASUREMENT(), OdInt16(measurement));
    // INSUNITS follows the measurement: 4 is millimetres, 1 is inches.
    EXPECT_EQ(db->getINSUNITS(), measurement == OdDb::kMetric ? 4 : 1);
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_FALSE(db->getPaperSpaceId().isNull());
    EXPECT_FALSE(db->getLayerZeroId().isNull());
    EXPECT_FALSE(db->getTextStyleStandardId().isNull());
    EXPECT_FALSE(db->findLayoutNamed(OdString(u"Model")).isNull());
    EXPECT_EQ(db->currentLayoutId(), db->findLayoutNamed(OdString(u"Model")));
  }
  // Without contents there is no model space, but the host is set all the same.
  OdDbDatabasePtr empty = host.createDatabase(false);
  EXPECT_TRUE(empty->getModelSpaceId().isNull());
  EXPECT_EQ(empty->appServices(), &host);

  // A class that makes no database is refused.
  host.m_class = OdDbLine::desc();
  // A try block instead of EXPECT_THROW, because the error's code is checked too. If the call
  // returns, ADD_FAILURE records it without throwing.
  try
  {
    host.createDatabase();
    ADD_FAILURE() << "a line was taken for a database";
  }
  catch (const OdError& e)
  {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
  }
}

TEST(HostServicesDrawings, ReadFileReadsDxfByNameAndByStreamAndRefusesDwg)
{
  OdStaticRxObject<OdDbHostAppServices2> host;
  const QString fixture = vxtest::dataPath(QStringLiteral("ezdxf_r2000.dxf"));
  OdDbDatabasePtr byName = host.readFile(OdString(fixture));
  OdDbDatabasePtr byStream = host.readFile(fileStream(fixture).get());
  for (OdDbDatabase* db : {byName.get(), byStream.get()})
  {
    EXPECT_EQ(db->appServices(), &host);
    EXPECT_EQ(db->originalFileVersion(), OdDb::vAC15);
    EXPECT_FALSE(modelEntities(db).empty());
  }

  // The system services' error for a file that is not there reaches the caller.
  EXPECT_THROW(host.readFile(OdString(QDir::temp().filePath(QStringLiteral("no-such-drawing.dxf")))), OdError);

  // The length is given because the zero bytes would end a C string: six characters of version and
  // four zeros make 10. The rewind is needed since writing leaves the position at the end.
  OdMemoryStreamPtr dwg = OdMemoryStream::createNew();
  dwg->putBytes("AC1024\0\0\0\0", 10);
  dwg->rewind();
  try
  {
    host.readFile(dwg.get());
    ADD_FAILURE() << "a DWG was read";
  }
  catch (const OdError& e)
  {
    EXPECT_EQ(e.code(), eDwgNotSupported);
  }
}

TEST(HostServicesDrawings, RecoverFileLeavesOutADamagedRecordThatFailsThePlainRead)
{
  OdStaticRxObject<OdDbHostAppServices2> host;
  const QString path = vxtest::dataPath(QStringLiteral("damaged_code.dxf"));
  try
  {
    host.readFile(fileStream(path).get());
    ADD_FAILURE() << "the damaged drawing was read";
  }
  catch (const OdError& e)
  {
    EXPECT_EQ(e.code(), eBadDxfFile);
  }

  KeepingAudit audit;
  // Recovery gets a new stream, as the failed read has already moved through the first one.
  OdDbDatabasePtr db = host.recoverFile(fileStream(path).get(), &audit);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(db->appServices(), &host);
  const std::vector<OdDbEntityPtr> entities = modelEntities(db);
  // The three lines survive and the damaged circle is missing, so one bad record does not cost its
  // neighbours.
  ASSERT_EQ(entities.size(), 3u);
  for (const OdDbEntityPtr& e : entities)
  {
    EXPECT_TRUE(e->isKindOf(OdDbLine::desc()));
    EXPECT_EQ(layerOf(e.get()), QStringLiteral("Walls"));
  }
  // Leaving a record out counts both as an error found and as an error fixed.
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.numFixes(), 1);
  ASSERT_EQ(audit.errors.size(), 1);
  EXPECT_TRUE(audit.errors[0].startsWith(QStringLiteral("CIRCLE|damaged at line "))) << audit.errors[0].toStdString();
  EXPECT_TRUE(audit.errors[0].endsWith(QStringLiteral("|removed")));
  EXPECT_TRUE(audit.getLastInfo().bIsError);
  EXPECT_EQ(audit.getLastInfo().strName.qstr(), QStringLiteral("CIRCLE"));

  // The line the report names is the damaged one.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  const int line = audit.errors[0].section(QLatin1Char('|'), 1, 1).section(QLatin1Char(' '), 3, 3).toInt();
  ASSERT_GT(line, 0);
  // The report counts lines from 1 and the list from 0. value() answers an empty array beyond the
  // end, so a wrong number fails the comparison instead of reading out of range.
  EXPECT_EQ(lines.value(line - 1).trimmed(), QByteArray("4x0"));
}

TEST(HostServicesDrawings, RecoveryAuditRepairsReferencesAndKeepsACutOffFile)
{
  OdStaticRxObject<OdDbHostAppServices2> host;
  {
    // A line without a layer: the plain read takes it as it is, recovery puts it on "0".
    OdDbDatabasePtr plain = host.readFile(fileStream(vxtest::dataPath(QStringLiteral("no_layer.dxf"))).get());
    int withoutLayer = 0;
    for (const OdDbEntityPtr& e : modelEntities(plain))
      withoutLayer += e->layerId().isNull() ? 1 : 0;
    EXPECT_EQ(withoutLayer, 1);

    KeepingAudit audit;
    OdDbDatabasePtr db = host.recoverFile(fileStream(vxtest::dataPath(QStringLiteral("no_layer.dxf"))).get(), &audit);
    QStringList layers;
    for (const OdDbEntityPtr& e : modelEntities(db))
      layers << layerOf(e.get());
    // The second entity is the repaired one; the order and the other layers stay as they were.
    EXPECT_EQ(layers, (QStringList{QStringLiteral("Walls"), QStringLiteral("0"), QStringLiteral("Walls"), QStringLiteral("Walls")}));
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 1);
    ASSERT_EQ(audit.errors.size(), 1);
    EXPECT_TRUE(audit.errors[0].startsWith(QStringLiteral("OdDbLine("))) << audit.errors[0].toStdString();
    EXPECT_TRUE(audit.errors[0].endsWith(QStringLiteral("|invalid layer|a layer of the drawing|set to layer 0")));
  }
  {
    // A report that only reports: the fault is counted, nothing is changed.
    OdDbDatabasePtr db = host.readFile(fileStream(vxtest::dataPath(QStringLiteral("no_layer.dxf"))).get());
    KeepingAudit audit;
    audit.setFixErrors(false);
    // The return value is the number of errors found, which is 1 here although nothing is
    // repaired.
    EXPECT_EQ(db->auditDatabase(&audit), 1);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 0);
    // value(0) gives an empty string if no message came, so the check fails instead of reading
    // past the list.
    EXPECT_TRUE(audit.errors.value(0).endsWith(QStringLiteral("|not fixed")));
    int withoutLayer = 0;
    for (const OdDbEntityPtr& e : modelEntities(db))
      withoutLayer += e->layerId().isNull() ? 1 : 0;
    EXPECT_EQ(withoutLayer, 1);
  }
  {
    KeepingAudit audit;
    OdDbDatabasePtr db = host.recoverFile(fileStream(vxtest::dataPath(QStringLiteral("truncated.dxf"))).get(), &audit);
    EXPECT_EQ(modelEntities(db).size(), 4u);
    // The record cut in two is left out, and the missing end is reported.
    ASSERT_EQ(audit.errors.size(), 2) << audit.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(audit.errors[0].endsWith(QStringLiteral("|removed")));
    // The messages come in the order the faults are met: first the cut record, then the missing
    // end. Both count as fixed, hence the 2 below.
    EXPECT_EQ(audit.errors[1], QStringLiteral("DXF file|no end of file|EOF record|kept what was read"));
    EXPECT_EQ(audit.numFixes(), 2);
  }
  // Without a report the repairs are made all the same.
  OdDbDatabasePtr db = host.recoverFile(fileStream(vxtest::dataPath(QStringLiteral("no_layer.dxf"))).get(), nullptr);
  for (const OdDbEntityPtr& e : modelEntities(db))
    EXPECT_FALSE(e->layerId().isNull());
}

TEST(HostServicesDrawings, AuditInfoKeepsTheLastMessageAndItsCounts)
{
  OdDbAuditInfo audit;
  EXPECT_TRUE(audit.fixErrors());
  EXPECT_EQ(audit.numErrors(), 0);
  audit.printError(OdString(u"Layer"), OdString(u"bad"), OdString(u"valid"), OdString(u"0"));
  EXPECT_TRUE(audit.getLastInfo().bIsError);
  EXPECT_EQ(audit.getLastInfo().strValidation.qstr(), QStringLiteral("valid"));
  EXPECT_EQ(audit.getLastInfo().strDefaultValue.qstr(), QStringLiteral("0"));
  // An information message replaces the error as the last message, and its text is kept in
  // strName.
  audit.printInfo(OdString(u"3 objects audited"));
  EXPECT_FALSE(audit.getLastInfo().bIsError);
  EXPECT_EQ(audit.getLastInfo().strName.qstr(), QStringLiteral("3 objects audited"));
  audit.errorsFound(2);
  audit.errorsFixed(1);
  // The count is 2 and not 3: the printError call above records a message but adds nothing to the
  // counts, which change through errorsFound and errorsFixed.
  EXPECT_EQ(audit.numErrors(), 2);
  EXPECT_EQ(audit.numFixes(), 1);
  OdAuditInfo::MsgInfo info;
  info.strName = OdString(u"set");
  audit.setLastInfo(info);
  EXPECT_EQ(audit.getLastInfo().strName.qstr(), QStringLiteral("set"));

  // An object is named by its class and, once in a drawing, its handle.
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize();
  OdDbLinePtr line = OdDbLine::createObject();
  // The line is in no drawing yet and so has no handle, and the name is the bare class.
  EXPECT_EQ(OdDbAuditInfo::objectName(line.get()).qstr(), QStringLiteral("OdDbLine"));
  // The block is opened for writing because appending changes it; the id that the append returns
  // carries the handle expected below.
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  const OdDbObjectId id = ms->appendOdDbEntity(line);
  audit.printError(line.get(), OdString(u"v"));
  EXPECT_EQ(audit.getLastInfo().strName.qstr(), QStringLiteral("OdDbLine(%1)").arg(id.getHandle().ascii().qstr()));
}

TEST(HostServicesDrawings, PasswordCacheKeepsEachPasswordOnce)
{
  OdStaticRxObject<OdDbHostAppServices2> host;
  OdPwdCache* cache = host.getPasswordCache();
  ASSERT_NE(cache, nullptr);
  // A second call answers the same cache, so passwords added through one pointer are found through
  // the other.
  EXPECT_EQ(host.getPasswordCache(), cache);
  EXPECT_FALSE(cache->find(OdString(u"Secret")));
  cache->add(OdString(u"Secret"));
  cache->add(OdString(u"Secret"));
  cache->add(OdString());
  EXPECT_TRUE(cache->find(OdString(u"Secret")));
  EXPECT_FALSE(cache->find(OdString(u"secret")));
  EXPECT_FALSE(cache->find(OdString()));
  // Three calls to add leave one entry: the repeated password is not stored again and the empty
  // one is not stored at all. The search above also tells upper from lower case.
  EXPECT_EQ(cache->passwords().size(), 1u);
}

TEST(HostServicesDrawings, ABinaryFileCutShortIsRecoveredUpToTheDamage)
{
  OdStaticRxObject<OdDbHostAppServices2> host;
  QFile file(vxtest::dataPath(QStringLiteral("ezdxf_r2010_binary.dxf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  // Cut in the middle of a tag, well after the header.
  const QByteArray cut = whole.left(whole.size() * 2 / 3 + 1);
  OdMemoryStreamPtr plain = OdMemoryStream::createNew(cut);
  try
  {
    host.readFile(plain.get());
    ADD_FAILURE() << "the cut file was read";
  }
  catch (const OdError& e)
  {
    EXPECT_EQ(e.code(), eBadDxfFile);
  }
  KeepingAudit audit;
  // A second stream over the same bytes, because the plain read has used up part of the first.
  OdMemoryStreamPtr stream = OdMemoryStream::createNew(cut);
  OdDbDatabasePtr db = host.recoverFile(stream.get(), &audit);
  ASSERT_FALSE(db.isNull());
  // The version is still known, as the header lies before the cut.
  EXPECT_EQ(db->originalFileVersion(), OdDb::vAC24);
  EXPECT_GE(audit.numErrors(), 1);
  // Whatever number of faults the cut causes, each one found is also counted as fixed.
  EXPECT_EQ(audit.numErrors(), audit.numFixes());
  // A binary file has no lines, so the damage is placed by byte. The messages are joined because
  // its place among them is not fixed.
  EXPECT_TRUE(audit.errors.join(QLatin1Char('\n')).contains(QStringLiteral("damaged at byte ")))
    << audit.errors.join(QLatin1Char('\n')).toStdString();
}
