// DXF files: what ezdxf writes reads back as written (R12 to R2010, ASCII with LF or CRLF,
// binary), what this engine writes reads back in ezdxf with the same content and no audit
// error, and damaged input is refused with the engine's errors.
#include <gtest/gtest.h>

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbAttributeDefinition.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbEllipse.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTable.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbRasterImage.h"
#include "OdDbRasterImageDef.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdDbXline.h"
#include "OdError.h"
#include "OdMemoryStream.h"
#include "OdGeTol.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace {

// The checks against ezdxf run under this fixed interpreter, not one found through PATH, so a
// Python elsewhere on the machine does not count.
const char* const kPython = "/usr/bin/python3";

// Tries the import once per test process and keeps the answer in a static: -1 is not yet tried, 0
// is no, 1 is yes. Later calls cost nothing, so tests may ask inside loops.
bool haveEzdxf()
{
  static int state = -1;
  if (state < 0)
  {
    // Settled as "no" before the probe, so that a missing interpreter leaves 0 behind and is not
    // looked for again.
    state = 0;
    if (QFileInfo::exists(QString::fromLatin1(kPython)))
    {
      QProcess p;
      p.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
      // waitForFinished is false for a process that did not start as well as for one still running
      // after 60 seconds, so both end as "not available" rather than as a test failure. A Python
      // without ezdxf ends with a non-zero exit code.
      state = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? 1 : 0;
    }
  }
  return state == 1;
}

// What ezdxf reads in a file (see tests/data/check_dxf.py).
QJsonObject ezdxfView(const QString& path)
{
  // Callers ask haveEzdxf() first, since here a Python that cannot run is a failure. The checks
  // are EXPECTs because a function that returns a value cannot use ASSERT; after a failure the
  // caller may get an empty object and go on.
  QProcess p;
  p.start(QString::fromLatin1(kPython), {vxtest::dataPath(QStringLiteral("check_dxf.py")), path});
  EXPECT_TRUE(p.waitForFinished(120000));
  // Read before the checks so that the script's own error text appears in the message of whichever
  // of them fails.
  const QByteArray err = p.readAllStandardError();
  EXPECT_EQ(p.exitCode(), 0) << err.constData();
  QJsonParseError pe;
  QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &pe);
  EXPECT_EQ(pe.error, QJsonParseError::NoError) << err.constData();
  return doc.object();
}

// Reads into a database that has not been initialised, so what the tests then find was made by
// reading. An OdError from readFile is left to fail the calling test.
OdDbDatabasePtr readDxf(const QString& path)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(path));
  return db;
}

// Lets the engine write to memory and then copies the bytes to disk. The QFile closes when the
// function returns, so the file is complete by the time the caller hands the returned path to
// readDxf or to Python.
QString writeDxf(OdDbDatabase* db, const QString& path, OdDb::DwgVersion version)
{
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  db->writeFile(out, OdDb::kDxf, version);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(out->data());
  return path;
}

// Collects the entities in the order of the block's iterator. Tests index into the result, so that
// order is part of what they check.
std::vector<OdDbEntityPtr> entitiesOf(const OdDbObjectId& blockId)
{
  std::vector<OdDbEntityPtr> out;
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject());
  for (OdDbBlockTableRecordIteratorPtr it = btr->newIterator(); !it->done(); it->step())
    out.push_back(it->entity());
  return out;
}

// Picks by exact class, not by "is a kind of": an object of a class derived from T is left out,
// which keeps the counts in the tests sharp. The same comparison is what makes the static_cast
// valid. The order of the input is kept.
template <class T> std::vector<OdSmartPtr<T>> ofClass(const std::vector<OdDbEntityPtr>& all)
{
  std::vector<OdSmartPtr<T>> out;
  for (const OdDbEntityPtr& e : all)
    if (e->isA() == T::desc())
      out.push_back(OdSmartPtr<T>(static_cast<T*>(e.get())));
  return out;
}

OdDbObjectId blockNamed(OdDbDatabase* db, const char* name)
{
  OdDbBlockTablePtr t = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  return t->getAt(OdString(name));
}

