// Written DXF files name only objects they hold. A file whose reactors, owners, dictionary
// entries or layouts point at objects it lacks (dangling_handles.dxf: a line's reactor, a
// circle's owner, a dictionary's owner and a layout's block; the reader itself gives an entity
// of a section its block) is repaired when read, quietly on a
// plain read and with each repair in the audit on a recovery, and written back with every handle
// resolving. Every DXF of the project's test data, written back, passes the same check
// (dxf_handle_audit.py: each pointer and owner names a handle of the file, and ezdxf's audit
// finds no fault of handles).
#include <gtest/gtest.h>

#include "OdDbAuditInfo.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

const char* const kPython = "/usr/bin/python3";

bool haveEzdxf()
{
  QProcess p;
  p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
  return QFileInfo::exists(QString::fromLatin1(kPython)) && p.waitForFinished(60000) && p.exitCode() == 0;
}

// The broken handles ezdxf and the handle check find in a file, one per line; empty when none.
QString brokenHandles(const QString& path)
{
  QProcess p;
  p.start(QString::fromLatin1(kPython), {vxtest::dataPath(QStringLiteral("dxf_handle_audit.py")), path});
  if (!p.waitForFinished(120000) || p.exitCode() != 0)
    return QStringLiteral("check failed: ") + QString::fromUtf8(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

struct KeepingAudit : OdDbAuditInfo
{
  QStringList errors;
  KeepingAudit() { setFixErrors(true); }
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override
  {
    errors << QStringList{name.qstr(), value.qstr(), defaultValue.qstr()}.join(QLatin1Char('|'));
    OdDbAuditInfo::printError(name, value, validation, defaultValue);
  }
};

QByteArray fileBytes(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBack(OdDbDatabase* db, const QString& path)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(out->data()) == out->data().size();
}

// The records of an ASCII DXF text by the handle each defines, in the file's order (a handle
// defined twice appears twice).
std::vector<std::pair<QString, QString>> definedHandles(const QByteArray& text)
{
  std::vector<std::pair<QString, QString>> out;
  const QList<QByteArray> lines = text.split('\n');
  QString record;
  bool header = false;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
  {
    const int code = lines[i].trimmed().toInt();
    const QString value = QString::fromUtf8(lines[i + 1].trimmed());
    if (code == 0)
      record = value;
    else if (code == 2 && record == QLatin1String("SECTION"))
      header = value == QLatin1String("HEADER");
    else if (!header && record != QLatin1String("SECTION") &&
             (record == QLatin1String("DIMSTYLE") ? code == 105 : code == 5))
      out.emplace_back(value.toUpper(), record);
  }
  return out;
}

// The project's folder, above this test's data folder (platform/engine/tests/data).
QString projectRoot()
{
  return QDir(vxtest::dataPath(QStringLiteral("../../../.."))).canonicalPath();
}

}  // namespace

TEST(DxfHandleConsistency, DanglingReferencesOfAPlainReadAreRepairedBeforeWriting)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  const QString source = vxtest::dataPath(QStringLiteral("dangling_handles.dxf"));
  // The fixture shows the fault: ezdxf cannot even read it.
  ASSERT_TRUE(brokenHandles(source).startsWith(QLatin1String("UNREADABLE"))) << brokenHandles(source).toStdString();

  OdDbDatabasePtr db = OdDbDatabase::createObject();
  ASSERT_NO_THROW(db->readFile(OdString(source)));
  QTemporaryDir dir;
  const QString written = dir.filePath(QStringLiteral("written.dxf"));
  ASSERT_TRUE(writeBack(db.get(), written));
  EXPECT_EQ(brokenHandles(written).toStdString(), std::string());
  // Nothing drawn is lost on the way: the line, the circle and the second layout's line.
  const QByteArray text = fileBytes(written);
  EXPECT_EQ(text.count("\nLINE\n"), 2);
  EXPECT_EQ(text.count("\nCIRCLE\n"), 1);
  EXPECT_TRUE(text.contains("\nSecond\n"));
}

