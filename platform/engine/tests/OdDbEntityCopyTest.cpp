// Copies of entities into another drawing, moved by a vector, and the drawing of the entities
// alone: what dragging geometry between drawings makes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DxfTags.h"
#include "Ezdxf.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"
#include "OdDb2dPolyline.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDictionary.h"
#include "OdDbDimension.h"
#include "OdDbEntityCopy.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbMemoryFiler.h"
#include "OdDbMText.h"
#include "OdDbPolyline.h"
#include "OdDbRasterImage.h"
#include "OdDbRasterImageDef.h"
#include "OdDbStandardContents.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"
#include "OdGePoint2d.h"

namespace {

// Layer WALLS (colour 3); block B holding a line (0,0)-(1,0) and a reference to itself (cut);
// model space: line A30 on WALLS, circle A31, INSERT A32 of B at (5,5), a 2D polyline A33 with two
// vertices, MTEXT A34 at (1,2), LWPOLYLINE A35 and a HATCH A36.
OdDbDatabasePtr SourceDrawing()
{
  return vxtest::ReadDxf(QStringLiteral(
      "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 0|70 0|62 7|6 CONTINUOUS|0 LAYER|2 WALLS|70 0|62 3|6 CONTINUOUS|"
      "0 ENDTAB|0 ENDSEC|"
      "0 SECTION|2 BLOCKS|0 BLOCK|8 0|2 B|70 0|10 0|20 0|30 0|0 LINE|8 0|10 0|20 0|11 1|21 0|"
      "0 INSERT|8 0|2 B|10 9|20 9|0 ENDBLK|8 0|0 ENDSEC|"
      "0 SECTION|2 ENTITIES|0 LINE|5 A30|8 WALLS|10 0|20 0|11 10|21 0|0 CIRCLE|5 A31|8 0|10 20|20 20|40 2|"
      "0 INSERT|5 A32|8 0|2 B|10 5|20 5|"
      "0 POLYLINE|5 A33|8 0|66 1|70 0|0 VERTEX|5 A3A|8 0|10 0|20 0|0 VERTEX|5 A3B|8 0|10 1|20 1|0 SEQEND|5 A3C|8 0|"
      "0 MTEXT|5 A34|8 0|10 1|20 2|30 0|40 1|1 note|"
      "0 LWPOLYLINE|5 A35|8 0|90 2|70 0|10 1|20 1|10 3|20 1|"
      "0 HATCH|5 A36|8 0|10 0|20 0|30 0|2 SOLID|70 1|71 0|91 0|75 0|76 1|98 0|0 ENDSEC|0 EOF"));
}

std::vector<OdDbObjectId> ModelSpace(OdDbDatabase* db)
{
  return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject())->entityIds();
}

} // namespace