// The content that make_fixtures.py writes into every fixture.
void expectFixtureContent(OdDbDatabase* db, bool r12)
{
  // The flag tells where the content came from, not which release db was read from: an R12 fixture
  // saved as R2000 is still checked with r12 true, because saving adds no units, layouts or newer
  // entities to compare.
  if (!r12)
    EXPECT_EQ(db->getINSUNITS(), 4);  // R12 headers have no INSUNITS
  EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.5);
  EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), 3.5);

  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::cast(layers->getAt(OdString(u"Walls"), OdDb::kForRead));
  // ASSERT leaves this function alone, not the test that called it, so a caller with a loop goes
  // on to its next round. It stands where the following lines would use a null pointer or an index
  // out of range.
  ASSERT_FALSE(walls.isNull());
  EXPECT_EQ(walls->colorIndex(), 1);
  EXPECT_EQ(OdDbSymbolTableRecord::nameOf(walls->linetypeObjectId()), OdString(u"DASHED"));
  OdDbLayerTableRecordPtr text = OdDbLayerTableRecord::cast(layers->getAt(OdString(u"Text"), OdDb::kForRead));
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(text->colorIndex(), 5);

  std::vector<OdDbEntityPtr> model = entitiesOf(db->getModelSpaceId());
  auto lines = ofClass<OdDbLine>(model);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3]->layer(), OdString(u"Walls"));
  EXPECT_TRUE(lines[3]->startPoint().isEqualTo(OdGePoint3d(3, 0, 0)));
  EXPECT_TRUE(lines[3]->endPoint().isEqualTo(OdGePoint3d(3, 10, 0)));

  auto circles = ofClass<OdDbCircle>(model);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->colorIndex(), 3);
  EXPECT_DOUBLE_EQ(circles[0]->radius(), 5.0);
  auto arcs = ofClass<OdDbArc>(model);
  ASSERT_EQ(arcs.size(), 1u);
  // DXF stores arc angles in degrees and the engine holds radians, so 10 in the file becomes about
  // 0.1745 here. The conversion is why this is a near comparison and not an exact one.
  EXPECT_NEAR(arcs[0]->startAngle(), 10.0 * OdaPI / 180.0, 1e-12);
  EXPECT_NEAR(arcs[0]->endAngle(), 80.0 * OdaPI / 180.0, 1e-12);

  auto lw = ofClass<OdDbPolyline>(model);
  auto ell = ofClass<OdDbEllipse>(model);
  if (r12)
  {
    // R12 has neither LWPOLYLINE nor ELLIPSE, and reading must not turn its old-style entities
    // into these classes.
    EXPECT_TRUE(lw.empty());
    EXPECT_TRUE(ell.empty());
  }
  else
  {
    ASSERT_EQ(lw.size(), 1u);
    EXPECT_EQ(lw[0]->numVerts(), 4u);
    EXPECT_TRUE(lw[0]->isClosed());
    // A bulge is the tangent of a quarter of the arc's angle, so 0.5 at vertex 1 is an arc of 4 *
    // atan(0.5), about 106 degrees, on the segment from vertex 1 to vertex 2.
    EXPECT_DOUBLE_EQ(lw[0]->getBulgeAt(1), 0.5);
    ASSERT_EQ(ell.size(), 1u);
    EXPECT_DOUBLE_EQ(ell[0]->radiusRatio(), 0.5);
  }
  // 2D and 3D polylines share the entity name POLYLINE in DXF and differ by flags, so finding one
  // of each class shows that the reader told them apart.
  auto p2 = ofClass<OdDb2dPolyline>(model);
  ASSERT_EQ(p2.size(), 1u);
  EXPECT_EQ(p2[0]->vertexPositions().size(), 3u);
  auto p3 = ofClass<OdDb3dPolyline>(model);
  ASSERT_EQ(p3.size(), 1u);
  ASSERT_EQ(p3[0]->vertexPositions().size(), 3u);
  EXPECT_DOUBLE_EQ(p3[0]->vertexPositions()[2].z, 10.0);

  auto texts = ofClass<OdDbText>(model);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->textString(), OdString(u"Hello DXF"));
  EXPECT_EQ(texts[0]->layer(), OdString(u"Text"));
  // The letters outside ASCII test the text encoding. DXF is UTF-8 from R2007 on and uses a code
  // page before that, so the same string has to come through both ways when the saved copies are
  // checked.
  EXPECT_EQ(texts[1]->textString(), OdString(u"Grüße"));

  auto refs = ofClass<OdDbBlockReference>(model);
  ASSERT_EQ(refs.size(), 2u);
  // Ids are compared, not names: the reference must point to the very record that the block table
  // of the same database lists as DOOR.
  EXPECT_EQ(refs[1]->blockTableRecord(), blockNamed(db, "DOOR"));
  EXPECT_NEAR(refs[1]->rotation(), OdaPI / 2.0, 1e-12);
  // The attributes belong to the reference and hold its own values, here "D2" for NUMBER; the
  // definitions checked further down belong to the block and are shared by its references.
  ASSERT_EQ(refs[1]->attributeIds().size(), 2u);
  OdDbAttributePtr number = OdDbAttribute::cast(refs[1]->attributeIds()[0].openObject());
  EXPECT_EQ(number->tag(), OdString(u"NUMBER"));
  EXPECT_EQ(number->textString(), OdString(u"D2"));

  std::vector<OdDbEntityPtr> door = entitiesOf(blockNamed(db, "DOOR"));
  EXPECT_EQ(ofClass<OdDbLine>(door).size(), 2u);
  auto attdefs = ofClass<OdDbAttributeDefinition>(door);
  ASSERT_EQ(attdefs.size(), 2u);
  EXPECT_EQ(attdefs[1]->tag(), OdString(u"WIDTH"));

  // Paper space content is reached from the layout's name to the layout, then to its block record,
  // then to the entities, so a broken link at any of these steps shows up here.
  if (!r12)
  {
    OdDbObjectId sheetA = db->findLayoutNamed(OdString(u"Sheet A"));
    OdDbObjectId sheetB = db->findLayoutNamed(OdString(u"Sheet B"));
    ASSERT_FALSE(sheetA.isNull());
    ASSERT_FALSE(sheetB.isNull());
    OdDbLayoutPtr a = OdDbLayout::cast(sheetA.openObject());
    OdDbLayoutPtr b = OdDbLayout::cast(sheetB.openObject());
    EXPECT_EQ(ofClass<OdDbLine>(entitiesOf(a->getBlockTableRecordId())).size(), 1u);
    EXPECT_EQ(ofClass<OdDbCircle>(entitiesOf(b->getBlockTableRecordId())).size(), 1u);
  }
}

