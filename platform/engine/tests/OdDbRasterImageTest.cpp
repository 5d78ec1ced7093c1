// Raster images: the outline an image shows (its clip boundary while clipping is on, else its
// frame) in world coordinates, and the clip boundary kept through a DXF file and a copy.
#include <gtest/gtest.h>

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbMemoryFiler.h"
#include "OdDbRasterImage.h"
#include "OdMemoryStream.h"
#include "OdRxObjectImpl.h"

#include <vector>

namespace {

// 200 × 400 pixels of 0.5 × 0.25 at (10, 20): the frame runs from (10, 20) to (110, 120).
OdSmartPtr<OdDbRasterImage> image()
{
  // The U and V vectors are the steps of one pixel, not the edges of the image. Both sides come to
  // 100 units (200 × 0.5 and 400 × 0.25) from different steps, so mixing up the axes would move
  // the clip points the tests expect.
  OdSmartPtr<OdDbRasterImage> image = OdDbRasterImage::createObject();
  image->setOrigin(OdGePoint3d(10, 20, 0));
  image->setUVector(OdGeVector3d(0.5, 0, 0));
  image->setVVector(OdGeVector3d(0, 0.25, 0));
  image->setImageSize(OdGePoint2d(200, 400));
  return image;
}

OdArray<OdGePoint2d> points(std::initializer_list<OdGePoint2d> list)
{
  OdArray<OdGePoint2d> out;
  for (const OdGePoint2d& p : list)
    out.push_back(p);
  return out;
}

// Copied into a std::vector so that a whole outline can be compared with == in one check.
std::vector<OdGePoint3d> verticesOf(const OdDbRasterImage* image)
{
  OdArray<OdGePoint3d> vertices;
  image->getVertices(vertices);
  return std::vector<OdGePoint3d>(vertices.begin(), vertices.end());
}

// The same image as image() builds, as DXF pairs of a group code and its value. Group 71 holds 2
// for a polygon, 91 the vertex count, each 14 and 24 one vertex, and 290 the clip mode. The three
// vertices do not repeat the first one at the end.
const QByteArray kClippedImage =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nIMAGE\n  8\n0\n100\nAcDbEntity\n100\nAcDbRasterImage\n 90\n0\n"
    " 10\n10\n 20\n20\n 30\n0\n 11\n0.5\n 21\n0\n 31\n0\n 12\n0\n 22\n0.25\n 32\n0\n 13\n200\n 23\n400\n"
    " 70\n7\n280\n1\n281\n50\n282\n50\n283\n0\n"
    " 71\n2\n 91\n3\n 14\n-0.5\n 24\n-0.5\n 14\n199.5\n 24\n-0.5\n 14\n-0.5\n 24\n399.5\n290\n0\n"
    "  0\nENDSEC\n  0\nEOF\n";

}  // namespace