// A file without tables whose objects follow its entities, with handles just above the
// entities' (handles_after_entities.dxf): the tables, spaces and dictionaries the reader makes at
// the first entity must not take the handles the file gives its second line, its group and its
// notes further on. Every object keeps its handle, read and written back, and no handle is
// defined twice.
TEST(DxfHandleConsistency, ObjectsMadeByTheReaderNeverTakeAHandleTheFileUsesLater)
{
  const QString source = vxtest::dataPath(QStringLiteral("handles_after_entities.dxf"));
  const auto fileHandles = definedHandles(fileBytes(source));
  ASSERT_EQ(fileHandles.size(), 11u);
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  ASSERT_NO_THROW(db->readFile(OdString(source)));
  for (const auto& [handle, record] : fileHandles)
  {
    SCOPED_TRACE(handle.toStdString());
    OdDbObjectPtr obj = db->getOdDbObjectId(OdDbHandle(handle.toULongLong(nullptr, 16))).openObject();
    ASSERT_FALSE(obj.isNull());
    EXPECT_EQ(obj->dxfRecordName().qstr().toStdString(), record.toStdString());
  }
  // The second line is the file's line 11, not a made object's, and the group holds both lines.
  OdDbLinePtr second = OdDbLine::cast(db->getOdDbObjectId(OdDbHandle(0x11)).openObject());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(second->startPoint().y, 5.0);
  EXPECT_EQ(db->getNamedObjectsDictionaryId().getHandle().ascii(), OdString(u"12"));

  QTemporaryDir dir;
  const QString written = dir.filePath(QStringLiteral("written.dxf"));
  ASSERT_TRUE(writeBack(db.get(), written));
  std::map<QString, QString> back;
  for (const auto& [handle, record] : definedHandles(fileBytes(written)))
    EXPECT_TRUE(back.emplace(handle, record).second) << "handle " << handle.toStdString() << " defined twice";
  for (const auto& [handle, record] : fileHandles)
    EXPECT_EQ(back[handle].toStdString(), record.toStdString()) << "handle " << handle.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  EXPECT_EQ(brokenHandles(written).toStdString(), std::string());
  QProcess p;
  p.start(QString::fromLatin1(kPython),
          {QStringLiteral("-c"),
           QStringLiteral("import ezdxf, sys\n"
                          "d = ezdxf.readfile(sys.argv[1])\n"
                          "a = d.audit()\n"
                          "notes = d.rootdict['NOTES']\n"
                          "print(len(a.errors), len(d.groups.get('PAIR')), len(d.modelspace()),\n"
                          "      ' '.join(notes[k].dxf.handle for k in 'ABCDE'))\n"),
           written});
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("0 2 2 16 1A 1F 25 2F"));
}

TEST(DxfHandleConsistency, ARecoveryReportsEachRepairedReference)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  KeepingAudit audit;
  OdMemoryStreamPtr in = OdMemoryStream::createNew(fileBytes(vxtest::dataPath(QStringLiteral("dangling_handles.dxf"))));
  ASSERT_NO_THROW(db->recoverFile(in, &audit));
  const QString report = audit.errors.join(QLatin1Char('\n'));
  const struct { const char* object; const char* value; const char* fixed; } cases[] = {
    {"(2F)", "reactor 9F0 missing", "reactor removed"},
    {"(D)", "owner 9F2 missing", "owner set to "},
    {"(34)", "layout \"Second\": block 9F1 missing", "bound to block 31"},
  };
  for (const auto& c : cases)
  {
    const auto line = std::find_if(audit.errors.begin(), audit.errors.end(),
                                   [&](const QString& e) { return e.contains(QLatin1String(c.value)); });
    ASSERT_NE(line, audit.errors.end()) << c.value << "\n" << report.toStdString();
    EXPECT_TRUE(line->contains(QLatin1String(c.object))) << line->toStdString();
    EXPECT_TRUE(line->contains(QLatin1String(c.fixed))) << line->toStdString();
  }
  EXPECT_EQ(audit.numErrors(), audit.numFixes());

  // Audited again, the drawing has nothing left to repair.
  KeepingAudit again;
  db->auditDatabase(&again);
  EXPECT_TRUE(again.errors.isEmpty()) << again.errors.join(QLatin1Char('\n')).toStdString();
}

TEST(DxfHandleConsistency, EveryTestDrawingOfTheProjectIsWrittenBackWithEveryHandleResolving)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  const QString root = projectRoot();
  ASSERT_FALSE(root.isEmpty());
  QTemporaryDir dir;
  int checked = 0;
  QDirIterator it(root, {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    const QString path = it.next();
    const QString relative = QDir(root).relativeFilePath(path);
    if (!relative.contains(QLatin1String("/tests/")) || relative.startsWith(QLatin1String("build")))
      continue;
    SCOPED_TRACE(relative.toStdString());
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    try
    {
      db->readFile(OdString(path));
    }
    catch (const OdError&)
    {
      // A damaged file is read as the program reads it then: by a recovery.
      db = OdDbDatabase::createObject();
      KeepingAudit audit;
      OdMemoryStreamPtr in = OdMemoryStream::createNew(fileBytes(path));
      try
      {
        db->recoverFile(in, &audit);
      }
      catch (const OdError&)
      {
        continue;   // not a drawing this engine can recover at all
      }
    }
    const QString written = dir.filePath(QStringLiteral("%1.dxf").arg(checked++));
    ASSERT_TRUE(writeBack(db.get(), written));
    EXPECT_EQ(brokenHandles(written).toStdString(), std::string());
  }
  EXPECT_GT(checked, 15);
}