// One row of the parameter table: the file under the test data, what it can hold, how it is
// encoded, and the release its header must report.
struct Fixture
{
  const char* file;
  bool r12;
  bool binary;
  OdDb::DwgVersion version;
};

// Has no set-up of its own; it carries the parameter, and each test reads its own database.
class DxfFixtureTest : public ::testing::TestWithParam<Fixture>
{
};

}  // namespace

TEST_P(DxfFixtureTest, ReadsWhatEzdxfWrote)
{
  const Fixture& f = GetParam();
  OdDbDatabasePtr db = readDxf(vxtest::dataPath(QString::fromLatin1(f.file)));
  EXPECT_EQ(db->originalFileVersion(), f.version);
  // A binary DXF file is reported as kDxb, an ASCII one as kDxf, whatever the release.
  EXPECT_EQ(db->originalFileType(), f.binary ? OdDb::kDxb : OdDb::kDxf);
  expectFixtureContent(db, f.r12);
}

// One database is read once and then written in four releases in turn, so this also checks that a
// write leaves the drawing fit for the next one. The releases run both ways: an R12 source is
// saved upwards, an R2010 source also downwards to R2000.
TEST_P(DxfFixtureTest, SavedCopyReadsBackHereAndInEzdxf)
{
  const Fixture& f = GetParam();
  QTemporaryDir dir;
  OdDbDatabasePtr db = readDxf(vxtest::dataPath(QString::fromLatin1(f.file)));
  // The view ezdxf has of the source file, taken once outside the loop since each look starts a
  // process. It stays empty for R12, where the comparison is skipped.
  QJsonObject theirs;
  if (haveEzdxf() && !f.r12)
    theirs = ezdxfView(vxtest::dataPath(QString::fromLatin1(f.file)));
  for (OdDb::DwgVersion v : {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24})
  {
    SCOPED_TRACE(v);
    // The release number is part of the name, so the four copies lie side by side in the temporary
    // directory and none is read in place of another.
    const QString out = writeDxf(db, dir.filePath(QStringLiteral("out%1.dxf").arg(int(v))), v);
    OdDbDatabasePtr again = readDxf(out);
    // This is the release just written, not that of the fixture: the copy has to say in its own
    // header what it is.
    EXPECT_EQ(again->originalFileVersion(), v);
    expectFixtureContent(again, f.r12);
    // ezdxf looks at the first and the last release (each look starts a Python process).
    if (!haveEzdxf() || (v != OdDb::vAC15 && v != OdDb::vAC24))
      continue;
    QJsonObject mine = ezdxfView(out);
    EXPECT_TRUE(mine.value(QStringLiteral("audit_errors")).toArray().isEmpty())
        << QJsonDocument(mine.value(QStringLiteral("audit_errors")).toArray()).toJson().constData();
    if (f.r12)
      continue;  // R12 has no layouts and other entity kinds; the read-back above covers it
    // Whole sections are compared as JSON, so an entity, layer or header value lost or added by
    // the round trip fails even if expectFixtureContent does not ask about it. The first 3000
    // characters of both sides go into the message.
    for (const char* key : {"layers", "layouts", "blocks", "header"})
      EXPECT_EQ(mine.value(QLatin1String(key)), theirs.value(QLatin1String(key)))
          << key << "\nours:   " << QJsonDocument(mine.value(QLatin1String(key)).toObject()).toJson(QJsonDocument::Compact).left(3000).constData()
          << "\ntheirs: " << QJsonDocument(theirs.value(QLatin1String(key)).toObject()).toJson(QJsonDocument::Compact).left(3000).constData();
  }
}