TEST(OdDbEntityCopy, CopiesMoveIntoAnotherDrawingWithTheirLayersAndBlocks)
{
  OdDbDatabasePtr source = SourceDrawing();
  OdDbDatabasePtr target = OdDbDatabase::createObject();
  target->initialize();
  // Line, circle, reference, 2D polyline, multiline text, lightweight polyline, hatch.
  const std::vector<OdDbObjectId> ids = ModelSpace(source.get());
  ASSERT_EQ(ids.size(), 7u);
  std::vector<OdDbObjectId> made;
  EXPECT_EQ(OdDbEntityCopy::copy(target.get(), ids, OdGeVector3d(10, 20, 0), &made), 0);
  ASSERT_EQ(made.size(), 7u);
  EXPECT_EQ(ModelSpace(target.get()), made);

  OdDbLinePtr line = OdDbLine::cast(made[0].openObject());
  ASSERT_FALSE(line.isNull());
  EXPECT_EQ(line->startPoint(), OdGePoint3d(10, 20, 0));
  EXPECT_EQ(line->endPoint(), OdGePoint3d(20, 20, 0));
  EXPECT_EQ(line->database(), target.get());
  EXPECT_EQ(line->layer(), OdString(u"WALLS"));
  OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::cast(line->layerId().openObject());
  EXPECT_EQ(walls->colorIndex(), 3);
  EXPECT_EQ(OdDbCircle::cast(made[1].openObject())->center(), OdGePoint3d(30, 40, 0));

  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(made[2].openObject());
  EXPECT_EQ(reference->position(), OdGePoint3d(15, 25, 0));
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  ASSERT_FALSE(block.isNull());
  EXPECT_EQ(block->database(), target.get());
  EXPECT_EQ(block->getName(), OdString(u"B"));
  // Its line is copied; its reference to itself is cut.
  ASSERT_EQ(block->entityIds().size(), 1u);
  EXPECT_EQ(OdDbLine::cast(block->entityIds()[0].openObject())->endPoint(), OdGePoint3d(1, 0, 0));

  // The polyline's vertices are the copy's own.
  OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(made[3].openObject());
  ASSERT_EQ(polyline->vertexIds().size(), 2u);
  EXPECT_EQ(polyline->vertexIds()[1].database(), target.get());
  EXPECT_EQ(polyline->vertexPositions()[1], OdGePoint3d(11, 21, 0));
  EXPECT_EQ(OdDbMText::cast(made[4].openObject())->location(), OdGePoint3d(11, 22, 0));
  OdGePoint2d vertex;
  OdDbPolyline::cast(made[5].openObject())->getPointAt(1, vertex);
  EXPECT_EQ(vertex, OdGePoint2d(13, 21));

  // The source is as it was.
  EXPECT_EQ(OdDbLine::cast(ids[0].openObject())->startPoint(), OdGePoint3d(0, 0, 0));
  // A second copy takes the block B now in the target.
  made.clear();
  EXPECT_EQ(OdDbEntityCopy::copy(target.get(), {ids[2]}, OdGeVector3d(1, 0, 0), &made), 0);
  EXPECT_EQ(OdDbBlockReference::cast(made[0].openObject())->blockTableRecord(), reference->blockTableRecord());
}

TEST(OdDbEntityCopy, TheDrawingOfTheEntitiesAloneKeepsThemWhereTheyAre)
{
  OdDbDatabasePtr source = SourceDrawing();
  int leftOut = -1;
  const std::vector<OdDbObjectId> all = ModelSpace(source.get());
  OdDbDatabasePtr alone = OdDbEntityCopy::wblock(source.get(), {all.front(), all.back()},
                                                 OdGePoint3d(4, 5, 6), &leftOut);
  EXPECT_EQ(leftOut, 0);  // unmoved, a hatch is copied too
  EXPECT_EQ(alone->getINSBASE(), OdGePoint3d(4, 5, 6));
  const std::vector<OdDbObjectId> entities = ModelSpace(alone.get());
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_EQ(OdDbLine::cast(entities[0].openObject())->endPoint(), OdGePoint3d(10, 0, 0));
  EXPECT_THROW(OdDbEntityCopy::wblock(nullptr, {}, OdGePoint3d(), nullptr), OdError);
}

