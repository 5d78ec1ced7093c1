// A drawing's PDF underlay shows its page where it places it: the painted part of the page in
// its colours, the paper transparent, under the underlay's frame.
#include "CFxLayoutPicture.h"
#include "CFxUnderlayPages.h"
#include "DxfTags.h"
#include "MeterServices.h"
#include "OdDbPdfDefinition.h"
#include "OdPdfKeyPE.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "PdfFile.h"
#include "ViewFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <array>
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
  OdResult convertPageRaster(OdArray<OdUInt8>& pixels, OdUInt32 width, OdUInt32 height, OdUInt32 background,
                             OdGiRasterImagePtr& image, const OdUInt8* adjustment) override
  {
    asked.push_back({ background, { adjustment[0], adjustment[1], adjustment[2], adjustment[3] } });
    // Asked to invert on a dark background, it turns colours into their opposites (red: cyan).
    const bool invert = (background & 0x808080) == 0 && adjustment[3] != 0;
    OdSmartPtr<Raster> raster = OdRxObjectImpl<Raster>::createObject();
    raster->width = width;
    raster->height = height;
    raster->bytes.resize(std::size_t(width) * height * 4);
    const OdUInt32 row = (3 * width + 3) / 4 * 4;
    for (OdUInt32 y = 0; y < height; ++y)
      for (OdUInt32 x = 0; x < width; ++x) {
        const OdUInt8* from = pixels.asArrayPtr() + y * row + 3 * x;
        OdUInt8* to = raster->bytes.data() + (std::size_t(y) * width + x) * 4;
        to[0] = invert ? 255 - from[0] : from[0];
        to[1] = invert ? 255 - from[1] : from[1];
        to[2] = invert ? 255 - from[2] : from[2];
        to[3] = from[0] == 254 && from[1] == 254 && from[2] == 254 ? 0 : 255;
      }
    image = OdGiRasterImagePtr(raster.get());
    ++pages;
    return eOk;
  }
  int pages = 0;
  struct Asked
  {
    OdUInt32 background;
    std::array<OdUInt8, 4> adjustment;
  };
  std::vector<Asked> asked;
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
OdDbDatabasePtr underlayDrawing(const QString& pdf, int flags, int contrast = 100, int fade = 0)
{
  return vxtest::ReadDxf(QStringLiteral("0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|"
                                        "0 PDFDEFINITION|5 40|330 C|100 AcDbUnderlayDefinition|1 %1|2 1|0 ENDSEC|"
                                        "0 SECTION|2 ENTITIES|0 PDFUNDERLAY|5 50|8 0|100 AcDbUnderlayReference|340 40|"
                                        "10 10|20 20|30 0|41 20|42 20|43 20|50 0|280 %2|281 %3|282 %4|0 ENDSEC|0 EOF")
                             .arg(pdf)
                             .arg(flags)
                             .arg(contrast)
                             .arg(fade));
}

// The view once the pages it asked for are rendered (pages are rendered in the background; a
// dark background asks for its own page at the first paint).
QImage settled(ViewFixture& f)
{
  for (int i = 0; i < 2; ++i) {
    f.Grab();
    EXPECT_TRUE(CFxUnderlayPages::WaitForRendering(300000));
    QCoreApplication::processEvents();
  }
  return f.Grab();
}

QByteArray streamOf(const QByteArray& dictionary, const QByteArray& content)
{
  return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// A page whose forms nest depth deep, each drawing the next ten times: small, and endless to
// draw.
QByteArray nestedForms(int depth)
{
  QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R "
                                "/Resources << /XObject << /F 5 0 R >> >> >>",
                                streamOf("", "/F Do") };
  for (int level = 0; level < depth; ++level)
    objects << (level == depth - 1 ? streamOf("/Type /XObject /Subtype /Form /BBox [0 0 600 800]", "0 0 m 600 800 l S")
                                   : streamOf("/Type /XObject /Subtype /Form /BBox [0 0 600 800] /Resources << /XObject << /F "
                                                + QByteArray::number(6 + level) + " 0 R >> >>",
                                              QByteArrayList(10, "q /F Do Q").join(' ')));
  return vxtest::PdfOf(objects);
}

// The host of a drawing, its warnings kept.
class TellingServices : public rendertest::MeterServices
{
public:
  QStringList warnings;
  void warning(const OdString& message) override { warnings << message.qstr(); }
};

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
    const QImage image = settled(f);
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