// The fields are file, r12, binary and release. The CRLF and binary rows expect the same content
// as their plain counterparts, so a failure in one of them alone points at the line ends or the
// binary encoding and not at the entities.
INSTANTIATE_TEST_SUITE_P(Fixtures, DxfFixtureTest,
                         ::testing::Values(Fixture{"ezdxf_r12.dxf", true, false, OdDb::vAC12},
                                           Fixture{"ezdxf_r2000.dxf", false, false, OdDb::vAC15},
                                           Fixture{"ezdxf_r2000_crlf.dxf", false, false, OdDb::vAC15},
                                           Fixture{"ezdxf_r2010.dxf", false, false, OdDb::vAC24},
                                           Fixture{"ezdxf_r2010_binary.dxf", false, true, OdDb::vAC24}));

// Builds a drawing through the engine's own calls, changes it afterwards, writes it as R2010 and
// checks it twice: read back by the engine, then by ezdxf, which shares no code with the writer
// and so catches mistakes that writer and reader have in common.
TEST(DxfReadWriteTest, DrawingMadeHereIsReadByEzdxfAsMade)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  // The tables and the two spaces opened below are those of the initialised drawing; the database
  // is not filled by a file here.
  db->initialize(OdDb::kMetric);
  db->setLTSCALE(0.5);
  // Ids are kept outside the braces while the pointers end with them, so the tables and records
  // opened for writing are released before the next part uses them.
  OdDbObjectId walls;
  {
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(u"Wände"));
    layer->setColorIndex(2);
    walls = layers->add(layer);
  }
  OdDbObjectId doorBlock;
  {
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::createObject();
    door->setName(OdString(u"DOOR"));
    // The block joins the table before its entities are appended, and the id returned is what the
    // block reference needs later.
    doorBlock = blocks->add(door);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(1, 0, 0));
    door->appendOdDbEntity(l);
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(OdString(u"NUMBER"));
    def->setPrompt(OdString(u"Door number"));
    def->setTextString(OdString(u"?"));
    door->appendOdDbEntity(def);
  }
  OdDbObjectId erasedLine;
  {
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    auto add = [&](OdDbEntity* e) { return ms->appendOdDbEntity(e); };
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(1, 2, 3));
    line->setEndPoint(OdGePoint3d(4, 5, 6));
    add(line);
    // The layer is set by id once the line is in the drawing, where that id has a meaning.
    line->setLayer(walls);
    OdDbLinePtr gone = OdDbLine::createObject();
    // A second line whose id is kept so that it can be erased below; it must not appear in the
    // file.
    erasedLine = add(gone);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(10, 10, 0));
    circle->setRadius(3);
    add(circle);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(2);
    arc->setStartAngle(0.0);
    arc->setEndAngle(OdaPI);
    add(arc);
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setMajorAxis(OdGeVector3d(4, 0, 0));
    // A ratio of 0.25 on a major axis of length 4 gives a minor radius of 1.
    ellipse->setRadiusRatio(0.25);
    add(ellipse);
    OdDbXlinePtr xline = OdDbXline::createObject();
    add(xline);
    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setUnitDir(OdGeVector3d(0, 1, 0));
    add(ray);
    OdDbPointPtr point = OdDbPoint::createObject();
    point->setPosition(OdGePoint3d(7, 7, 0));
    add(point);
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    pl->addVertexAt(0, OdGePoint2d(0, 0));
    // Bulge 1 is a half circle, since the tangent of 180 / 4 degrees is 1. It belongs to vertex 1
    // and is looked for at exactly that point in ezdxf's view.
    pl->addVertexAt(1, OdGePoint2d(5, 0), 1.0);
    pl->addVertexAt(2, OdGePoint2d(5, 5));
    pl->setClosed(true);
    add(pl);
    OdDb2dPolylinePtr p2 = OdDb2dPolyline::createObject();
    // Old-style polylines are added to the space first and get their vertices afterwards, as the
    // vertices are objects of their own that the polyline owns. The 3D polyline below follows the
    // same order.
    add(p2);
    for (int i = 0; i < 3; ++i)
    {
      OdDb2dVertexPtr v = OdDb2dVertex::createObject();
      v->setPosition(OdGePoint3d(i, i * i, 0));
      p2->appendVertex(v);
    }
    OdDb3dPolylinePtr p3 = OdDb3dPolyline::createObject();
    add(p3);
    for (int i = 0; i < 2; ++i)
    {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      v->setPosition(OdGePoint3d(i, 0, i + 1));
      p3->appendVertex(v);
    }
    OdDbSplinePtr spline = OdDbSpline::createObject();
    // Degree 3 with 4 control points takes 4 + 3 + 1 = 8 knots, the number checked after reading
    // back. Four equal knots at each end make the curve start at the first control point and end
    // at the last. The empty last list means no weights.
    spline->setNurbsData(3, false, false, false,
                         {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0), OdGePoint3d(3, 2, 0), OdGePoint3d(4, 0, 0)},
                         {0, 0, 0, 0, 1, 1, 1, 1}, {});
    add(spline);
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString(u"Grüße aus Vexil"));
    text->setPosition(OdGePoint3d(0, -5, 0));
    text->setHeight(1.5);
    add(text);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(doorBlock);
    ref->setPosition(OdGePoint3d(20, 0, 0));
    add(ref);
    OdDbAttributePtr attr = OdDbAttribute::createObject();
    attr->setTag(OdString(u"NUMBER"));
    attr->setTextString(OdString(u"D7"));
    attr->setPosition(OdGePoint3d(20, 1, 0));
    // The tag matches the definition in the block. The reference is already in model space when it
    // takes the attribute, like the polylines and their vertices.
    ref->appendAttribute(attr);

    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    def->setSourceFileName(OdString(u"photo.png"));
    def->setSize(OdGePoint2d(640, 480));
    // The image definition is not an entity, so it goes into the database itself, with the named
    // objects dictionary given as its owner. It needs its id before the image can refer to it.
    OdDbObjectId defId = db->addOdDbObject(def, db->getNamedObjectsDictionaryId());
    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setImageDefId(defId);
    image->setImageSize(OdGePoint2d(640, 480));
    // With 640 units of width from x = 100, the right edge lies at 740, further right than the
    // other bounded entities; the check of the extents rests on this.
    image->setOrigin(OdGePoint3d(100, 100, 0));
    add(image);
  }
  {
    OdDbBlockTableRecordPtr ps = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
    OdDbViewportPtr vp = OdDbViewport::createObject();
    vp->setCenterPoint(OdGePoint3d(100, 100, 0));
    vp->setWidth(150);
    vp->setHeight(100);
    ps->appendOdDbEntity(vp);
  }
  // A change and an erase after the fact: the file holds the final state.
  {
    // The line is opened again by id, as the pointer used to create it has gone out of scope.
    OdDbObjectPtr gone = erasedLine.openObject(OdDb::kForWrite);
    gone->erase();
  }
  // The extents are computed on this call and not while entities are added, so it has to come
  // before EXTMAX is read. The infinite XLINE and RAY in the same space must not push the result
  // past the image.
  db->updateExt();
  EXPECT_NEAR(db->getEXTMAX().x, 740.0, 1e-9);  // the image's right edge

  QTemporaryDir dir;
  const QString path = writeDxf(db, dir.filePath(QStringLiteral("made.dxf")), OdDb::vAC24);

  // Read back here.
  OdDbDatabasePtr again = readDxf(path);
  std::vector<OdDbEntityPtr> model = entitiesOf(again->getModelSpaceId());
  EXPECT_EQ(ofClass<OdDbLine>(model).size(), 1u);
  EXPECT_EQ(ofClass<OdDbLine>(model)[0]->layer(), OdString(u"Wände"));
  EXPECT_EQ(ofClass<OdDbText>(model)[0]->textString(), OdString(u"Grüße aus Vexil"));
  EXPECT_EQ(ofClass<OdDbSpline>(model)[0]->knots().size(), 8u);
  EXPECT_DOUBLE_EQ(again->getLTSCALE(), 0.5);

  // Placed after the engine's own read-back, so those checks count on machines without ezdxf too;
  // a failure among them still outranks the skip.
  if (!haveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  QJsonObject view = ezdxfView(path);
  EXPECT_TRUE(view.value(QStringLiteral("audit_errors")).toArray().isEmpty())
      << QJsonDocument(view.value(QStringLiteral("audit_errors")).toArray()).toJson().constData();
  EXPECT_EQ(view.value(QStringLiteral("header")).toObject().value(QStringLiteral("$LTSCALE")).toDouble(), 0.5);
  EXPECT_EQ(view.value(QStringLiteral("layers")).toObject().value(QStringLiteral("Wände")).toObject().value(QStringLiteral("color")).toInt(), 2);
  QJsonArray ents = view.value(QStringLiteral("layouts")).toObject().value(QStringLiteral("Model")).toArray();
  // Comparing whole maps catches kinds that are missing as well as kinds that should not be there.
  std::map<QString, int> counts;
  for (const QJsonValue& e : ents)
    ++counts[e.toObject().value(QStringLiteral("type")).toString()];
  // LINE is 1 because the second line was erased, and POLYLINE is 2 because the 2D and the 3D
  // polyline have the same name in DXF.
  const std::map<QString, int> expected = {
      {QStringLiteral("LINE"), 1}, {QStringLiteral("CIRCLE"), 1}, {QStringLiteral("ARC"), 1},
      {QStringLiteral("ELLIPSE"), 1}, {QStringLiteral("XLINE"), 1}, {QStringLiteral("RAY"), 1},
      {QStringLiteral("POINT"), 1}, {QStringLiteral("LWPOLYLINE"), 1}, {QStringLiteral("POLYLINE"), 2},
      {QStringLiteral("SPLINE"), 1}, {QStringLiteral("TEXT"), 1}, {QStringLiteral("INSERT"), 1},
      {QStringLiteral("IMAGE"), 1}};
  EXPECT_EQ(counts, expected);
  // Looks at details by type, so the order in the file does not matter here. Kinds without a
  // branch are covered by the counts above.
  for (const QJsonValue& v : ents)
  {
    QJsonObject e = v.toObject();
    const QString type = e.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("LINE"))
    {
      EXPECT_EQ(e.value(QStringLiteral("layer")).toString(), QStringLiteral("Wände"));
      EXPECT_EQ(e.value(QStringLiteral("end")).toArray(), (QJsonArray{4.0, 5.0, 6.0}));
    }
    else if (type == QLatin1String("TEXT"))
      EXPECT_EQ(e.value(QStringLiteral("text")).toString(), QStringLiteral("Grüße aus Vexil"));
    else if (type == QLatin1String("INSERT"))
    {
      EXPECT_EQ(e.value(QStringLiteral("name")).toString(), QStringLiteral("DOOR"));
      EXPECT_EQ(e.value(QStringLiteral("attribs")).toObject().value(QStringLiteral("NUMBER")).toString(), QStringLiteral("D7"));
    }
    else if (type == QLatin1String("LWPOLYLINE"))
      EXPECT_EQ(e.value(QStringLiteral("points")).toArray().at(1).toArray().at(2).toDouble(), 1.0);
    else if (type == QLatin1String("IMAGE"))
      EXPECT_EQ(e.value(QStringLiteral("filename")).toString(), QStringLiteral("photo.png"));
  }
  // Nothing in this test names the paper space layout; Layout1 comes with the initialised drawing.
  // It must hold the one viewport and nothing else.
  QJsonArray paper = view.value(QStringLiteral("layouts")).toObject().value(QStringLiteral("Layout1")).toArray();
  ASSERT_EQ(paper.size(), 1);
  EXPECT_EQ(paper.at(0).toObject().value(QStringLiteral("type")).toString(), QStringLiteral("VIEWPORT"));
  QJsonArray door = view.value(QStringLiteral("blocks")).toObject().value(QStringLiteral("DOOR")).toArray();
  // The line was appended first, so the attribute definition is at index 1.
  ASSERT_EQ(door.size(), 2);
  EXPECT_EQ(door.at(1).toObject().value(QStringLiteral("tag")).toString(), QStringLiteral("NUMBER"));
}