// Each kind that owns or names more than itself, copied alone into a new drawing and moved,
// lands there equal: ezdxf reads the written copy back and compares it with the source moved
// by the same vector (tests/data/compare_dragged.py), and finds every handle of the written
// drawing sound (dxf_handle_audit.py).
TEST(OdDbEntityCopy, EachKindLandsInAnotherDrawingEqualWithWhatItNames)
{
  if (!vxtest::HaveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  const QString sourcePath = vxtest::dataPath(QStringLiteral("drag_kinds.dxf"));
  OdDbDatabasePtr source = OdDbDatabase::createObject();
  source->readFile(OdString(sourcePath));
  const struct
  {
    const char* handle;
    const char* what;
    bool onSheet = false;   // dropped onto the target's sheet
  } kinds[] = {
      {"92", "2D polyline with bulges and widths"},
      {"97", "closed 3D polyline"},
      {"A2", "rotated, scaled reference with two attributes in their own text style"},
      {"A6", "linear dimension in its own style, with its block"},
      {"B6", "pattern hatch with a polyline loop and an edge loop"},
      {"B7", "leader in a dimension style"},
      {"B8", "rational spline by control points"},
      {"B9", "spline by fit points"},
      {"BB", "multileader with text in its own text style and multileader style"},
      {"BC", "multileader with a block with an attribute as content"},
      {"C0", "rotated, clipped image with its definition"},
      {"C2", "wipeout"},
      {"C6", "viewport of a sheet with a layer frozen in it", true},
  };
  const OdGeVector3d by(10.5, -20.25, 0);
  QTemporaryDir folder;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const OdDbObjectId id = source->getOdDbObjectId(OdDbHandle(kind.handle), false);
    ASSERT_FALSE(id.isNull());
    OdDbDatabasePtr target = OdDbDatabase::createObject();
    target->initialize();
    if (kind.onSheet)
      target->setCurrentLayout(OdString(u"Layout1"));
    std::vector<OdDbObjectId> made;
    EXPECT_EQ(OdDbEntityCopy::copy(target.get(), {id}, by, &made), 0);
    ASSERT_EQ(made.size(), 1u);
    const QString written = folder.filePath(QString::fromLatin1(kind.handle) + QStringLiteral(".dxf"));
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    target->writeFile(out, OdDb::kDxf, OdDb::vAC24);
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out->data());
    file.close();
    EXPECT_EQ(vxtest::RunPython(vxtest::dataPath(QStringLiteral("compare_dragged.py")),
                                {sourcePath, QString::fromLatin1(kind.handle), written, QString::number(by.x),
                                 QString::number(by.y), QString::number(by.z)})
                  .toStdString(),
              "");
    EXPECT_EQ(vxtest::RunPython(vxtest::dataPath(QStringLiteral("dxf_handle_audit.py")), {written}).toStdString(), "");
  }
  // The source is as it was: the reference's attributes where they were.
  OdDbBlockReferencePtr reference =
      OdDbBlockReference::cast(source->getOdDbObjectId(OdDbHandle("A2"), false).openObject());
  ASSERT_EQ(reference->attributeIds().size(), 2u);
  EXPECT_EQ(reference->position(), OdGePoint3d(30, 5, 0));
}

// A move within the drawing (a drag inside one view) takes along what each entity owns: a
// polyline's vertices, a reference's attributes, the lines of a dimension's own block.
TEST(OdDbEntityCopy, MovingWithinTheDrawingTakesAlongWhatEachEntityOwns)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->readFile(OdString(vxtest::dataPath(QStringLiteral("drag_kinds.dxf"))));
  const auto open = [&db](const char* handle) {
    return OdDbEntity::cast(db->getOdDbObjectId(OdDbHandle(handle), false).openObject(OdDb::kForWrite));
  };
  const OdGeVector3d by(3, 4, 0);

  OdDbEntityPtr polyline = open("92");
  const std::vector<OdGePoint3d> vertices = OdDb2dPolyline::cast(polyline.get())->vertexPositions();
  ASSERT_TRUE(OdDbEntityCopy::displace(polyline.get(), by));
  const std::vector<OdGePoint3d> movedVertices = OdDb2dPolyline::cast(polyline.get())->vertexPositions();
  ASSERT_EQ(movedVertices.size(), vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i)
    EXPECT_EQ(movedVertices[i], vertices[i] + by);

  OdDbEntityPtr reference = open("A2");
  const OdDbObjectId attributeId = OdDbBlockReference::cast(reference.get())->attributeIds().front();
  const OdGePoint3d attributeAt = OdDbText::cast(attributeId.openObject())->position();
  ASSERT_TRUE(OdDbEntityCopy::displace(reference.get(), by));
  EXPECT_EQ(OdDbText::cast(attributeId.openObject())->position(), attributeAt + by);

  OdDbEntityPtr dimension = open("A6");
  const OdDbObjectId drawnBy = OdDbDimension::cast(dimension.get())->dimBlockId();
  std::vector<OdGePoint3d> starts;
  for (const OdDbObjectId& id : OdDbBlockTableRecord::cast(drawnBy.openObject())->entityIds())
    if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
      starts.push_back(line->startPoint());
  ASSERT_FALSE(starts.empty());
  const OdGePoint3d defpoint = OdDbDimension::cast(dimension.get())->definitionPoint(13);
  ASSERT_TRUE(OdDbEntityCopy::displace(dimension.get(), by));
  EXPECT_EQ(OdDbDimension::cast(dimension.get())->definitionPoint(13), defpoint + by);
  std::size_t i = 0;
  for (const OdDbObjectId& id : OdDbBlockTableRecord::cast(drawnBy.openObject())->entityIds())
    if (OdDbLinePtr line = OdDbLine::cast(id.openObject()); !line.isNull())
      EXPECT_EQ(line->startPoint(), starts[i++] + by);
}

