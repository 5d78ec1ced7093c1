// The fonts of a drawing's text styles are placed by the host services when the drawing has
// been read: the font map renames a font first, then TrueType fonts are looked up in the
// program's table of installed styles (through the database-root hook) and asked for by their
// descriptor, and shape fonts, shape files and big fonts by getPreferableFont, whose answer (a
// substitute included) is the font the style is drawn in.
#include "CFxDbRootExtension.h"
#include "Ezdxf.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"
#include "OdDbTextStyleFonts.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdStaticRxObject.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

class FontHost : public OdDbHostAppServices2
{
public:
  OdString getPreferableFont(const OdString& name, OdFontType type) override
  {
    asked << QStringLiteral("%1 %2").arg(int(type)).arg(name.qstr());
    if (name.qstr() == QLatin1String("romans.shx"))
      return OdString(u"simplex.shx");
    if (type == kFontTypeBig)
      return OdString(u"bigsub.shx");
    return OdString();
  }
  bool ttfFileNameByDescriptor(const OdTtfDescriptor& d, OdString& file) override
  {
    asked << QStringLiteral("ttf %1 %2").arg(d.typeface().qstr(), d.fileName().qstr());
    file = OdString(ttfFile);
    return true;
  }
  OdString getFontMapFileName() const override
  {
    ++mapReads;
    return OdString(fontMap);
  }

  QStringList asked;
  mutable int mapReads = 0;
  QString fontMap, ttfFile;
};

// The program's table of installed TrueType styles, as the database-root hook reads it: one
// file, found by its name.
class InstalledFaces : public CFxDbRootExtension
{
public:
  bool resolveTtfDescriptor(const OdTtfDescriptor& in, OdTtfDescriptor& out, OdString& path) override
  {
    asked << in.fileName().qstr();
    if (in.fileName().qstr().compare(QLatin1String("face.ttf"), Qt::CaseInsensitive) != 0)
      return false;
    out = in;
    path = OdString(installed);
    return true;
  }
  QStringList asked;
  QString installed;
};

class TextStyleFonts : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!vxtest::HaveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_TRUE(dir.isValid());
    drawing = dir.filePath(QStringLiteral("styles.dxf"));
    QProcess make;
    make.start(vxtest::Python(), {QStringLiteral("-c"),
                                  QStringLiteral("import ezdxf,sys\n"
                                                 "d=ezdxf.new('R2010')\n"
                                                 "d.styles.new('Notes',dxfattribs={'font':'romans.shx','bigfont':'chinese.shx'})\n"
                                                 "d.styles.new('Label',dxfattribs={'font':'Face.ttf'})\n"
                                                 "d.styles.new('Shapes',dxfattribs={'font':'ltypeshp.shx','flags':1})\n"
                                                 "d.saveas(sys.argv[1])\n"),
                                  drawing});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    host.fontMap = dir.filePath(QStringLiteral("fonts.fmp"));
    QFile map(host.fontMap);
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.write("txt;mapped.shx\nno separator here\n;nothing\n");
    map.close();
    host.ttfFile = dir.filePath(QStringLiteral("Face.ttf"));
    QFile ttf(host.ttfFile);
    ASSERT_TRUE(ttf.open(QIODevice::WriteOnly));
  }
  OdDbTextStyleTableRecordPtr style(OdDbDatabase* db, const char16_t* name, OdDb::OpenMode mode = OdDb::kForRead)
  {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject());
    return OdDbTextStyleTableRecord::cast(table->getAt(OdString(name), mode));
  }

  QTemporaryDir dir;
  QString drawing;
  OdStaticRxObject<FontHost> host;
};

} // namespace

TEST_F(TextStyleFonts, ReadingADrawingPlacesEveryStylesFontsThroughTheHost)
{
  OdDbDatabasePtr db = host.readFile(OdString(drawing));
  EXPECT_TRUE(host.asked.contains(QStringLiteral("1 mapped.shx"))) << host.asked.join('|').toStdString();
  EXPECT_TRUE(host.asked.contains(QStringLiteral("1 romans.shx")));
  EXPECT_TRUE(host.asked.contains(QStringLiteral("4 chinese.shx")));
  EXPECT_TRUE(host.asked.contains(QStringLiteral("ttf Face Face.ttf")));
  EXPECT_TRUE(host.asked.contains(QStringLiteral("3 ltypeshp.shx")));
  // The font map is read once for all the drawing's styles.
  EXPECT_EQ(host.mapReads, 1);

  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Notes").get()).qstr(), QStringLiteral("simplex.shx"));
  EXPECT_EQ(OdDbTextStyleFonts::drawnBigFont(style(db.get(), u"Notes").get()).qstr(), QStringLiteral("bigsub.shx"));
  // No answer: the style is drawn in its font as the map named it.
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Standard").get()).qstr(), QStringLiteral("mapped.shx"));
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Label").get()).qstr(), host.ttfFile);

  // A font renamed is placed anew, when the drawing is next placed.
  host.asked.clear();
  style(db.get(), u"Notes", OdDb::kForWrite)->setFileName(OdString(u"isocp.shx"));
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Notes").get()).qstr(), QStringLiteral("isocp.shx"));
  OdDbTextStyleFonts::place(db.get());
  EXPECT_EQ(host.asked, (QStringList{QStringLiteral("1 isocp.shx"), QStringLiteral("4 chinese.shx")}));
  EXPECT_EQ(host.mapReads, 2);
  // Every style placed: nothing is read or asked again.
  host.asked.clear();
  OdDbTextStyleFonts::place(db.get());
  EXPECT_TRUE(host.asked.isEmpty()) << host.asked.join('|').toStdString();
  EXPECT_EQ(host.mapReads, 2);
}

