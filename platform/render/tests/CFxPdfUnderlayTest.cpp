// A drawing's PDF underlay shows its page where it places it: the painted part of the page in
// its colours, the paper transparent, under the underlay's frame.
#include "DxfTags.h"
#include "OdDbPdfDefinition.h"
#include "OdPdfKeyPE.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "ViewFixture.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vector>

namespace {

// A raster of 4-byte pixels (blue, green, red, alpha), rows first to last.
class Raster : public OdGiRasterImage
{
public:
  OdUInt32 pixelWidth() const override { return width; }
  OdUInt32 pixelHeight() const override { return height; }
  OdUInt32 colorDepth() const override { return 32; }
  OdUInt32 scanLineSize() const override { return 4 * width; }
  const OdUInt8* scanLines() const override { return bytes.data(); }

  OdUInt32 width = 0, height = 0;
  std::vector<OdUInt8> bytes;
};

// The key extension as the program's makes rasters of pages: 3-byte rows padded to 4 bytes
// become 4-byte pixels, the paper's marker colour (254, 254, 254) transparent.
class Key : public OdPdfKeyPE
{
public:
  OdResult convertPageRaster(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height, OdUInt32,
                             OdGiRasterImagePtr& image, const OdUInt8*) override
  {
    OdSmartPtr<Raster> raster = OdRxObjectImpl<Raster>::createObject();
    raster->width = width;
    raster->height = height;
    raster->bytes.resize(std::size_t(width) * height * 4);
    const OdUInt32 row = (3 * width + 3) / 4 * 4;
    for (OdUInt32 y = 0; y < height; ++y)
      for (OdUInt32 x = 0; x < width; ++x) {
        const OdUInt8* from = pixels.asArrayPtr() + y * row + 3 * x;
        OdUInt8* to = raster->bytes.data() + (std::size_t(y) * width + x) * 4;
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = from[0] == 254 && from[1] == 254 && from[2] == 254 ? 0 : 255;
      }
    image = OdGiRasterImagePtr(raster.get());
    ++pages;
    return eOk;
  }
  int pages = 0;
};

// Installed for a test, and taken off again.
struct KeyInstalled
{
  KeyInstalled()
  {
    OdPdfKeyPE::rxInit();
    OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), &key);
  }
  ~KeyInstalled()
  {
    OdDbPdfDefinition::desc()->delX(OdPdfKeyPE::desc());
    OdPdfKeyPE::rxUninit();
  }
  OdStaticRxObject<Key> key;
};

// A page of 2 by 1 inches whose left half is red.
void writePage(const QString& path)
{
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QSizeF(144, 72), QPageSize::Point));
  writer.setPageMargins(QMarginsF());
  writer.setResolution(72);
  QPainter painter(&writer);
  painter.fillRect(QRect(0, 0, 72, 72), QColor(255, 0, 0));
}

// The page placed with its lower left corner at (10, 20), 20 drawing units an inch: it covers
// (10, 20) to (50, 40), red from x 10 to 30. flags: 280 of the underlay (2: shown).
OdDbDatabasePtr underlayDrawing(const QString& pdf, int flags)
{
  return vxtest::ReadDxf(QStringLiteral("0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|"
                                        "0 PDFDEFINITION|5 40|330 C|100 AcDbUnderlayDefinition|1 %1|2 1|0 ENDSEC|"
                                        "0 SECTION|2 ENTITIES|0 PDFUNDERLAY|5 50|8 0|100 AcDbUnderlayReference|340 40|"
                                        "10 10|20 20|30 0|41 20|42 20|43 20|50 0|280 %2|281 100|282 0|0 ENDSEC|0 EOF")
                             .arg(pdf)
                             .arg(flags));
}

} // namespace

TEST(CFxPdfUnderlayTest, TheUnderlaysPageShowsWhereItIsPlacedUnlessItIsOff)
{
  KeyInstalled installed;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  writePage(pdf);
  struct Case
  {
    const char* what;
    int flags;
    bool red;
  } cases[] = { { "shown", 2, true }, { "off", 0, false } };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewFixture f(underlayDrawing(pdf, c.flags));
    f.Show();
    const QImage image = f.Grab();
    // The red half of the page, and nothing of its paper.
    EXPECT_EQ(f.Count(image, 20, 30, 3, 0xFF0000) > 40, c.red);
    EXPECT_EQ(f.Count(image, 40, 30, 3, 0xFF0000), 0);
    EXPECT_EQ(f.Drawn(image, 40, 30, 3), 0) << "the paper is transparent";
    // Outside the page nothing is red; its frame is drawn either way.
    EXPECT_EQ(f.Count(image, 60, 30, 3, 0xFF0000), 0);
    EXPECT_GT(f.Drawn(image, 50, 30, 2), 0) << "no frame at the page's right edge";
  }
  // Each page is rendered once, however many views draw it.
  EXPECT_EQ(installed.key.pages, 1);
}
