// Damaged, hostile and unusual DXF input: every fault is refused with its cause and place or
// read soundly, recovery keeps what it can and says what it left out, and what the engine
// writes back keeps what the file held.
#include <gtest/gtest.h>

#include "OdDbAttributeDefinition.h"
#include "OdDbAuditInfo.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbBlockWalk.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseImpl.h"
#include "OdDbDictionary.h"
#include "OdDbGroup.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbTextStyleTable.h"
#include "OdDbUnknownEntity.h"
#include "OdDbXrecord.h"
#include "OdDxfTagReader.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>

#include <sys/resource.h>

namespace {

// An ASCII DXF from "code value" tags separated by '|': tag i takes lines 2i+1 and 2i+2.
QByteArray tags(const QString& spec)
{
  QByteArray out;
  for (const QString& t : spec.split(QLatin1Char('|')))
  {
    const int sp = t.indexOf(QLatin1Char(' '));
    out += t.left(sp).toUtf8() + '\n' + t.mid(sp + 1).toUtf8() + '\n';
  }
  return out;
}

// A binary DXF (two-byte group codes) from the same notation; values of chunk codes are hex.
QByteArray binaryTags(const QString& spec)
{
  QByteArray out("AutoCAD Binary DXF\r\n\x1a\0", 22);
  for (const QString& t : spec.split(QLatin1Char('|')))
  {
    const int sp = t.indexOf(QLatin1Char(' '));
    const int code = t.left(sp).toInt();
    const QString v = t.mid(sp + 1);
    out.append(static_cast<char>(code & 0xff)).append(static_cast<char>(code >> 8));
    if ((code >= 10 && code < 60) || (code >= 1010 && code < 1060))
    {
      const double d = v.toDouble();
      out.append(reinterpret_cast<const char*>(&d), 8);
    }
    else if ((code >= 60 && code < 80) || (code >= 170 && code < 180) || (code >= 270 && code < 290) ||
             (code >= 370 && code < 390) || (code >= 400 && code < 410) || (code >= 1060 && code < 1071))
    {
      const qint16 i = static_cast<qint16>(v.toInt());
      out.append(reinterpret_cast<const char*>(&i), 2);
    }
    else if ((code >= 90 && code < 100) || code == 1071)
    {
      const qint32 i = v.toInt();
      out.append(reinterpret_cast<const char*>(&i), 4);
    }
    else if ((code >= 310 && code < 320) || code == 1004)
    {
      const QByteArray bytes = QByteArray::fromHex(v.toLatin1());
      out.append(static_cast<char>(bytes.size())).append(bytes);
    }
    else
      out.append(v.toUtf8()).append('\0');
  }
  return out;
}

const char* const kEnd = "0 ENDSEC|0 EOF";

OdDbDatabasePtr read(const QByteArray& bytes)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return db;
}

// The description of the error a plain read of the bytes fails with; a read that succeeds or
// fails with another error code fails the test.
QString readError(const QByteArray& bytes)
{
  try
  {
    read(bytes);
    ADD_FAILURE() << "read without an error";
  }
  catch (const OdError& e)
  {
    EXPECT_EQ(e.code(), eBadDxfFile);
    return e.description().qstr();
  }
  return QString();
}

struct KeepingAudit : OdDbAuditInfo
{
  QStringList errors;
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override
  {
    errors << QStringList{name.qstr(), value.qstr(), validation.qstr(), defaultValue.qstr()}.join(QLatin1Char('|'));
    OdDbAuditInfo::printError(name, value, validation, defaultValue);
  }
};

OdDbDatabasePtr recover(const QByteArray& bytes, KeepingAudit& audit)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  OdMemoryStreamPtr in = OdMemoryStream::createNew(bytes);
  db->recoverFile(in, &audit);
  return db;
}

QByteArray written(OdDbDatabase* db, OdDb::DwgVersion version = OdDb::vAC24)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, version);
  return out->data();
}

std::vector<OdDbObjectId> entityIdsOf(const OdDbObjectId& block)
{
  return static_cast<OdDbBlockTableRecord*>(block.stub()->object)->entityIds();
}

// The value lines that follow a group code line in written DXF.
QStringList valuesOf(const QByteArray& dxf, int code)
{
  const QList<QByteArray> lines = dxf.split('\n');
  QStringList out;
  for (int i = 0; i + 1 < lines.size(); i += 2)
    if (lines[i].trimmed().toInt() == code && !lines[i].trimmed().isEmpty())
      out << QString::fromUtf8(lines[i + 1]);
  return out;
}

}  // namespace

