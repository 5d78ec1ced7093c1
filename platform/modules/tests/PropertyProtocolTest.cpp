// The property protocol as the properties module supplies it: the extension of each class,
// the values of its rows in drawing units and radians, the collections, and the values an
// entity refuses (nothing is stored then).
#include <gtest/gtest.h>

#include <cmath>

#include "CFxPropertyBase.h"
#include "CFxPropertyRows.h"
#include "EngineTestServices.h"
#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbText.h"
#include "OdDbXline.h"
#include "OdRxInit.h"
#include "OdStaticRxObject.h"
#include "SmartSelectCommand.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each test gets a fresh engine and a metric drawing. The services are a member because
// odInitialize is given only their address, so they must outlive everything up to odUninitialize.
class PropertyProtocolTest : public ::testing::Test
{
protected:
  // The engine comes first, then the property base class, then the rows that build on it, and only
  // then the drawing. TearDown undoes these steps in reverse, so a step added here needs its
  // counterpart there.
  void SetUp() override
  {
    odInitialize(&m_services);
    CFxPropertyBase::rxInit();
    CFxPropertyRows::Attach();
    db = OdDbDatabase::createObject();
    db->initialize(OdDb::kMetric);
  }
  void TearDown() override
  {
    // Released by hand, since the member itself is destroyed only after TearDown, when the engine
    // would already be shut down.
    db.release();
    CFxPropertyRows::Detach();
    CFxPropertyBase::rxUninit();
    odUninitialize();
  }
  // Hands the same pointer back, so a test can create and append an entity in one expression and
  // go on using it. The model space record opened for writing is let go on return.
  template <class T>
  OdSmartPtr<T> append(OdSmartPtr<T> entity)
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    space->appendOdDbEntity(entity.get());
    return entity;
  }
  // Finds a row by its exact display name among the descriptions for the object's class. It gives
  // nullptr both for a class without an extension and for an unknown name. Callers that use the
  // result straight away rely on the row being there.
  static const CFxPropertyDescription* row(const OdDbObject* object, const QString& name)
  {
    CFxPropertyBase* pe = CFxPropertyBase::GetPropertyPE(object);
    if (!pe)
      return nullptr;
    for (const CFxPropertyDescription* d : pe->Descriptions())
      if (d->GetName() == name)
        return d;
    return nullptr;
  }
  // Works on the class alone, without an object, and keeps the order in which the rows are
  // described. Comparing the result with a list therefore checks the order as well as the names.
  // The class must have an extension, its own or a parent's, as the pointer is used unchecked.
  static QStringList names(const OdRxClass* cls, const QString& category)
  {
    QStringList list;
    for (const CFxPropertyDescription* d : CFxPropertyBase::GetPropertyPE(cls)->Descriptions())
      if (d->GetCategory() == category)
        list << d->GetName();
    return list;
  }

  OdStaticRxObject<EngineTestServices> m_services;
  OdDbDatabasePtr db;
};

TEST_F(PropertyProtocolTest, EveryEntityHasTheGeneralRowsAndItsClassItsGeometry)
{
  const QStringList general{ "Color", "Layer", "Linetype", "Linetype scale", "Plot style", "Lineweight", "Hyperlink" };
  EXPECT_EQ(names(OdDbXline::desc(), "General"), general);
  // Thickness is a row of the line itself and follows the shared ones; the xline above has none.
  EXPECT_EQ(names(OdDbLine::desc(), "General"), general + QStringList{ "Thickness" });
  EXPECT_EQ(names(OdDbLine::desc(), "Geometry"),
            (QStringList{ "Start X", "Start Y", "Start Z", "End X", "End Y", "End Z", "Delta X", "Delta Y", "Delta Z",
                          "Length", "Angle" }));
  // A class the module does not describe takes its nearest described parent's rows.
  EXPECT_EQ(CFxPropertyBase::GetPropertyPE(OdDbCurve::desc()), CFxPropertyBase::GetPropertyPE(OdDbEntity::desc()));

  OdSmartPtr<OdDbLine> line = append(OdDbLine::createObject());
  EXPECT_EQ(CFxPropertyBase::GetPropertyPE(line.get())->GetClassDisplayName(line.get()), "Line");
  // The collection for a parent class lists only the rows every entity has.
  PropertyCollection* collection = nullptr;
  // The last argument sets the class whose rows are wanted, while the values still come from the
  // line.
  CFxPropertyBase::GetPropertyPE(line.get())->CreateProperties(line.get(), collection, OdDbEntity::desc());
  // CreateProperties hands over a raw pointer, which the test has to delete; the unique_ptr does
  // so even if a later check fails.
  std::unique_ptr<PropertyCollection> owned(collection);
  std::vector<std::pair<QString, int>> categories;
  owned->GetCategories(categories);
  // Seven is the length of the general list above. With the line's own Thickness it would be
  // eight, and a Geometry category would appear too.
  EXPECT_EQ(categories, (std::vector<std::pair<QString, int>>{ { "General", 7 } }));
}

