// The character escapes of DXF files older than R2007 (\U+XXXX, \M+nXXXX) in names and texts:
// read as the characters they stand for, and written back as the file's version needs.
#include <gtest/gtest.h>

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDxfTagReader.h"
#include "OdMemoryStream.h"

#include <QString>

namespace {

// A drawing of the version with one layer of the name and one text on it of the value; the
// name and value bytes as they stand in the file.
QByteArray drawing(const char* acadver, const char* codePage, const QByteArray& layer, const QByteArray& text)
{
  QByteArray dxf = QByteArray("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n") + acadver + "\n";
  if (codePage)
    dxf += QByteArray("  9\n$DWGCODEPAGE\n  3\n") + codePage + "\n";
  dxf += "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
         "  0\nLAYER\n  2\n" + layer + "\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
         "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
         "  0\nTEXT\n  8\n" + layer + "\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n  1\n" + text + "\n"
         "  0\nENDSEC\n  0\nEOF\n";
  return dxf;
}

QString textOf(OdDbDatabase* db, QString* layer)
{
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  for (OdDbBlockTableRecordIteratorPtr it = model->newIterator(); !it->done(); it->step())
    if (const auto* text = dynamic_cast<const OdDbText*>(it->entity().get())) {
      *layer = text->layer().qstr();
      return text->textString().qstr();
    }
  return QStringLiteral("<no text>");
}

bool hasLayer(OdDbDatabase* db, const QString& name)
{
  OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
  return !layers.isNull() && layers->has(OdString(name));
}

} // namespace

TEST(DxfTextEscapesTest, EscapesOfOlderFilesAreReadAsTheirCharacters)
{
  struct Case
  {
    const char* what;
    const char* acadver;
    const char* codePage;
    QByteArray written;
    QString read;
  };
  const Case cases[] = {
    {"an umlaut of R2000", "AC1015", "ANSI_1252", "Schl\\U+00FCssel", QStringLiteral(u"Schl\u00fcssel")},
    {"lower-case digits, as ezdxf writes them", "AC1015", "ANSI_1252", "Schl\\U+00fcssel", QStringLiteral(u"Schl\u00fcssel")},
    {"R12", "AC1009", "ANSI_1252", "\\U+0141\\U+00F3d\\U+017A", QStringLiteral(u"\u0141\u00f3d\u017a")},
    {"R2004 in a Cyrillic code page", "AC1018", "ANSI_1251", "\xcf\xeb\xe0\xed \\U+00E9", QStringLiteral(u"\u041f\u043b\u0430\u043d \u00e9")},
    {"hex letters after the escape stay letters", "AC1015", "ANSI_1252", "\\U+00FCber", QStringLiteral(u"\u00fcber")},
    {"a pair of surrogates", "AC1015", "ANSI_1252", "a\\U+D83D\\U+DE00b", QStringLiteral(u"a\U0001F600b")},
    {"a character beyond 16 bits written whole", "AC1015", "ANSI_1252", "a\\U+0001F600b", QStringLiteral(u"a\U0001F600b")},
    {"a double-byte character of Japanese", "AC1015", "ANSI_1252", "\\M+1907D", QStringLiteral(u"\u56f3")},
    {"an escape cut short stays", "AC1015", "ANSI_1252", "end\\U+00F", QStringLiteral(u"end\\U+00F")},
    {"an escape that is no number stays", "AC1015", "ANSI_1252", "x\\U+00G1", QStringLiteral(u"x\\U+00G1")},
    {"a path's backslashes stay", "AC1015", "ANSI_1252", "C:\\Users\\plan", QStringLiteral(u"C:\\Users\\plan")},
    {"an unknown double-byte page stays", "AC1015", "ANSI_1252", "\\M+98C9C", QStringLiteral(u"\\M+98C9C")},
    // R2007 and later files are UTF-8 and write no escapes: what stands there is text.
    {"R2010 keeps the characters written", "AC1024", nullptr, "Schl\\U+00FCssel", QStringLiteral(u"Schl\\U+00FCssel")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray dxf = drawing(c.acadver, c.codePage, c.written, "Text " + c.written);
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readDxf(dxf.constData(), std::size_t(dxf.size()));
    EXPECT_TRUE(hasLayer(db.get(), c.read));
    QString layer;
    EXPECT_EQ(textOf(db.get(), &layer), QStringLiteral("Text ") + c.read);
    EXPECT_EQ(layer, c.read);
  }
}

// Written back, a name keeps its characters: UTF-8 in R2010, an escape where R2000's code page
// has no character for it, and the file reads back as it was.
TEST(DxfTextEscapesTest, NamesReadFromEscapesAreWrittenAsTheVersionNeeds)
{
  const QByteArray dxf = drawing("AC1015", "ANSI_1252", "Schl\\U+00FCssel \\U+0141", "x");
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(dxf.constData(), std::size_t(dxf.size()));
  const QString name = QStringLiteral(u"Schl\u00fcssel \u0141");
  ASSERT_TRUE(hasLayer(db.get(), name));
  for (const OdDb::DwgVersion version : {OdDb::vAC15, OdDb::vAC24}) {
    SCOPED_TRACE(int(version));
    OdSmartPtr<OdMemoryStream> out = OdMemoryStream::createNew();
    db->writeFile(out.get(), OdDb::kDxf, version);
    const QByteArray bytes = out->data();
    if (version == OdDb::vAC15) {
      EXPECT_TRUE(bytes.contains("Schl\xfcssel \\U+0141"));
    } else {
      EXPECT_TRUE(bytes.contains(QStringLiteral(u"Schl\u00fcssel \u0141").toUtf8()));
      EXPECT_FALSE(bytes.contains("\\U+"));
    }
    OdDbDatabasePtr back = OdDbDatabase::createObject();
    back->readDxf(bytes.constData(), std::size_t(bytes.size()));
    EXPECT_TRUE(hasLayer(back.get(), name));
  }
}
