/*
 * Checks the conversions between automation values and drawing variables in both directions, and
 * the mapping from a save-as type to a file type and version. The tests are tables of cases: a
 * VARIANT goes through VariantToVariable together with the type the variable has now, and an
 * OdResBuf goes through VariableToVariant. A refused conversion arrives as a thrown
 * CFxAutomationError, which the first table compares by its error name. Values live in
 * CFxAutomationValues::Holder objects local to a case or test, so no state passes from one case to
 * the next.
 */
#include "CFxAcadDocument.h"
#include "CFxAutomationValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr int kRtInt8 = 280;
constexpr int kRtBool = 290;

// The new string stays with the variant: the tests pass a Holder here and never free the text
// themselves.
void setText(VARIANT& v, const char16_t* text)
{
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
}

// Fills a zero-based array with 1, 2, 3 and so on: a count of 3 gives (1, 2, 3). The count alone
// decides whether the value can be a 2D point, a 3D point or neither.
void setDoubles(VARIANT& v, int count)
{
  v.vt = VT_ARRAY | VT_R8;
  v.parray = SafeArrayCreateVector(VT_R8, 0, std::uint32_t(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const double d = i + 1;
    SafeArrayPutElement(v.parray, &i, &d);
  }
}

TEST(CFxAcadDocumentVariables, ValuesReachTheVariableInTheSmallestTypeThatHoldsThem)
{
  struct Case {
    const char* label;
    std::function<void(VARIANT&)> make;
    // The type the variable holds before the change. It takes part in the choice of result: an I4
    // of 70000 is an overflow on a 16-bit variable, while 40000 on a 32-bit one is kept.
    int currentType;
    int type;        // of the value handed to the variable; 0 for a failure
    const char* error;
    // Compared only when the expected type is an integer or a double; rows for texts, points and
    // failures carry an unused 0.
    double number;
  };
  // Integers narrow by one step at most in these rows: an I4 of 7 on a 32-bit variable becomes
  // 16-bit, not 8-bit, while an I2 of 7 becomes 8-bit. The limits are signed, so 200 does not fit
  // 8 bits but -128 does, and -32769 is the first value below the 16-bit range.
  const Case cases[] = {
    { "I4 7 on a 32-bit variable", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 7; }, OdResBuf::kRtInt32, OdResBuf::kRtInt16, nullptr, 7 },
    { "I2 7 on a 16-bit variable", [](VARIANT& v) { v.vt = VT_I2; v.iVal = 7; }, OdResBuf::kRtInt16, kRtInt8, nullptr, 7 },
    { "BOOL true on a boolean", [](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }, kRtBool, OdResBuf::kRtInt16, nullptr, 1 },
    { "R8 3 on a 16-bit variable", [](VARIANT& v) { v.vt = VT_R8; v.dblVal = 3.0; }, OdResBuf::kRtInt16, kRtInt8, nullptr, 3 },
    { "I4 40000 stays 32-bit", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 40000; }, OdResBuf::kRtInt32, OdResBuf::kRtInt32, nullptr, 40000 },
    // The signed ranges: values outside them are never narrowed into a changed number.
    { "I4 -32769 stays 32-bit", [](VARIANT& v) { v.vt = VT_I4; v.lVal = -32769; }, OdResBuf::kRtInt32, OdResBuf::kRtInt32, nullptr, -32769 },
    { "I4 200 to 16 bits, not 8", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 200; }, OdResBuf::kRtInt32, OdResBuf::kRtInt16, nullptr, 200 },
    { "I2 200 stays 16-bit", [](VARIANT& v) { v.vt = VT_I2; v.iVal = 200; }, OdResBuf::kRtInt16, OdResBuf::kRtInt16, nullptr, 200 },
    { "I2 -128 to 8 bits", [](VARIANT& v) { v.vt = VT_I2; v.iVal = -128; }, OdResBuf::kRtInt16, kRtInt8, nullptr, -128 },
    { "text of a real", [](VARIANT& v) { setText(v, u"2.5"); }, OdResBuf::kRtDouble, OdResBuf::kRtDouble, nullptr, 2.5 },
    { "text on a text variable", [](VARIANT& v) { setText(v, u"A"); }, OdResBuf::kRtString, OdResBuf::kRtString, nullptr, 0 },
    { "two doubles", [](VARIANT& v) { setDoubles(v, 2); }, OdResBuf::kRtPoint2d, OdResBuf::kRtPoint2d, nullptr, 0 },
    { "three doubles", [](VARIANT& v) { setDoubles(v, 3); }, OdResBuf::kRtPoint3d, OdResBuf::kRtPoint3d, nullptr, 0 },
    { "four doubles", [](VARIANT& v) { setDoubles(v, 4); }, OdResBuf::kRtPoint3d, 0, "org.vexil.Vexil.Error.Failed", 0 },
    { "text that is no number", [](VARIANT& v) { setText(v, u"x"); }, OdResBuf::kRtDouble, 0, "org.vexil.Vexil.Error.TypeMismatch", 0 },
    { "I4 70000 on a 16-bit variable", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 70000; }, OdResBuf::kRtInt16, 0, "org.vexil.Vexil.Error.Overflow", 0 },
    { "UI1 has no variable form", [](VARIANT& v) { v.vt = VT_UI1; v.bVal = 1; }, OdResBuf::kRtPoint3d, 0, "org.vexil.Vexil.Error.Failed", 0 },
    // A text variable takes a number as its text; a point has none.
    { "I4 42 on a text variable", [](VARIANT& v) { v.vt = VT_I4; v.lVal = 42; }, OdResBuf::kRtString, OdResBuf::kRtString, nullptr, 0 },
    { "a point on a text variable", [](VARIANT& v) { setDoubles(v, 2); }, OdResBuf::kRtString, 0, "org.vexil.Vexil.Error.TypeMismatch", 0 },
    // What a drawing's file cannot hold is refused.
    { "R8 NaN", [](VARIANT& v) { v.vt = VT_R8; v.dblVal = std::nan(""); }, OdResBuf::kRtDouble, 0, "org.freedesktop.DBus.Error.InvalidArgs", 0 },
    { "R8 infinity", [](VARIANT& v) { v.vt = VT_R8; v.dblVal = -HUGE_VAL; }, OdResBuf::kRtDouble, 0, "org.freedesktop.DBus.Error.InvalidArgs", 0 },
    { "a point with an infinite z", [](VARIANT& v) {
        // Starts from the point (1, 2, 3) and overwrites index 2, so x and y are finite and only
        // the last coordinate can cause the refusal.
        setDoubles(v, 3);
        const std::int32_t z = 2;
        const double d = HUGE_VAL;
        SafeArrayPutElement(v.parray, &z, &d);
      }, OdResBuf::kRtPoint3d, 0, "org.freedesktop.DBus.Error.InvalidArgs", 0 },
  };
  for (const Case& c : cases) {
    CFxAutomationValues::Holder value;
    c.make(value);
    try {
      const OdResBufPtr rb = CFxAcadDocument::VariantToVariable(value, c.currentType, QStringLiteral("V"));
      // Reached only when nothing was thrown, so a row that names an error fails here. Being an
      // ASSERT, it ends the whole test and the later rows do not run.
      ASSERT_EQ(c.error, nullptr) << c.label << ": no failure";
      EXPECT_EQ(rb->restype(), c.type) << c.label;
      // getInt32 reads the 8-bit and 16-bit results too. The boolean row is checked here as well,
      // since its expected type is 16-bit: VARIANT_TRUE is -1 in the variant but must arrive as 1.
      if (c.type == OdResBuf::kRtInt16 || c.type == OdResBuf::kRtInt32 || c.type == kRtInt8)
        EXPECT_EQ(rb->getInt32(), int(c.number)) << c.label;
      if (c.type == OdResBuf::kRtDouble)
        EXPECT_EQ(rb->getDouble(), c.number) << c.label;
    } catch (const CFxAutomationError& error) {
      // An exception in a row that expects success fails here and prints its text.
      ASSERT_NE(c.error, nullptr) << c.label << ": " << error.text.toStdString();
      EXPECT_EQ(error.name.toStdString(), c.error) << c.label;
    }
  }
}

