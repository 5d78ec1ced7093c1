// Values of the property protocol compare by type and content; collections carry their
// current element.
#include <gtest/gtest.h>

#include "CFxVariant.h"

TEST(CFxVariant, ValuesCompareByTypeAndContent)
{
  OdCmColor red;
  red.setColorIndex(1);
  EXPECT_EQ(CFxVariant(2.5), CFxVariant(2.5));
  EXPECT_NE(CFxVariant(2.0), CFxVariant(2));  // a real is no integer
  EXPECT_NE(CFxVariant(QStringLiteral("a")), CFxVariant(QStringLiteral("b")));
  EXPECT_EQ(CFxVariant(red), CFxVariant(red));
  EXPECT_NE(CFxVariant(red), CFxVariant(OdCmColor(OdCmEntityColor::kByLayer)));
  EXPECT_EQ(CFxVariant(), CFxVariant());
  EXPECT_NE(CFxVariant(), CFxVariant(0));

  CFxVariantCollection yesNo;
  yesNo.elements = { { QStringLiteral("Yes"), CFxVariant(1) }, { QStringLiteral("No"), CFxVariant(0) } };
  yesNo.current = 0;
  CFxVariant a(yesNo);
  CFxVariant b = a;  // a copy of its own
  EXPECT_EQ(a, b);
  b.GetCollection().current = 1;
  EXPECT_NE(a, b);
  EXPECT_EQ(a.GetString(), "Yes");
  EXPECT_EQ(b.GetString(), "No");
  b.GetCollection().current = 5;
  EXPECT_EQ(b.GetString(), QString());
}
