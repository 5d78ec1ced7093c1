/*
 * Checks the text, variant and array functions through their public results, with the live text
 * count as the leak check. The conversion rules sit in one table: each row is turned into a source
 * variant and converted, and a successful result is converted once more to text for comparison.
 * Var clears its value when it leaves scope, even after a failed assertion, while arrays held by a
 * plain pointer are destroyed by the test itself.
 */
#include "OleAuto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A variant that frees what it owns at the end of the test.
struct Var : VARIANT {
  Var() { VariantInit(this); }
  ~Var() { VariantClear(this); }
  // A copied Var would hold the same text or array, and both destructors would free it.
  Var(const Var&) = delete;
};

std::u16string toU16(const char* s)
{
  return std::u16string(s, s + std::char_traits<char>::length(s));
}

void setText(Var& v, const char* s)
{
  // The old value is cleared first, as assigning bstrVal over an owned text would leak it.
  VariantClear(&v);
  const std::u16string w = toU16(s);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(w.data(), std::uint32_t(w.size()));
}

std::string textOf(const VARIANT& v)
{
  return std::string(v.bstrVal, v.bstrVal + SysStringLen(v.bstrVal));
}

TEST(OleAuto, TextsAreCountedUntilFreed)
{
  const std::int64_t before = SysLiveStringCount();
  BSTR a = SysAllocString(u"abc");
  // A null source with length 0 still makes a real text that is counted, unlike a null BSTR.
  BSTR empty = SysAllocStringLen(nullptr, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(a), 3u);
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysLiveStringCount(), before + 2);
  SysFreeString(a);
  SysFreeString(empty);
  SysFreeString(nullptr);
  EXPECT_EQ(SysLiveStringCount(), before);
  EXPECT_EQ(SysAllocStringLen(nullptr, kBstrMaxLength + 1), nullptr);
}

// One row: the source (a number of a type, or a text), the target type, and the expected
// result (text of the value) or failure.
struct ChangeCase {
  VARTYPE from;
  double number;    // for numeric sources
  const char* text; // for VT_BSTR sources
  VARTYPE to;
  HRESULT hr;
  const char* expected; // the converted value as VT_BSTR shows it (numbers) or the text
};

void setSource(Var& v, const ChangeCase& c)
{
  VariantClear(&v);
  // VariantClear zeroed the value, so a VT_BSTR variant holds a null text at this point, and the
  // clear inside setText has nothing to free.
  v.vt = c.from;
  switch (c.from) {
  case VT_I2: v.iVal = std::int16_t(c.number); break;
  case VT_I4: v.lVal = std::int32_t(c.number); break;
  case VT_R8: v.dblVal = c.number; break;
  case VT_R4: v.fltVal = float(c.number); break;
  case VT_BOOL: v.boolVal = c.number != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
  case VT_UI1: v.bVal = std::uint8_t(c.number); break;
  case VT_UI2: v.uiVal = std::uint16_t(c.number); break;
  case VT_ERROR: v.scode = HRESULT(0x80020004u); break;
  case VT_BSTR: setText(v, c.text); break;
  default: break;
  }
}