TEST_F(PropertyProtocolTest, ALineReadsAndTakesItsPoints)
{
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(1, 2, 0));
  line->setEndPoint(OdGePoint3d(4, 6, 0));
  append(line);
  // From (1,2) to (4,6) is 3 across and 4 up, so the length is 5 and Delta Y is 4.
  EXPECT_EQ(row(line.get(), "Length")->GetValue(line.get(), CFxVariant()), CFxVariant(5.0));
  EXPECT_TRUE(row(line.get(), "Length")->IsReadOnly(line.get()));
  EXPECT_EQ(row(line.get(), "Delta Y")->GetValue(line.get(), CFxVariant()), CFxVariant(4.0));
  // SetValue answers 5100 for a value it has taken. Setting one coordinate must keep the other
  // two: the end goes from (4,6,0) to (10,6,0) and the start does not move.
  EXPECT_EQ(row(line.get(), "End X")->SetValue(line.get(), CFxVariant(10.0), CFxVariant()), 5100);
  EXPECT_EQ(line->endPoint(), OdGePoint3d(10, 6, 0));
  EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 2, 0));
  EXPECT_EQ(row(line.get(), "Angle")->GetType().GetGUID(), CFxPropertyType::kOrientGUID);
}

TEST_F(PropertyProtocolTest, ACircleTakesItsSizeByAnyOfItsMeasures)
{
  OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
  circle->setRadius(1.0);
  append(circle);
  struct Case
  {
    const char* row;
    double value;
    double radius;
  };
  const Case cases[] = { { "Radius", 5.0, 5.0 }, { "Diameter", 4.0, 2.0 }, { "Circumference", 2.0 * kPi, 1.0 },
                         { "Area", 9.0 * kPi, 3.0 } };
  // The cases share one circle, so the radius runs 1, 5, 2, 1, 3. Each case changes it, so a
  // SetValue that stored nothing would be noticed. An area of 9 pi, for example, gives the square
  // root of 9, a radius of 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(row(circle.get(), c.row)->SetValue(circle.get(), CFxVariant(c.value), CFxVariant()), 5100);
    EXPECT_NEAR(circle->radius(), c.radius, 1e-12);
    // The value read back is computed from the stored radius again, so rounding through pi and the
    // square root needs a tolerance.
    EXPECT_NEAR(row(circle.get(), c.row)->GetValue(circle.get(), CFxVariant()).GetReal(), c.value, 1e-9);
  }
}

