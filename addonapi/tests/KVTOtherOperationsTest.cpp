// The further operations a C add-on reaches: configuration values in "APPDATA.INI",
// registered application names, the pickfirst set, viewports, polyline fitting, drawing-wide
// operations, the hook reactors and the operations declared without an offer.
#include "AddOnInterfaceFixture.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocumentManager.h"
#include "CFxView.h"
#include "CFxSelectionSet.h"

#include "OdDb2dPolyline.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbRegAppTable.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewportTableRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <kvt.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;

// A document manager that knows the test's documents by number.
class NumberedDocuments : public CFxDocumentManager
{
public:
  CFxDocument* GetActiveDocument() override { return active; }
  CFxDocument* SetActiveDocument(CFxDocument* document) override
  {
    ++activations;
    active = document;
    return active;
  }
  CFxDocument* FindDocumentByNumber(unsigned short number) override
  {
    for (CFxDocument* document : open)
      if (document->GetFxNumber() == number)
        return document;
    return nullptr;
  }
  CFxDocument* active = nullptr;
  std::vector<CFxDocument*> open;
  int activations = 0;
};

// A document with a pickfirst set and a number of its own.
class SelectingDocument : public DrawingOnlyDocument
{
public:
  explicit SelectingDocument(OdUInt16 number) { SetFxNumber(number); }
  CFxSelectionSet* GetMainSelectionSet() override { return &pickfirst; }
  CFxSelectionSet pickfirst;
};

// A document whose drawing is shown by a display device (without a window).
class ShownDocument : public DrawingOnlyDocument
{
public:
  explicit ShownDocument(OdUInt16 number) { SetFxNumber(number); }
  CFxDisplayDeviceImpl* GetFxDisplayDevice() override { return device.get(); }
  std::unique_ptr<CFxDisplayDeviceImpl> device;
};

class OtherOperationsTest : public AddOnInterfaceTest
{
protected:
  OtherOperationsTest() { CFxAPIImpl::SetAppDataFolder(folder.path()); }
  ~OtherOperationsTest() override { CFxAPIImpl::SetAppDataFolder(QString()); }