TEST(DxfHostileInput, ReadErrorsNameTheirCauseAndPlace)
{
  struct Case
  {
    const char* name;
    QByteArray bytes;
    const char* cause;
    const char* place;
  };
  const Case cases[] = {
      {"bad group code", tags("0 SECTION|2 ENTITIES|0 LINE|8 0|1x 5|0 ENDSEC|0 EOF"), "bad group code", "line 9"},
      {"code without value", QByteArray("  0\nSECTION\n  2\nHEADER\n  9\n"), "without its value: it may be cut short", "line 5"},
      {"nan coordinate", tags("0 SECTION|2 ENTITIES|0 LINE|8 0|10 nan|20 0|0 ENDSEC|0 EOF"),
       "not a finite number", "line 10"},
      {"infinite coordinate", tags("0 SECTION|2 ENTITIES|0 CIRCLE|8 0|10 0|20 0|40 -inf|0 ENDSEC|0 EOF"),
       "not a finite number", "line 14"},
      {"no end of file", tags("0 SECTION|2 ENTITIES|0 LINE|8 0|10 1|20 2"), "end-of-file record", "line 12"},
      {"layer in the block table",
       tags("0 SECTION|2 TABLES|0 TABLE|2 BLOCK_RECORD|5 1|0 LAYER|5 20|2 Walls|70 0|0 ENDTAB|0 ENDSEC|0 EOF"),
       "a LAYER record in the BLOCK_RECORD table", "line 11"},
      {"binary cut in a real", binaryTags("0 SECTION|2 ENTITIES|0 LINE|10 1").left(56), "ends inside a value: it may be cut short", "byte 50"},
      {"binary nan", binaryTags("0 SECTION|2 ENTITIES|0 LINE|10 nan|0 ENDSEC|0 EOF"), "not a finite number", "byte 50"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const QString d = readError(c.bytes);
    EXPECT_TRUE(d.contains(QLatin1String(c.cause))) << d.toStdString();
    EXPECT_TRUE(d.contains(QLatin1String(c.place))) << d.toStdString();
  }
}

TEST(DxfHostileInput, WhatFollowsTheEndIsIgnored)
{
  // Old files carry padding after 0/EOF: control characters, zero bytes, half lines; a binary
  // file may carry a stray byte or half a group code.
  const QString spec = QStringLiteral("0 SECTION|2 ENTITIES|0 LINE|8 0|10 1|20 2|11 3|21 4|0 ENDSEC|0 EOF");
  const QByteArray padding("\x1a\0\0 garbage\n", 12);
  for (const QByteArray& bytes : {tags(spec) + padding, binaryTags(spec) + padding, binaryTags(spec) + QByteArray(1, '\x1a')})
  {
    OdDbDatabasePtr db = read(bytes);
    EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), 1u);
  }
}

TEST(DxfHostileInput, ACutFileFailsThePlainReadAndRecoverySaysWhatItLeftOut)
{
  QFile f(vxtest::dataPath(QStringLiteral("truncated.dxf")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(readError(bytes).contains(QLatin1String("cut short")));
  KeepingAudit audit;
  OdDbDatabasePtr db = recover(bytes, audit);
  EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), 4u);
  EXPECT_TRUE(audit.errors.join(QLatin1Char('\n')).contains(QLatin1String("no end of file")));
}

TEST(DxfHostileInput, FilesCutAnywhereFailThePlainReadAndRecoveryKeepsWhatCameBefore)
{
  // Two lines; each case cuts the file inside or after the second, in text and in binary.
  const QString spec = QStringLiteral("0 SECTION|2 ENTITIES|0 LINE|8 0|10 0|20 0|11 1|21 1|0 LINE|8 0|10 5|20 5|11 6|21 6|0 ENDSEC|0 EOF");
  const QByteArray text = tags(spec);
  const QByteArray binary = binaryTags(spec);
  const int textSecondLine = text.indexOf("LINE\n", text.indexOf("LINE\n") + 1);
  const int binarySecondLine = binary.indexOf("LINE", binary.indexOf("LINE") + 1);
  struct Case
  {
    const char* name;
    QByteArray bytes;
    std::size_t kept;  // lines recovery keeps
  };
  const Case cases[] = {
      // The first line ends where the cut record begins: it is kept whole.
      {"text, after the group code 0 of the next record", text.left(textSecondLine - 2), 1},
      {"text, without ENDSEC and EOF", text.left(text.indexOf("\n0\nENDSEC") + 1), 2},
      // "LINE\n", "8\n0\n", then "10\n" and its value.
      {"text, after a group code", text.left(textSecondLine + 5 + 4 + 3), 1},
      {"text, inside a value", text.left(textSecondLine + 5 + 4 + 3 + 1), 1},
      {"text, without EOF", text.left(text.indexOf("\n0\nEOF") + 1), 2},
      // "LINE\0", code 8 and "0\0", then code 10 and eight bytes of its real.
      {"binary, inside a real", binary.left(binarySecondLine + 5 + 4 + 2 + 3), 1},
      {"binary, inside a group code", binary.left(binarySecondLine + 5 + 1), 1},
      {"binary, inside the name of the next record", binary.left(binarySecondLine + 2), 1},
      {"binary, without EOF", binary.left(binary.size() - 6), 2},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const QString error = readError(c.bytes);
    EXPECT_TRUE(error.contains(QLatin1String("cut short"))) << error.toStdString();
    KeepingAudit audit;
    OdDbDatabasePtr db;
    ASSERT_NO_THROW(db = recover(c.bytes, audit));
    EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), c.kept);
    const QString said = audit.errors.join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QLatin1String("no end of file")) || said.contains(QLatin1String("cut short"))) << said.toStdString();
    EXPECT_NO_THROW(read(written(db)));
  }
}

TEST(DxfHostileInput, LayoutDictionaryEntryWithoutObjectIsReplaced)
{
  // The root dictionary names ACAD_LAYOUT at a handle no object has (a file cut inside its
  // objects, then closed by hand).
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 ENTITIES|0 LINE|5 30|8 0|10 0|20 0|11 1|21 1|0 ENDSEC|"
      "0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|3 ACAD_LAYOUT|350 1A|3 ACAD_GROUP|350 1B|%1")
                                  .arg(QLatin1String(kEnd)));
  for (bool recovering : {false, true})
  {
    SCOPED_TRACE(recovering ? "recovery" : "read");
    KeepingAudit audit;
    OdDbDatabasePtr db = recovering ? recover(bytes, audit) : read(bytes);
    OdDbObjectId layouts = db->getLayoutDictionaryId();
    ASSERT_TRUE(layouts.isValid());
    OdDbDictionaryPtr dict = OdDbDictionary::cast(layouts.openObject());
    ASSERT_FALSE(dict.isNull());
    EXPECT_TRUE(dict->has(OdString(u"Model")));
    EXPECT_FALSE(db->findLayoutNamed(OdString(u"Layout1")).isNull());
    EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), 1u);
  }
}