TEST(DxfReadWriteTest, DamagedInputIsRefused)
{
  struct Case
  {
    const char* name;
    QByteArray bytes;
    OdResult expected;
  };
  // The length is given because the head contains a zero byte, at which a QByteArray made from the
  // bare literal would stop: 18 letters and spaces, CR, LF, 0x1A and the zero make 22.
  const QByteArray binaryHead("AutoCAD Binary DXF\r\n\x1a\0", 22);
  // The first two inputs do not look like DXF and are told apart from the rest, which begin
  // properly and then break. "xx" stands where a group code is due, and group 9 has no value line.
  // In the binary cases the lengths matter: 24 bytes leave 3 of the 8 bytes of the real for group
  // 10, and 9 bytes stop before the zero that would end SECTION.
  const Case cases[] = {
      {"empty", QByteArray(), eUnknownDxfFileFormat},
      {"text", QByteArray("hello\nworld\n"), eUnknownDxfFileFormat},
      {"bad group code", QByteArray("  0\nSECTION\n  2\nHEADER\nxx\n$ACADVER\n"), eBadDxfFile},
      {"value missing", QByteArray("  0\nSECTION\n  2\nHEADER\n  9\n"), eBadDxfFile},
      {"binary cut in a real", binaryHead + QByteArray("\0\0SECTION\0\x02\0HEADER\0\x0a\0\x01\x02", 24), eBadDxfFile},
      {"binary string unterminated", binaryHead + QByteArray("\0\0SECTION", 9), eBadDxfFile},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new database for each case, so what a broken read left behind cannot influence the next
    // one.
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    try
    {
      db->readDxf(c.bytes.constData(), static_cast<std::size_t>(c.bytes.size()));
      // Reached when the read succeeds, which is the failure here. An exception of another type is
      // not caught and fails the test as well.
      ADD_FAILURE() << "no error";
    }
    catch (const OdError& e)
    {
      EXPECT_EQ(e.code(), c.expected);
    }
  }
}