  OdDbDatabase* db() { return document.database.get(); }
  int errnoValue() { return document.database->getERRNO(); }
  OdDbBlockTableRecordPtr model()
  {
    return OdDbBlockTableRecord::cast(db()->getModelSpaceId().openObject(OdDb::kForWrite));
  }
  // A 2D polyline of the points in model space, and its name.
  OdDbObjectId polyline(const std::vector<OdGePoint3d>& points, bool closed, kvt_name name)
  {
    OdDb2dPolylinePtr made = OdDb2dPolyline::createObject();
    if (closed)
      made->makeClosed();
    const OdDbObjectId id = model()->appendOdDbEntity(made.get());
    for (const OdGePoint3d& p : points) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      vertex->setPosition(p);
      made->appendVertex(vertex.get());
    }
    CFxAPI::GetADSName(id, name);
    return id;
  }
  struct Vertex
  {
    OdGePoint3d position;
    OdDb2dVertex::Vertex2dType type;
  };
  static std::vector<Vertex> vertices(const OdDbObjectId& id)
  {
    std::vector<Vertex> out;
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(id.openObject());
    for (const OdDbObjectId& v : polyline->vertexIds()) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::cast(v.openObject());
      if (!vertex.isNull())
        out.push_back({vertex->position(), vertex->vertexType()});
    }
    return out;
  }
  static std::vector<Vertex> ofType(const std::vector<Vertex>& all, OdDb2dVertex::Vertex2dType type)
  {
    std::vector<Vertex> out;
    for (const Vertex& v : all)
      if (v.type == type)
        out.push_back(v);
    return out;
  }
  QString iniText()
  {
    QFile file(QDir(folder.path()).filePath(QStringLiteral("APPDATA.INI")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir folder;
};

const std::vector<OdGePoint3d> kThree{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};

} // namespace

// ---- Configuration values -------------------------------------------------------------------

TEST_F(OtherOperationsTest, ConfigurationValuesGoToTheirSectionOfTheFile)
{
  EXPECT_EQ(kvt_SetAppDataValueW(u"APPDATA/Colors/Red", u"255,0,0"), kOk);
  EXPECT_EQ(kvt_SetAppDataValueA("appdata/Colors/Blue", "0,0,255"), kOk);
  EXPECT_EQ(kvt_SetAppDataValueW(u"APPDATA/Level", u"3"), kOk);
  EXPECT_EQ(kvt_SetAppDataValueW(u"APPDATA/Colors/Red", u"200,0,0"), kOk); // replaced in place
  EXPECT_EQ(kvt_SetAppDataValueA("appdata/Layers/Current", "WALLS"), kOk);
  // The section is everything before the last "/", the prefix kept as written for a new one;
  // sections and keys are found in any case.
  EXPECT_EQ(iniText(), QStringLiteral("[APPDATA/Colors]\r\nRed=200,0,0\r\nBlue=0,0,255\r\n"
                                      "[APPDATA]\r\nLevel=3\r\n[appdata/Layers]\r\nCurrent=WALLS\r\n"));
  char16_t wide[32] = {};
  EXPECT_EQ(kvt_GetAppDataValueW(u"APPDATA/Colors/red", wide, 32), kOk); // keys in any case
  EXPECT_EQ(QString::fromUtf16(wide), QStringLiteral("200,0,0"));
  char narrow[4] = {};
  EXPECT_EQ(kvt_GetAppDataValueA("APPDATA/Colors/Red", narrow, 4), kOk); // cut to the buffer
  EXPECT_STREQ(narrow, "200");
  EXPECT_EQ(kvt_GetAppDataValueA("APPDATA/Level", narrow, 4), kOk);
  EXPECT_STREQ(narrow, "3");
}

TEST_F(OtherOperationsTest, ConfigurationKeysAndValuesThatAreRefused)
{
  char16_t wide[32] = {u'x'};
  EXPECT_EQ(kvt_SetAppDataValueW(u"Colors/Red", u"1"), kFailed);  // no prefix
  EXPECT_EQ(kvt_SetAppDataValueW(u"APPDATA/", u"1"), kFailed);    // no key
  EXPECT_EQ(kvt_SetAppDataValueW(u"APPDATA/Key", u"a\nb=c"), kFailed); // a second line
  const std::u16string longKey = u"APPDATA/" + std::u16string(256, u'k');
  EXPECT_EQ(kvt_SetAppDataValueW(longKey.c_str(), u"1"), kFailed);
  EXPECT_TRUE(iniText().isEmpty());
  EXPECT_EQ(kvt_GetAppDataValueW(u"APPDATA/Missing", wide, 32), kFailed);
  EXPECT_EQ(wide[0], u'\0');
  EXPECT_EQ(kvt_SetAppDataValueW(u"APPDATA/Empty", u""), kOk);
  EXPECT_EQ(kvt_GetAppDataValueW(u"APPDATA/Empty", wide, 32), kFailed); // there, but empty
  EXPECT_EQ(kvt_GetAppDataValueW(u"APPDATA/Empty", nullptr, 32), kFailed);
  EXPECT_EQ(kvt_GetAppDataValueW(u"APPDATA/Empty", wide, 0), kFailed);
}

TEST_F(OtherOperationsTest, EmptyTextIsAlwaysAFailure)
{
  char narrow[8] = "abc";
  EXPECT_EQ(kvt_GetEmptyTextA(narrow, 8), kFailed);
  EXPECT_STREQ(narrow, "");
  char16_t wide[8] = u"abc";
  EXPECT_EQ(kvt_GetEmptyTextW(wide, 8), kFailed);
  EXPECT_EQ(kvt_GetEmptyTextW(nullptr, 0), kFailed);
}

// ---- Registered applications ----------------------------------------------------------------

TEST_F(OtherOperationsTest, RegisteringAnApplicationNameOnce)
{
  EXPECT_EQ(kvt_RegisterApplicationA("MyApp"), kOk);
  OdDbRegAppTablePtr table = OdDbRegAppTable::cast(db()->getRegAppTableId().openObject());
  EXPECT_TRUE(table->has(OdString(u"MYAPP")));
  EXPECT_EQ(errnoValue(), 0);
  EXPECT_EQ(kvt_RegisterApplicationW(u"myapp"), kFailed);
  EXPECT_EQ(errnoValue(), 35);
  api.SetDocument(nullptr);
  EXPECT_EQ(kvt_RegisterApplicationW(u"OTHER"), kFailed);
  api.SetDocument(&document);
}

// ---- Pickfirst ------------------------------------------------------------------------------

TEST_F(OtherOperationsTest, ThePickfirstSetAsANewSelectionSet)
{
  // The fixture's document keeps no pickfirst set: nothing to hand out.
  kvt_resbufW* first = reinterpret_cast<kvt_resbufW*>(1);
  kvt_resbufW* second = reinterpret_cast<kvt_resbufW*>(1);
  EXPECT_EQ(kvt_GetPickfirstSetW(&first, &second), kOk);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);

  SelectingDocument selecting(3);
  selecting.database = document.database;
  CKVTWrapper own;
  own.SetDocument(&selecting);
  CFxAPI::SetActive(&own);
  NumberedDocuments documents;
  services.documents = &documents;
  // No active document.
  EXPECT_EQ(kvt_GetPickfirstSetW(&first, &second), -5003);
  documents.active = &selecting;
  // An empty pickfirst set: two null outputs.
  EXPECT_EQ(kvt_GetPickfirstSetW(&first, &second), kOk);
  EXPECT_EQ(second, nullptr);
  // A line selected: a new set holds it, named in the second output.
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId id = model()->appendOdDbEntity(line.get());
  selecting.pickfirst.SetIdArray({id});
  kvt_resbufA* firstA = nullptr;
  kvt_resbufA* secondA = nullptr;
  ASSERT_EQ(kvt_GetPickfirstSetA(&firstA, &secondA), kOk);
  EXPECT_EQ(firstA, nullptr);
  ASSERT_NE(secondA, nullptr);
  ChainA handed(secondA);
  EXPECT_EQ(secondA->restype, 5007);
  EXPECT_EQ(secondA->next, nullptr);
  auto* set = static_cast<CFxSelectionSet*>(CFxAPI::GetSSPtr(secondA->value.name));
  ASSERT_NE(set, nullptr);
  EXPECT_NE(set, &selecting.pickfirst);
  EXPECT_EQ(set->GetIdArray(), std::vector<OdDbObjectId>{id});
  int length = 0;
  EXPECT_EQ(kvt_GetSelectionSetLength(secondA->value.name, &length), kOk);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(kvt_FreeSelectionSet(secondA->value.name), kOk);
  services.documents = nullptr;
  CFxAPI::SetActive(&api);
  own.SetDocument(nullptr);
}