TEST(DxfHostileInput, RecordOfAnotherKindInATableIsLeftOutInRecovery)
{
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 TABLES|0 TABLE|2 BLOCK_RECORD|5 1|0 LAYER|5 20|2 *Model_Space|70 0|0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 *Model_Space|70 0|10 0|20 0|30 0|3 *Model_Space|0 ENDBLK|8 0|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LINE|8 0|10 0|20 0|11 1|21 1|%1")
                                  .arg(QLatin1String(kEnd)));
  KeepingAudit audit;
  OdDbDatabasePtr db = recover(bytes, audit);
  ASSERT_EQ(audit.errors.size(), 1) << audit.errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(audit.errors[0].startsWith(QLatin1String("LAYER|a LAYER record in the BLOCK_RECORD table at line 11")))
      << audit.errors[0].toStdString();
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  for (const OdDbObjectId& id : blocks->recordIds())
    EXPECT_TRUE(id.openObject()->isKindOf(OdDbBlockTableRecord::desc()));
  EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), 1u);
}

// A layer or block named with more characters than a record's name may have fails the plain
// read with its cause and place; recovery leaves it out (the block with its entities) and
// keeps the rest.
TEST(DxfHostileInput, RecordsNamedPastTheLimitFailThePlainReadAndRecoveryLeavesThemOut)
{
  const QString name(OdDbSymbolTableRecord::kMaxNameLength + 1, QLatin1Char('N'));
  const QString layer = QStringLiteral("0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|5 20|2 %1|70 0|62 7|6 CONTINUOUS|"
                                       "0 LAYER|5 21|2 Kept|70 0|62 7|6 CONTINUOUS|0 ENDTAB|0 ENDSEC|"
                                       "0 SECTION|2 ENTITIES|0 LINE|8 Kept|10 0|20 0|11 1|21 1|%2")
                            .arg(name, QLatin1String(kEnd));
  const QString block = QStringLiteral("0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 %1|70 0|10 0|20 0|30 0|0 LINE|8 0|10 0|20 0|"
                                       "11 1|21 1|0 ENDBLK|8 0|0 ENDSEC|"
                                       "0 SECTION|2 ENTITIES|0 LINE|8 0|10 0|20 0|11 1|21 1|%2")
                            .arg(name, QLatin1String(kEnd));
  const struct
  {
    QString file;
    const char* record;
    const char* line;
  } cases[] = {{layer, "LAYER", "line 9"}, {block, "BLOCK", "line 5"}};
  for (const auto& c : cases)
  {
    const QString expected = QStringLiteral("a %1 named with %2 characters (at most %3) at %4")
                                 .arg(QLatin1String(c.record))
                                 .arg(name.size())
                                 .arg(OdDbSymbolTableRecord::kMaxNameLength)
                                 .arg(QLatin1String(c.line));
    const QString error = readError(tags(c.file));
    EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    KeepingAudit audit;
    OdDbDatabasePtr db = recover(tags(c.file), audit);
    ASSERT_EQ(audit.errors.size(), 1) << audit.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(audit.errors[0].contains(expected)) << audit.errors[0].toStdString();
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
    EXPECT_TRUE(layers->getAt(OdString(name)).isNull());
    EXPECT_TRUE(blocks->getAt(OdString(name)).isNull());
    EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), 1u);
    // What was kept is written and read back.
    EXPECT_FALSE(read(written(db.get())).isNull());
  }
}

// A layout whose block reference names no block (here the layout itself, a loop of the file's
// handles) is bound to the block that names it as its layout: quietly by a plain read, with a
// report by a recovery. Written back as read, other programs could not read the drawing.
TEST(DxfHostileInput, ALayoutNamingItselfAsItsBlockIsBoundToItsBlock)
{
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 TABLES|0 TABLE|2 BLOCK_RECORD|5 1|"
      "0 BLOCK_RECORD|5 1F|330 1|100 AcDbSymbolTableRecord|100 AcDbBlockTableRecord|2 *Model_Space|340 30|"
      "0 BLOCK_RECORD|5 20|330 1|100 AcDbSymbolTableRecord|100 AcDbBlockTableRecord|2 *Paper_Space|340 31|"
      "0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|330 0|100 AcDbDictionary|3 ACAD_LAYOUT|350 D|"
      "0 DICTIONARY|5 D|330 C|100 AcDbDictionary|3 Model|350 30|3 Layout1|350 31|"
      "0 LAYOUT|5 30|330 D|100 AcDbPlotSettings|100 AcDbLayout|1 Model|70 1|71 0|330 30|"
      "0 LAYOUT|5 31|330 D|100 AcDbPlotSettings|100 AcDbLayout|1 Layout1|70 1|71 1|330 31|%1")
                                  .arg(QLatin1String(kEnd)));
  const auto blockOf = [](OdDbDatabase* db, OdUInt64 layout) {
    OdDbLayoutPtr l = OdDbLayout::cast(db->getOdDbObjectId(OdDbHandle(layout)).openObject());
    return l.isNull() ? OdUInt64(0) : OdUInt64(l->getBlockTableRecordId().getHandle());
  };
  OdDbDatabasePtr db = read(bytes);
  EXPECT_EQ(blockOf(db.get(), 0x30), 0x1Fu);
  EXPECT_EQ(blockOf(db.get(), 0x31), 0x20u);

  KeepingAudit audit;
  db = recover(bytes, audit);
  const QString report = audit.errors.join(QLatin1Char('\n'));
  EXPECT_TRUE(report.contains(QLatin1String("layout \"Model\": 30 is no block"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QLatin1String("bound to block 1F"))) << report.toStdString();
  EXPECT_EQ(blockOf(db.get(), 0x31), 0x20u);
  // Written and read back, each layout still has its block.
  OdDbDatabasePtr back = read(written(db.get()));
  EXPECT_EQ(blockOf(back.get(), 0x30), 0x1Fu);
  EXPECT_EQ(blockOf(back.get(), 0x31), 0x20u);
}

