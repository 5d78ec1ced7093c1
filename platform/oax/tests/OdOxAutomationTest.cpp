// The drawing-object automation library in process: database objects made and released with
// their databases, one object per id, members by name, and what they refuse.
#include "EngineTestServices.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdOxAutomation.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"

#include <QDBusArgument>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Brings the engine up once for the whole test program and then loads the automation library on
// top of it. The fixture and the tests rely on both being ready. One test unloads the library for
// a while and must load it again before it ends.
class Environment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // Static because the engine is handed a pointer to it and TearDown still uses the engine long
    // after SetUp has returned.
    static OdStaticRxObject<EngineTestServices> services;
    odInitialize(&services);
    ASSERT_TRUE(OdOxLoadAutomation(nullptr));
  }
  void TearDown() override
  {
    // The reverse of SetUp: the library goes first, while the engine it was loaded on is still up.
    OdOxUnloadAutomation();
    odUninitialize();
  }
};

// GoogleTest takes ownership of the environment, so it must not be deleted here. As a
// namespace-scope initializer this runs before main, in time for RUN_ALL_TESTS to call SetUp.
const auto* g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

OdDbHostAppServices& host()
{
  // Built on the first call, which comes from a test and so after the engine is initialized, then
  // shared by the databases made afterwards.
  static OdStaticRxObject<OdDbHostAppServices2> services;
  return services;
}

// Points travel as a list of three doubles inside a QVariant, the same form that the point
// properties are read back in.
QVariant point(double x, double y, double z)
{
  return QVariant::fromValue(QList<double>{ x, y, z });
}

// Invokes a member that is expected to throw and hands back the kind of the error, so a test can
// tell a bad argument from a dead object. Exceptions of other types pass through and fail the
// test.
OdOxError::Kind refusal(const OdOxObjectPtr& object, const char* member, const QVariantList& args)
{
  try {
    object->invoke(QString::fromLatin1(member), args);
  } catch (const OdOxError& error) {
    return error.kind;
  }
  // Recorded as a failure on its own, because the kFailed returned below is also a kind some tests
  // expect, and comparing it would then pass.
  ADD_FAILURE() << member << " was not refused";
  return OdOxError::kFailed;
}

// Gives each test a fresh database and the object of its model space, so counts start from zero
// and nothing carries over between tests.
class DrawingObjects : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db = host().createDatabase(true);
    model = OdOxGetIUnknownOfObject(db->getModelSpaceId(), nullptr);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use model
    // without checking it.
    ASSERT_TRUE(model);
  }
  // Asked through the automation member rather than the engine, so it checks what a caller of the
  // library would see. Erased entities are not counted.
  int count() { return model->invoke(QStringLiteral("Get.Count"), {}).toInt(); }
  OdOxObjectPtr addLine(double x)
  {
    return model->invoke(QStringLiteral("AddLine"), { point(x, 0, 0), point(x, 10, 0) }).value<OdOxObjectPtr>();
  }

  OdDbDatabasePtr db;
  OdOxObjectPtr model;
};

TEST_F(DrawingObjects, EachDatabaseMadeGetsItsObjectAndEachIdOneObject)
{
  // The database was made while the library was loaded, so its object is expected here without
  // anything having asked for it first.
  OdOxDatabaseObject* database = OdOxGetOleLinkManager()->getIUnknown(db.get());
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(database->interfaces(), QStringList{ QStringLiteral("Database") });
  EXPECT_EQ(model->interfaces(), (QStringList{ QStringLiteral("Object"), QStringLiteral("Block") }));
  // Compares the objects themselves, not their contents: asking twice for one id, or going through
  // the database object, must give the same one.
  EXPECT_EQ(OdOxGetIUnknownOfObject(db->getModelSpaceId(), nullptr), model);
  EXPECT_EQ(database->invoke(QStringLiteral("Get.ModelSpace"), {}).value<OdOxObjectPtr>(), model);
  EXPECT_EQ(database->objectOfObjectId(model->objectId()), model);
  const OdOxObjectPtr line = addLine(0);
  EXPECT_EQ(line->interfaces(), (QStringList{ QStringLiteral("Object"), QStringLiteral("Entity"), QStringLiteral("Line") }));
  EXPECT_EQ(line->invoke(QStringLiteral("Get.ObjectName"), {}).toString(), QStringLiteral("LINE"));
  // A round trip: the handle read from the line must lead back to the very same object, not to a
  // second one for the same id.
  EXPECT_EQ(database->invoke(QStringLiteral("HandleToObject"), { line->invoke(QStringLiteral("Get.Handle"), {}) })
                .value<OdOxObjectPtr>(),
            line);
}