TEST(OleAuto, VariantChangeTypeFollowsTheCoercionRules)
{
  // Expected values are given as text: 2.5 and 3.5 round to the even 2 and 4, and a true boolean
  // gives 255 as VT_UI1 but -1 as VT_I4.
  const ChangeCase cases[] = {
    // numbers to integers: half to even, ranges checked
    { VT_R8, 2.5, nullptr, VT_I2, S_OK, "2" },
    { VT_R8, 3.5, nullptr, VT_I2, S_OK, "4" },
    { VT_R8, -2.5, nullptr, VT_I4, S_OK, "-2" },
    { VT_R8, 32767.4, nullptr, VT_I2, S_OK, "32767" },
    { VT_R8, 32767.5, nullptr, VT_I2, DISP_E_OVERFLOW, nullptr },
    { VT_I4, -32769, nullptr, VT_I2, DISP_E_OVERFLOW, nullptr },
    { VT_I4, 65535, nullptr, VT_UI2, S_OK, "65535" },
    { VT_I4, -1, nullptr, VT_UI2, DISP_E_OVERFLOW, nullptr },
    { VT_I2, 256, nullptr, VT_UI1, DISP_E_OVERFLOW, nullptr },
    { VT_R8, 1e10, nullptr, VT_I4, DISP_E_OVERFLOW, nullptr },
    { VT_R8, 3.0, nullptr, VT_I2, S_OK, "3" },
    // booleans as numbers and numbers as booleans
    { VT_BOOL, 1, nullptr, VT_I4, S_OK, "-1" },
    { VT_BOOL, 1, nullptr, VT_UI1, S_OK, "255" },
    { VT_BOOL, 0, nullptr, VT_R8, S_OK, "0" },
    { VT_R8, 0.25, nullptr, VT_BOOL, S_OK, "-1" },
    { VT_I2, 0, nullptr, VT_BOOL, S_OK, "0" },
    // texts to numbers and booleans
    { VT_BSTR, 0, " 12.5 ", VT_R8, S_OK, "12.5" },
    { VT_BSTR, 0, "1e3", VT_I4, S_OK, "1000" },
    { VT_BSTR, 0, "&H1F", VT_I2, S_OK, "31" },
    { VT_BSTR, 0, "2", VT_UI2, S_OK, "2" },
    { VT_BSTR, 0, "-1", VT_UI2, DISP_E_OVERFLOW, nullptr },
    { VT_BSTR, 0, "abc", VT_R8, DISP_E_TYPEMISMATCH, nullptr },
    { VT_BSTR, 0, "", VT_I4, DISP_E_TYPEMISMATCH, nullptr },
    { VT_BSTR, 0, "inf", VT_R8, DISP_E_TYPEMISMATCH, nullptr },
    { VT_BSTR, 0, "1,5", VT_R8, DISP_E_TYPEMISMATCH, nullptr },
    { VT_BSTR, 0, "1e400", VT_R8, DISP_E_OVERFLOW, nullptr },
    { VT_BSTR, 0, "TRUE", VT_BOOL, S_OK, "-1" },
    { VT_BSTR, 0, "false", VT_BOOL, S_OK, "0" },
    { VT_BSTR, 0, "7", VT_BOOL, S_OK, "-1" },
    { VT_BSTR, 0, "yes", VT_BOOL, DISP_E_TYPEMISMATCH, nullptr },
    // numbers to texts
    { VT_R8, 0.1, nullptr, VT_BSTR, S_OK, "0.1" },
    { VT_R8, 1e20, nullptr, VT_BSTR, S_OK, "1E+20" },
    { VT_I2, -7, nullptr, VT_BSTR, S_OK, "-7" },
    { VT_BOOL, 1, nullptr, VT_BSTR, S_OK, "-1" },
    // empty, error
    { VT_EMPTY, 0, nullptr, VT_I4, S_OK, "0" },
    { VT_EMPTY, 0, nullptr, VT_BSTR, S_OK, "" },
    { VT_ERROR, 0, nullptr, VT_I4, DISP_E_TYPEMISMATCH, nullptr },
    { VT_NULL, 0, nullptr, VT_BSTR, DISP_E_TYPEMISMATCH, nullptr },
  };
  const std::int64_t before = SysLiveStringCount();
  for (const ChangeCase& c : cases) {
    Var source;
    setSource(source, c);
    Var target;
    const HRESULT hr = VariantChangeType(&target, &source, 0, c.to);
    const std::string label = std::to_string(c.from) + " " + (c.text ? c.text : std::to_string(c.number))
        + " -> " + std::to_string(c.to);
    EXPECT_EQ(hr, c.hr) << label;
    if (FAILED(hr)) {
      // The target started empty, and a failed conversion must leave it so.
      EXPECT_EQ(target.vt, VT_EMPTY) << label;
      continue;
    }
    EXPECT_EQ(target.vt, c.to) << label;
    // Converting back to text lets one string check each target type; a true boolean shows as
    // "-1".
    Var shown;
    ASSERT_EQ(VariantChangeType(&shown, &target, 0, VT_BSTR), S_OK) << label;
    EXPECT_EQ(textOf(shown), c.expected) << label;
  }
  // Each round's variants have gone out of scope, so a text still counted here was leaked.
  EXPECT_EQ(SysLiveStringCount(), before);
}

TEST(OleAuto, ConversionInPlaceKeepsTheValueOnFailure)
{
  Var v;
  setText(v, "12");
  // Source and target are the same variant: the text is parsed before it is freed.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I2), S_OK);
  EXPECT_EQ(v.vt, VT_I2);
  EXPECT_EQ(v.iVal, 12);
  setText(v, "x");
  // Parsing fails before the target is cleared, so the text survives.
  EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I2), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(textOf(v), "x");
}