TEST(DxfHostileInput, PaperSpaceEntityWithoutPaperSpaceBlock)
{
  // Tables name only model space; the entity says it belongs to paper space (67 = 1).
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 TABLES|0 TABLE|2 BLOCK_RECORD|5 1|0 BLOCK_RECORD|5 2|2 *Model_Space|0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LINE|8 0|67 1|10 0|20 0|11 1|21 1|0 LINE|8 0|10 0|20 0|11 1|21 1|%1")
                                  .arg(QLatin1String(kEnd)));
  OdDbDatabasePtr db = read(bytes);
  EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), 1u);
  EXPECT_EQ(entityIdsOf(db->getPaperSpaceId()).size(), 1u);
}

TEST(DxfHostileInput, CountsFromTheFileAreNotTrusted)
{
  // A vertex count of two thousand million for two vertices; spline counts far beyond its values.
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 ENTITIES|0 LWPOLYLINE|8 0|100 AcDbPolyline|90 2000000000|70 0|10 0|20 0|10 5|20 5|"
      "0 SPLINE|8 0|100 AcDbSpline|70 8|71 3|72 2147483647|73 2147483647|74 0|40 0|40 1|10 0|20 0|30 0|%1")
                                  .arg(QLatin1String(kEnd)));
  OdDbDatabasePtr db = read(bytes);
  std::vector<OdDbObjectId> ids = entityIdsOf(db->getModelSpaceId());
  ASSERT_EQ(ids.size(), 2u);
  OdDbPolylinePtr pl = OdDbPolyline::cast(ids[0].openObject());
  ASSERT_FALSE(pl.isNull());
  EXPECT_EQ(pl->numVerts(), 2u);
}

namespace {

// Bytes of address space the process has mapped, from /proc/self/statm (pages); 0 when unknown.
std::uint64_t mappedBytes()
{
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  unsigned long long pages = 0;
  if (f)
  {
    if (std::fscanf(f, "%llu", &pages) != 1)
      pages = 0;
    std::fclose(f);
  }
  return pages * 4096ull;
}

// In a child: a drawing larger than the memory left fails to read with the engine's error,
// and the process goes on.
void readWithTooLittleMemory()
{
  QByteArray bytes("0\nSECTION\n2\nENTITIES\n");
  bytes.reserve(48 * 1000 * 1000);
  for (int i = 0; i < 600000; ++i)
    bytes += "0\nLINE\n8\n0\n10\n1.5\n20\n2.5\n11\n3.5\n21\n4.5\n";
  bytes += "0\nENDSEC\n0\nEOF\n";
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = rlim_t(mappedBytes() + 48ull * 1024 * 1024);
  if (setrlimit(RLIMIT_AS, &limit) != 0)
    std::_Exit(3);
  try
  {
    read(bytes);
  }
  catch (const OdError& e)
  {
    std::_Exit(e.code() == eOutOfMemory ? 0 : 1);
  }
  std::_Exit(2);  // read whole: the limit did not bite
}

}  // namespace

TEST(DxfHostileInput, RunningOutOfMemoryWhileReadingIsTheEnginesError)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#endif
  if (mappedBytes() == 0)
    GTEST_SKIP() << "/proc/self/statm is not readable";
  EXPECT_EXIT(readWithTooLittleMemory(), ::testing::ExitedWithCode(0), "");
}