// A viewport shows its drawing's model space on a sheet: copied into model space it would
// mean nothing, so it is left out and counted apart; the drawing that carries a drag to
// another program run keeps it, and from there it lands on a sheet with a number of its own.
TEST(OdDbEntityCopy, AViewportLandsOnlyOnASheetAlsoThroughTheCarryingDrawing)
{
  OdDbDatabasePtr source = OdDbDatabase::createObject();
  source->readFile(OdString(vxtest::dataPath(QStringLiteral("drag_kinds.dxf"))));
  const OdDbObjectId viewport = source->getOdDbObjectId(OdDbHandle("C6"), false);
  ASSERT_FALSE(viewport.isNull());

  OdDbDatabasePtr model = OdDbDatabase::createObject();
  model->initialize();
  int offSheet = -1;
  std::vector<OdDbObjectId> made;
  EXPECT_EQ(OdDbEntityCopy::copy(model.get(), {viewport}, OdGeVector3d(1, 1, 0), &made, &offSheet), 1);
  EXPECT_EQ(offSheet, 1);
  EXPECT_TRUE(made.empty());

  // Through the carrying drawing, written and read back as another run reads it.
  OdDbDatabasePtr carrier = OdDbEntityCopy::wblock(source.get(), {viewport}, OdGePoint3d(), nullptr);
  ASSERT_EQ(ModelSpace(carrier.get()).size(), 1u);
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  carrier->writeFile(out, OdDb::kDxf, OdDb::vAC24);
  OdDbDatabasePtr read = OdDbDatabase::createObject();
  const QByteArray text = out->data();
  read->readDxf(text.constData(), std::size_t(text.size()));
  const std::vector<OdDbObjectId> carried = ModelSpace(read.get());
  ASSERT_EQ(carried.size(), 1u);

  OdDbDatabasePtr sheet = OdDbDatabase::createObject();
  sheet->initialize();
  sheet->setCurrentLayout(OdString(u"Layout1"));
  for (int i = 0; i < 2; ++i) {
    made.clear();
    EXPECT_EQ(OdDbEntityCopy::copy(sheet.get(), carried, OdGeVector3d(1, 1, 0), &made, &offSheet), 0);
    EXPECT_EQ(offSheet, 0);
    ASSERT_EQ(made.size(), 1u);
    OdDbViewportPtr placed = OdDbViewport::cast(made[0].openObject());
    ASSERT_FALSE(placed.isNull());
    EXPECT_EQ(placed->ownerId(), sheet->getPaperSpaceId());
    EXPECT_EQ(placed->centerPoint(), OdGePoint3d(101, 81, 0));
    EXPECT_EQ(placed->viewCenter(), OdGePoint2d(50, 0));
    // Numbers go on from the sheet's viewports.
    EXPECT_GE(placed->number(), 2 + i);
    ASSERT_EQ(placed->frozenLayers().size(), 1u);
    EXPECT_EQ(OdDbSymbolTableRecord::nameOf(placed->frozenLayers()[0]), OdString(u"Parts"));
  }
}

