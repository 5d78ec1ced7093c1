/*
 * Checks how a rendered PDF page becomes a raster image: three-byte pixels in padded rows are
 * turned, within one buffer, into four-byte pixels with alpha, while a marker colour becomes
 * transparent and fade or lightness inversion may apply. The pixel tests call the conversion
 * directly on small hand-made pages. The fixture tests first register the classes and install the
 * extension on the PDF definition class, then write real PDF files and render them. Installing is
 * global state, so each such test must leave the class as it found it. A last test covers the
 * layout paper object.
 */
#include "CFxLayoutPaper.h"
#include "CFxPDFKey.h"
#include "DatabaseTestEnvironment.h"
#include "OdDbPdfDefinition.h"
#include "OdPdfPageRaster.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"
#include "PdfKeyExtension.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>

namespace {

const OdUInt8 kPlain[4] = {50, 0, 0, 0};    // neutral contrast, no fade, no adjustment, no inversion
const OdUInt8 kInvert[4] = {50, 0, 0, 1};

// A page of width x height 3-byte pixels (rows padded to 4 bytes) in a buffer of 4-byte size.
OdArray<OdUInt8> page(OdUInt32 width, OdUInt32 height, const std::vector<std::array<OdUInt8, 3>>& pixels)
{
  OdArray<OdUInt8> buffer;
  // Four bytes per pixel leave room for the converted result in the same buffer. The filler marks
  // every byte no pixel was given for.
  buffer.resize(width * height * 4, 0xEE);
  // Rounds the row up to a multiple of 4 in whole numbers: width 5 gives 15 bytes, (15 + 3) / 4 =
  // 4, so 16; width 4 gives exactly 12.
  const OdUInt32 row = (3 * width + 3) / 4 * 4;
  for (OdUInt32 i = 0; i < pixels.size(); ++i)
    for (int b = 0; b < 3; ++b)
      buffer[(i / width) * row + (i % width) * 3 + b] = pixels[i][b];
  return buffer;
}

// Reads the converted layout, where rows have no padding and the index simply runs on across them.
// It gives wrong pixels on a buffer not yet converted.
std::array<OdUInt8, 4> pixelAt(const OdArray<OdUInt8>& buffer, OdUInt32 index)
{
  return {buffer[index * 4], buffer[index * 4 + 1], buffer[index * 4 + 2], buffer[index * 4 + 3]};
}

// A key extension of another component.
class OtherKey : public OdPdfKeyPE
{
public:
  OdResult convertPageRaster(OdArray<OdUInt8>&, OdUInt32, OdUInt32, OdUInt32, OdGiRasterImagePtr&,
                             const OdUInt8*) override
  {
    return eNotApplicable;
  }
};

// Registration comes before installation and is undone last, because the extension depends on its
// registered class.
class PdfKeyInstalled : public ::testing::Test
{
protected:
  void SetUp() override
  {
    RegisterPdfKeyClasses();
    InstallPdfKeyExtension();
  }
  void TearDown() override
  {
    RestorePdfKeyExtension();
    // Restoring may leave another component's extension on the class, as one test arranges.
    // Removing it here keeps it from reaching the next test.
    OdDbPdfDefinition::desc()->delX(OdPdfKeyPE::desc());
    UnregisterPdfKeyClasses();
  }
};

} // namespace

TEST(PdfPageRaster, MarkerColourBecomesTransparent)
{
  // The marker is 254 in all three colour bytes, one below white, so real white on the page stays
  // opaque.
  OdArray<OdUInt8> buffer = page(2, 1, {{254, 254, 254}, {255, 255, 255}});
  ASSERT_TRUE(CFxPDFKey::ConvertPixels(buffer, 2, 1, 0xFFFFFF, kPlain));
  EXPECT_EQ(pixelAt(buffer, 0), (std::array<OdUInt8, 4>{254, 254, 254, 0}));
  EXPECT_EQ(pixelAt(buffer, 1), (std::array<OdUInt8, 4>{255, 255, 255, 255}));
}