// A drawing made while the library was not loaded (the one read while the program starts) has
// its objects as soon as they are asked for, and loses them with the drawing.
TEST(DrawingObjectsOfEarlierDrawings, ADrawingMadeBeforeTheLibraryLoadedHasItsObjects)
{
  // Unloaded so that the database below is made without the library noticing. It is loaded again
  // before the test ends, since later tests and TearDown count on it.
  OdOxUnloadAutomation();
  OdDbDatabasePtr early = host().createDatabase(true);
  EXPECT_EQ(OdOxDatabaseObjectOf(early.get()), nullptr);
  ASSERT_TRUE(OdOxLoadAutomation(nullptr));
  // Loading alone makes no object for the earlier drawing, and this lookup does not make one
  // either. The request for the model space below does.
  EXPECT_EQ(OdOxGetOleLinkManager()->getIUnknown(early.get()), nullptr);
  const OdOxObjectPtr model = OdOxGetIUnknownOfObject(early->getModelSpaceId(), nullptr);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->invoke(QStringLiteral("Get.Count"), {}).toInt(), 0);
  // Once the object exists, both ways of looking it up must agree.
  EXPECT_EQ(OdOxDatabaseObjectOf(early.get()), OdOxGetOleLinkManager()->getIUnknown(early.get()));
  // Gives up the test's reference to the drawing while model is still held, which shows that
  // holding an object does not keep its drawing alive.
  early.release();
  EXPECT_FALSE(model->isAlive());
}

// An object outlives neither its object nor its drawing: it is refused by name, never followed.
TEST_F(DrawingObjects, ObjectsOfAnErasedObjectOrADestroyedDrawingAreRefused)
{
  // Two lines, so that deleting the first shows the index moving: the second, at index 1 before,
  // must then answer to Item 0.
  const OdOxObjectPtr first = addLine(0);
  const OdOxObjectPtr second = addLine(1);
  ASSERT_EQ(count(), 2);
  first->invoke(QStringLiteral("Delete"), {});
  EXPECT_FALSE(first->isAlive());
  EXPECT_EQ(refusal(first, "Get.StartPoint", {}), OdOxError::kUnknownObject);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(model->invoke(QStringLiteral("Item"), { 0 }).value<OdOxObjectPtr>(), second);

  // Brought back (as an undo does), the same object answers again.
  first->id().safeOpenObject(OdDb::kForWrite, true)->erase(false);
  EXPECT_TRUE(first->isAlive());
  // The count follows the erased state both ways: 2, then 1 after Delete, then 2 again.
  EXPECT_EQ(count(), 2);

  // The test still holds second and model, so their calls below reach objects whose drawing is
  // gone.
  db.release();
  EXPECT_EQ(second->owner(), nullptr);
  EXPECT_EQ(refusal(second, "Get.Handle", {}), OdOxError::kUnknownObject);
  // The points are valid, so the refusal can come from the dead drawing alone and not from the
  // arguments.
  EXPECT_EQ(refusal(model, "AddLine", { point(0, 0, 0), point(1, 1, 1) }), OdOxError::kUnknownObject);
}