// An image's definition comes along once; a definition of the same name in the target that
// names another file stays the target's, and the copy's gets a name of its own.
TEST(OdDbEntityCopy, AnImageTakesItsDefinitionAlongOnce)
{
  OdDbDatabasePtr source = OdDbDatabase::createObject();
  source->readFile(OdString(vxtest::dataPath(QStringLiteral("drag_kinds.dxf"))));
  const OdDbObjectId image = source->getOdDbObjectId(OdDbHandle("C0"), false);
  const OdDbObjectId sourceDefinition = OdDbRasterImage::cast(image.openObject())->imageDefId();

  OdDbDatabasePtr target = OdDbDatabase::createObject();
  target->initialize();
  // The target's own "site" names another file.
  OdDbRasterImageDefPtr own = OdDbRasterImageDef::createObject();
  own->setSourceFileName(OdString(u"elsewhere/site.png"));
  const OdDbObjectId images = OdDbStandardContents::namedDictionary(target.get(), OdString(u"ACAD_IMAGE_DICT"), true);
  const OdString sourceName = OdDbDictionary::cast(sourceDefinition.openObject()->ownerId().openObject())->nameAt(sourceDefinition);
  const OdDbObjectId ownId = OdDbDictionary::cast(images.openObject(OdDb::kForWrite))->setAt(sourceName, own.get());

  std::vector<OdDbObjectId> made;
  EXPECT_EQ(OdDbEntityCopy::copy(target.get(), {image}, OdGeVector3d(1, 0, 0), &made), 0);
  EXPECT_EQ(OdDbEntityCopy::copy(target.get(), {image}, OdGeVector3d(2, 0, 0), &made), 0);
  ASSERT_EQ(made.size(), 2u);
  const OdDbObjectId first = OdDbRasterImage::cast(made[0].openObject())->imageDefId();
  EXPECT_EQ(OdDbRasterImage::cast(made[1].openObject())->imageDefId(), first);
  EXPECT_NE(first, ownId);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(images.openObject());
  EXPECT_EQ(dictionary->numEntries(), 2u);
  EXPECT_EQ(dictionary->nameAt(first), OdString(sourceName.qstr() + QStringLiteral("_1")));
  EXPECT_EQ(OdDbRasterImageDef::cast(first.openObject())->sourceFileName(),
            OdDbRasterImageDef::cast(sourceDefinition.openObject())->sourceFileName());
  EXPECT_EQ(OdDbRasterImageDef::cast(ownId.openObject())->sourceFileName(), OdString(u"elsewhere/site.png"));
}