// ---- Viewports ------------------------------------------------------------------------------

TEST_F(OtherOperationsTest, ViewportInformationAndTheCurrentViewport)
{
  int16_t number = 7, viewport = 7;
  ASSERT_EQ(kvt_GetViewportInfo(&number, &viewport), kOk);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(viewport, db()->getCVPORT());

  NumberedDocuments documents;
  documents.open = {&document};
  services.documents = &documents;
  // In model space index 0 is CVPORT 2; the document is made active.
  EXPECT_EQ(kvt_SetCurrentViewport(0, 0), kOk);
  EXPECT_EQ(db()->getCVPORT(), 2);
  EXPECT_EQ(documents.active, &document);
  EXPECT_EQ(kvt_SetCurrentViewport(5, 0), kFailed); // no such document
  // Activating by number says whether the document is the active one afterwards.
  documents.active = nullptr;
  EXPECT_EQ(kvt_ActivateDocumentByNumber(0), kOk);
  EXPECT_EQ(documents.active, &document);
  EXPECT_EQ(kvt_ActivateDocumentByNumber(5), kFailed);
  EXPECT_EQ(kvt_FindDocumentStub(0), kFailed);
  services.documents = nullptr;

  api.SetDocument(nullptr);
  EXPECT_EQ(kvt_GetViewportInfo(&number, &viewport), kFailed);
  api.SetDocument(&document);
}