TEST(DxfHostileInput, NestedAndSelfInsertingBlocksBoundTheExtentsWork)
{
  // Twelve levels of blocks, each inserting the next eight times (8^12 leaves if walked
  // whole), and a block that inserts itself.
  QString s = QStringLiteral("0 SECTION|2 BLOCKS|");
  for (int level = 0; level < 12; ++level)
  {
    s += QStringLiteral("0 BLOCK|8 0|2 B%1|70 0|10 0|20 0|30 0|").arg(level);
    if (level == 11)
      s += QStringLiteral("0 LINE|8 0|10 0|20 0|11 1|21 1|");
    else
      for (int i = 0; i < 8; ++i)
        s += QStringLiteral("0 INSERT|8 0|2 B%1|10 %2|20 0|").arg(level + 1).arg(i);
    s += QStringLiteral("0 ENDBLK|8 0|");
  }
  s += QStringLiteral("0 BLOCK|8 0|2 SELF|70 0|10 0|20 0|30 0|0 LINE|8 0|10 -5|20 -5|11 -4|21 -4|"
                      "0 INSERT|8 0|2 SELF|10 0|20 0|0 ENDBLK|8 0|0 ENDSEC|"
                      "0 SECTION|2 ENTITIES|0 INSERT|8 0|2 SELF|10 100|20 100|0 INSERT|8 0|2 B0|10 0|20 0|");
  s += QLatin1String(kEnd);
  OdDbDatabasePtr db = read(tags(s));
  std::vector<OdDbObjectId> ids = entityIdsOf(db->getModelSpaceId());
  ASSERT_EQ(ids.size(), 2u);

  // The self-inserting block: its line, once; the cycle is found.
  const OdDbBlockReference* self = static_cast<const OdDbBlockReference*>(ids[0].stub()->object);
  OdDbBlockWalk walk;
  OdGeExtents3d ext;
  OdDbBlockReference::addExtentsOf(walk, self, OdGeMatrix3d::kIdentity, ext);
  EXPECT_TRUE(walk.cycleFound());
  EXPECT_FALSE(walk.budgetSpent());
  EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(95, 95, 0)));
  EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(96, 96, 0)));

  // The nested blocks: each block is measured once and its outline carried to every reference
  // of it, so the extents are whole (eight copies a level one unit apart: 7 * 11 + 1 wide)
  // after a visit of each block's entities, not 8^12.
  const OdDbEntity* top = static_cast<const OdDbEntity*>(ids[1].stub()->object);
  OdDbBlockWalk once;
  OdGeExtents3d nested;
  OdDbBlockReference::addExtentsOf(once, top, OdGeMatrix3d::kIdentity, nested);
  EXPECT_FALSE(once.cut());
  EXPECT_LE(once.visited(), 11u * 8u + 1u);
  EXPECT_TRUE(nested.minPoint().isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(nested.maxPoint().isEqualTo(OdGePoint3d(78, 1, 0)));
  // A walker's budget still bounds the blocks it measures, keeping what it found.
  OdDbBlockWalk bounded(20);
  OdGeExtents3d part;
  OdDbBlockReference::addExtentsOf(bounded, top, OdGeMatrix3d::kIdentity, part);
  EXPECT_TRUE(bounded.budgetSpent());
  EXPECT_EQ(bounded.visited(), 20u);
  // And the whole drawing's extents come back, the self-inserting block's line among them.
  db->updateExt();
  EXPECT_TRUE(db->getEXTMIN().isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(db->getEXTMAX().isEqualTo(OdGePoint3d(96, 96, 0)));
}

// A block's outline is its hull, not its box: references rotated at every level measure as
// tightly as their lines walked one by one.
TEST(DxfHostileInput, ExtentsOfRotatedNestedReferencesAreThoseOfTheirLines)
{
  // B: a line (0,0)-(1,1) and a point-like line at (1,0); A: B rotated 45 degrees, twice, and
  // model space: A rotated 45 degrees. Boxes rotated level by level would grow each time.
  QString s = QStringLiteral(
      "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 B|70 0|10 0|20 0|30 0|0 LINE|8 0|10 0|20 0|11 1|21 1|"
      "0 LINE|8 0|10 1|20 0|11 1|21 0|0 ENDBLK|8 0|"
      "0 BLOCK|8 0|2 A|70 0|10 0|20 0|30 0|0 INSERT|8 0|2 B|10 0|20 0|50 45|0 INSERT|8 0|2 B|10 0|20 0|50 45|"
      "0 ENDBLK|8 0|0 ENDSEC|0 SECTION|2 ENTITIES|0 INSERT|8 0|2 A|10 0|20 0|50 45|");
  s += QLatin1String(kEnd);
  OdDbDatabasePtr db = read(tags(s));
  std::vector<OdDbObjectId> ids = entityIdsOf(db->getModelSpaceId());
  ASSERT_EQ(ids.size(), 1u);
  OdGeExtents3d ext;
  ASSERT_EQ(static_cast<const OdDbEntity*>(ids[0].stub()->object)->getGeomExtents(ext), eOk);
  // Turned a quarter in all: (0,0)-(1,1) goes to (0,0)-(-1,1), and (1,0) to (0,1).
  EXPECT_NEAR(ext.minPoint().x, -1.0, 1e-9);
  EXPECT_NEAR(ext.minPoint().y, 0.0, 1e-9);
  EXPECT_NEAR(ext.maxPoint().x, 0.0, 1e-9);
  EXPECT_NEAR(ext.maxPoint().y, 1.0, 1e-9);
}

TEST(DxfHostileInput, BlockWalkCarriesTransformsAndLimitsDepth)
{
  // A block B with a line from (0,0) to (1,0), referenced by A at (10,0) rotated a quarter
  // turn and scaled 2; model space references A at (100,0).
  QString s = QStringLiteral(
      "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 B|70 0|10 0|20 0|30 0|0 LINE|8 0|10 0|20 0|11 1|21 0|0 ENDBLK|8 0|"
      "0 BLOCK|8 0|2 A|70 0|10 0|20 0|30 0|0 INSERT|8 0|2 B|10 10|20 0|41 2|42 2|50 90|0 ENDBLK|8 0|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 INSERT|8 0|2 A|10 100|20 0|");
  s += QLatin1String(kEnd);
  OdDbDatabasePtr db = read(tags(s));
  const OdDbBlockTableRecord* ms = static_cast<const OdDbBlockTableRecord*>(db->getModelSpaceId().stub()->object);
  OdGePoint3d end;
  int deepest = -1;
  OdDbBlockWalk walk;
  walk.walk(ms, OdGeMatrix3d::kIdentity, [&](const OdDbEntity* e, const OdGeMatrix3d& m, int depth) {
    deepest = std::max(deepest, depth);
    if (const OdDbLine* l = dynamic_cast<const OdDbLine*>(e))
      end = m * l->endPoint();
    return true;
  });
  EXPECT_EQ(deepest, 2);
  EXPECT_FALSE(walk.cut());
  EXPECT_NEAR(end.x, 110.0, 1e-9);
  EXPECT_NEAR(end.y, 2.0, 1e-9);

  OdDbBlockWalk shallow(OdDbBlockWalk::kDefaultBudget, 1);
  int lines = 0;
  shallow.walk(ms, OdGeMatrix3d::kIdentity, [&](const OdDbEntity* e, const OdGeMatrix3d&, int) {
    lines += dynamic_cast<const OdDbLine*>(e) ? 1 : 0;
    return true;
  });
  EXPECT_TRUE(shallow.tooDeep());
  EXPECT_EQ(lines, 0);
}

TEST(DxfHostileInput, HandlesNearTheTopOfTheRangeCostNoMemoryAndDoNotWrap)
{
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 HEADER|9 $HANDSEED|5 FFFFFFFFFFFFFFFF|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LINE|5 FFFFFFFFFFFFFFF0|8 0|10 0|20 0|11 1|21 1|"
      "0 LINE|5 FFFFFFFFFFFFFFFF|8 0|10 0|20 0|11 1|21 1|0 LINE|5 FFFFF0|8 0|10 0|20 0|11 1|21 1|%1")
                                  .arg(QLatin1String(kEnd)));
  OdDbDatabasePtr db = read(bytes);
  EXPECT_LT(db->impl()->stubsByHandle.size(), std::size_t(1) << 20);
  EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0xFFFFFFFFFFFFFFF0ull)).isValid());
  EXPECT_TRUE(db->getOdDbObjectId(OdDbHandle(0xFFFFF0ull)).isValid());

  // New objects get handles of their own, none of them 0.
  std::set<OdUInt64> handles;
  for (OdDbStub& s : db->impl()->stubStore)
    if (s.object)
      EXPECT_TRUE(handles.insert(s.handle.value()).second) << s.handle.value();
  OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  for (int i = 0; i < 3; ++i)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    const OdDbObjectId id = ms->appendOdDbEntity(line);
    EXPECT_NE(id.getHandle().value(), 0u);
    EXPECT_TRUE(handles.insert(id.getHandle().value()).second) << id.getHandle().value();
  }
}

