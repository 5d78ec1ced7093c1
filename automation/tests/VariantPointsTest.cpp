/*
 * Checks the conversions between VARIANTs and points in both directions, from text, arrays, empty
 * and by-reference values to points and lists, and from points back to arrays. The setText and
 * setDoubles helpers fill a Var, which they clear first, so one Var can serve several inputs in a
 * row. A point preset to 9, 9, 9 shows whether a conversion really wrote its result.
 */
#include "VariantPoints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// VariantInit must come first: VariantClear, here and in the helpers, reads the type to decide
// what to free.
struct Var : VARIANT {
  Var() { VariantInit(this); }
  ~Var() { VariantClear(this); }
};

void setText(Var& v, const char16_t* text)
{
  VariantClear(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
}

void setDoubles(Var& v, std::initializer_list<double> values, VARTYPE element = VT_R8)
{
  VariantClear(&v);
  v.vt = VT_ARRAY | element;
  v.parray = SafeArrayCreateVector(element, 0, std::uint32_t(values.size()));
  std::int32_t i = 0;
  for (double d : values) {
    if (element == VT_R8) {
      SafeArrayPutElement(v.parray, &i, &d);
    } else {
      // SafeArrayPutElement copies as many bytes as the element type has, so an element type other
      // than VT_R8 must be a 32-bit integer.
      const std::int32_t n = std::int32_t(d);
      SafeArrayPutElement(v.parray, &i, &n);
    }
    ++i;
  }
}

TEST(VariantPoints, TextPoints)
{
  // Reading stops at the first field without a number and leaves the rest 0: "1,,3" gives 1, 0, 0,
  // the 3 being lost. Only a bad first field is refused, and then the point is zeroed too.
  const struct { const char16_t* text; HRESULT hr; OdGePoint3d point; } cases[] = {
    { u"1.5, 2 ,3", S_OK, { 1.5, 2, 3 } },
    { u"7", S_OK, { 7, 0, 0 } },
    { u"1,,3", S_OK, { 1, 0, 0 } },
    { u"x,2,3", E_INVALIDARG, { 0, 0, 0 } },
    { u"1,2,3,4", S_OK, { 1, 2, 3 } },
    { u"-.5,+2,y", S_OK, { -0.5, 2, 0 } },
    { u"", E_INVALIDARG, { 0, 0, 0 } },
  };
  for (const auto& c : cases) {
    Var v;
    setText(v, c.text);
    OdGePoint3d p(9, 9, 9);
    // The text's length tells the cases apart in a failure message, as no two are equally long.
    EXPECT_EQ(VariantToPoint3d(v, p), c.hr) << std::u16string(c.text).size();
    EXPECT_EQ(p.x, c.point.x);
    EXPECT_EQ(p.y, c.point.y);
    EXPECT_EQ(p.z, c.point.z);
  }
}

TEST(VariantPoints, ArraysEmptyAndReferences)
{
  Var v;
  OdGePoint3d p(9, 9, 9);
  EXPECT_EQ(VariantToPoint3d(v, p), S_OK);
  EXPECT_EQ(p, OdGePoint3d(0, 0, 0));

  setDoubles(v, { 1, 2, 3 });
  // This only borrows v, so it is a plain VARIANT that is never cleared.
  VARIANT ref;
  ref.vt = VT_BYREF | VT_VARIANT;
  ref.pvarVal = &v;
  EXPECT_EQ(VariantToPoint3d(ref, p), S_OK);
  EXPECT_EQ(p, OdGePoint3d(1, 2, 3));

  // Three doubles again, but in two dimensions (3 by 1), which is refused.
  const SAFEARRAYBOUND bounds[2] = { { 3, 0 }, { 1, 0 } };
  Var flat;
  flat.vt = VT_ARRAY | VT_R8;
  flat.parray = SafeArrayCreate(VT_R8, 2, bounds);
  EXPECT_EQ(VariantToPoint3d(flat, p), E_INVALIDARG);

  VARIANT error;
  error.vt = VT_ERROR;
  error.scode = HRESULT(0x80020004u);
  EXPECT_EQ(VariantToPoint3d(error, p), E_INVALIDARG);
}

TEST(VariantPoints, IntegerArraysAreRefusedEverywhere)
{
  Var v;
  setDoubles(v, { 1, 2, 3 }, VT_I4);
  OdGePoint3d p3;
  OdGePoint2d p2;
  std::vector<OdGePoint3d> list;
  EXPECT_EQ(VariantToPoint3d(v, p3), E_INVALIDARG);
  EXPECT_EQ(VariantToPoint3dArray(v, p3), E_INVALIDARG);
  EXPECT_EQ(VariantToPoint2d(v, p2), E_INVALIDARG);
  EXPECT_EQ(VariantToPoint3dList(v, list), E_INVALIDARG);
}

TEST(VariantPoints, ListsTakeWholeTriples)
{
  Var v;
  std::vector<OdGePoint3d> list;
  setDoubles(v, { 1, 2, 3, 4, 5, 6, 7 });
  EXPECT_EQ(VariantToPoint3dList(v, list), S_OK);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1], OdGePoint3d(4, 5, 6));
  // Too few numbers for one point still succeed, and the two points from before are removed.
  setDoubles(v, { 1, 2 });
  EXPECT_EQ(VariantToPoint3dList(v, list), S_OK);
  EXPECT_TRUE(list.empty());
}

TEST(VariantPoints, WritersMakeArraysFromZero)
{
  const std::int64_t before = SysLiveStringCount();
  Var v;
  ASSERT_EQ(Point3dToVariant(v, OdGePoint3d(1, 2, 3)), S_OK);
  EXPECT_EQ(v.vt, VT_ARRAY | VT_R8);
  OdGePoint3d back;
  EXPECT_EQ(VariantToPoint3dArray(v, back), S_OK);
  EXPECT_EQ(back, OdGePoint3d(1, 2, 3));
  VariantClear(&v);
  ASSERT_EQ(Point2dToVariant(v, OdGePoint2d(4, 5)), S_OK);
  std::int32_t high = 0;
  SafeArrayGetUBound(v.parray, 1, &high);
  EXPECT_EQ(high, 1);
  OdGePoint2d p2;
  EXPECT_EQ(VariantToPoint2d(v, p2), S_OK);
  EXPECT_EQ(p2.y, 5);
  EXPECT_EQ(SysLiveStringCount(), before);
}

} // namespace
