// What a copy puts on the clipboard: the drawing's DXF, and pictures of it when it can be
// drawn; nothing at all when its DXF cannot be written.
#include "ole/CFxOleServer.h"
#include "DxfTags.h"
#include "EngineTestServices.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace {

// A drawing the engine cannot write (a disk full, a record it refuses).
class UnwritableDatabase : public OdDbDatabase
{
public:
  void writeFile(OdStreamBuf*, OdDb::SaveType, OdDb::DwgVersion, bool, int) override
  {
    throw OdError(eFileWriteError);
  }
};

OdDbDatabasePtr withEntities(const QString& entities)
{
  return vxtest::ReadDxf(entities.isEmpty() ? QStringLiteral("0 SECTION|2 ENTITIES|0 ENDSEC|0 EOF")
                                            : QStringLiteral("0 SECTION|2 ENTITIES|%1|0 ENDSEC|0 EOF").arg(entities));
}

// The dark pixels of a picture (anything but the white paper).
int inkOf(const QImage& image)
{
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128)
        ++ink;
  return ink;
}

class CFxOleServerCopy : public ::testing::Test
{
protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

  OdStaticRxObject<EngineTestServices> m_services;
  CFxOleServer server;
};

TEST_F(CFxOleServerCopy, EachKindTheViewDrawsGoesAsDxfAndPicturesWhatCannotBeDrawnAsDxfAlone)
{
  struct Case
  {
    const char* name;
    const char* entities;   // model space, DXF tags; empty for none
    bool pictures;
  };
  const Case cases[] = {
    { "empty drawing", "", false },
    { "line", "0 LINE|8 0|10 0|20 0|11 100|21 50", true },
    { "circle", "0 CIRCLE|8 0|10 50|20 50|40 20", true },
    { "arc", "0 ARC|8 0|10 0|20 0|40 10|50 0|51 90", true },
    { "text", "0 TEXT|8 0|10 0|20 0|40 5|1 Hello", true },
    { "light polyline", "0 LWPOLYLINE|8 0|90 3|70 1|10 0|20 0|10 10|20 0|10 10|20 10", true },
    { "ellipse", "0 ELLIPSE|8 0|10 0|20 0|11 10|21 0|40 0.5|41 0|42 6.283185307", true },
    { "point", "0 POINT|8 0|10 3|20 4", true },
    { "solid", "0 SOLID|8 0|10 0|20 0|11 10|21 0|12 0|22 10|13 10|23 10", true },
    // An object another program embedded: kept and written, but not drawn.
    { "OLE frame", "0 OLE2FRAME|8 0|100 AcDbEntity|100 AcDbOle2Frame|70 2|3 Picture|10 0|20 10|30 0|11 10|21 0|31 0|"
                   "71 2|72 0|73 2|90 4|310 DEADBEEF|1 OLE",
      false },
    // A construction line has no extent to fit a picture to.
    { "construction line alone", "0 XLINE|8 0|100 AcDbEntity|100 AcDbXline|10 0|20 0|11 1|21 0", false },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr db = withEntities(QString::fromLatin1(c.entities));
    QMimeData data;
    ASSERT_TRUE(server.CopyToMimeData(&data, db, 320, 200));
    const QStringList expected = c.pictures ? QStringList{ "image/vnd.dxf", "image/svg+xml", "image/png" }
                                            : QStringList{ "image/vnd.dxf" };
    EXPECT_EQ(data.formats(), expected);
    // The DXF is the drawing: read back, it has the same entities.
    OdDbDatabasePtr back = OdDbDatabase::createObject();
    const QByteArray dxf = data.data("image/vnd.dxf");
    back->readDxf(dxf.constData(), std::size_t(dxf.size()));
    auto count = [](OdDbDatabase* d) {
      return OdDbBlockTableRecord::cast(d->getModelSpaceId().openObject())->entityIds().size();
    };
    EXPECT_EQ(count(back.get()), count(db.get()));
    if (!c.pictures)
      continue;
    const QImage png = QImage::fromData(data.data("image/png"), "PNG");
    EXPECT_EQ(png.size(), QSize(320, 200));
    EXPECT_GT(inkOf(png), 0);
    QSvgRenderer svg(data.data("image/svg+xml"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 320, 200));
    // A point's dot is a stroke of no length, which Qt's own SVG renderer leaves out.
    if (QLatin1String(c.name) == QLatin1String("point"))
      continue;
    QImage drawn(320, 200, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    EXPECT_GT(inkOf(drawn), 0);
  }
}

TEST_F(CFxOleServerCopy, ADrawingWhoseDxfCannotBeWrittenPutsNothing)
{
  OdSmartPtr<UnwritableDatabase> db(new OdRxObjectImpl<UnwritableDatabase>(), kOdRxObjAttach);
  db->initialize();
  QMimeData data;
  EXPECT_FALSE(server.CopyToMimeData(&data, OdDbDatabasePtr(db.get()), 320, 200));
  EXPECT_TRUE(data.formats().isEmpty());
  EXPECT_FALSE(server.CopyToMimeData(&data, OdDbDatabasePtr(), 320, 200));
  EXPECT_FALSE(server.CopyToMimeData(nullptr, withEntities("0 LINE|8 0|10 0|20 0|11 1|21 1"), 320, 200));
}

// A size no picture can have leaves the pictures out; the drawing still goes.
TEST_F(CFxOleServerCopy, APictureSizeOutOfBoundsLeavesThePicturesOut)
{
  OdDbDatabasePtr db = withEntities("0 LINE|8 0|10 0|20 0|11 100|21 50");
  for (const QSize& size : { QSize(0, 200), QSize(320, -1), QSize(CFxOleServer::kMaxPictureSide + 1, 10) }) {
    QMimeData data;
    EXPECT_TRUE(server.CopyToMimeData(&data, db, size.width(), size.height()));
    EXPECT_EQ(data.formats(), QStringList{ "image/vnd.dxf" });
  }
}

// Colour 7 is black on the white paper, other colours keep theirs, and the picture holds the
// drawing's extent with a small margin: a red line corner to corner runs diagonally through it.
TEST_F(CFxOleServerCopy, ThePictureIsTheDrawingFittedOnWhitePaper)
{
  OdDbDatabasePtr db = withEntities("0 LINE|8 0|62 7|10 0|20 0|11 100|21 0|0 LINE|8 0|62 1|10 0|20 -100|11 100|21 -100");
  QMimeData data;
  ASSERT_TRUE(server.CopyToMimeData(&data, db, 200, 200));
  const QImage png = QImage::fromData(data.data("image/png"), "PNG").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(png.size(), QSize(200, 200));
  EXPECT_EQ(png.pixel(100, 100), qRgb(255, 255, 255));   // the middle is paper
  // The colour-7 line near the top, the red one near the bottom, each across the width.
  int blackTop = 0, redBottom = 0;
  for (int x = 10; x < 190; ++x) {
    for (int y = 0; y < 10; ++y)
      if (qGray(png.pixel(x, y)) < 64)
        ++blackTop;
    for (int y = 190; y < 200; ++y) {
      const QRgb p = png.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
        ++redBottom;
    }
  }
  EXPECT_GE(blackTop, 170);
  EXPECT_GE(redBottom, 170);
}

// The SVG is the PNG's picture as geometry: a reader takes it whole, each pen's strokes are
// one path (not one element per segment), and drawn again it puts ink where the PNG has it:
// black for colour 7, red for colour 1, the text's outline and the solid's fill included.
TEST_F(CFxOleServerCopy, TheSvgShowsWhatThePngShows)
{
  OdDbDatabasePtr db = withEntities("0 LINE|8 0|62 7|10 0|20 0|11 100|21 50|"
                                    "0 CIRCLE|8 0|62 1|10 50|20 25|40 20|"
                                    "0 TEXT|8 0|62 7|10 5|20 40|40 6|1 Vexil|"
                                    "0 SOLID|8 0|62 7|10 80|20 5|11 95|21 5|12 80|22 15|13 95|23 15");
  QMimeData data;
  ASSERT_TRUE(server.CopyToMimeData(&data, db, 320, 200));
  const QByteArray svg = data.data("image/svg+xml");
  QXmlStreamReader xml(svg);
  int paths = 0;
  QSet<QString> strokes, fills;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == QLatin1String("svg")) {
      EXPECT_EQ(xml.attributes().value("width"), QLatin1String("320"));
      EXPECT_EQ(xml.attributes().value("height"), QLatin1String("200"));
    }
    if (xml.name() != QLatin1String("path"))
      continue;
    ++paths;
    strokes << xml.attributes().value("stroke").toString();
    fills << xml.attributes().value("fill").toString();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  // The paper, the black strokes, the red circle, the text and the solid.
  EXPECT_LE(paths, 8);
  EXPECT_TRUE(strokes.contains("#000000"));
  EXPECT_TRUE(strokes.contains("#ff0000"));
  EXPECT_TRUE(fills.contains("#ffffff"));
  EXPECT_TRUE(fills.contains("#000000"));

  const QImage png = QImage::fromData(data.data("image/png"), "PNG").convertToFormat(QImage::Format_RGB32);
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  QImage drawn(320, 200, QImage::Format_RGB32);
  drawn.fill(Qt::black);   // the SVG's own paper must cover it
  {
    QPainter painter(&drawn);
    renderer.render(&painter);
  }
  auto black = [](QRgb p) { return qGray(p) < 100 && qRed(p) < 100; };
  auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; };
  auto near = [](const QImage& image, int x, int y, auto kind) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.rect().contains(x + dx, y + dy) && kind(image.pixel(x + dx, y + dy)))
          return true;
    return false;
  };
  // Every inked pixel of each picture has ink of its colour within a pixel in the other.
  int inked[2] = {}, matched[2] = {}, redInPng = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const QRgb p = png.pixel(x, y);
      EXPECT_TRUE(black(p) || red(p) || p == qRgb(255, 255, 255)) << x << "," << y;
      if (red(p))
        ++redInPng;
      if (black(p) || red(p)) {
        ++inked[0];
        matched[0] += near(drawn, x, y, black(p) ? +black : +red);
      }
      const QRgb q = drawn.pixel(x, y);
      if (black(q) || red(q)) {
        ++inked[1];
        matched[1] += near(png, x, y, black(q) ? +black : +red);
      }
    }
  EXPECT_GT(redInPng, 100);
  EXPECT_GT(inked[0], 500);
  EXPECT_GE(matched[0], inked[0] * 97 / 100);
  EXPECT_GE(matched[1], inked[1] * 97 / 100);
  EXPECT_EQ(drawn.pixel(160, 5), qRgb(255, 255, 255));   // the paper
}

} // namespace