TEST(DxfHostileInput, RealsBeyondTheIntegerRangeAreClampedAsIntegers)
{
  struct Case
  {
    const char* text;
    OdInt64 expected;
  };
  const Case cases[] = {{"1e300", std::numeric_limits<OdInt64>::max()},
                        {"-1e300", std::numeric_limits<OdInt64>::min()},
                        {"12.7", 12},
                        {"nan", 0},
                        {"9223372036854775807", std::numeric_limits<OdInt64>::max()}};
  for (const Case& c : cases)
  {
    OdDxfTag t;
    t.code = 70;
    t.text = c.text;
    EXPECT_EQ(t.asInt(), c.expected) << c.text;
  }
  OdDxfTag b;
  b.binaryNumber = true;
  b.number = std::numeric_limits<double>::infinity();
  EXPECT_EQ(b.asInt(), std::numeric_limits<OdInt64>::max());
}

TEST(DxfHostileInput, RecoveryLeavesOutARecordWithANonFiniteValue)
{
  const QByteArray bytes =
      tags("0 SECTION|2 ENTITIES|0 LINE|8 0|10 inf|20 0|11 1|21 1|0 LINE|8 0|10 0|20 0|11 1|21 1|0 ENDSEC|0 EOF");
  KeepingAudit audit;
  OdDbDatabasePtr db = recover(bytes, audit);
  EXPECT_EQ(entityIdsOf(db->getModelSpaceId()).size(), 1u);
  ASSERT_EQ(audit.errors.size(), 1);
  EXPECT_TRUE(audit.errors[0].startsWith(QLatin1String("LINE|damaged at line 10|"))) << audit.errors[0].toStdString();
}

TEST(DxfHostileInput, WrittenBackAsRead)
{
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 HEADER|9 $ACADVER|1 AC1024|9 $HANDSEED|5 100|0 ENDSEC|"
      "0 SECTION|2 TABLES|0 TABLE|2 STYLE|5 3|100 AcDbSymbolTable|70 2|"
      "0 STYLE|5 11|100 AcDbSymbolTableRecord|100 AcDbTextStyleTableRecord|2 |70 1|40 0|41 1|50 0|71 0|42 2.5|3 ltypeshp.shx|4 |"
      "0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|"
      "0 LINE|5 30|100 AcDbEntity|8 0|100 AcDbLine|10 1|11 4|20 2|21 5|30 3|31 6|"
      "0 ATTDEF|5 31|100 AcDbEntity|8 0|100 AcDbText|10 0|20 0|30 0|40 1|1 val|100 AcDbAttributeDefinition|"
      "280 0|3 Prompt|2 TAG|70 0|280 1|0 ENDSEC|"
      "0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|3 ACAD_SORTENTS_HOLDER|350 40|3 VX_OWNED|350 41|"
      "0 DICTIONARY|5 40|100 AcDbDictionary|"
      "0 SORTENTSTABLE|5 41|100 AcDbSortentsTable|330 1F|331 30|5 AA|331 31|5 AB|%1")
                                  .arg(QLatin1String(kEnd)));
  OdDbDatabasePtr db = read(bytes);

  // R10-style order of coordinates (10, 11, 20, 21, 30, 31).
  std::vector<OdDbObjectId> ids = entityIdsOf(db->getModelSpaceId());
  ASSERT_EQ(ids.size(), 2u);
  OdDbLinePtr line = OdDbLine::cast(ids[0].openObject());
  EXPECT_TRUE(line->startPoint().isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_TRUE(line->endPoint().isEqualTo(OdGePoint3d(4, 5, 6)));
  OdDbAttributeDefinitionPtr attdef = OdDbAttributeDefinition::cast(ids[1].openObject());
  EXPECT_EQ(attdef->tag(), OdString(u"TAG"));

  const QByteArray out = written(db);
  // Once each: the Y and Z tags are not repeated as unknown ones.
  EXPECT_EQ(valuesOf(out, 21).count(QStringLiteral("5.0")), 1);
  EXPECT_EQ(valuesOf(out, 31).count(QStringLiteral("6.0")), 1);
  // The text style without a name (a linetype's shape file).
  EXPECT_TRUE(valuesOf(out, 3).contains(QStringLiteral("ltypeshp.shx")));
  // The ATTDEF's version first, the lock last.
  EXPECT_TRUE(out.contains("AcDbAttributeDefinition\n280\n0\n  3\nPrompt\n  2\nTAG\n 70\n0\n280\n1\n")) << out.constData();
  // The sort handles of the SORTENTSTABLE.
  EXPECT_TRUE(out.contains("331\n30\n  5\nAA\n331\n31\n  5\nAB\n")) << out.constData();
  // Objects the file gave no owner belong to the dictionary that lists them.
  const int sortents = out.indexOf("SORTENTSTABLE\n  5\n41\n");
  ASSERT_GE(sortents, 0);
  EXPECT_TRUE(out.mid(sortents).startsWith("SORTENTSTABLE\n  5\n41\n330\nC\n")) << out.mid(sortents, 80).constData();
  const int holder = out.indexOf("DICTIONARY\n  5\n40\n");
  ASSERT_GE(holder, 0);
  EXPECT_TRUE(out.mid(holder).startsWith("DICTIONARY\n  5\n40\n330\nC\n")) << out.mid(holder, 80).constData();
}