TEST_F(DrawingObjects, BadArgumentsAreRefusedAndChangeNothing)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const OdOxObjectPtr line = addLine(0);
  const OdOxObjectPtr layers = OdOxGetIUnknownOfObject(db->getLayerTableId(), nullptr);
  struct Case
  {
    OdOxObjectPtr target;
    const char* member;
    QVariantList args;
  };
  // Each row breaks one rule. A point needs three finite numbers, and a string is no number even
  // when it reads "5". Three coordinates do not make whole x, y pairs. With one line present, Item
  // takes index 0 but not 1 or -1. The two Mirror points differ in z alone, so they give no
  // direction in the xy plane.
  const Case cases[] = {
    { model, "AddLine", { QVariant::fromValue(QList<double>{ 0, 0 }), point(1, 1, 0) } },
    { model, "AddLine", { point(nan, 0, 0), point(1, 1, 0) } },
    { model, "AddCircle", { point(0, 0, 0), -1.0 } },
    { model, "AddCircle", { point(0, 0, 0), inf } },
    { model, "AddCircle", { point(0, 0, 0), QStringLiteral("5") } },
    { model, "AddText", { QStringLiteral("two\nlines"), point(0, 0, 0), 1.0 } },
    { model, "AddLightWeightPolyline", { QVariant::fromValue(QList<double>{ 0, 0, 1 }) } },
    { model, "InsertBlock", { point(0, 0, 0), QStringLiteral("NOSUCH"), 1.0, 1.0, 1.0, 0.0 } },
    { model, "InsertBlock", { point(0, 0, 0), QStringLiteral("*Model_Space"), 1.0, 1.0, 1.0, 0.0 } },
    { model, "Item", { 1 } },
    { model, "Item", { -1 } },
    { model, "Item", { QStringLiteral("first") } },
    { layers, "Add", { QStringLiteral("A\x01") } },
    { layers, "Add", { QStringLiteral("A/B") } },
    { layers, "Add", { QStringLiteral("  ") } },
    { line, "Set.Layer", { QStringLiteral("NOSUCH") } },
    { line, "Set.Color", { 257 } },
    { line, "Set.Lineweight", { 7 } },
    { line, "Set.LinetypeScale", { 0.0 } },
    { line, "ScaleEntity", { point(0, 0, 0), 0.0 } },
    // Greater than 0, yet it flattens the line to nothing a drawing holds.
    { line, "ScaleEntity", { point(0, 0, 0), std::numeric_limits<double>::denorm_min() } },
    { line, "Set.Normal", { point(0, 0, 0) } },
    { line, "Mirror", { point(1, 1, 0), point(1, 1, 5) } },
  };
  // The rows share the same objects, so a change made by a call that was then refused would show
  // in the checks after the loop.
  for (const Case& c : cases)
    EXPECT_EQ(refusal(c.target, c.member, c.args), OdOxError::kInvalidArgs) << c.member;
  EXPECT_EQ(count(), 1);
  // The one layer is "0", which a new drawing has from the start; none of the three refused names
  // was added.
  EXPECT_EQ(layers->invoke(QStringLiteral("Get.Count"), {}).toInt(), 1);
  EXPECT_EQ(line->invoke(QStringLiteral("Get.Layer"), {}).toString(), QStringLiteral("0"));
  // An unsupported member has its own kind, even though the argument list is empty here.
  EXPECT_EQ(refusal(line, "Rotate3D", {}), OdOxError::kNotSupported);
  // Compared exactly: the refused scalings must leave the line as addLine made it.
  EXPECT_EQ(line->invoke(QStringLiteral("Get.EndPoint"), {}).value<QList<double>>(), (QList<double>{ 0, 10, 0 }));
}

// A direction given by numbers too large or too small to square is still that direction: never
// a zero normal that leaves the entity unable to move.
TEST_F(DrawingObjects, NormalsOfHugeAndTinyNumbersAreTheirDirections)
{
  const OdOxObjectPtr line = addLine(0);
  // Squaring these fails in both directions: 1e200 squared overflows to infinity, and the smallest
  // denormal squared becomes 0. A length taken from plain squares would then give a zero or
  // undefined direction.
  const std::pair<QVariant, QList<double>> cases[] = {
    { point(-1e300, 0, 0), { -1, 0, 0 } },
    { point(0, 1e200, 0), { 0, 1, 0 } },
    { point(0, 0, std::numeric_limits<double>::denorm_min()), { 0, 0, 1 } },
  };
  for (const auto& [given, unit] : cases) {
    line->invoke(QStringLiteral("Set.Normal"), { given });
    // Compared without a tolerance, so each result must be exactly the unit axis, with its sign
    // kept.
    EXPECT_EQ(line->invoke(QStringLiteral("Get.Normal"), {}).value<QList<double>>(), unit);
    // Nothing is compared here; the call must simply not throw, which shows the entity can still
    // be transformed with the normal it was given.
    line->invoke(QStringLiteral("Rotate"), { point(0, 0, 0), 1.0 });
  }
}