TEST(DxfReadWriteTest, MissingFileRaisesAndNothingIsWrittenForRefusedVersions)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  EXPECT_THROW(db->readFile(OdString(u"/nonexistent/drawing.dxf")), OdError);
  db->initialize();
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  // The release has to be refused before the first byte goes out: the exception alone is not
  // enough, the stream must still be empty.
  EXPECT_THROW(db->writeFile(out, OdDb::kDxf, OdDb::vAC14), OdError);
  EXPECT_EQ(out->length(), 0u);
}

// A file without tables whose entities come before its root dictionary: the reader makes the
// drawing's standard contents at the first entity, yet the root and the groups under it are the
// file's, and survive a save (read back here and by ezdxf).
TEST(DxfReadWriteTest, TheRootDictionaryAfterTheEntitiesOfAFileWithoutTablesIsTheFilesOwn)
{
  // Walks from the root dictionary to ACAD_GROUP to the entry PAIR and gives its id, or a null id
  // where a step is missing. The lambda returns a value and so uses EXPECT; the caller decides on
  // the null id.
  auto groupsOf = [](OdDbDatabase* db) {
    const auto* root = dynamic_cast<OdDbDictionary*>(db->getNamedObjectsDictionaryId().openObject().get());
    EXPECT_NE(root, nullptr);
    const OdDbObjectId groups = root ? root->getAt(OdString(u"ACAD_GROUP")) : OdDbObjectId();
    const auto* dict = dynamic_cast<OdDbDictionary*>(groups.openObject().get());
    EXPECT_NE(dict, nullptr);
    return dict ? dict->getAt(OdString(u"PAIR")) : OdDbObjectId();
  };
  OdDbDatabasePtr db = readDxf(vxtest::dataPath(QStringLiteral("root_after_entities.dxf")));
  // C and E are handles from the file. Finding them on the root and on the group shows that these
  // are the file's objects and not ones the reader made with the standard contents.
  EXPECT_EQ(db->getNamedObjectsDictionaryId().getHandle().ascii(), OdString(u"C"));
  const OdDbObjectId pair = groupsOf(db.get());
  ASSERT_FALSE(pair.isNull());
  EXPECT_EQ(pair.getHandle().ascii(), OdString(u"E"));
  // The drawing's standard contents are still there: both spaces with their layouts.
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  ASSERT_FALSE(model.isNull());
  EXPECT_EQ(model->entityIds().size(), 2u);
  // The layout has to outlive the change of root: a link to an erased layout would be as bad as
  // none.
  EXPECT_TRUE(model->getLayoutId().isValid());
  EXPECT_FALSE(model->getLayoutId().isErased());

  QTemporaryDir dir;
  const QString saved = writeDxf(db, dir.filePath(QStringLiteral("saved.dxf")), OdDb::vAC24);
  OdDbDatabasePtr back = readDxf(saved);
  EXPECT_FALSE(groupsOf(back.get()).isNull());
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // A script of its own because the groups are asked for here. It gets the path as an argument,
  // and prints the members of PAIR, the number of layouts and the number of model space entities.
  QProcess p;
  p.start(QString::fromLatin1(kPython),
          {QStringLiteral("-c"),
           QStringLiteral("import ezdxf, sys\n"
                          "d = ezdxf.readfile(sys.argv[1])\n"
                          "g = d.groups.get('PAIR')\n"
                          "print(len(g), len(list(d.layouts)), len(d.modelspace()))\n"),
           saved});
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("2 2 2"));
}