TEST(PdfPageRaster, PaddedRowsConvertInPlaceAsOutOfPlace)
{
  // These widths cover every amount of row padding, from 0 bytes at width 4 to 3 bytes at width 3.
  // Output pixels are wider than input pixels, so a conversion running forward in place would
  // overwrite source bytes it has not read yet.
  for (OdUInt32 width : {1u, 2u, 3u, 4u, 5u, 7u}) {
    const OdUInt32 height = 3;
    std::vector<std::array<OdUInt8, 3>> pixels;
    // The second byte is the pixel's index, at most 20, so no random pixel can match the marker
    // and lose its alpha.
    for (OdUInt32 i = 0; i < width * height; ++i)
      pixels.push_back({OdUInt8(QRandomGenerator::global()->bounded(256)), OdUInt8(i), OdUInt8(i * 7)});
    OdArray<OdUInt8> buffer = page(width, height, pixels);
    ASSERT_TRUE(CFxPDFKey::ConvertPixels(buffer, width, height, 0xFFFFFF, kPlain)) << width;
    for (OdUInt32 i = 0; i < width * height; ++i)
      EXPECT_EQ(pixelAt(buffer, i), (std::array<OdUInt8, 4>{pixels[i][0], pixels[i][1], pixels[i][2], 255}))
          << "width " << width << " pixel " << i;
  }
}

TEST(PdfPageRaster, DarkBackgroundInvertsLightnessWhenAsked)
{
  struct Case
  {
    OdUInt32 background;
    const OdUInt8* adjustment;
    bool inverted;
  };
  // The background counts as dark only while every channel is below 0x80: 0x7F7F7F inverts,
  // 0x808080 does not, and in 0x200080 a single channel is enough to prevent it. The adjustment
  // must ask for inversion as well.
  const Case cases[] = {
      {0x202020, kInvert, true},  {0x000000, kInvert, true},  {0x7F7F7F, kInvert, true},
      {0x808080, kInvert, false}, {0x200080, kInvert, false}, {0x202020, kPlain, false},
  };
  for (const Case& c : cases) {
    OdArray<OdUInt8> buffer = page(3, 1, {{255, 255, 255}, {0, 0, 0}, {100, 100, 100}});
    ASSERT_TRUE(CFxPDFKey::ConvertPixels(buffer, 3, 1, c.background, c.adjustment));
    // The result is about 155, but the cast cuts off fractions, so the expected value is computed
    // in doubles instead of being written as a constant.
    const OdUInt8 grey = OdUInt8((1.0 - 100 / 255.0) * 255.0);
    EXPECT_EQ(pixelAt(buffer, 0)[0], c.inverted ? 0 : 255) << std::hex << c.background;
    EXPECT_EQ(pixelAt(buffer, 1)[0], c.inverted ? 255 : 0) << std::hex << c.background;
    EXPECT_EQ(pixelAt(buffer, 2), (std::array<OdUInt8, 4>{c.inverted ? grey : OdUInt8(100), c.inverted ? grey : OdUInt8(100),
                                                          c.inverted ? grey : OdUInt8(100), 255}));
  }
  // A coloured pixel keeps its hue: pure red (bytes blue, green, red) at half lightness stays.
  OdUInt8 red[3] = {0, 0, 255};
  // Lightness is the mean of the largest and smallest channel: (255 + 0) / 2 is half the range,
  // and inverting a half gives a half.
  CFxPDFKey::InvertLightness(red);
  EXPECT_EQ(red[2], 255);
  EXPECT_EQ(red[0], 0);
  // Dark blue becomes light blue.
  OdUInt8 blue[3] = {128, 0, 0};
  // Here lightness is 64 of 255, which inverts to 191. At full saturation the channels then lie 64
  // either side of it, giving 255 for blue and about 127 for the other two.
  CFxPDFKey::InvertLightness(blue);
  EXPECT_EQ(blue[0], 255);
  EXPECT_EQ(blue[1], blue[2]);
  EXPECT_GT(blue[1], 120);
}

TEST(PdfPageRaster, ContrastAndFadeApplyOnlyWhenSwitchedOn)
{
  // The two settings differ only in the third byte, the switch. A fade of 100 turns the pixel
  // fully white on this white background, and with the switch off the same fade value is ignored.
  const OdUInt8 faded[4] = {50, 100, 1, 0};
  const OdUInt8 fadedOff[4] = {50, 100, 0, 0};
  OdArray<OdUInt8> on = page(1, 1, {{10, 20, 30}});
  OdArray<OdUInt8> off = on;
  ASSERT_TRUE(CFxPDFKey::ConvertPixels(on, 1, 1, 0xFFFFFF, faded));
  ASSERT_TRUE(CFxPDFKey::ConvertPixels(off, 1, 1, 0xFFFFFF, fadedOff));
  EXPECT_EQ(pixelAt(on, 0), (std::array<OdUInt8, 4>{255, 255, 255, 255}));
  EXPECT_EQ(pixelAt(off, 0), (std::array<OdUInt8, 4>{10, 20, 30, 255}));
}