TEST(DxfHostileInput, BinaryChunksAreWrittenAsHex)
{
  const QByteArray bytes = binaryTags(QStringLiteral(
      "0 SECTION|2 ENTITIES|0 LINE|5 30|100 AcDbEntity|8 0|100 AcDbLine|10 0|20 0|30 0|11 1|21 1|31 0|"
      "1001 ACAD|1004 000A0D1AFF|0 ENDSEC|0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|3 VX_DATA|350 40|"
      "0 VX_BLOBOBJECT|5 40|330 C|100 AcDbVxBlob|310 00FF0D0A41|0 ENDSEC|0 EOF"));
  OdDbDatabasePtr db = read(bytes);
  const QByteArray out = written(db);
  EXPECT_EQ(valuesOf(out, 1004), QStringList{QStringLiteral("000A0D1AFF")});
  EXPECT_EQ(valuesOf(out, 310), QStringList{QStringLiteral("00FF0D0A41")});
  // And the copy reads back.
  EXPECT_NO_THROW(read(out));
}

TEST(DxfHostileInput, R13FilesAreKnownByTheirVersion)
{
  // AC1012 text is in the file's code page, not UTF-8: "ü" in code page 1252 is one byte.
  QByteArray bytes = tags("0 SECTION|2 HEADER|9 $ACADVER|1 AC1012|9 $DWGCODEPAGE|3 ANSI_1252|0 ENDSEC|"
                          "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 W@nde|70 0|62 1|6 CONTINUOUS|0 ENDTAB|0 ENDSEC|0 EOF");
  bytes.replace('@', '\xe4');
  OdDbDatabasePtr db = read(bytes);
  EXPECT_EQ(db->originalFileVersion(), OdDb::vAC13);
  OdDbSymbolTable* layers = static_cast<OdDbSymbolTable*>(db->getLayerTableId().stub()->object);
  EXPECT_FALSE(layers->getAt(OdString(u"Wände")).isNull());
}

TEST(DxfHostileInput, ATableRecordNameAmongEntitiesMakesNoTableRecord)
{
  // Found by fuzzing: the record name LAYER, met first in the tables, came back among the
  // entities as a layer record taken for an entity.
  const QByteArray bytes = tags(
      "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 Walls|70 0|0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LAYER|8 0|2 Doors|0 DICTIONARY|8 0|0 ENDSEC|0 EOF");
  OdDbDatabasePtr db = read(bytes);
  std::vector<OdDbObjectId> ids = entityIdsOf(db->getModelSpaceId());
  ASSERT_EQ(ids.size(), 2u);
  for (const OdDbObjectId& id : ids)
    EXPECT_TRUE(id.stub()->object->isKindOf(OdDbUnknownEntity::desc()));
  EXPECT_NO_THROW(written(db));
}

TEST(DxfHostileInput, LineWeightsAndColoursOutsideTheirRangesTakeTheDefault)
{
  // Found by fuzzing: a 370 of 24061 on a layer was kept as a line weight no drawing knows.
  struct Case
  {
    const char* value;
    int layerWeight;
    int entityWeight;
    int entityColour;
  };
  const Case cases[] = {
      {"25", OdDb::kLnWt025, OdDb::kLnWt025, 25},
      {"-2", OdDb::kLnWtByBlock, OdDb::kLnWtByBlock, 256},
      {"24061", OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer, 256},
      {"16893", OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer, 256},
      {"7", OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer, 7},
      {"-4", OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer, 256},
      {"-32768", OdDb::kLnWtByLwDefault, OdDb::kLnWtByLayer, 256},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.value);
    const QString v = QLatin1String(c.value);
    const QString spec = QStringLiteral(
        "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 Walls|70 0|62 1|370 %1|0 ENDTAB|0 ENDSEC|"
        "0 SECTION|2 ENTITIES|0 LINE|8 Walls|62 %1|370 %1|10 0|20 0|11 1|21 1|%2")
                             .arg(v, QLatin1String(kEnd));
    // Read from ASCII, from binary, and from what the engine wrote back.
    OdDbDatabasePtr ascii = read(tags(spec));
    for (OdDbDatabasePtr db : {ascii, read(binaryTags(spec)), read(written(ascii))})
    {
      OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
      OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::cast(layers->getAt(OdString(u"Walls"), OdDb::kForRead));
      ASSERT_FALSE(walls.isNull());
      EXPECT_EQ(int(walls->lineWeight()), c.layerWeight);
      std::vector<OdDbObjectId> ids = entityIdsOf(db->getModelSpaceId());
      ASSERT_EQ(ids.size(), 1u);
      OdDbEntityPtr line = OdDbEntity::cast(ids[0].openObject());
      EXPECT_EQ(int(line->lineWeight()), c.entityWeight);
      EXPECT_EQ(line->colorIndex(), c.entityColour);
    }
  }
}

