// Text alignment: the position that each alignment gives from the alignment point, the two
// points of aligned and fitted text, and attributes that take it from their text base.
#include "OdDbAttribute.h"
#include "OdDbAttributeDefinition.h"
#include "OdDbText.h"
#include "OdGeTol.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// "ABCD" of height 2: 4 characters of 0.8 × 2 = 6.4 wide.
template <class T> OdSmartPtr<T> text(OdDb::TextHorzMode h, OdDb::TextVertMode v)
{
  OdSmartPtr<T> t = T::createObject();
  t->setTextString(OdString(u"ABCD"));
  t->setHeight(2.0);
  t->setHorizontalMode(h);
  t->setVerticalMode(v);
  t->setPosition(OdGePoint3d(-100, -100, 0));
  t->setAlignmentPoint(OdGePoint3d(10, 20, 5));
  return t;
}
} // namespace

TEST(TextAlignmentTest, ThePositionFollowsTheAlignmentPoint)
{
  struct Case { OdDb::TextHorzMode h; OdDb::TextVertMode v; double x, y; };
  const Case cases[] = {
    {OdDb::kTextCenter, OdDb::kTextBase, 10 - 3.2, 20},
    {OdDb::kTextRight, OdDb::kTextBase, 10 - 6.4, 20},
    {OdDb::kTextMid, OdDb::kTextBase, 10 - 3.2, 19},
    {OdDb::kTextLeft, OdDb::kTextTop, 10, 18},
    {OdDb::kTextLeft, OdDb::kTextVertMid, 10, 19},
    {OdDb::kTextRight, OdDb::kTextBottom, 10 - 6.4, 20.6},
  };
  for (const Case& c : cases)
  {
    OdDbTextPtr t = text<OdDbText>(c.h, c.v);
    t->adjustAlignment();
    EXPECT_NEAR(t->position().x, c.x, 1e-9) << c.h << "/" << c.v;
    EXPECT_NEAR(t->position().y, c.y, 1e-9) << c.h << "/" << c.v;
    EXPECT_NEAR(t->position().z, 5.0, 1e-9);
    EXPECT_NEAR(t->alignmentPoint().x, 10.0, 1e-12) << "the alignment point stays";
  }
  // Rotated a quarter turn, right-aligned text lies below its alignment point.
  OdDbTextPtr t = text<OdDbText>(OdDb::kTextRight, OdDb::kTextBase);
  t->setRotation(OdaPI / 2);
  t->adjustAlignment();
  EXPECT_NEAR(t->position().x, 10.0, 1e-9);
  EXPECT_NEAR(t->position().y, 20 - 6.4, 1e-9);
}

TEST(TextAlignmentTest, LeftBaselineTextKeepsItsPosition)
{
  OdDbTextPtr t = text<OdDbText>(OdDb::kTextLeft, OdDb::kTextBase);
  t->adjustAlignment();
  EXPECT_NEAR(t->position().x, -100.0, 1e-12);
  EXPECT_NEAR(t->position().y, -100.0, 1e-12);
}

TEST(TextAlignmentTest, AlignedAndFittedTextTakeDirectionAndSizeFromTheirPoints)
{
  for (OdDb::TextHorzMode mode : {OdDb::kTextAlign, OdDb::kTextFit})
  {
    OdDbTextPtr t = text<OdDbText>(mode, OdDb::kTextBase);
    t->setPosition(OdGePoint3d(0, 0, 0));
    t->setAlignmentPoint(OdGePoint3d(0, 12.8, 0));
    t->adjustAlignment();
    EXPECT_NEAR(t->rotation(), OdaPI / 2, 1e-12) << mode;
    EXPECT_NEAR(t->position().y, 0.0, 1e-12) << mode;
    // 12.8 long: aligned text grows to height 4, fitted text keeps height 2 and doubles its width.
    EXPECT_NEAR(t->height(), mode == OdDb::kTextAlign ? 4.0 : 2.0, 1e-12) << mode;
    EXPECT_NEAR(t->widthFactor(), mode == OdDb::kTextAlign ? 1.0 : 2.0, 1e-12) << mode;
  }
  // Two equal points say nothing: the text is left as it is.
  OdDbTextPtr t = text<OdDbText>(OdDb::kTextFit, OdDb::kTextBase);
  t->setPosition(OdGePoint3d(10, 20, 5));
  t->adjustAlignment();
  EXPECT_DOUBLE_EQ(t->widthFactor(), 1.0);
  EXPECT_DOUBLE_EQ(t->rotation(), 0.0);
}

TEST(TextAlignmentTest, AttributesAndDefinitionsAlignAsText)
{
  OdDbAttributePtr attribute = text<OdDbAttribute>(OdDb::kTextCenter, OdDb::kTextBase);
  OdDbAttributeDefinitionPtr definition = text<OdDbAttributeDefinition>(OdDb::kTextCenter, OdDb::kTextBase);
  for (OdDbText* t : {static_cast<OdDbText*>(attribute.get()), static_cast<OdDbText*>(definition.get())})
  {
    t->adjustAlignment();
    EXPECT_NEAR(t->position().x, 10 - 3.2, 1e-9);
  }
}