TEST_F(DrawingObjects, EntitiesAreMadeMovedCopiedAndMirrored)
{
  const OdOxObjectPtr line = addLine(0);
  // The move is the difference of the two points, (5, 5, 0), so the line now runs from (5, 5, 0)
  // to (5, 15, 0).
  line->invoke(QStringLiteral("Move"), { point(0, 0, 0), point(5, 5, 0) });
  EXPECT_EQ(line->invoke(QStringLiteral("Get.StartPoint"), {}).value<QList<double>>(), (QList<double>{ 5, 5, 0 }));
  const OdOxObjectPtr copy = line->invoke(QStringLiteral("Copy"), {}).value<OdOxObjectPtr>();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, line);
  EXPECT_EQ(copy->invoke(QStringLiteral("Get.EndPoint"), {}).value<QList<double>>(), (QList<double>{ 5, 15, 0 }));
  // Mirrored about the y axis: a new line at x = -5, the original kept.
  const OdOxObjectPtr mirrored =
      line->invoke(QStringLiteral("Mirror"), { point(0, 0, 0), point(0, 1, 0) }).value<OdOxObjectPtr>();
  const QList<double> start = mirrored->invoke(QStringLiteral("Get.StartPoint"), {}).value<QList<double>>();
  EXPECT_NEAR(start.value(0), -5, 1e-9);
  EXPECT_NEAR(start.value(1), 5, 1e-9);
  // The line, its copy and its mirror image; Move added nothing.
  EXPECT_EQ(count(), 3);

  const OdOxObjectPtr polyline =
      model->invoke(QStringLiteral("AddLightWeightPolyline"), { QVariant::fromValue(QList<double>{ 0, 0, 3, 0, 3, 4 }) })
          .value<OdOxObjectPtr>();
  // The points are (0, 0), (3, 0) and (3, 4), so the sides are 3 + 4 = 7. Closing adds the way
  // back to the start, 5 long, which makes 12.
  EXPECT_DOUBLE_EQ(polyline->invoke(QStringLiteral("Get.Length"), {}).toDouble(), 7.0);
  polyline->invoke(QStringLiteral("Set.Closed"), { true });
  EXPECT_DOUBLE_EQ(polyline->invoke(QStringLiteral("Get.Length"), {}).toDouble(), 12.0);

  const OdOxObjectPtr layers = OdOxGetIUnknownOfObject(db->getLayerTableId(), nullptr);
  const OdOxObjectPtr walls = layers->invoke(QStringLiteral("Add"), { QStringLiteral("WALLS") }).value<OdOxObjectPtr>();
  // Layer names match without regard to case, and adding one that exists returns the existing
  // layer instead of refusing.
  EXPECT_EQ(layers->invoke(QStringLiteral("Add"), { QStringLiteral("walls") }).value<OdOxObjectPtr>(), walls);
  EXPECT_EQ(layers->invoke(QStringLiteral("Item"), { QStringLiteral("WALLS") }).value<OdOxObjectPtr>(), walls);
  line->invoke(QStringLiteral("Set.Layer"), { QStringLiteral("WALLS") });
  EXPECT_EQ(line->invoke(QStringLiteral("Get.Layer"), {}).toString(), QStringLiteral("WALLS"));
}