// PDFFRAME: 0 hides underlays' frames (their pages still show), 1 shows them on screen and on
// paper, 2 on screen only.
TEST(CFxPdfUnderlayTest, PdfFrameHidesTheFramesOrKeepsThemOffPaper)
{
  KeyInstalled installed;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  writePage(pdf);
  struct Case
  {
    OdInt16 pdfframe;
    bool onScreen, onPaper;
  } cases[] = { { 0, false, false }, { 1, true, true }, { 2, true, false } };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pdfframe);
    ViewFixture f(underlayDrawing(pdf, 2));
    f.db->setPDFFRAME(c.pdfframe);
    f.Show();
    const QImage image = settled(f);
    EXPECT_GT(f.Count(image, 20, 30, 3, 0xFF0000), 40) << "the page shows whatever PDFFRAME says";
    EXPECT_EQ(f.Drawn(image, 50, 30, 2) > 0, c.onScreen) << "the frame at the page's right edge";
    // What goes on paper: the picture of model space, the underlay's box (10..50 by 20..40)
    // fitted with a margin, its right edge at about x 396; the page's right half is paper.
    QImage paper(400, 200, QImage::Format_RGB32);
    {
      QPainter painter(&paper);
      CFxLayoutPicture(f.db.get(), f.db->getModelSpaceId()).Paint(painter, QRectF(0, 0, 400, 200));
    }
    int frame = 0;
    for (int y = 80; y < 120; ++y)
      for (int x = 380; x < 400; ++x)
        frame += (paper.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    EXPECT_EQ(frame > 0, c.onPaper);
  }
}

// The page is rendered as drawn (contrast 50 of the key's adjustment leaves colours alone) and
// the underlay's contrast and fade are applied when it is drawn; an underlay adjusted for the
// background is drawn, on the view's dark background, from the page rendered again for that
// background.
TEST(CFxPdfUnderlayTest, TheUnderlaysColoursAreAppliedWhenDrawnAndADarkBackgroundGetsItsOwnPage)
{
  const std::array<OdUInt8, 4> asDrawn = { 50, 0, 1, 0 };
  struct Case
  {
    const char* what;
    int flags, contrast, fade;
    bool again;                     // rendered again for the dark background
    QRgb shows;
  } cases[] = {
    { "as drawn", 2, 100, 0, false, 0xFF0000 },
    // Contrast 60 (30 of the adjuster) pulls each channel toward the middle, fade 30 lifts it
    // toward white.
    { "faded, less contrast", 2, 60, 30, false, 0xDB7070 },
    { "adjusted for the background", 2 | 8, 100, 0, true, 0x00FFFF },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyInstalled installed;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    writePage(pdf);
    ViewFixture f(underlayDrawing(pdf, c.flags, c.contrast, c.fade));
    f.Show();
    const QImage image = settled(f);
    ASSERT_FALSE(installed.key.asked.empty());
    EXPECT_EQ(installed.key.asked.front().background, 0xFFFFFFu);
    EXPECT_EQ(installed.key.asked.front().adjustment, asDrawn);
    EXPECT_EQ(installed.key.asked.size(), c.again ? 2u : 1u);
    if (c.again) {
      EXPECT_EQ(installed.key.asked.back().background, 0u);
      EXPECT_EQ(installed.key.asked.back().adjustment, (std::array<OdUInt8, 4>{ 50, 0, 1, 1 }));
    }
    EXPECT_GT(f.Count(image, 20, 30, 3, c.shows), 40);
  }
}

// Many underlays of one page, each with its own contrast and fade, share one rendering of the
// page, and a regeneration renders nothing again.
TEST(CFxPdfUnderlayTest, UnderlaysOfOnePageWithOtherColoursShareOneRendering)
{
  KeyInstalled installed;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  writePage(pdf);
  QString entities;
  for (int i = 0; i < 100; ++i)
    entities += QStringLiteral("0 PDFUNDERLAY|5 %1|8 0|100 AcDbUnderlayReference|340 40|10 %2|20 %3|30 0|41 2|42 2|43 2|"
                               "50 0|280 2|281 %4|282 %5|")
                  .arg(0x100 + i, 0, 16)
                  .arg(i % 10 * 10)
                  .arg(i / 10 * 10)
                  .arg(i)
                  .arg(99 - i);
  entities += QStringLiteral("0 ENDSEC");
  ViewFixture f(vxtest::ReadDxf(QStringLiteral("0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|"
                                               "0 PDFDEFINITION|5 40|330 C|100 AcDbUnderlayDefinition|1 %1|2 1|0 ENDSEC|"
                                               "0 SECTION|2 ENTITIES|%2|0 EOF")
                                  .arg(pdf, entities)));
  f.Show();
  settled(f);
  f.device->Regenerate();
  settled(f);
  EXPECT_EQ(installed.key.pages, 1);
}

