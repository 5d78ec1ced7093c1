/*
 * A variant holding one of many value kinds is carried through its two storage forms, a result
 * buffer and a binary filer, and must come back equal. A shared table supplies a value of each
 * kind with its own check, and both round-trip tests run over it. The remaining tests cover object
 * ids, conversions between kinds, buffers with other type codes, and input that has to be refused.
 * Filer records carry their own kind and follow one another without gaps, so they must be read in
 * the order they were written.
 */
#include <gtest/gtest.h>

#include "CFxResBufVariant.h"

#include "OdDbMemoryFiler.h"
#include "OdDbStub.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxObjectImpl.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Object ids in these tests hold a pointer to this stub, so it lives at namespace scope and
// outlasts them.
OdDbStub g_stub(nullptr, OdDbHandle(0x2A));

// One value of every kind, with a check that the typed conversion gives it back.
struct Case
{
  const char* name;
  CFxResBufVariant value;
  // The check uses the typed conversion rather than operator==, so it does not depend on the
  // comparison being right.
  std::function<bool(const CFxResBufVariant&)> same;
};

// A kind added here is covered by both round-trip tests. Object ids are tested apart from the
// table because their result buffer needs a stub to point to.
std::vector<Case> cases()
{
  // Several values sit where a narrower or signed type would lose them: -70000 does not fit 16
  // bits and 4000000000 is above the signed 32-bit maximum. The sum 0.1 + 0.2 is compared exactly,
  // so a detour through float or text would show.
  return {
    {"short", CFxResBufVariant(short(-1234)), [](const CFxResBufVariant& v) { return short(v) == -1234; }},
    {"int", CFxResBufVariant(int(-70000)), [](const CFxResBufVariant& v) { return int(v) == -70000; }},
    {"long", CFxResBufVariant(long(2147483647)), [](const CFxResBufVariant& v) { return long(v) == 2147483647; }},
    {"unsigned long", CFxResBufVariant(4000000000ul),
     [](const CFxResBufVariant& v) { return static_cast<unsigned long>(v) == 4000000000ul; }},
    {"unsigned int", CFxResBufVariant(OdUInt32(0xFFFFFFFFu)),
     [](const CFxResBufVariant& v) { OdUInt32 u = v; return u == 0xFFFFFFFFu; }},
    {"bool true", CFxResBufVariant(true), [](const CFxResBufVariant& v) { return bool(v); }},
    {"bool false", CFxResBufVariant(false), [](const CFxResBufVariant& v) { return !bool(v); }},
    {"signed char", CFxResBufVariant(static_cast<signed char>(-7)),
     [](const CFxResBufVariant& v) { return static_cast<signed char>(v) == -7; }},
    {"double", CFxResBufVariant(0.1 + 0.2), [](const CFxResBufVariant& v) { return double(v) == 0.1 + 0.2; }},
    {"string", CFxResBufVariant(OdString(u"Ebene \u76F4\u7DDA")),
     [](const CFxResBufVariant& v) { return OdString(v) == OdString(u"Ebene \u76F4\u7DDA"); }},
    {"empty string", CFxResBufVariant(OdString()), [](const CFxResBufVariant& v) { return OdString(v).isEmpty(); }},
    {"point 2d", CFxResBufVariant(OdGePoint2d(1.5, -2.25)),
     [](const CFxResBufVariant& v) { OdGePoint2d p = v; return p.x == 1.5 && p.y == -2.25; }},
    {"point 3d", CFxResBufVariant(OdGePoint3d(1, 2, 3)),
     [](const CFxResBufVariant& v) { OdGePoint3d p = v; return p.x == 1 && p.y == 2 && p.z == 3; }},
    {"vector 3d", CFxResBufVariant(OdGeVector3d(0, 0, 1)),
     [](const CFxResBufVariant& v) { OdGeVector3d p = v; return p.x == 0 && p.y == 0 && p.z == 1; }},
    {"date", CFxResBufVariant(OdDbDate(2451545.75)),
     [](const CFxResBufVariant& v) { return OdDbDate(v).julianDate() == 2451545.75; }},
    {"time stamp", CFxResBufVariant(OdTimeStamp(2460000, 43200000)),
     [](const CFxResBufVariant& v) {
       OdTimeStamp t = v;
       // 43200000 ms is half of the 86400000 ms in a day, so reading the stamp as a date gives
       // 2460000.5.
       return OdDbDate(v).julianDate() == 2460000.5 && t.julianDay() == 2460000 && t == OdTimeStamp(2460000, 43200000);
     }},
    {"code page", CFxResBufVariant(CP_ANSI_1251), [](const CFxResBufVariant& v) { return OdCodePageId(v) == CP_ANSI_1251; }},
    {"lineweight", CFxResBufVariant(OdDb::kLnWtByLwDefault),
     [](const CFxResBufVariant& v) { return OdDb::LineWeight(v) == OdDb::kLnWtByLwDefault; }},
    {"proxy image", CFxResBufVariant(OdDb::kProxyBoundingBox),
     [](const CFxResBufVariant& v) { return OdDb::ProxyImage(v) == OdDb::kProxyBoundingBox; }},
  };
}

} // namespace