TEST(DxfHostileInput, ArcsAndEllipsesWithAnglesOfAnySizeHaveBoundedExtents)
{
  // Found by fuzzing: an arc from 1e300 to -1e300 degrees made the extents step a turn at a
  // time towards its end, for ever.
  const char* const entities[] = {
      "0 ARC|8 0|10 0|20 0|40 2|50 1e300|51 -1e300",
      "0 ARC|8 0|10 0|20 0|40 2|50 -1e300|51 1e300",
      "0 ARC|8 0|10 0|20 0|40 2|50 1e308|51 0",  // inf once made radians
      "0 ELLIPSE|8 0|10 0|20 0|11 2|21 0|40 0.5|41 1e300|42 -1e300",
  };
  for (const char* entity : entities)
  {
    SCOPED_TRACE(entity);
    OdDbDatabasePtr db = read(tags(QStringLiteral("0 SECTION|2 ENTITIES|%1|%2").arg(QLatin1String(entity), QLatin1String(kEnd))));
    db->updateExt();
    const OdGePoint3d mn = db->getEXTMIN(), mx = db->getEXTMAX();
    EXPECT_TRUE(mn.x >= -2.0 - 1e-9 && mn.y >= -2.0 - 1e-9 && mx.x <= 2.0 + 1e-9 && mx.y <= 2.0 + 1e-9)
        << mn.x << ' ' << mn.y << ' ' << mx.x << ' ' << mx.y;
    EXPECT_LE(mn.x, mx.x);
  }
}

// A group that names an entity twice, a layer and a handle no object has keeps the entity once;
// the file written back names only it. An application's data record keeps its groups, in their
// order and of their kinds, through the reading and the writing; a reference in it to an object
// the drawing does not have is left out.
TEST(DxfHostileInput, GroupsAndDataRecordsKeepWhatTheyHoldAndNameNothingMissing)
{
  const QByteArray bytes = tags(QStringLiteral(
      "0 SECTION|2 ENTITIES|0 LINE|5 30|8 0|10 0|20 0|11 1|21 1|0 ENDSEC|"
      "0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|3 ACAD_GROUP|350 1B|3 MYAPP|350 41|"
      "0 DICTIONARY|5 1B|330 C|100 AcDbDictionary|3 DOORS|350 40|"
      "0 GROUP|5 40|330 1B|100 AcDbGroup|300 the doors|70 0|71 1|340 30|340 30|340 2|340 99|"
      "0 XRECORD|5 41|330 C|100 AcDbXrecord|280 1|1 hello|40 2.5|70 7|10 1|20 2|30 3|280 9|340 30|340 99|%1")
                                  .arg(QLatin1String(kEnd)));
  OdDbDatabasePtr db = read(bytes);
  OdDbDictionaryPtr groups = OdDbDictionary::cast(db->getGroupDictionaryId(false).openObject());
  ASSERT_FALSE(groups.isNull());
  OdDbGroupPtr doors = OdDbGroup::cast(groups->getAt(OdString(u"DOORS")).openObject());
  ASSERT_FALSE(doors.isNull());
  EXPECT_EQ(doors->description(), OdString(u"the doors"));
  EXPECT_TRUE(doors->isSelectable());
  const OdDbObjectId line = db->getOdDbObjectId(OdDbHandle(0x30));
  EXPECT_EQ(std::count(doors->allEntityIds().begin(), doors->allEntityIds().end(), line), 1);

  OdDbDictionaryPtr root = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
  EXPECT_FALSE(OdDbXrecord::cast(root->getAt(OdString(u"MYAPP")).openObject()).isNull());

  const QByteArray out = written(db);
  const OdDbDatabasePtr again = read(out);
  OdDbGroupPtr back = OdDbGroup::cast(
      OdDbDictionary::cast(again->getGroupDictionaryId(false).openObject())->getAt(OdString(u"DOORS")).openObject());
  ASSERT_FALSE(back.isNull());
  ASSERT_EQ(back->numEntities(), 1u);
  EXPECT_EQ(back->allEntityIds()[0].getHandle(), OdDbHandle(0x30));
  // The record's groups after its merge style, as written: the point whole, the second 280 and
  // the reference to the line kept, the one to nothing left out.
  const int at = out.indexOf("AcDbXrecord");
  ASSERT_GE(at, 0);
  QList<QByteArray> lines = out.mid(at).split('\n');
  QStringList groupsWritten;
  for (int i = 1; i + 1 < lines.size() && lines[i].trimmed() != "0"; i += 2)
    groupsWritten << QString::fromLatin1(lines[i].trimmed() + ' ' + lines[i + 1].trimmed());
  ASSERT_GE(groupsWritten.size(), 9) << groupsWritten.join('|').toStdString();
  EXPECT_EQ(groupsWritten.mid(0, 4), (QStringList{"280 1", "1 hello", "40 2.5", "70 7"}));
  EXPECT_TRUE(groupsWritten[4].startsWith("10 1")) << groupsWritten[4].toStdString();
  EXPECT_EQ(groupsWritten[7], QStringLiteral("280 9"));
  EXPECT_EQ(groupsWritten[8], QStringLiteral("340 30"));
  EXPECT_EQ(groupsWritten.size(), 9) << groupsWritten.join('|').toStdString();
}
