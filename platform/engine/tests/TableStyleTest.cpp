// Table styles: the drawing's defaults, posting into the table-style dictionary, refused
// values, and CTABLESTYLE with its style through a DXF file and ezdxf.
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbTableStyle.h"
#include "OdDbTextStyleTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Posts a style named Standard with the drawing's own defaults and returns its id. The defaults
// are taken first because they depend on the drawing's units and text style. It can succeed once
// per drawing: a second call throws eDuplicateKey.
OdDbObjectId postStandard(OdDbDatabase* db)
{
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  style->setDatabaseDefaults(db);
  return style->postTableStyleToDb(db, OdDbTableStyle::standardStr());
}
} // namespace

TEST(TableStyleTest, DefaultsFollowTheDrawingsUnitsAndTextStyle)
{
  for (OdDb::MeasurementValue measurement : {OdDb::kEnglish, OdDb::kMetric})
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize(measurement);
    OdDbObjectId id = postStandard(db);
    OdDbTableStylePtr style = OdDbTableStyle::cast(id.openObject());
    EXPECT_EQ(style->getName(), OdDbTableStyle::standardStr());
    EXPECT_EQ(style->textStyle(), db->getTextStyleStandardId());
    // The metric defaults are 25 times the English ones, not 25.4: 0.18 × 25 = 4.5 for the height
    // and 0.06 × 25 = 1.5 for the margin.
    EXPECT_DOUBLE_EQ(style->textHeight(), measurement == OdDb::kMetric ? 4.5 : 0.18);
    EXPECT_DOUBLE_EQ(style->horzCellMargin(), measurement == OdDb::kMetric ? 1.5 : 0.06);
    // Looks the style up in the dictionary by its literal name, so the posting is checked apart
    // from the style's own idea of its name.
    OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId().openObject());
    EXPECT_EQ(styles->getAt(OdString(u"Standard")), id);
    // A second style of the same name is refused and the first one stays.
    try
    {
      postStandard(db);
      ADD_FAILURE() << "a second Standard style was posted";
    }
    catch (const OdError& e)
    {
      EXPECT_EQ(e.code(), eDuplicateKey);
    }
    // The entry must still lead to the first style, so the refused post has not replaced it.
    EXPECT_EQ(styles->getAt(OdString(u"Standard")), id);
  }
}

TEST(TableStyleTest, RefusedValuesLeaveTheStyleAsItWas)
{
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  // The setters are kept as functions so that one loop can expect the same error from all of them.
  // They act on one shared style, so a single set of checks after the loop covers every refusal.
  struct Case { const char* what; std::function<void()> set; };
  const Case cases[] = {
    {"negative horizontal margin", [&] { style->setHorzCellMargin(-0.1); }},
    {"negative vertical margin", [&] { style->setVertCellMargin(-1.0); }},
    {"zero text height", [&] { style->setTextHeight(0.0); }},
    {"flow direction 2", [&] { style->setFlowDirection(2); }},
  };
  for (const Case& c : cases)
  {
    try
    {
      c.set();
      ADD_FAILURE() << c.what;
    }
    catch (const OdError& e)
    {
      EXPECT_EQ(e.code(), eInvalidInput) << c.what;
    }
  }
  // This style was never given a drawing's defaults, and its starting values equal the English
  // ones.
  EXPECT_DOUBLE_EQ(style->horzCellMargin(), 0.06);
  EXPECT_DOUBLE_EQ(style->vertCellMargin(), 0.06);
  EXPECT_DOUBLE_EQ(style->textHeight(), 0.18);
  EXPECT_EQ(style->flowDirection(), 0);
}

TEST(TableStyleTest, CurrentTableStyleSurvivesADxfFileAndEzdxfReadsIt)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  // A new drawing has no current table style, so the one read back later must come from the call
  // below.
  EXPECT_TRUE(db->getCTABLESTYLE().isNull());
  OdDbObjectId id = postStandard(db);
  {
    // Opened for writing in a block of its own, so the changes are finished before the drawing is
    // saved.
    OdDbTableStylePtr style = OdDbTableStyle::cast(id.openObject(OdDb::kForWrite));
    style->setDescription(OdString(u"Schedules"));
    // Just the title row is suppressed. The header row is checked after reading to show that the
    // two flags are kept apart.
    style->suppressTitleRow(true);
  }
  db->setCTABLESTYLE(id);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("styles.dxf"));
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out->data());
  }
  OdDbDatabasePtr back = OdDbDatabase::createObject();
  back->readFile(OdString(path));
  ASSERT_FALSE(back->getCTABLESTYLE().isNull());
  OdDbTableStylePtr style = OdDbTableStyle::cast(back->getCTABLESTYLE().openObject());
  ASSERT_FALSE(style.isNull());
  EXPECT_EQ(style->getName().qstr(), QStringLiteral("Standard"));
  EXPECT_EQ(style->description().qstr(), QStringLiteral("Schedules"));
  EXPECT_TRUE(style->isTitleSuppressed());
  EXPECT_FALSE(style->isHeaderSuppressed());
  EXPECT_DOUBLE_EQ(style->textHeight(), 4.5);
  // Compared with the standard text style of the drawing that was read, as the reference has to
  // lead into that drawing and not into the one that was written.
  EXPECT_EQ(style->textStyle(), back->getTextStyleStandardId());

  // Skipping returns from the test, so the audit at the end is left out too.
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
    GTEST_SKIP() << "no Python for ezdxf";
  QProcess python;
  // The script prints two words: the type of the object the header variable points to, and whether
  // the dictionary's Standard entry has the same handle. The second catches a header that leads to
  // some other table style.
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "h = doc.header.get('$CTABLESTYLE')\n"
                               "style = doc.entitydb.get(h) if h else None\n"
                               "styles = doc.rootdict.get('ACAD_TABLESTYLE')\n"
                               "print(style.dxftype() if style else 'none', "
                               "styles['Standard'].dxf.handle == h if styles else False)\n"),
                path});
  ASSERT_TRUE(python.waitForFinished(120000));
  if (python.exitCode() != 0 && python.readAllStandardError().contains("No module named"))
    GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("TABLESTYLE True"));

  // ezdxf's audit finds nothing to complain about in a drawing with a table style, old or new.
  for (OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC24})
  {
    OdMemoryStreamPtr copy = OdMemoryStream::createNew();
    db->writeFile(copy, OdDb::kDxf, version);
    // The version number in the name keeps the two copies apart in the shared directory.
    const QString copyPath = dir.filePath(QStringLiteral("styles-%1.dxf").arg(int(version)));
    {
      QFile file(copyPath);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(copy->data());
    }
    QProcess check;
    check.start(QStringLiteral("/usr/bin/python3"), {vxtest::dataPath(QStringLiteral("check_dxf.py")), copyPath});
    ASSERT_TRUE(check.waitForFinished(120000));
    const QByteArray report = check.readAllStandardOutput();
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().constData();
    // Matches the report as text, so it depends on the script printing the empty list with exactly
    // this spacing. The exit code is checked as well, since it covers failures that leave no
    // report.
    EXPECT_TRUE(report.contains("\"audit_errors\": []")) << report.left(400).constData();
  }
}