// A multiline text keeps what it is given as its file would hold it, and turns, scales and moves
// with its plane; what it refuses changes nothing.
TEST_F(DrawingObjects, MultilineTextIsMadeChangedAndMoved)
{
  // 512 UTF-16 units: 260, two for the emoji's surrogate pair, and 250. Reading it back equal
  // shows that nothing is cut off and the pair is not split.
  const QString longText = QString(260, QLatin1Char('a')) + QStringLiteral("\U0001F600") + QString(250, QLatin1Char('b'));
  const OdOxObjectPtr text =
      model->invoke(QStringLiteral("AddMText"), { point(1, 2, 0), 30.0, QStringLiteral("one\ntwo") }).value<OdOxObjectPtr>();
  ASSERT_TRUE(text);
  auto get = [&](const char* name) { return text->invoke(QStringLiteral("Get.") + QLatin1String(name), {}); };
  // The line break comes back as a backslash and a P, the paragraph code of multiline text.
  EXPECT_EQ(get("TextString").toString(), QStringLiteral("one\\Ptwo"));
  EXPECT_EQ(get("Width").toDouble(), 30.0);
  // AddMText is given no height, so the text takes the drawing's current text size.
  EXPECT_EQ(get("Height").toDouble(), db->getTEXTSIZE());
  text->invoke(QStringLiteral("Set.TextString"), { longText });
  EXPECT_EQ(get("TextString").toString(), longText);
  text->invoke(QStringLiteral("Set.AttachmentPoint"), { 9 });
  EXPECT_EQ(get("AttachmentPoint").toInt(), 9);

  // Turned a quarter about its insertion point, then scaled by 2 about the origin.
  text->invoke(QStringLiteral("Rotate"), { point(1, 2, 0), M_PI / 2 });
  // The turn was about the insertion point and left it at (1, 2, 0). Scaling about the origin
  // takes it to (2, 4, 0) and the width from 30 to 60.
  text->invoke(QStringLiteral("ScaleEntity"), { point(0, 0, 0), 2.0 });
  EXPECT_NEAR(get("Rotation").toDouble(), M_PI / 2, 1e-9);
  EXPECT_EQ(get("InsertionPoint").value<QList<double>>(), (QList<double>{ 2, 4, 0 }));
  EXPECT_DOUBLE_EQ(get("Width").toDouble(), 60.0);
  EXPECT_DOUBLE_EQ(get("Height").toDouble(), 2 * db->getTEXTSIZE());

  const struct
  {
    const char* member;
    QVariantList args;
  } refused[] = {
    { "Set.Height", { 0.0 } },
    { "Set.Width", { -1.0 } },
    { "Set.AttachmentPoint", { 0 } },
    { "Set.LineSpacingFactor", { 4.5 } },
    { "Set.TextString", { QStringLiteral("a\tb") } },
    { "Set.InsertionPoint", { point(std::nan(""), 0, 0) } },
  };
  for (const auto& r : refused)
    EXPECT_EQ(refusal(text, r.member, r.args), OdOxError::kInvalidArgs) << r.member;
  // The refused text and attachment point must not have replaced the earlier values.
  EXPECT_EQ(get("TextString").toString(), longText);
  EXPECT_EQ(get("AttachmentPoint").toInt(), 9);
  // A matrix that would distort it.
  EXPECT_EQ(refusal(text, "TransformBy", { QVariant::fromValue(QList<QList<double>>{ { 2, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } }) }),
            OdOxError::kFailed);
}

// The other kinds a block adds, and what they refuse.
TEST_F(DrawingObjects, EllipsesRaysAndPolylinesAreMade)
{
  const OdOxObjectPtr ellipse =
      model->invoke(QStringLiteral("AddEllipse"), { point(0, 0, 0), point(0, 3, 0), 0.5 }).value<OdOxObjectPtr>();
  // The minor axis is the z normal crossed with the major axis, times the ratio: (0, 0, 1) x (0,
  // 3, 0) = (-3, 0, 0), and half of that has x = -1.5.
  EXPECT_EQ(ellipse->invoke(QStringLiteral("Get.MinorAxis"), {}).value<QList<double>>().value(0), -1.5);
  const OdOxObjectPtr poly = model->invoke(QStringLiteral("Add3DPoly"), { QVariant::fromValue(QList<double>{ 0, 0, 0, 1, 2, 3 }) })
                                 .value<OdOxObjectPtr>();
  EXPECT_EQ(poly->invoke(QStringLiteral("Get.Coordinates"), {}).value<QList<double>>(), (QList<double>{ 0, 0, 0, 1, 2, 3 }));
  EXPECT_EQ(refusal(poly, "Copy", {}), OdOxError::kFailed);
  // Taken after the ellipse, the polyline and the refused copy, so that the loop's refusals alone
  // are measured.
  const int before = count();
  // The first ellipse has its major axis along z, out of the plane it would lie in. Two equal
  // points give a construction line no direction, one vertex makes no polyline, five numbers do
  // not divide into x, y, z triples, and 5 is not a text.
  const struct
  {
    const char* member;
    QVariantList args;
  } refused[] = {
    { "AddEllipse", { point(0, 0, 0), point(0, 0, 1), 0.5 } },
    { "AddEllipse", { point(0, 0, 0), point(1, 0, 0), 0.0 } },
    { "AddXline", { point(1, 1, 1), point(1, 1, 1) } },
    { "AddRay", { point(0, 0, 0), point(std::numeric_limits<double>::infinity(), 0, 0) } },
    { "Add3DPoly", { QVariant::fromValue(QList<double>{ 0, 0, 0 }) } },
    { "AddPolyline", { QVariant::fromValue(QList<double>{ 0, 0, 0, 1, 1 }) } },
    { "AddMText", { point(0, 0, 0), 0.0, 5 } },
  };
  for (const auto& r : refused)
    EXPECT_EQ(refusal(model, r.member, r.args), OdOxError::kInvalidArgs) << r.member;
  EXPECT_EQ(count(), before);
}

} // namespace