namespace {

// The group codes and values of the first record of a kind in ASCII DXF, from its subclass
// marker on (what the engine keeps of a kind it does not model).
QStringList recordFrom(const QByteArray& dxf, const QString& kind, const QString& marker)
{
  const QStringList lines = QString::fromLatin1(dxf).split('\n');
  QStringList out;
  bool in = false, kept = false;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const QString code = lines[i].trimmed(), value = lines[i + 1].trimmed();
    if (code == QLatin1String("0")) {
      if (in)
        break;
      in = value == kind;
      continue;
    }
    kept = kept || (in && code == QLatin1String("100") && value == marker);
    if (kept)
      out << code + QLatin1Char(' ') + value;
  }
  return out;
}

} // namespace

// A drawing holding an object another program embedded saves the frame's data as it read them.
TEST_F(CFxOleServerCopy, AnEmbeddedObjectsFrameIsWrittenBackAsRead)
{
  const QString frame = QStringLiteral("0 OLE2FRAME|5 2A|8 0|100 AcDbEntity|100 AcDbOle2Frame|70 2|3 Paint Picture|"
                                       "10 1.5|20 10|30 0|11 12.25|21 0|31 0|71 2|72 0|73 2|90 24|"
                                       "310 D0CF11E0A1B11AE1000000000000000000000000|310 DEADBEEF|1 OLE");
  const QByteArray fixture = vxtest::DxfTags(QStringLiteral("0 SECTION|2 ENTITIES|%1|0 ENDSEC|0 EOF").arg(frame));
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(fixture.constData(), std::size_t(fixture.size()));
  QByteArray written;
  ASSERT_TRUE(CFxOleServer::WriteDxf(db.get(), written));
  const QStringList read = recordFrom(fixture, "OLE2FRAME", "AcDbOle2Frame");
  ASSERT_EQ(read.size(), 16);
  EXPECT_EQ(recordFrom(written, "OLE2FRAME", "AcDbOle2Frame"), read);
}