TEST_F(TextStyleFonts, ATrueTypeFontTheInstalledTableKnowsIsDrawnFromItsWholePath)
{
  InstalledFaces faces;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("installed")));
  faces.installed = dir.filePath(QStringLiteral("installed/Face.ttf"));
  QFile file(faces.installed);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  SetFxDbRootExtension(&faces);
  OdDbDatabasePtr db = host.readFile(OdString(drawing));
  SetFxDbRootExtension(nullptr);
  EXPECT_EQ(faces.asked, QStringList{QStringLiteral("Face.ttf")});
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Label").get()).qstr(), faces.installed);
  EXPECT_FALSE(host.asked.join('|').contains(QLatin1String("ttf "))) << host.asked.join('|').toStdString();

  // A table that names a file no longer there: the host services place the font.
  QFile::remove(faces.installed);
  faces.asked.clear();
  SetFxDbRootExtension(&faces);
  db = host.readFile(OdString(drawing));
  SetFxDbRootExtension(nullptr);
  EXPECT_EQ(faces.asked.size(), 1);
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Label").get()).qstr(), host.ttfFile);
}

TEST_F(TextStyleFonts, OffTheApplicationsThreadNothingIsAsked)
{
  OdDbDatabasePtr db;
  std::thread reader([&] { db = host.readFile(OdString(drawing)); });
  reader.join();
  ASSERT_FALSE(db.isNull());
  EXPECT_TRUE(host.asked.isEmpty()) << host.asked.join('|').toStdString();
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Notes").get()).qstr(), QStringLiteral("romans.shx"));
}

TEST(TextStyleFontMap, NamesAreMappedWholeOrWithoutTheirExtension)
{
  const QHash<QString, QString> map{{QStringLiteral("TXT"), QStringLiteral("txt.shx")},
                                    {QStringLiteral("ARIAL.TTF"), QStringLiteral("DejaVuSans.ttf")}};
  const struct { const char* font; const char* expected; } cases[] = {
    {"txt", "txt.shx"}, {"TXT.shx", "txt.shx"}, {"arial.ttf", "DejaVuSans.ttf"}, {"arial", "arial"},
    {"romans.shx", "romans.shx"}, {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OdDbTextStyleFonts::mapped(map, QString::fromUtf8(c.font)), QString::fromUtf8(c.expected)) << c.font;
  EXPECT_TRUE(OdDbTextStyleFonts::readFontMap(QStringLiteral("/no/such/fonts.fmp")).isEmpty());
}

namespace {
// Host services that hear where a drawing's font queries begin and end.
class ListeningHost : public FontHost, public OdDbTextStyleFonts::PlacementListener
{
public:
  void fontPlacementStarted(OdDbDatabase*) override { asked << QStringLiteral("started"); }
  void fontPlacementEnded(OdDbDatabase*) override { asked << QStringLiteral("ended"); }
};
} // namespace

// The queries of one drawing come between one start and one end, which a host may use to tell
// its substitutions once per drawing; a TrueType font answered by a substitute (a shape font,
// a family) is drawn in it, one answered by a file's name alone in its own name.
TEST_F(TextStyleFonts, AListeningHostHearsWhereADrawingsQueriesBeginAndEnd)
{
  OdStaticRxObject<ListeningHost> listening;
  listening.ttfFile = QStringLiteral("simplex.shx");
  OdDbDatabasePtr db = listening.readFile(OdString(drawing));
  ASSERT_GE(listening.asked.size(), 3) << listening.asked.join('|').toStdString();
  EXPECT_EQ(listening.asked.first(), QStringLiteral("started"));
  EXPECT_EQ(listening.asked.last(), QStringLiteral("ended"));
  EXPECT_EQ(listening.asked.count(QStringLiteral("started")), 1);
  EXPECT_EQ(listening.asked.count(QStringLiteral("ended")), 1);
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Label").get()).qstr(), QStringLiteral("simplex.shx"));

  listening.ttfFile = QStringLiteral("DejaVu Sans");
  style(db.get(), u"Label", OdDb::kForWrite)->setFileName(OdString(u"Other.ttf"));
  OdDbTextStyleFonts::place(db.get());
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Label").get()).qstr(), QStringLiteral("DejaVu Sans"));

  listening.ttfFile = QStringLiteral("Elsewhere.ttf");
  style(db.get(), u"Label", OdDb::kForWrite)->setFileName(OdString(u"Third.ttf"));
  OdDbTextStyleFonts::place(db.get());
  EXPECT_EQ(OdDbTextStyleFonts::drawnFont(style(db.get(), u"Label").get()).qstr(), QStringLiteral("Third.ttf"));
}