// Kinds whose fields are plain values are copied by assigning them rather than filing them out
// and in; every field arrives either way, extended data and tags kept from the file included:
// a copy within the drawing files out exactly as its source does.
TEST(OdDbEntityCopy, ACopyOfEachPlainKindHasEveryFieldOfItsSource)
{
  // Layer, colour, true colour, lineweight, linetype scale, invisible (and a linetype and a text
  // style of its own, set once read); then extended data.
  const QString common = QStringLiteral("8 WALLS|62 5|420 16711935|370 35|48 2.5|60 1|");
  const QString extra = QStringLiteral("|1001 VXTEST|1000 kept|1040 2.5");
  const struct
  {
    const char* record;
    const char* fields;
  } kinds[] = {
      {"LINE", "39 0.5|10 1|20 2|30 3|11 4.25|21 5|31 6|210 0|220 0.6|230 0.8|90 7"},
      {"CIRCLE", "39 0.25|10 1|20 2|30 3|40 7.5|210 0.6|220 0|230 0.8"},
      {"ARC", "10 1|20 2|30 0|40 3|50 15|51 250"},
      {"LWPOLYLINE", "90 3|70 1|43 0.2|38 1.5|39 0.75|10 0|20 0|42 0.5|10 4|20 0|40 0.1|41 0.3|10 4|20 3"},
      {"TEXT", "10 1|20 2|30 0|40 0.35|1 Dragged|50 30|41 0.8|51 15|7 STANDARD|71 2|72 1|11 5|21 6|31 0|73 2"},
      {"POINT", "10 7|20 8|30 9|39 1.25|50 45"},
      {"ELLIPSE", "10 1|20 2|30 0|11 4|21 1|31 0|40 0.4|41 0.5|42 4.5"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.record);
    const QString record = QStringLiteral("0 %1|5 B1|").arg(QLatin1String(kind.record)) + common +
                           QLatin1String(kind.fields);
    OdDbDatabasePtr db = vxtest::ReadDxf(
        QStringLiteral("0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 WALLS|70 0|62 3|6 CONTINUOUS|0 ENDTAB|"
                       "0 TABLE|2 APPID|0 APPID|2 VXTEST|70 0|0 ENDTAB|0 ENDSEC|0 SECTION|2 ENTITIES|")
        + record + extra + QStringLiteral("|0 ENDSEC|0 EOF"));
    const std::vector<OdDbObjectId> ids = ModelSpace(db.get());
    ASSERT_EQ(ids.size(), 1u);
    OdDbEntityPtr read = OdDbEntity::cast(ids[0].openObject(OdDb::kForWrite));
    read->setLinetype(db->getLinetypeContinuousId());
    if (OdDbText* text = OdDbText::cast(read.get()).get())
      text->setTextStyle(db->getTextStyleStandardId());
    read.release();
    std::vector<OdDbObjectId> made;
    ASSERT_EQ(OdDbEntityCopy::copy(db.get(), ids, OdGeVector3d(), &made), 0);
    ASSERT_EQ(made.size(), 1u);
    const OdDbObjectPtr source = ids[0].openObject();
    const OdDbObjectPtr copy = made[0].openObject();
    ASSERT_EQ(copy->isA(), source->isA());
    ASSERT_TRUE(source->xDataItems()) << "the file's extended data was not read";
    const auto fields = [&db](const OdDbObject* object) {
      OdSmartPtr<OdDbMemoryFiler> filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
      filer->setDatabase(db.get());
      object->dwgOutFields(filer.get());
      return filer->data();
    };
    const QByteArray copied = fields(copy.get()), original = fields(source.get());
    qsizetype differ = 0;
    while (differ < copied.size() && differ < original.size() && copied[differ] == original[differ])
      ++differ;
    EXPECT_EQ(copied, original) << "first difference at byte " << differ << " of " << original.size();
    EXPECT_NE(copy->objectId(), source->objectId());
  }
}

namespace {

// The anonymous blocks of a drawing.
std::vector<OdDbBlockTableRecordPtr> AnonymousBlocks(OdDbDatabase* db)
{
  std::vector<OdDbBlockTableRecordPtr> blocks;
  for (const OdDbObjectId& id : OdDbBlockTable::cast(db->getBlockTableId().openObject())->recordIds())
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject()); block->isAnonymous())
      blocks.push_back(block);
  return blocks;
}

} // namespace