// The size check has to be made in more than 32 bits: 0x10000 times 0x10000 wraps to 0 there, and
// any buffer would seem large enough.
TEST(PdfPageRaster, ShortBufferIsRefusedUntouched)
{
  OdStaticRxObject<CFxPDFKey> key;
  OdArray<OdUInt8> buffer = page(4, 4, {});
  // One byte short of the 64 the result needs, although the 48 source bytes would still fit.
  buffer.resize(4 * 4 * 4 - 1);
  const OdArray<OdUInt8> before = buffer;
  OdGiRasterImagePtr image;
  EXPECT_EQ(key.convertPageRaster(buffer, 4, 4, 0xFFFFFF, image, kPlain), eInvalidInput);
  EXPECT_TRUE(buffer == before);
  EXPECT_TRUE(image.isNull());
  // Sizes whose product does not fit 32 bits are refused too.
  EXPECT_EQ(key.convertPageRaster(buffer, 0x10000, 0x10000, 0xFFFFFF, image, kPlain), eInvalidInput);
  EXPECT_EQ(key.convertPageRaster(buffer, 0, 4, 0xFFFFFF, image, kPlain), eInvalidInput);
  // A single pixel fits this buffer, so the missing adjustment is the only reason left to refuse.
  EXPECT_EQ(key.convertPageRaster(buffer, 1, 1, 0xFFFFFF, image, nullptr), eInvalidInput);
}

TEST(PdfPageRaster, RasterReplacesTheImageGiven)
{
  OdStaticRxObject<CFxPDFKey> key;
  OdStaticRxObject<OdVI_PdfKeyPEImpl> basic;
  OdArray<OdUInt8> buffer = page(5, 3, {{1, 2, 3}});
  OdGiRasterImagePtr image;
  // The basic implementation refuses and leaves the buffer alone, so the same page can be
  // converted by the next call.
  EXPECT_EQ(basic.convertPageRaster(buffer, 5, 3, 0, image, kPlain), eNotImplementedYet);
  EXPECT_TRUE(image.isNull());
  ASSERT_EQ(key.convertPageRaster(buffer, 5, 3, 0xFFFFFF, image, kPlain), eOk);
  ASSERT_FALSE(image.isNull());
  const OdGiRasterImage* first = image.get();
  EXPECT_EQ(image->pixelWidth(), 5u);
  EXPECT_EQ(image->pixelHeight(), 3u);
  EXPECT_EQ(image->colorDepth(), 32u);
  EXPECT_EQ(image->scanLines()[0], 1);
  EXPECT_EQ(image->scanLines()[2], 3);
  EXPECT_EQ(image->scanLines()[3], 255);
  OdArray<OdUInt8> again = page(5, 3, {});
  ASSERT_EQ(key.convertPageRaster(again, 5, 3, 0xFFFFFF, image, kPlain), eOk);
  EXPECT_NE(image.get(), first);
}

TEST_F(PdfKeyInstalled, UninstallPutsBackWhatWasThereUnlessReplacedSince)
{
  EXPECT_TRUE(IsPdfKeyExtensionInstalled());
  RestorePdfKeyExtension();
  EXPECT_TRUE(OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc()).isNull());

  // An earlier extension comes back at uninstall.
  OdSmartPtr<OdPdfKeyPE> earlier = OdRxObjectImpl<OtherKey, OdPdfKeyPE>::createObject();
  OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), earlier.get());
  InstallPdfKeyExtension();
  EXPECT_TRUE(IsPdfKeyExtensionInstalled());
  // Installing remembered the extension found on the class, and this call puts it back.
  RestorePdfKeyExtension();
  EXPECT_EQ(OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc()).get(), earlier.get());

  // One installed after the program's stays at uninstall.
  InstallPdfKeyExtension();
  OdSmartPtr<OdPdfKeyPE> later = OdRxObjectImpl<OtherKey, OdPdfKeyPE>::createObject();
  OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), later.get());
  // The extension now on the class is not the program's own, so restoring must leave it in place.
  RestorePdfKeyExtension();
  EXPECT_EQ(OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc()).get(), later.get());
  InstallPdfKeyExtension();
}