TEST(CFxAcadDocumentVariables, VariablesAreAnsweredInTheirAutomationTypes)
{
  const struct { OdResBufPtr rb; VARTYPE vt; const char* shown; } cases[] = {
    { OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(-4)), VT_I2, "-4" },
    { OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(70000)), VT_I4, "70000" },
    { OdResBuf::newRb(OdResBuf::kRtDouble, 2.5), VT_R8, "2.5" },
    { OdResBuf::newRb(OdResBuf::kRtAngle, 0.5), VT_R8, "0.5" },
    { OdResBuf::newRb(OdResBuf::kRtOrient, 1.5), VT_R8, "1.5" },
    { OdResBuf::newRb(kRtBool, true), VT_BOOL, "-1" },
    { OdResBuf::newRb(OdResBuf::kRtString, OdString(u"plan")), VT_BSTR, "plan" },
  };
  for (const auto& c : cases) {
    CFxAutomationValues::Holder v;
    CFxAcadDocument::VariableToVariant(*c.rb, v, QStringLiteral("V"));
    EXPECT_EQ(v.vt, c.vt) << c.shown;
    CFxAutomationValues::Holder shown;
    // Turning the answer into text lets one column check numbers, booleans and strings alike. A
    // true VT_BOOL becomes "-1" this way, its numeric value.
    ASSERT_EQ(VariantChangeType(&shown, &v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(QString::fromUtf16(shown.bstrVal, SysStringLen(shown.bstrVal)).toStdString(), c.shown);
  }
  // An 8-bit value is sign-extended.
  OdResBufPtr small = OdResBuf::newRb(kRtInt8);
  // Read without its sign the byte would come out as 253; the answer has to be a 16-bit -3.
  small->setInt8(OdInt8(-3));
  CFxAutomationValues::Holder v;
  CFxAcadDocument::VariableToVariant(*small, v, QStringLiteral("V"));
  EXPECT_EQ(v.vt, VT_I2);
  EXPECT_EQ(v.iVal, -3);
  // Points are arrays of two or three doubles.
  CFxAutomationValues::Holder p2, p3;
  CFxAcadDocument::VariableToVariant(*OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(1, 2)), p2, QStringLiteral("V"));
  CFxAcadDocument::VariableToVariant(*OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3)), p3, QStringLiteral("V"));
  // Only the number of elements is checked here, not the coordinates.
  EXPECT_EQ(SafeArrayElementCount(p2.parray), 2u);
  EXPECT_EQ(SafeArrayElementCount(p3.parray), 3u);
  // Other kinds have no automation form.
  CFxAutomationValues::Holder none;
  EXPECT_THROW(CFxAcadDocument::VariableToVariant(*OdResBuf::newRb(OdResBuf::kRtEntName), none, QStringLiteral("V")),
               CFxAutomationError);
}