// A text whose record names no style (group 7 is optional), or a style the file lacks, is in the
// drawing's Standard style from the start, as it is written back; a style the file has is kept.
TEST(DxfReadWriteTest, TextWithoutAStyleOfTheFilesIsInTheStandardStyle)
{
  const QByteArray text = [] {
    QByteArray entities;
    // The text's value names its case and serves as the key below; a null style means that the
    // record has no group 7.
    const std::pair<const char*, const char*> texts[] = {{"none", nullptr}, {"missing", "NoSuchStyle"}, {"own", "Notes"}};
    for (const auto& [value, style] : texts) {
      entities += "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n  1\n";
      entities += value;
      entities += "\n";
      if (style)
        entities += QByteArray("  7\n") + style + "\n";
    }
    // The style table lists Notes and no Standard, so the Standard style the test asks for has to
    // be supplied by the reader.
    return QByteArray("  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nSTYLE\n 70\n1\n"
                      "  0\nSTYLE\n  2\nNotes\n 70\n0\n 40\n0\n 41\n1\n 50\n0\n 71\n0\n 42\n2.5\n  3\narial.ttf\n  4\n\n"
                      "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n") +
           entities + "  0\nENDSEC\n  0\nEOF\n";
  }();
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(text.constData(), std::size_t(text.size()));
  std::map<QString, OdDbObjectId> styles;
  for (const OdDbEntityPtr& e : entitiesOf(db->getModelSpaceId()))
    if (const auto* t = dynamic_cast<const OdDbText*>(e.get()))
      styles[t->textString().toQString()] = t->textStyle();
  // Three different keys mean that the lookups below find entries; operator[] on a missing key
  // would quietly insert a null id.
  ASSERT_EQ(styles.size(), 3u);
  ASSERT_FALSE(db->getTextStyleStandardId().isNull());
  EXPECT_EQ(styles["none"], db->getTextStyleStandardId());
  EXPECT_EQ(styles["missing"], db->getTextStyleStandardId());
  EXPECT_NE(styles["own"], db->getTextStyleStandardId());
  EXPECT_EQ(OdDbSymbolTableRecord::nameOf(styles["own"]).toQString(), QStringLiteral("Notes"));
}