TEST(CFxResBufVariant, EveryKindRoundTripsThroughAResultBuffer)
{
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Checking the original first separates a fault in construction or conversion from one in the
    // round trip.
    ASSERT_TRUE(c.same(c.value));
    OdResBufPtr rb = c.value.GetResBuf();
    ASSERT_FALSE(rb.isNull());
    EXPECT_NE(rb->restype(), int(OdResBuf::kRtNone));
    CFxResBufVariant back(rb.get());
    EXPECT_FALSE(back.isEmpty());
    EXPECT_TRUE(c.same(back));
  }
  // Integer kinds give integer-typed buffers, which the variable store relies on.
  EXPECT_EQ(CFxResBufVariant(true).GetResBuf()->restype(), int(OdResBuf::kRtInt16));
  EXPECT_EQ(CFxResBufVariant(short(1)).GetResBuf()->restype(), int(OdResBuf::kRtInt16));
  // 3000000000 is above 2147483647, yet it still goes into a 32-bit buffer. The unsigned cases in
  // the table check that such values come back intact.
  EXPECT_EQ(CFxResBufVariant(3000000000ul).GetResBuf()->restype(), int(OdResBuf::kRtInt32));
  EXPECT_EQ(CFxResBufVariant(OdDb::kLnWt025).GetResBuf()->restype(), int(OdResBuf::kRtInt16));
  EXPECT_EQ(CFxResBufVariant(OdString(u"x")).GetResBuf()->restype(), int(OdResBuf::kRtString));
}

TEST(CFxResBufVariant, ObjectIdRoundTripsThroughAResultBuffer)
{
  CFxResBufVariant v{OdDbObjectId(&g_stub)};
  OdResBufPtr rb = v.GetResBuf();
  EXPECT_EQ(rb->restype(), int(OdResBuf::kRtEntName));
  EXPECT_EQ(OdDbObjectId(CFxResBufVariant(rb.get())), OdDbObjectId(&g_stub));
}

TEST(CFxResBufVariant, EveryKindRoundTripsThroughAFiler)
{
  OdDbMemoryFilerPtr filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  std::vector<Case> all = cases();
  for (const Case& c : all)
    ASSERT_TRUE(c.value.Write(filer.get()));
  // A null id and an empty variant follow the table's records, because having no value must also
  // be stored and read back.
  ASSERT_TRUE(CFxResBufVariant(OdDbObjectId()).Write(filer.get()));
  ASSERT_TRUE(CFxResBufVariant().Write(filer.get()));
  filer->seek(0);
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    // The target starts as an int, so Read has to replace the kind as well as the value.
    CFxResBufVariant v(0);
    ASSERT_TRUE(v.Read(filer.get()));
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(c.same(v));
  }
  CFxResBufVariant id(0);
  ASSERT_TRUE(id.Read(filer.get()));
  EXPECT_EQ(id.type(), CFxResBufVariant::kObjectId);
  EXPECT_TRUE(OdDbObjectId(id).isNull());
  // Starting from 5 shows that reading an empty record clears what was there.
  CFxResBufVariant none(5);
  ASSERT_TRUE(none.Read(filer.get()));
  EXPECT_TRUE(none.isEmpty());
  // Reaching the end exactly shows that each Read consumed just what its Write produced.
  EXPECT_TRUE(filer->atEnd());
}