TEST(OleAuto, ByReferenceSourcesAreReadThrough)
{
  double d = 4.5;
  // Two steps are followed: outer refers to ref, and ref refers to d. Both are plain VARIANTs
  // since they own nothing that needs clearing.
  VARIANT ref;
  ref.vt = VT_BYREF | VT_R8;
  ref.pdblVal = &d;
  VARIANT outer;
  outer.vt = VT_BYREF | VT_VARIANT;
  outer.pvarVal = &ref;
  Var target;
  ASSERT_EQ(VariantChangeType(&target, &outer, 0, VT_I4), S_OK);
  // 4.5 lies halfway and goes to the even 4.
  EXPECT_EQ(target.lVal, 4);
}

TEST(OleAuto, ArraysConvertOnlyToTheirOwnType)
{
  Var v;
  v.vt = VT_ARRAY | VT_R8;
  v.parray = SafeArrayCreateVector(VT_R8, 0, 3);
  ASSERT_NE(v.parray, nullptr);
  Var same;
  EXPECT_EQ(VariantChangeType(&same, &v, 0, VT_ARRAY | VT_R8), S_OK);
  // A different pointer shows a deep copy; with a shared array, both destructors would destroy it.
  EXPECT_NE(same.parray, v.parray);
  Var other;
  EXPECT_EQ(VariantChangeType(&other, &v, 0, VT_ARRAY | VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&other, &v, 0, VT_R8), DISP_E_TYPEMISMATCH);
}

TEST(OleAuto, SafeArrayBoundsAndElements)
{
  // Each pair is the element count, then the lower bound: 1 to 3 in dimension 1, -1 to 0 in
  // dimension 2.
  const SAFEARRAYBOUND bounds[2] = { { 3, 1 }, { 2, -1 } };
  SAFEARRAY* array = SafeArrayCreate(VT_R8, 2, bounds);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  std::int32_t low = 0, high = 0;
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &low), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &high), S_OK);
  EXPECT_EQ(low, -1);
  EXPECT_EQ(high, 0);
  EXPECT_EQ(SafeArrayGetUBound(array, 3, &high), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetLBound(array, 0, &low), DISP_E_BADINDEX);

  // This is the last element: its offset is 2 + 1 * 3 = 5 of six.
  const std::int32_t at[2] = { 3, 0 };
  const double value = 2.75;
  EXPECT_EQ(SafeArrayPutElement(array, at, &value), S_OK);
  double read = 0;
  EXPECT_EQ(SafeArrayGetElement(array, at, &read), S_OK);
  EXPECT_EQ(read, 2.75);
  const std::int32_t outside[2] = { 4, 0 };
  EXPECT_EQ(SafeArrayGetElement(array, outside, &read), DISP_E_BADINDEX);
  // The second index is one below its lower bound of -1, which the check on negative distances
  // catches.
  const std::int32_t below[2] = { 1, -2 };
  EXPECT_EQ(SafeArrayPutElement(array, below, &value), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(OleAuto, SafeArrayOfTextsOwnsItsCopies)
{
  const std::int64_t before = SysLiveStringCount();
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  ASSERT_NE(array, nullptr);
  BSTR text = SysAllocString(u"drawing");
  const std::int32_t i = 1;
  EXPECT_EQ(SafeArrayPutElement(array, &i, &text), S_OK);
  // The array keeps its own copy, so freeing the original must not disturb the read that follows.
  SysFreeString(text);
  BSTR read = nullptr;
  EXPECT_EQ(SafeArrayGetElement(array, &i, &read), S_OK);
  EXPECT_EQ(SysStringLen(read), 7u);
  SysFreeString(read);
  // Frees the stored copy at index 1; index 0 was not written and still holds null.
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(SysLiveStringCount(), before);
}

TEST(OleAuto, OversizedOrUntypedArraysAreNotMade)
{
  EXPECT_EQ(SafeArrayCreateVector(VT_R8, 0, std::uint32_t(kSafeArrayMaxElements + 1)), nullptr);
  // 65536 * 65536 is 2^32, which would wrap to 0 in 32-bit arithmetic and pass as an empty array.
  const SAFEARRAYBOUND huge[2] = { { 1u << 16, 0 }, { 1u << 16, 0 } };
  EXPECT_EQ(SafeArrayCreate(VT_I2, 2, huge), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(VT_DISPATCH, 0, 1), nullptr);
  // Two elements from INT32_MAX would need the index INT32_MAX + 1.
  EXPECT_EQ(SafeArrayCreateVector(VT_I4, INT32_MAX, 2), nullptr);
  SAFEARRAY* none = SafeArrayCreateVector(VT_I4, 0, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(SafeArrayDestroy(none), S_OK);
}

} // namespace