// An underlay that names a page that is none (0, -1, one past the integer range, a word) is
// told with the number it names and not shown, rather than showing page 1.
TEST(CFxPdfUnderlayTest, APageNumberThatNamesNoPageIsTold)
{
  KeyInstalled installed;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
  writePage(pdf);
  for (const char* page : { "0", "-1", "2147483648", "first" }) {
    SCOPED_TRACE(page);
    OdStaticRxObject<TellingServices> services;
    OdDbDatabasePtr db = vxtest::ReadDxf(QStringLiteral("0 SECTION|2 OBJECTS|0 DICTIONARY|5 C|100 AcDbDictionary|"
                                                        "0 PDFDEFINITION|5 40|330 C|100 AcDbUnderlayDefinition|1 %1|2 %2|0 ENDSEC|"
                                                        "0 SECTION|2 ENTITIES|0 PDFUNDERLAY|5 50|8 0|100 AcDbUnderlayReference|"
                                                        "340 40|10 10|20 20|30 0|41 20|42 20|43 20|50 0|280 2|0 ENDSEC|0 EOF")
                                           .arg(pdf, QString::fromLatin1(page)));
    db->setAppServices(&services);
    {
      ViewFixture f(db);
      f.Show();
      const QImage image = settled(f);
      EXPECT_EQ(f.Count(image, 20, 30, 3, 0xFF0000), 0) << "page 1 was shown";
    }
    db->setAppServices(nullptr);
    EXPECT_TRUE(services.warnings.contains(
      QStringLiteral("The PDF file \"%1\" has no page %2; its underlay is not shown.").arg(QDir::toNativeSeparators(pdf), page)))
      << services.warnings.join('\n').toStdString();
  }
  EXPECT_EQ(installed.key.pages, 0);
}

// A small page that asks for endless drawing (forms nested seven deep, each drawing the next ten
// times) is rendered in the background: the view is drawn at once with the underlay's frame,
// the page is given up at the bound of its work, and the user is told once.
TEST(CFxPdfUnderlayTest, APagePastTheBoundOfItsWorkIsDrawnAsItsFrameAndTold)
{
  KeyInstalled installed;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("nested.pdf"));
  {
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = nestedForms(7);
    ASSERT_LT(bytes.size(), 4096);
    file.write(bytes);
  }
  OdStaticRxObject<TellingServices> services;
  OdDbDatabasePtr db = underlayDrawing(pdf, 2);
  db->setAppServices(&services);
  {
    ViewFixture f(db);
    f.Show();
    // Drawn while the page is worked on: the frame (the page is 600 by 800 points, 8.33 by
    // 11.1 inches, 20 units an inch, from (10, 20)).
    const QImage first = f.Grab();
    EXPECT_GT(f.Drawn(first, 10, 50, 2), 0) << "no frame at the page's left edge";
    const QImage image = settled(f);
    EXPECT_GT(f.Drawn(image, 10, 50, 2), 0) << "no frame once the page was given up";
    EXPECT_EQ(f.Drawn(image, 50, 60, 5), 0) << "something of the page was drawn";
    const CFxUnderlayPages::Page page = CFxUnderlayPages::Get(pdf, 0);
    EXPECT_EQ(page.serial, 0u);
    EXPECT_EQ(page.problem, eOutOfRange);
  }
  db->setAppServices(nullptr);
  const QString told = QStringLiteral("Page 1 of the PDF file \"%1\" takes too much work to draw; its underlay is shown as its frame.")
                         .arg(QDir::toNativeSeparators(pdf));
  EXPECT_EQ(services.warnings.count(told), 1) << services.warnings.join('\n').toStdString();
  EXPECT_EQ(installed.key.pages, 0);
}