// A block is copied once for each vector it moves by, however many dimensions draw it: six
// levels of ten dimensions each make six blocks, not a million, moved or not.
TEST(OdDbEntityCopy, EachBlockIsCopiedOnceHoweverManyEntitiesDrawIt)
{
  OdDbDatabasePtr source = vxtest::ReadDxf(vxtest::NestedDimensionBlocks(6, 10));
  const std::vector<OdDbObjectId> ids = ModelSpace(source.get());
  ASSERT_EQ(ids.size(), 10u);
  ASSERT_EQ(AnonymousBlocks(source.get()).size(), 6u);
  // 10 dimensions, 10 in each of five blocks, the line of the last.
  EXPECT_EQ(OdDbEntityCopy::plannedEntities(ids, OdGeVector3d(5, 5, 0)), 61u);

  OdDbDatabasePtr target = OdDbDatabase::createObject();
  target->initialize();
  std::vector<OdDbObjectId> made;
  EXPECT_EQ(OdDbEntityCopy::copy(target.get(), ids, OdGeVector3d(5, 5, 0), &made), 0);
  ASSERT_EQ(made.size(), 10u);
  const std::vector<OdDbBlockTableRecordPtr> blocks = AnonymousBlocks(target.get());
  ASSERT_EQ(blocks.size(), 6u);
  // Every copied dimension is drawn by the one copy of the top block, and the line at the
  // bottom moved with them.
  const OdDbObjectId top = OdDbDimension::cast(made[0].openObject())->dimBlockId();
  ASSERT_FALSE(top.isNull());
  for (const OdDbObjectId& id : made)
    EXPECT_EQ(OdDbDimension::cast(id.openObject())->dimBlockId(), top);
  OdDbObjectId below = top;
  for (int level = 6; level > 1; --level) {
    const std::vector<OdDbObjectId> inside = OdDbBlockTableRecord::cast(below.openObject())->entityIds();
    ASSERT_EQ(inside.size(), 10u) << "level " << level;
    below = OdDbDimension::cast(inside[3].openObject())->dimBlockId();
    EXPECT_EQ(OdDbDimension::cast(inside[7].openObject())->dimBlockId(), below);
  }
  const std::vector<OdDbObjectId> bottom = OdDbBlockTableRecord::cast(below.openObject())->entityIds();
  ASSERT_EQ(bottom.size(), 1u);
  EXPECT_EQ(OdDbLine::cast(bottom[0].openObject())->endPoint(), OdGePoint3d(6, 5, 0));

  // Unmoved, in the drawing of the entities alone, the same.
  OdDbDatabasePtr alone = OdDbEntityCopy::wblock(source.get(), ids, OdGePoint3d(), nullptr);
  EXPECT_EQ(AnonymousBlocks(alone.get()).size(), 6u);
  OdDbDatabasePtr empty = OdDbDatabase::createObject();
  empty->initialize();
  EXPECT_EQ(OdDbEntityCopy::entityCount(alone.get()) - OdDbEntityCopy::entityCount(empty.get()), 61u);
}

// What the count plans is what the copy makes: blocks and references (one to itself, which is
// cut), polylines, dimensions' own blocks moved and unmoved.
TEST(OdDbEntityCopy, ThePlannedCountIsWhatTheCopyMakes)
{
  const struct
  {
    const char* name;
    OdDbDatabasePtr source;
    OdGeVector3d by;
  } cases[] = {
    { "kinds, moved", SourceDrawing(), OdGeVector3d(10, 20, 0) },
    { "kinds, unmoved", SourceDrawing(), OdGeVector3d() },
    { "nested dimensions, moved", vxtest::ReadDxf(vxtest::NestedDimensionBlocks(4, 3)), OdGeVector3d(1, 0, 0) },
    { "nested dimensions, unmoved", vxtest::ReadDxf(vxtest::NestedDimensionBlocks(4, 3)), OdGeVector3d() },
  };
  for (const auto& c : cases) {
    OdDbDatabasePtr target = OdDbDatabase::createObject();
    target->initialize();
    const std::size_t before = OdDbEntityCopy::entityCount(target.get());
    const std::vector<OdDbObjectId> ids = ModelSpace(c.source.get());
    const std::size_t planned = OdDbEntityCopy::plannedEntities(ids, c.by);
    std::vector<OdDbObjectId> made;
    OdDbEntityCopy::copy(target.get(), ids, c.by, &made);
    EXPECT_EQ(OdDbEntityCopy::entityCount(target.get()) - before, planned) << c.name;
  }
}