TEST_F(PdfKeyInstalled, RenderedPageBecomesARasterWithTransparentPaper)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
  {
    // The painter is destroyed before the writer at the end of this block, which completes the
    // file before it is rendered.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(72, 36), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    // At 72 units per inch one painter unit is one point, and rendering at 72 gives one pixel per
    // unit. The red rectangle therefore covers exactly columns 0 to 17.
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 18, 36), QColor(200, 0, 0));   // the left quarter red
  }
  OdGiRasterImagePtr image;
  ASSERT_EQ(odPdfRenderPage(OdString(path), 0, 72.0, 0xFFFFFF, kPlain, image), eOk);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->pixelWidth(), 72u);
  EXPECT_EQ(image->pixelHeight(), 36u);
  // The middle row of 36. Column 4 lies well inside the red and column 60 on bare paper, away from
  // blended edges.
  const OdUInt8* row = image->scanLines() + 18 * image->scanLineSize();
  // Red where painted (bytes blue, green, red, alpha), the paper transparent.
  EXPECT_EQ(row[4 * 4 + 2], 200);
  EXPECT_EQ(row[4 * 4 + 0], 0);
  EXPECT_EQ(row[4 * 4 + 3], 255);
  EXPECT_EQ(row[60 * 4 + 3], 0);

  // What is no page is refused.
  const QString junk = dir.filePath(QStringLiteral("junk.pdf"));
  QFile file(junk);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4\nnot really\n");
  file.close();
  OdGiRasterImagePtr none;
  EXPECT_NE(odPdfRenderPage(OdString(junk), 0, 72.0, 0xFFFFFF, kPlain, none), eOk);
  // Pages count from 0, so index 1 is already past the end of this one-page file.
  EXPECT_EQ(odPdfRenderPage(OdString(path), 1, 72.0, 0xFFFFFF, kPlain, none), eInvalidIndex);
  // An absurd resolution is refused outright, not lowered to fit.
  EXPECT_EQ(odPdfRenderPage(OdString(path), 0, 1e9, 0xFFFFFF, kPlain, none), eInvalidInput);
  EXPECT_TRUE(none.isNull());
}

// A sheet of 200 by 200 inches would be 900 million pixels at 150 dots per inch: it is rendered
// at the resolution that keeps it within the renderer's bound, which is told, and the page is
// whole at that resolution.
TEST_F(PdfKeyInstalled, AHugePageIsRenderedWithinTheBoundAtTheResolutionTold)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("huge.pdf"));
  {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(14400, 14400), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 7200, 14400), QColor(200, 0, 0));   // the left half red
  }
  OdGiRasterImagePtr image;
  double used = 0.0;
  ASSERT_EQ(odPdfRenderPage(OdString(path), 0, 150.0, 0xFFFFFF, kPlain, image, &used), eOk);
  ASSERT_FALSE(image.isNull());
  // The product is formed in 64 bits so that it cannot wrap and pass by accident.
  EXPECT_LE(OdUInt64(image->pixelWidth()) * image->pixelHeight(), kOdPdfMaxPagePixels);
  EXPECT_GT(used, 0.0);
  EXPECT_LT(used, 150.0);
  // Both sides must match the 200 inches at the reported resolution, to within a pixel of
  // rounding.
  EXPECT_NEAR(double(image->pixelWidth()), 200.0 * used, 1.0);
  EXPECT_NEAR(double(image->pixelHeight()), 200.0 * used, 1.0);
  const OdUInt8* row = image->scanLines() + image->pixelHeight() / 2 * image->scanLineSize();
  // A quarter across is red and three quarters across is paper. Had the page been cropped instead
  // of scaled, the red would reach past the middle.
  EXPECT_EQ(row[4 * (image->pixelWidth() / 4) + 2], 200);
  EXPECT_EQ(row[4 * (3 * image->pixelWidth() / 4) + 3], 0);

  // A page that fits keeps the resolution asked for.
  ASSERT_EQ(odPdfRenderPage(OdString(path), 0, 1.0, 0xFFFFFF, kPlain, image, &used), eOk);
  EXPECT_EQ(used, 1.0);
  EXPECT_EQ(image->pixelWidth(), 200u);
}

TEST(LayoutPaper, DrawsNothingAndSaysItDid)
{
  OdStaticRxObject<CFxLayoutPaper> paper;
  // Null arguments work because none of the three calls uses them; true reports success to the
  // caller.
  EXPECT_TRUE(paper.drawPaper(nullptr, nullptr, nullptr));
  EXPECT_TRUE(paper.drawBorder(nullptr, nullptr, nullptr));
  EXPECT_TRUE(paper.drawMargins(nullptr, nullptr, nullptr));
}
