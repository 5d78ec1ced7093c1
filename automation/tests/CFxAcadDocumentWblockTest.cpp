// The entities of a selection written as a drawing of their own (the document's Wblock).
#include "CFxAcadDocument.h"
#include "CFxAutomationError.h"
#include "DxfTags.h"
#include "EngineDatabaseScope.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Model space: line 1A from (0,0) to (10,0), circle 1B, line 1C; the file's version given.
OdDbDatabasePtr drawing(const char* version)
{
  // Bars separate the tags, each a group code and its value; the version text replaces %1. The
  // three entities get fixed handles and stand in the order the tests rely on.
  return vxtest::ReadDxf(QStringLiteral("0 SECTION|2 HEADER|9 $ACADVER|1 %1|0 ENDSEC|"
                                        "0 SECTION|2 ENTITIES|0 LINE|5 1A|8 0|10 0|20 0|11 10|21 0|"
                                        "0 CIRCLE|5 1B|8 0|10 20|20 20|40 2|0 LINE|5 1C|8 0|10 5|20 5|11 6|21 6|"
                                        "0 ENDSEC|0 EOF")
                             .arg(QLatin1String(version)));
}

// The ids come in the order of the block's entities, so a test can pick an entity by its index.
std::vector<OdDbObjectId> modelSpace(OdDbDatabase* db)
{
  return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->entityIds();
}

// A file that cannot be opened gives the same empty result as an empty file, so one check for
// emptiness covers both.
QByteArray contentOf(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The failure WriteBlock reported; an empty name for none.
CFxAutomationError writeBlock(OdDbDatabase* db, const std::vector<OdDbObjectId>& ids, const QString& path)
{
  // Only CFxAutomationError becomes a return value; any other exception leaves the helper and
  // fails the test.
  try {
    CFxAcadDocument::WriteBlock(db, ids, path);
  } catch (const CFxAutomationError& error) {
    return error;
  }
  return {};
}

class CFxAcadDocumentWblock : public ::testing::Test
{
protected:
  // Being a fixture member, it exists before the test body starts and outlives the drawings
  // declared in it.
  EngineDatabaseScope engine;
};

TEST_F(CFxAcadDocumentWblock, ADxfNameGetsTheChosenEntitiesAloneOtherNamesAreRefusedLeavingTheFileAsItWas)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  OdDbDatabasePtr source = drawing("AC1018");
  const std::vector<OdDbObjectId> all = modelSpace(source.get());
  ASSERT_EQ(all.size(), 3u);
  // The two lines without the circle between them, so a writer that took the whole model space
  // would give 3 entities instead of 2.
  const std::vector<OdDbObjectId> chosen{ all[0], all[2] };

  struct Case {
    const char* name;
    const char* error;  // nullptr: written as DXF
  };
  const Case cases[] = {
    { "part.dxf", nullptr },
    { "PART2.DXF", nullptr },
    { "part.dwg", CFxAutomationError::kFailed },
    { "part", CFxAutomationError::kFailed },
    { "missing/part.dxf", CFxAutomationError::kFailed },
    { "", CFxAutomationError::kInvalidArgs },
  };
  for (const Case& c : cases) {
    // The empty name has to stay an empty path: filePath would turn it into the folder's own path.
    const QString path = *c.name ? folder.filePath(QLatin1String(c.name)) : QString();
    // What stood there before must survive a refusal.
    if (*c.name && !QLatin1String(c.name).startsWith(QLatin1String("missing"))) {
      // The file object ends with this block, which closes it and puts the text on disk before
      // WriteBlock runs. The accepted names get such a file too, so they also show that an
      // existing file is replaced.
      QFile before(path);
      ASSERT_TRUE(before.open(QIODevice::WriteOnly));
      before.write("kept");
    }
    const CFxAutomationError error = writeBlock(source.get(), chosen, path);
    if (c.error) {
      EXPECT_EQ(error.name, QLatin1String(c.error)) << c.name;
      if (*c.name) {
        // The message has to name the file. The empty path is skipped because any text contains an
        // empty one.
        EXPECT_TRUE(error.text.contains(path)) << c.name << ": " << error.text.toStdString();
        if (!QLatin1String(c.name).startsWith(QLatin1String("missing")))
          EXPECT_EQ(contentOf(path), QByteArray("kept")) << c.name;
      }
      continue;
    }
    ASSERT_TRUE(error.name.isEmpty()) << c.name << ": " << error.text.toStdString();
    const QByteArray written = contentOf(path);
    ASSERT_FALSE(written.isEmpty()) << c.name;
    // Reading the result into a new database shows that the file is a complete drawing, not just
    // that something was written.
    OdDbDatabasePtr back = OdDbDatabase::createObject();
    back->readDxf(written.constData(), std::size_t(written.size()));
    const std::vector<OdDbObjectId> entities = modelSpace(back.get());
    ASSERT_EQ(entities.size(), 2u) << c.name;
    // The source was read as AC1018, a version the writer has, so the copy keeps it.
    EXPECT_EQ(back->originalFileVersion(), OdDb::vAC18) << c.name;
  }
  // The DWG refusal gives the engine's reason.
  const CFxAutomationError dwg = writeBlock(source.get(), chosen, folder.filePath(QStringLiteral("again.dwg")));
  EXPECT_TRUE(dwg.text.contains(QLatin1String("DXF only"))) << dwg.text.toStdString();
  // No file stood here before, so this covers the other side of a refusal: it must not leave a new
  // file behind.
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("again.dwg"))));
  // The source keeps its entities.
  EXPECT_EQ(modelSpace(source.get()).size(), 3u);
}

TEST_F(CFxAcadDocumentWblock, ADrawingOfAVersionTheWriterLacksIsWrittenInTheNearestItHas)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Versions the writer has are kept, such as AC1021. One below its range rises to the lowest
  // expected here, AC1009 to vAC15, and one above falls to the highest, AC1032 to vAC24.
  const struct {
    const char* read;
    OdDb::DwgVersion written;
  } cases[] = { { "AC1009", OdDb::vAC15 }, { "AC1015", OdDb::vAC15 }, { "AC1021", OdDb::vAC21 },
                { "AC1024", OdDb::vAC24 }, { "AC1032", OdDb::vAC24 } };
  for (const auto& c : cases) {
    OdDbDatabasePtr source = drawing(c.read);
    // The version is part of the name, so each case reads back its own file.
    const QString path = folder.filePath(QLatin1String(c.read) + QLatin1String(".dxf"));
    const CFxAutomationError error = writeBlock(source.get(), modelSpace(source.get()), path);
    ASSERT_TRUE(error.name.isEmpty()) << c.read << ": " << error.text.toStdString();
    const QByteArray written = contentOf(path);
    OdDbDatabasePtr back = OdDbDatabase::createObject();
    back->readDxf(written.constData(), std::size_t(written.size()));
    EXPECT_EQ(back->originalFileVersion(), c.written) << c.read;
    EXPECT_EQ(modelSpace(back.get()).size(), 3u) << c.read;
  }
}

} // namespace