TEST_F(OtherOperationsTest, AViewportConfigurationChangesItsRecordAndTheCurrentViewport)
{
  ASSERT_TRUE(db()->getTILEMODE());
  Chain active(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VPORT", 2, u"*ACTIVE", 70, 0, 40, 25.0, 0));
  ASSERT_EQ(kvt_ApplyViewportConfigW(active.get(), 0), kOk);
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db()->getViewportTableId().openObject());
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(table->getAt(OdString(u"*ACTIVE"), OdDb::kForRead));
  ASSERT_FALSE(record.isNull());
  EXPECT_EQ(record->height(), 25.0);
  EXPECT_EQ(db()->getCVPORT(), 2);
  // Index -1 leaves the current viewport.
  db()->setCVPORT(3);
  ChainA activeA(kvt_BuildListA(KVT_RT_ENTITY_TYPE, "VPORT", 2, "*ACTIVE", 70, 0, 40, 30.0, 0));
  ASSERT_EQ(kvt_ApplyViewportConfigA(activeA.get(), -1), kOk);
  EXPECT_EQ(db()->getCVPORT(), 3);
}

TEST_F(OtherOperationsTest, ViewportConfigurationsThatAreRefused)
{
  // No group 70; the model configuration while model space is shown; an index out of range.
  Chain noFlags(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VPORT", 2, u"*ACTIVE", 0));
  ASSERT_TRUE(noFlags);
  EXPECT_EQ(kvt_ApplyViewportConfigW(noFlags.get(), 0), kFailed);
  ASSERT_TRUE(db()->getTILEMODE());
  Chain model(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VPORT", 2, u"*ACTIVE", 70, 1, 0));
  EXPECT_EQ(kvt_ApplyViewportConfigW(model.get(), 0), kFailed);
  Chain sheet(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VPORT", 2, u"*ACTIVE", 70, 0, 0));
  EXPECT_EQ(kvt_ApplyViewportConfigW(sheet.get(), 4), kFailed);
  EXPECT_EQ(kvt_ApplyViewportConfigW(nullptr, 0), kFailed);
  // The camera of a view of a document that is not there, or has no view.
  const double direction[3] = {0, 0, 1}, up[3] = {0, 1, 0}, point[3] = {0, 0, 0};
  EXPECT_EQ(kvt_SetViewCamera(0, 0, direction, up, point, 10.0), kFailed);
  EXPECT_EQ(kvt_ZoomDocumentExtents(9), kFailed);
}

TEST_F(OtherOperationsTest, ZoomingADocumentToItsExtentsAndSettingItsCamera)
{
  ShownDocument shown(4);
  shown.database = document.database;
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(100, 50, 0));
  model()->appendOdDbEntity(line.get());
  shown.device = std::make_unique<CFxDisplayDeviceImpl>(db());
  shown.device->InitializeLayout(OdDbObjectId());
  CFxView* view = shown.device->GetActiveView();
  view->SetDeviceSize(QSize(400, 200));
  NumberedDocuments documents;
  documents.open = {&document, &shown};
  documents.active = &document;
  services.documents = &documents;

  ASSERT_EQ(kvt_ZoomDocumentExtents(4), kOk);
  EXPECT_EQ(documents.active, &shown); // made active
  // The line fills the view but for a margin of 2 percent.
  const QRectF seen = view->VisibleWorldRect();
  EXPECT_NEAR(seen.center().x(), 50.0, 1e-6);
  EXPECT_NEAR(seen.center().y(), 25.0, 1e-6);
  EXPECT_NEAR(seen.width(), 102.0, 1e-6);
  EXPECT_NEAR(seen.height(), 51.0, 1e-6);

  // The camera: at the negated point less the unit direction, on the origin, its up the up
  // reference crossed with the direction, its field the height in the view's proportions.
  const double direction[3] = {0, 0, 2}, up[3] = {1, 0, 0}, point[3] = {0, 0, 0};
  EXPECT_EQ(kvt_SetViewCamera(4, 0, direction, up, point, 20.0), kOk);
  EXPECT_NEAR(view->fieldHeight(), 20.0, 1e-9);
  EXPECT_NEAR(view->fieldWidth(), 40.0, 1e-9);
  EXPECT_TRUE(view->upVector().isEqualTo(OdGeVector3d(0, -1, 0)));
  EXPECT_TRUE(view->position().isEqualTo(OdGePoint3d(0, 0, -1)));
  EXPECT_TRUE(view->target().isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_EQ(kvt_SetViewCamera(4, 1, direction, up, point, 20.0), kFailed); // one view only

  EXPECT_EQ(kvt_ZoomDocumentExtents(5), kFailed);
  services.documents = nullptr;
  shown.device.reset();
}

// ---- Polylines ------------------------------------------------------------------------------

TEST_F(OtherOperationsTest, CardinalFitOfAnOpenPolylineAndItsUndo)
{
  kvt_name name;
  const OdDbObjectId id = polyline(kThree, false, name);
  db()->startUndoRecord(); // what came before is a step of its own
  ASSERT_EQ(kvt_CardinalSplineFitPolyline(name, 3, 0.5), kOk);
  const std::vector<Vertex> all = vertices(id);
  const std::vector<Vertex> control = ofType(all, OdDb2dVertex::k2dSplineCtlVertex);
  const std::vector<Vertex> fit = ofType(all, OdDb2dVertex::k2dSplineFitVertex);
  ASSERT_EQ(control.size(), 3u);
  // Two segments of 20 steps, the last control point, and the two ends added.
  ASSERT_EQ(fit.size(), 2u * 20u + 1u + 2u);
  EXPECT_TRUE(fit[0].position.isEqualTo(kThree.front()));
  EXPECT_TRUE(fit[1].position.isEqualTo(kThree.front()));
  EXPECT_TRUE(fit[fit.size() - 2].position.isEqualTo(kThree.back()));
  EXPECT_TRUE(fit.back().position.isEqualTo(kThree.back()));
  // The curve passes through the middle control point, where the second segment starts.
  EXPECT_TRUE(fit[21].position.isEqualTo(kThree[1]));
  EXPECT_EQ(OdDb2dPolyline::cast(id.openObject())->polyType(), OdDb2dPolyline::k2dSimplePoly);

  // The fit is one step to undo.
  db()->undo();
  const std::vector<Vertex> undone = vertices(id);
  ASSERT_EQ(undone.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(undone[i].position.isEqualTo(kThree[i]));
    EXPECT_EQ(undone[i].type, OdDb2dVertex::k2dVertex);
  }
}

TEST_F(OtherOperationsTest, CardinalFitSteppingAndTension)
{
  // Step codes 0 to 6 and any other (0.05).
  const std::pair<int, size_t> steps[] = {{0, 100}, {1, 50}, {2, 25}, {3, 20}, {4, 10}, {5, 5}, {6, 2}, {99, 20}, {-1, 20}};
  for (const auto& [code, perSegment] : steps) {
    kvt_name name;
    const OdDbObjectId id = polyline(kThree, false, name);
    ASSERT_EQ(kvt_CardinalSplineFitPolyline(name, code, 0.5), kOk) << code;
    EXPECT_EQ(ofType(vertices(id), OdDb2dVertex::k2dSplineFitVertex).size(), 2 * perSegment + 3) << code;
  }
  // Tensions outside 0 to 1 change nothing.
  kvt_name name;
  const OdDbObjectId id = polyline(kThree, false, name);
  for (double tension : {1.5, -0.1, double(NAN)})
    EXPECT_EQ(kvt_CardinalSplineFitPolyline(name, 3, tension), kFailed) << tension;
  EXPECT_EQ(vertices(id).size(), 3u);
  EXPECT_EQ(ofType(vertices(id), OdDb2dVertex::k2dVertex).size(), 3u);
  // A segment more than ten times shorter than the one before it bends with a tenth of the
  // tension: halfway along it the curve is where that tension puts it.
  const std::vector<OdGePoint3d> sharp{{0, 0, 0}, {100, 0, 0}, {101, 1, 0}};
  const OdDbObjectId sharpId = polyline(sharp, false, name);
  ASSERT_EQ(kvt_CardinalSplineFitPolyline(name, 3, 0.5), kOk);
  const std::vector<Vertex> fit = ofType(vertices(sharpId), OdDb2dVertex::k2dSplineFitVertex);
  const auto at = [](double s, double t, double p0, double p1, double p2, double p3) {
    return p0 * (2 * s * t * t - s * t * t * t - s * t) + p1 * ((2 - s) * t * t * t + (s - 3) * t * t + 1)
           + p2 * ((s - 2) * t * t * t + (3 - 2 * s) * t * t + s * t) + p3 * (s * t * t * t - s * t * t);
  };
  // The end vertex, 20 points of the first segment, then 10 steps into the second.
  const OdGePoint3d half = fit[1 + 20 + 10].position;
  EXPECT_NEAR(half.x, at(0.05, 0.5, 0, 100, 101, 101), 1e-9);
  EXPECT_NEAR(half.y, at(0.05, 0.5, 0, 0, 1, 1), 1e-9);
  EXPECT_GT(std::fabs(half.x - at(0.5, 0.5, 0, 100, 101, 101)), 1.0);
}

TEST_F(OtherOperationsTest, CardinalFitOfAClosedPolylineDoesNotDoubleTheClosingStretch)
{
  const std::vector<OdGePoint3d> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  kvt_name name;
  const OdDbObjectId id = polyline(square, true, name);
  ASSERT_EQ(kvt_CardinalSplineFitPolyline(name, 3, 0.5), kOk);
  const std::vector<Vertex> fit = ofType(vertices(id), OdDb2dVertex::k2dSplineFitVertex);
  // Four segments of 20 steps: the walk stops where the curve comes back to its start.
  ASSERT_EQ(fit.size(), 80u);
  EXPECT_TRUE(fit[0].position.isEqualTo(square.back()));
  for (size_t i = 1; i < fit.size(); ++i)
    EXPECT_FALSE(fit[i].position.isEqualTo(fit[0].position)) << i;
}

TEST_F(OtherOperationsTest, CardinalFitOfALightweightPolylineKeepsItsNameAndUndoes)
{
  OdDbPolylinePtr light = OdDbPolyline::createObject();
  for (unsigned i = 0; i < kThree.size(); ++i)
    light->addVertexAt(i, OdGePoint2d(kThree[i].x, kThree[i].y));
  light->setColorIndex(1);
  const OdDbObjectId id = model()->appendOdDbEntity(light.get());
  light = nullptr;
  kvt_name name;
  ASSERT_EQ(CFxAPI::GetADSName(id, name), kOk);
  db()->startUndoRecord(); // what came before is a step of its own

  ASSERT_EQ(kvt_CardinalSplineFitPolyline(name, 3, 0.5), kOk);
  // The same name now holds a 2D polyline, fitted as one made as such is, with the colour.
  {
    OdDb2dPolylinePtr fitted = OdDb2dPolyline::cast(id.openObject());
    ASSERT_FALSE(fitted.isNull());
    EXPECT_EQ(fitted->colorIndex(), 1);
    EXPECT_EQ(fitted->ownerId(), db()->getModelSpaceId());
  }
  const std::vector<Vertex> all = vertices(id);
  ASSERT_EQ(ofType(all, OdDb2dVertex::k2dSplineCtlVertex).size(), 3u);
  const std::vector<Vertex> fit = ofType(all, OdDb2dVertex::k2dSplineFitVertex);
  ASSERT_EQ(fit.size(), 2u * 20u + 1u + 2u);
  EXPECT_TRUE(fit[21].position.isEqualTo(kThree[1]));
  std::vector<OdDbObjectId> made = OdDb2dPolyline::cast(id.openObject())->vertexIds();
  // The model space holds it once, under its name.
  int entries = 0;
  for (auto it = model()->newIterator(); !it->done(); it->step())
    entries += it->objectId() == id ? 1 : 0;
  EXPECT_EQ(entries, 1);

  // Undo gives the lightweight polyline back under the name; the vertices made go.
  db()->undo();
  OdDbPolylinePtr back = OdDbPolyline::cast(id.openObject());
  ASSERT_FALSE(back.isNull());
  ASSERT_EQ(back->numVerts(), 3u);
  for (unsigned i = 0; i < 3; ++i)
    EXPECT_TRUE(back->getPointAt3d(i).isEqualTo(kThree[i])) << i;
  EXPECT_EQ(back->colorIndex(), 1);
  back = nullptr;
  for (const OdDbObjectId& v : made)
    EXPECT_TRUE(v.isErased());

  // Redo fits it again.
  db()->redo();
  ASSERT_FALSE(OdDb2dPolyline::cast(id.openObject()).isNull());
  EXPECT_EQ(ofType(vertices(id), OdDb2dVertex::k2dSplineFitVertex).size(), fit.size());
}

TEST_F(OtherOperationsTest, SplineFitAndDecurve)
{
  kvt_name name;
  const OdDbObjectId id = polyline(kThree, false, name);
  // A plain polyline has nothing to decurve.
  EXPECT_EQ(kvt_DecurvePolyline(name), kFailed);
  EXPECT_EQ(kvt_DecurvePolylineStatus(name), kFailed);
  db()->setSPLINESEGS(8);
  ASSERT_EQ(kvt_SplineFitPolyline(name), kOk);
  EXPECT_EQ(OdDb2dPolyline::cast(id.openObject())->polyType(), OdDb2dPolyline::k2dCubicSplinePoly);
  const std::vector<Vertex> fit = ofType(vertices(id), OdDb2dVertex::k2dSplineFitVertex);
  ASSERT_EQ(fit.size(), 9u);
  EXPECT_TRUE(fit.front().position.isEqualTo(kThree.front()));
  EXPECT_TRUE(fit.back().position.isEqualTo(kThree.back()));
  EXPECT_EQ(ofType(vertices(id), OdDb2dVertex::k2dSplineCtlVertex).size(), 3u);
  // Decurved: the fit points go, the frame is the polyline again.
  ASSERT_EQ(kvt_DecurvePolylineStatus(name), kOk);
  const std::vector<Vertex> plain = vertices(id);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(ofType(plain, OdDb2dVertex::k2dVertex).size(), 3u);
  EXPECT_EQ(OdDb2dPolyline::cast(id.openObject())->polyType(), OdDb2dPolyline::k2dSimplePoly);
}

TEST_F(OtherOperationsTest, FittingRefusesWhatIsNoPolylineOfItsKind)
{
  OdDbLinePtr line = OdDbLine::createObject();
  kvt_name lineName, lightName;
  CFxAPI::GetADSName(model()->appendOdDbEntity(line.get()), lineName);
  OdDbPolylinePtr light = OdDbPolyline::createObject();
  light->addVertexAt(0, OdGePoint2d(0, 0));
  light->addVertexAt(1, OdGePoint2d(1, 1));
  light->addVertexAt(2, OdGePoint2d(2, 0));
  CFxAPI::GetADSName(model()->appendOdDbEntity(light.get()), lightName);
  const kvt_name forged = {0xDEAD, 0xBEEF};
  for (const uint32_t* name : {static_cast<const uint32_t*>(lineName), static_cast<const uint32_t*>(forged)}) {
    EXPECT_EQ(kvt_SplineFitPolyline(name), kFailed);
    EXPECT_EQ(kvt_DecurvePolyline(name), kFailed);
    EXPECT_EQ(kvt_CardinalSplineFitPolyline(name, 3, 0.5), kFailed);
  }
  // The spline fit and the decurving take no lightweight polyline: refused, unchanged.
  const OdDbObjectId lightId = light->objectId();
  light = nullptr;
  EXPECT_EQ(kvt_SplineFitPolyline(lightName), kFailed);
  EXPECT_EQ(kvt_DecurvePolyline(lightName), kFailed);
  ASSERT_FALSE(OdDbPolyline::cast(lightId.openObject()).isNull());
  EXPECT_EQ(OdDbPolyline::cast(lightId.openObject())->numVerts(), 3u);
  EXPECT_EQ(kvt_SplineFitPolyline(nullptr), kFailed);
  // One vertex is no frame to fit: refused, and the vertex stays the polyline's own.
  kvt_name single;
  const OdDbObjectId id = polyline({{1, 1, 0}}, false, single);
  EXPECT_EQ(kvt_SplineFitPolyline(single), kFailed);
  const std::vector<Vertex> after = vertices(id);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].type, OdDb2dVertex::k2dVertex);
}

// ---- Drawing-wide operations ----------------------------------------------------------------

TEST_F(OtherOperationsTest, ErasingTheCurrentSpaceIsOneStepToUndo)
{
  db()->startUndoRecord();
  db()->setLTSCALE(2.0); // an earlier step of the user's
  db()->startUndoRecord();
  for (int i = 0; i < 3; ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    model()->appendOdDbEntity(line.get());
  }
  db()->startUndoRecord();
  ASSERT_EQ(kvt_EraseCurrentSpace(), kOk);
  EXPECT_TRUE(model()->newIterator()->done());
  // The erase is undone as a whole, and the steps before it are still there.
  db()->undo();
  int count = 0;
  for (auto it = model()->newIterator(); !it->done(); it->step())
    ++count;
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(db()->hasUndo());

  ASSERT_TRUE(db()->hasUndo());
  EXPECT_EQ(kvt_ClearUndo(), kOk);
  EXPECT_FALSE(db()->hasUndo());
  api.SetDocument(nullptr);
  EXPECT_EQ(kvt_ClearUndo(), kFailed);
  EXPECT_EQ(kvt_EraseCurrentSpace(), kFailed);
  api.SetDocument(&document);
}

// ---- Names, reactors and the declared operations --------------------------------------------

TEST_F(OtherOperationsTest, StubsAnswerAsDeclared)
{
  OdDbLinePtr line = OdDbLine::createObject();
  kvt_name name;
  CFxAPI::GetADSName(model()->appendOdDbEntity(line.get()), name);
  EXPECT_EQ(kvt_CheckEntityNameStub(name), kFailed);
  EXPECT_EQ(errnoValue(), 0);
  const kvt_name forged = {0xDEAD, 0xBEEF};
  EXPECT_EQ(kvt_CheckEntityNameStub(forged), kFailed);
  EXPECT_EQ(errnoValue(), 2);
  EXPECT_EQ(kvt_CheckEntityNameStub(nullptr), kFailed);
  EXPECT_EQ(errnoValue(), 2);

  kvt_resbufW* chain = reinterpret_cast<kvt_resbufW*>(1);
  EXPECT_EQ(kvt_GetEmptyListW(&chain), kFailed);
  EXPECT_EQ(chain, nullptr);
  kvt_resbufA* chainA = nullptr;
  EXPECT_EQ(kvt_GetEmptyListA(&chainA), kFailed);

  // Every declared operation answers -5001 and still resets ERRNO.
  const std::function<int()> unsupported[] = {
    [] { return kvt_Unsupported303(nullptr); }, [] { return kvt_Unsupported304(nullptr); },
    [] { return kvt_Unsupported342("a", nullptr); }, [] { return kvt_Unsupported343(nullptr); },
    [] { return kvt_Unsupported345(0); }, [] { return kvt_Unsupported389(nullptr); },
    [] { return kvt_Unsupported390(nullptr); }, [] { return kvt_Unsupported396(nullptr); },
    [] { return kvt_Unsupported399(nullptr); }, [] { return kvt_Unsupported401(nullptr); },
    [] { return kvt_Unsupported402(nullptr); }, [] { return kvt_Unsupported403(nullptr); },
  };
  for (const auto& call : unsupported) {
    document.database->setERRNO(9);
    EXPECT_EQ(call(), kFailed);
    EXPECT_EQ(errnoValue(), 0);
  }
  kvt_NoOperation397(nullptr);
  kvt_NoOperation400();

  // The hook reactors are the object's own.
  EXPECT_EQ(api.GetDatabaseReactor(), &api.DatabaseHookReactor());
  EXPECT_EQ(api.GetDatabaseHookReactor(), &api.DatabaseHookReactor());
  EXPECT_EQ(api.GetSelectReactor(), &api.SelectHookReactor());
  EXPECT_EQ(api.GetSelectHookReactor(), &api.SelectHookReactor());
  EXPECT_EQ(api.GetActiveView(), nullptr);
}

TEST_F(OtherOperationsTest, ImageTrackersNeedTheDocumentsInput)
{
  // The fixture's document has no input: no tracker, and a pointer it did not make is refused
  // and left alone.
  EXPECT_EQ(kvt_CreateImageTracker(0, 0, 1, 1, nullptr, nullptr, 0), nullptr);
  int notATracker = 0;
  EXPECT_EQ(kvt_RemoveImageTracker(&notATracker), KVT_RESULT_ERROR);
  EXPECT_EQ(notATracker, 0);
}