// A drawing whose dictionary with a default (kept as read) and whose placeholder entry of it came
// without owners, as some writers leave them: the dictionary belongs to the root that lists it,
// the placeholder to the dictionary that lists it, and ezdxf audits the copy written clean.
TEST(DxfReadWriteTest, APlaceholderWithoutAnOwnerBelongsToTheDictionaryThatListsIt)
{
  // The records searched for below are spelled with plain LF, so the fixture with CRLF would not
  // do here.
  QFile source(vxtest::dataPath(QStringLiteral("ezdxf_r2000.dxf")));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  QByteArray text = source.readAll();
  // The plot-style dictionary (handle 12, owner A) and its placeholder "Normal" (13, owner 12).
  for (const char* owned : {"ACDBDICTIONARYWDFLT\n  5\n12\n", "ACDBPLACEHOLDER\n  5\n13\n"}) {
    const QByteArray record(owned);
    const qsizetype at = text.indexOf(record);
    ASSERT_GE(at, 0) << owned;
    // The owner group follows the handle directly. The next line checks this, so a fixture written
    // in another layout stops the test instead of having the wrong lines cut.
    const qsizetype owner = at + record.size();
    ASSERT_TRUE(text.mid(owner, 4) == "330\n") << owned;
    // Cuts the group code line and its value line with both line ends. For the placeholder that is
    // "330\n12\n": the search from owner + 4 finds the line end at owner + 6, so 7 bytes go.
    text.remove(owner, text.indexOf('\n', owner + 4) + 1 - owner);
  }
  ASSERT_FALSE(text.contains("ACDBPLACEHOLDER\n  5\n13\n330\n"));
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readDxf(text.constData(), std::size_t(text.size()));
  // Handles are kept on reading, so the two objects can be asked for by the ones they have in the
  // text.
  const OdDbObjectId dictionary = db->getOdDbObjectId(OdDbHandle("12"));
  const OdDbObjectId placeholder = db->getOdDbObjectId(OdDbHandle("13"));
  ASSERT_TRUE(dictionary.isValid() && placeholder.isValid());
  // With the owner lines gone, these owners can come from nowhere but the entries: the root lists
  // the dictionary, and the dictionary lists the placeholder.
  EXPECT_EQ(dictionary.openObject()->ownerId(), db->getNamedObjectsDictionaryId());
  EXPECT_EQ(placeholder.openObject()->ownerId(), dictionary);

  QTemporaryDir dir;
  const QString saved = writeDxf(db, dir.filePath(QStringLiteral("saved.dxf")), OdDb::vAC24);
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QJsonObject view = ezdxfView(saved);
  EXPECT_TRUE(view.value(QStringLiteral("audit_errors")).toArray().isEmpty())
      << QJsonDocument(view.value(QStringLiteral("audit_errors")).toArray()).toJson().constData();
  // A clean audit does not tell who owns the placeholder, so the saved file is asked directly:
  // entity 13 must name 12, which also shows that both handles survive the save.
  QProcess p;
  p.start(QString::fromLatin1(kPython),
          {QStringLiteral("-c"),
           QStringLiteral("import ezdxf, sys\n"
                          "d = ezdxf.readfile(sys.argv[1])\n"
                          "e = d.entitydb['13']\n"
                          "print(e.dxftype(), e.dxf.owner)\n"),
           saved});
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("ACDBPLACEHOLDER 12"));
}