// Values an entity cannot take are refused and nothing is stored.
TEST_F(PropertyProtocolTest, RefusedValuesLeaveTheEntityAsItWas)
{
  OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
  circle->setRadius(3.0);
  append(circle);
  OdSmartPtr<OdDbText> text = OdDbText::createObject();
  text->setTextString(OdString(u"A"));
  text->setHeight(2.5);
  append(text);
  // The object is a plain pointer; circle and text above keep the entities alive while the cases
  // run.
  struct Case
  {
    const char* what;
    OdDbObject* object;
    const char* row;
    CFxVariant value;
  };
  // The cases cover values of the wrong type (the string "5" is not converted to a number),
  // numbers out of range, names the drawing lacks and an empty variant. The obliquing is 86
  // degrees turned into radians, the unit the row takes.
  const Case cases[] = {
    { "zero radius", circle.get(), "Radius", CFxVariant(0.0) },
    { "negative diameter", circle.get(), "Diameter", CFxVariant(-2.0) },
    { "no number", circle.get(), "Radius", CFxVariant(QStringLiteral("5")) },
    { "infinite radius", circle.get(), "Area", CFxVariant(std::numeric_limits<double>::infinity()) },
    { "no such layer", circle.get(), "Layer", CFxVariant(QStringLiteral("nowhere")) },
    { "no such linetype", circle.get(), "Linetype", CFxVariant(QStringLiteral("nothing")) },
    { "zero linetype scale", circle.get(), "Linetype scale", CFxVariant(0.0) },
    { "unknown lineweight", circle.get(), "Lineweight", CFxVariant(17) },
    { "no value", circle.get(), "Thickness", CFxVariant() },
    { "empty text", text.get(), "Contents", CFxVariant(QString()) },
    { "zero height", text.get(), "Height", CFxVariant(0.0) },
    { "negative width factor", text.get(), "Width factor", CFxVariant(-1.0) },
    { "steep obliquing", text.get(), "Obliquing", CFxVariant(86.0 * kPi / 180.0) },
    { "no such style", text.get(), "Style", CFxVariant(QStringLiteral("nostyle")) },
    { "justification past the list", text.get(), "Justification", CFxVariant(99) },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CFxPropertyDescription* d = row(c.object, c.row);
    ASSERT_NE(d, nullptr);
    // Read before the attempt and compared after it, so a row that reports -5001 but has already
    // stored the value fails as well.
    const CFxVariant before = d->GetValue(c.object, CFxVariant());
    EXPECT_EQ(d->SetValue(c.object, c.value, CFxVariant()), -5001);
    EXPECT_EQ(d->GetValue(c.object, CFxVariant()), before);
  }
  // Asks the circle directly, without going through a row.
  EXPECT_EQ(circle->radius(), 3.0);
}

TEST_F(PropertyProtocolTest, AnArcGivesItsAnglesAndSweep)
{
  OdSmartPtr<OdDbArc> arc = OdDbArc::createObject();
  arc->setRadius(2.0);
  arc->setStartAngle(0.0);
  arc->setEndAngle(kPi / 2.0);
  append(arc);
  EXPECT_NEAR(row(arc.get(), "Total angle")->GetValue(arc.get(), CFxVariant()).GetReal(), kPi / 2.0, 1e-12);
  // Length is radius times sweep: 2 times pi/2 is pi.
  EXPECT_NEAR(row(arc.get(), "Arc length")->GetValue(arc.get(), CFxVariant()).GetReal(), kPi, 1e-12);
  EXPECT_EQ(row(arc.get(), "End angle")->SetValue(arc.get(), CFxVariant(-kPi / 2.0), CFxVariant()), 5100);
  // An angle of -pi/2 comes back one full turn higher, as 1.5 pi.
  EXPECT_NEAR(arc->endAngle(), 1.5 * kPi, 1e-12);
}

// A text that names no style (a record without its style group) is in the drawing's Standard
// style, which its Style row shows; a style it names is shown as named.
TEST_F(PropertyProtocolTest, ATextWithoutAStyleShowsTheStandardStyle)
{
  OdSmartPtr<OdDbText> text = OdDbText::createObject();
  text->setTextString(OdString(u"A"));
  append(text);
  // The null id takes away any style the text has by now.
  text->bindTextStyle(OdDbObjectId());
  const CFxPropertyDescription* d = row(text.get(), "Style");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetValue(text.get(), CFxVariant()).GetString(), "Standard");
  // Now the style is named outright, and the same row must show the same name by this other way.
  text->bindTextStyle(text->database()->getTextStyleStandardId());
  EXPECT_EQ(d->GetValue(text.get(), CFxVariant()).GetString(), "Standard");
}

TEST_F(PropertyProtocolTest, ATextsJustificationIsACollectionWithItsCurrentChoice)
{
  OdSmartPtr<OdDbText> text = OdDbText::createObject();
  text->setTextString(OdString(u"A"));
  text->setPosition(OdGePoint3d(3, 4, 0));
  append(text);
  const CFxPropertyDescription* d = row(text.get(), "Justification");
  CFxVariant value = d->GetValue(text.get(), CFxVariant());
  ASSERT_EQ(value.GetType(), CFxVariant::kCollection);
  EXPECT_EQ(value.GetCollection().Current()->text, "Left");
  // The choice is an index into the collection; the whole collection is then passed back, and
  // SetValue takes the current entry from it.
  value.GetCollection().current = 1;  // Center
  EXPECT_EQ(d->SetValue(text.get(), value, CFxVariant()), 5100);
  EXPECT_EQ(text->horizontalMode(), OdDb::kTextCenter);
  // The text stays where it was placed.
  EXPECT_EQ(text->alignmentPoint(), OdGePoint3d(3, 4, 0));
  // Read as a string, the collection gives the text of its current choice.
  EXPECT_EQ(d->GetValue(text.get(), CFxVariant()).GetString(), "Center");
}

} // namespace