TEST(OdDbRasterImageTest, VerticesAreTheClipBoundaryWhileClippingIsOnElseTheFrame)
{
  using P = OdGePoint3d;
  // The frame starts at the lower left corner and repeats it at the end. Clip outlines start at
  // their own first vertex instead, so the whole-image rectangle below gives the same corners in
  // another order.
  const std::vector<P> frame = {P(10, 20, 0), P(110, 20, 0), P(110, 120, 0), P(10, 120, 0), P(10, 20, 0)};
  struct Case
  {
    const char* name;
    OdDbRasterImage::ClipBoundaryType type;
    // In pixels, with whole numbers at pixel centres, so the image's edges lie at -0.5 and 199.5
    // across. The point (9.5, 19.5) becomes x = 10 + 10 × 0.5 = 15 and y = 120 - 20 × 0.25 = 115.
    OdArray<OdGePoint2d> boundary;
    OdInt16 clipping;
    std::vector<P> expected;
  };
  const Case cases[] = {
      {"no boundary", OdDbRasterImage::kInvalid, {}, 1, frame},
      {"boundary, clipping off", OdDbRasterImage::kRect, points({{9.5, 19.5}, {29.5, 39.5}}), 0, frame},
      // Pixel y runs down from the top edge: row 19.5 lies 20 pixels (5 units) below y 120.
      {"rectangle", OdDbRasterImage::kRect, points({{9.5, 19.5}, {29.5, 39.5}}), 1,
       {P(15, 115, 0), P(25, 115, 0), P(25, 110, 0), P(15, 110, 0), P(15, 115, 0)}},
      {"rectangle of the whole image", OdDbRasterImage::kRect, points({{-0.5, -0.5}, {199.5, 399.5}}), 1,
       {P(10, 120, 0), P(110, 120, 0), P(110, 20, 0), P(10, 20, 0), P(10, 120, 0)}},
      {"open polygon is closed", OdDbRasterImage::kPoly, points({{-0.5, -0.5}, {199.5, -0.5}, {-0.5, 399.5}}), 1,
       {P(10, 120, 0), P(110, 120, 0), P(10, 20, 0), P(10, 120, 0)}},
      {"closed polygon is not closed twice", OdDbRasterImage::kPoly,
       points({{-0.5, -0.5}, {199.5, -0.5}, {-0.5, 399.5}, {-0.5, -0.5}}), 1,
       {P(10, 120, 0), P(110, 120, 0), P(10, 20, 0), P(10, 120, 0)}},
      {"polygon of two vertices keeps no boundary", OdDbRasterImage::kPoly, points({{9.5, 19.5}, {29.5, 39.5}}), 1, frame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new image for each case, so that no boundary or clipping state carries over from the one
    // before.
    OdSmartPtr<OdDbRasterImage> img = image();
    img->setClipBoundary(c.type, c.boundary);
    img->setClippingState(c.clipping);
    EXPECT_EQ(verticesOf(img.get()), c.expected);
  }
}

TEST(OdDbRasterImageTest, ARefusedBoundaryReplacesTheOneKept)
{
  OdSmartPtr<OdDbRasterImage> img = image();
  // Three points are given for a rectangle and two are kept.
  img->setClipBoundary(OdDbRasterImage::kRect, points({{0, 0}, {5, 5}, {9, 9}}));
  EXPECT_EQ(img->clipBoundaryType(), OdDbRasterImage::kRect);
  EXPECT_EQ(img->clipBoundary().size(), 2u);   // a rectangle is its two corners
  // One vertex makes no polygon. The call does not throw, nor does it leave the earlier rectangle
  // in place: the type becomes kInvalid and the points are emptied.
  img->setClipBoundary(OdDbRasterImage::kPoly, points({{0, 0}}));
  EXPECT_EQ(img->clipBoundaryType(), OdDbRasterImage::kInvalid);
  EXPECT_TRUE(img->clipBoundary().isEmpty());
}

// The boundary is read from a file, kept through a copy of the fields, and written back as read,
// the clip mode after it.
TEST(OdDbRasterImageTest, TheClipBoundaryOfAFileIsReadCopiedAndWrittenBack)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(kClippedImage.constData(), std::size_t(kClippedImage.size()));
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  ASSERT_FALSE(model.isNull());
  ASSERT_EQ(model->entityIds().size(), 1u);
  OdSmartPtr<OdDbRasterImage> read = OdDbRasterImage::cast(model->entityIds()[0].openObject());
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->clipBoundaryType(), OdDbRasterImage::kPoly);
  using P = OdGePoint3d;
  // The file's three vertices with the first repeated: getVertices closes the outline, as it does
  // for a boundary set in code.
  const std::vector<P> triangle = {P(10, 120, 0), P(110, 120, 0), P(10, 20, 0), P(10, 120, 0)};
  EXPECT_EQ(verticesOf(read.get()), triangle);

  // One filer collects the fields and a second one reads them back from its data. Each is given
  // the database before it is used.
  OdSmartPtr<OdDbMemoryFiler> filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  filer->setDatabase(db);
  read->dwgOutFields(filer);
  OdSmartPtr<OdDbMemoryFiler> in = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  in->setDatabase(db);
  in->setData(filer->data());
  OdSmartPtr<OdDbRasterImage> copy = OdDbRasterImage::createObject();
  copy->dwgInFields(in);
  // Reading must use up exactly what was written; a field written but not read back would leave
  // data over.
  EXPECT_TRUE(in->atEnd());
  EXPECT_EQ(verticesOf(copy.get()), triangle);

  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  // Line ends are made uniform so that the searches below work whichever kind the writer uses.
  const QByteArray text = QByteArray(out->data()).replace("\r\n", "\n");
  // The line break after the name keeps this from matching a longer type name such as IMAGEDEF.
  const qsizetype at = text.indexOf("\n  0\nIMAGE\n");
  ASSERT_GE(at, 0);
  const QByteArray tail = text.mid(at);
  // Type, count and first vertex are searched for as one run, so they must follow each other
  // directly.
  const qsizetype type = tail.indexOf(" 71\n2\n 91\n3\n 14\n");
  const qsizetype mode = tail.indexOf("290\n");
  EXPECT_GE(type, 0) << tail.left(600).constData();
  // Also fails when no clip mode was written, since indexOf then gives -1.
  EXPECT_GT(mode, type);
  // Three vertices stand before the clip mode: the closing point that getVertices adds is not
  // written to the file.
  EXPECT_EQ(tail.left(mode).count("\n 14\n"), 3);
}