TEST(CFxResBufVariant, ReadRefusesWhatIsNoVariant)
{
  OdDbMemoryFilerPtr filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  filer->wrUInt8(200); // no such kind
  filer->seek(0);
  CFxResBufVariant v(short(9));
  EXPECT_FALSE(v.Read(filer.get()));
  // An unknown kind is reported by the return value, and the variant keeps the 9 it had.
  EXPECT_EQ(short(v), 9);
  EXPECT_FALSE(v.Read(nullptr));
  EXPECT_FALSE(CFxResBufVariant(1).Write(nullptr));
  // A record cut short raises the filer's error rather than inventing a value.
  OdDbMemoryFilerPtr cut = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  CFxResBufVariant(0.5).Write(cut.get());
  QByteArray bytes = cut->data();
  // Dropping three bytes from the end leaves the kind readable but the double incomplete.
  bytes.chop(3);
  cut->setData(bytes);
  CFxResBufVariant w(0);
  EXPECT_THROW(w.Read(cut.get()), OdError);
  // The exception comes before anything is assigned, so the old value survives.
  EXPECT_EQ(int(w), 0);
}

TEST(CFxResBufVariant, ConvertsBetweenKinds)
{
  EXPECT_EQ(double(CFxResBufVariant(short(3))), 3.0);
  // Doubles are rounded to the nearest integer; truncation would give 2.
  EXPECT_EQ(int(CFxResBufVariant(2.6)), 3);
  // NaN has no integer value and a plain cast would be undefined behaviour, so it converts to 0.
  EXPECT_EQ(int(CFxResBufVariant(std::numeric_limits<double>::quiet_NaN())), 0);
  // Truth means nonzero for a double. Going through int first would round 0.25 to 0 and give
  // false.
  EXPECT_TRUE(bool(CFxResBufVariant(0.25)));
  EXPECT_EQ(int(CFxResBufVariant(OdString(u"12"))), 0); // text is not parsed
  EXPECT_TRUE(OdString(CFxResBufVariant(12)).isEmpty());
  // Going from 3D to 2D drops z, and going from 2D to 3D sets it to 0.
  OdGePoint2d p = CFxResBufVariant(OdGePoint3d(4, 5, 6));
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 5);
  OdGePoint3d q = CFxResBufVariant(OdGePoint2d(1, 2));
  EXPECT_EQ(q.z, 0);
  EXPECT_TRUE(CFxResBufVariant().isEmpty());
  EXPECT_TRUE(CFxResBufVariant(static_cast<const OdResBuf*>(nullptr)).isEmpty());
}

TEST(CFxResBufVariant, ReadsResultBuffersOfOtherCodes)
{
  struct RbCase { OdResBufPtr rb; CFxResBufVariant::Type type; double number; };
  // The number is compared through the double conversion, which lets one column serve bool,
  // integer and real kinds.
  const RbCase rbCases[] = {
    {OdResBuf::newRb(OdResBuf::kDxfBool, true), CFxResBufVariant::kBool, 1},
    {OdResBuf::newRb(OdResBuf::kDxfInt16, OdInt16(-5)), CFxResBufVariant::kShort, -5},
    {OdResBuf::newRb(OdResBuf::kDxfInt32, OdInt32(-100000)), CFxResBufVariant::kLong, -100000},
    {OdResBuf::newRb(OdResBuf::kDxfInt64, OdInt64(42)), CFxResBufVariant::kLong, 42},
    {OdResBuf::newRb(OdResBuf::kRtAngle, 1.25), CFxResBufVariant::kDouble, 1.25},
  };
  for (const RbCase& c : rbCases) {
    SCOPED_TRACE(c.rb->restype());
    CFxResBufVariant v(c.rb.get());
    EXPECT_EQ(v.type(), c.type);
    EXPECT_EQ(double(v), c.number);
  }
  // A 64-bit value that does not fit, and a buffer without a value, give no value.
  CFxResBufVariant big(0);
  // 1 << 40 is far beyond 32 bits. Unlike a refused Read, a failed SetResBuf empties the variant
  // instead of keeping the earlier 0.
  EXPECT_FALSE(big.SetResBuf(OdResBuf::newRb(OdResBuf::kDxfInt64, OdInt64(1) << 40).get()));
  EXPECT_TRUE(big.isEmpty());
  EXPECT_TRUE(CFxResBufVariant(OdResBuf::newRb(OdResBuf::kRtNone).get()).isEmpty());
  // An empty variant still yields a buffer object, typed as having no value, so this result can be
  // dereferenced.
  EXPECT_EQ(CFxResBufVariant().GetResBuf()->restype(), int(OdResBuf::kRtNone));
}