namespace {
// The quick select finds entities by a property of the protocol.
TEST_F(PropertyProtocolTest, QuickSelectMatchesByClassPropertyAndOperator)
{
  std::vector<OdDbObjectId> ids;
  for (double r : { 5.0, 5.0, 7.0 }) {
    OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
    c->setRadius(r);
    ids.push_back(append(c)->objectId());
  }
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(5, 0, 0));
  ids.push_back(append(line)->objectId());
  // The entities come back in the order they were appended. The cases below count on this: indices
  // 0 to 2 are the circles with radii 5, 5 and 7, and 3 is the line.
  EXPECT_EQ(SmartSelectCommand::SpaceEntities(db.get()), ids);

  struct Case
  {
    const char* what;
    const OdRxClass* cls;
    const char* property;
    SmartSelectCommand::Operator op;
    const char* value;
    // Indices into ids, not object ids.
    std::vector<int> found;
  };
  // A null class means entities of every class. The operators are strict, so nothing is below 5
  // although two circles have exactly 5. "Not 5" finds only the circle of 7, because the class
  // filter keeps the line out. Values are given as text, and "bylayer" matches in lower case.
  const Case cases[] = {
    { "radius 5", OdDbCircle::desc(), "Radius", SmartSelectCommand::kEqual, "5", { 0, 1 } },
    { "radius not 5", OdDbCircle::desc(), "Radius", SmartSelectCommand::kNotEqual, "5", { 2 } },
    { "radius above 6", OdDbCircle::desc(), "Radius", SmartSelectCommand::kGreater, "6", { 2 } },
    { "radius below 5", OdDbCircle::desc(), "Radius", SmartSelectCommand::kLess, "5", {} },
    { "layer of any class", nullptr, "Layer", SmartSelectCommand::kEqual, "0", { 0, 1, 2, 3 } },
    { "colour by layer", nullptr, "Color", SmartSelectCommand::kEqual, "bylayer", { 0, 1, 2, 3 } },
    { "line length", OdDbLine::desc(), "Length", SmartSelectCommand::kEqual, "5", { 3 } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmartSelectCommand::Criteria criteria;
    criteria.cls = c.cls;
    criteria.property = QString::fromLatin1(c.property);
    criteria.op = c.op;
    criteria.value = QString::fromLatin1(c.value);
    std::vector<OdDbObjectId> expected;
    for (int i : c.found)
      expected.push_back(ids[size_t(i)]);
    // Vectors compare element by element, so the matches must also keep the order of the ids
    // passed in.
    EXPECT_EQ(SmartSelectCommand::Match(db.get(), ids, criteria), expected);
  }
  // A value that the property cannot read selects nothing and says why.
  SmartSelectCommand::Criteria bad;
  bad.cls = OdDbCircle::desc();
  bad.property = QStringLiteral("Radius");
  bad.value = QStringLiteral("big");
  // The message goes to an optional last argument, which the calls in the loop leave out.
  QString error;
  EXPECT_TRUE(SmartSelectCommand::Match(db.get(), ids, bad, &error).empty());
  EXPECT_EQ(error, "\"big\" is no value of Radius.");
}
} // namespace

namespace {
TEST_F(PropertyProtocolTest, AClassDescribedOnlyThroughItsParentIsNamedByItsOwnClass)
{
  OdSmartPtr<OdDbLine> line = append(OdDbLine::createObject());
  // Taken from the entity class on purpose, not from the line, to show that the name follows the
  // object passed in.
  CFxPropertyBase* entity = CFxPropertyBase::GetPropertyPE(OdDbEntity::desc());
  EXPECT_EQ(entity->GetClassDisplayName(line.get()), "Line");
  // Without an object there is no class to ask, so the extension falls back to the name of the
  // class it describes.
  EXPECT_EQ(entity->GetClassDisplayName(nullptr), "Entity");
}
} // namespace