TEST(CFxAcadDocumentVariables, SaveAsTypesNameFileTypeAndVersion)
{
  // In the listed rows the DXF types give file type 1 and the drawing and template types 0. A
  // listed version does not imply all its forms: ac2010_dxf is accepted while ac2010_dwg is not.
  const struct { int type; bool listed; int fileType; int version; } cases[] = {
    { acR09_dxf, true, 1, 11 }, { acR12_dwg, true, 0, 16 },   { acR14_dxf, true, 1, 21 },
    { ac2000_dwg, true, 0, 23 }, { acR15_Template, true, 0, 23 }, { ac2004_dxf, true, 1, 25 },
    { ac2007_dxf, true, 1, 27 }, { ac2007_Template, true, 0, 27 }, { acUnknown, false, 0, 0 },
    { ac2010_dxf, true, 1, 29 }, { ac2010_dwg, false, 0, 0 }, { acNative, false, 0, 0 }, { 7, false, 0, 0 },
  };
  for (const auto& c : cases) {
    // The -1 shows that the call sets the file type even for a type it rejects, where 0 is
    // expected. The version is left unchecked in that case.
    int fileType = -1, version = 0;
    EXPECT_EQ(CFxAcadDocument::SaveAsTypeToFileFormat(c.type, fileType, version), c.listed) << c.type;
    EXPECT_EQ(fileType, c.fileType) << c.type;
    if (c.listed)
      EXPECT_EQ(version, c.version) << c.type;
  }
}

} // namespace
