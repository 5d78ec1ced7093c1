// The selection filter language against entity data chains made by hand: each operator and
// value class, the defaults of an entity without a group, the logical groups and their operand
// counts, application names, the depth limit and every kind of bad filter.
#include "KVTChains.h"
#include "KVTFilter.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a unique_ptr own a whole chain: the head goes to KVTChain::Free and not to delete. For a
// null head unique_ptr does not call it.
struct FreeChain
{
  void operator()(kvt_resbufW* chain) const { KVTChain::Free(chain); }
};
using Chain = std::unique_ptr<kvt_resbufW, FreeChain>;

// One item of a chain: a code and the value its class holds.
struct Item
{
  int code;
  QString text;
  // A point uses all three numbers, the other numeric classes only the first. A double holds every
  // 32-bit integer exactly, so the large values lose nothing on the way.
  double numbers[3] = {0, 0, 0};
};
Item T(int code, const char* text) { return Item{code, QString::fromUtf8(text), {}}; }
Item N(int code, double value) { return Item{code, QString(), {value, 0, 0}}; }
Item P(int code, double x, double y, double z) { return Item{code, QString(), {x, y, z}}; }
// Operators such as > and group brackets such as <OR are ordinary items of the chain, text under
// code -4, and apply to what follows them.
Item Op(const char* text) { return T(-4, text); }

// Builds a linked chain from the items in their order. The class of the code, not the helper that
// made the item, decides which field of the node is written; N therefore serves 16-bit, 32-bit and
// real codes alike.
Chain Make(const std::vector<Item>& items)
{
  KVTChain::Builder<kvt_resbufW> chain;
  for (const Item& item : items) {
    kvt_resbufW* node = KVTChain::NewW(item.code);
    switch (KVTChain::ValueClass(item.code)) {
    case 5005:
      KVTChain::SetText(node, item.text);
      break;
    case 5003:
      // The cast keeps 16 bits only, so a value for a code of this class has to fit between -32768
      // and 32767.
      node->value.int16 = std::int16_t(item.numbers[0]);
      break;
    case 5010:
      node->value.int32 = std::int32_t(item.numbers[0]);
      break;
    case 5009:
      for (int i = 0; i < 3; ++i)
        node->value.point[i] = item.numbers[i];
      break;
    default:
      node->value.real = item.numbers[0];
      break;
    }
    chain.Link(node);
  }
  // The returned pointer owns the finished chain and frees it at the end of the caller's scope.
  return Chain(chain.Take());
}

// A line on layer WALLS, colour 1, with a note and the extended data of two applications.
std::vector<Item> LineData()
{
  // The item with code -3 opens the extended data, and each 1001 after it names an application.
  // Tests for application names look for these.
  return {T(0, "LINE"), T(100, "AcDbLine"), T(8, "WALLS"), N(62, 1), N(39, 2.0), T(1, "Note"), P(10, 0, 0, 0), P(11, 10, 5, 0),
          N(-3, 0), T(1001, "ALPHA"), T(1000, "x"), T(1001, "BETA")};
}
// A closed light polyline of three vertices on layer 0, without colour or extended data.
std::vector<Item> PolylineData()
{
  // Code 10 occurs once per vertex, which lets the tests check that a later vertex can satisfy a
  // point test when the first does not.
  return {T(0, "LWPOLYLINE"), T(8, "0"), N(70, 1), P(10, 0, 0, 0), P(10, 3, 0, 0), P(10, 3, 4, 0)};
}
// A polyline of 70,000 vertices in true colour 0xFF0000 (red): both values need 32 bits.
std::vector<Item> WideData() { return {T(0, "LWPOLYLINE"), N(90, 70000), N(420, 0xFF0000)}; }
// An entity that files out nothing but its type.
std::vector<Item> BareData() { return {T(0, "CIRCLE")}; }

struct Answer
{
  bool matches;
  int errorNumber;
};

// Builds both chains anew for each call and frees them on return, so no case can affect the next
// through its data.
Answer Evaluate(const std::vector<Item>& filter, const std::vector<Item>& data)
{
  Chain f = Make(filter);
  Chain d = Make(data);
  // Starts at -1, so an expected 0 proves that Matches wrote the number and did not merely leave
  // it.
  int errorNumber = -1;
  const bool matches = KVTFilter::Matches(f.get(), d.get(), &errorNumber);
  return {matches, errorNumber};
}

struct Case
{
  const char* what;
  std::vector<Item> filter;
  std::vector<Item> data;
  bool matches;
};

} // namespace

TEST(KVTFilter, EachTestAndOperatorAnswersAsTheLanguageSays)
{
  // The triple >,<,* with (0,5,0) fails at vertex (0,0,0), as 0 is not above 0, and passes at
  // (3,0,0). With >,>,* a y above 5 is needed and the highest is 4. The wide values catch a
  // comparison cut to 16 bits: 70000 would look like 4464 and 0xFF0000 like 0. Layer, linetype,
  // thickness, colour and normal have defaults when the entity lacks them; code 40 has none, so
  // even 0.0 does not match. Code 100 passes with a text the entity does not hold, since its
  // presence is enough.
  const std::vector<Case> cases = {
    {"empty filter", {}, LineData(), true},
    {"type", {T(0, "LINE")}, LineData(), true},
    {"other type", {T(0, "CIRCLE")}, LineData(), false},
    {"type without case", {T(0, "line")}, LineData(), true},
    {"type pattern", {T(0, "L*")}, LineData(), true},
    {"negated pattern", {T(0, "~LINE")}, LineData(), false},
    {"alternatives", {T(0, "ARC,LINE")}, LineData(), true},
    {"layer without case", {T(8, "walls")}, LineData(), true},
    {"text keeps its case", {T(1, "note")}, LineData(), false},
    {"text with its case", {T(1, "Note")}, LineData(), true},
    {"not equal text", {Op("!="), T(8, "WALLS")}, LineData(), false},
    {"colour", {N(62, 1)}, LineData(), true},
    {"colour greater", {Op(">"), N(62, 0)}, LineData(), true},
    {"colour less", {Op("<"), N(62, 1)}, LineData(), false},
    {"colour at most", {Op("<="), N(62, 1)}, LineData(), true},
    {"colour at most, other spelling", {Op("=<"), N(62, 1)}, LineData(), true},
    {"colour differs", {Op("<>"), N(62, 1)}, LineData(), false},
    {"any colour", {Op("*"), N(62, 99)}, LineData(), true},
    {"the operator holds for one test only", {Op(">"), N(62, 0), N(39, 2.0)}, LineData(), true},
    {"real at least", {Op(">="), N(39, 2.0)}, LineData(), true},
    {"real below", {Op("<"), N(39, 2.0)}, LineData(), false},
    {"point equal", {P(11, 10, 5, 0)}, LineData(), true},
    {"point differs", {Op("!="), P(11, 10, 5, 0)}, LineData(), false},
    {"triple: a later vertex passes", {Op(">,<,*"), P(10, 0, 5, 0)}, PolylineData(), true},
    {"triple: no vertex passes", {Op(">,>,*"), P(10, 0, 5, 0)}, PolylineData(), false},
    {"triple with two-character operators", {Op(">=,<=,="), P(10, 3, 4, 0)}, PolylineData(), true},
    {"all coordinates below", {Op("<"), P(10, 1, 1, 1)}, PolylineData(), true},
    {"bit set", {Op("&"), N(70, 1)}, PolylineData(), true},
    {"bit not set", {Op("&"), N(70, 2)}, PolylineData(), false},
    {"masked bits", {Op("&="), N(70, 1)}, PolylineData(), true},
    {"32-bit value equal", {N(90, 70000)}, WideData(), true},
    {"32-bit value not its low 16 bits", {N(90, 70000 - 65536)}, WideData(), false},
    {"32-bit value greater", {Op(">"), N(90, 40000)}, WideData(), true},
    {"true colour not black", {N(420, 0)}, WideData(), false},
    {"true colour red", {N(420, 0xFF0000)}, WideData(), true},
    {"32-bit bit test", {Op("&"), N(420, 0x10000)}, WideData(), true},
    {"layer 0 by default", {T(8, "0")}, BareData(), true},
    {"linetype BYLAYER by default", {T(6, "BYLAYER")}, BareData(), true},
    {"thickness 0 by default", {N(39, 0.0)}, BareData(), true},
    {"colour 256 by default", {N(62, 256)}, BareData(), true},
    {"normal up by default", {P(210, 0, 0, 1)}, BareData(), true},
    {"other colours are no default", {N(62, 1)}, BareData(), false},
    {"no default for other codes", {N(40, 0.0)}, BareData(), false},
    {"a code the entity lacks", {N(330, 0)}, BareData(), false},
    {"a code the entity has", {T(100, "anything")}, LineData(), true},
  };
  for (const Case& c : cases) {
    const Answer a = Evaluate(c.filter, c.data);
    EXPECT_EQ(a.matches, c.matches) << c.what;
    // The number is 0 for the rows that do not match as well: a false answer is no error.
    EXPECT_EQ(a.errorNumber, 0) << c.what;
  }
}

TEST(KVTFilter, LogicalGroupsCombineTheirOperands)
{
  // The polyline without a colour counts as 256, hence not as colour 1. In the row with nested xor
  // operands, NOT of LINE is false and the AND with WALLS is true, so exactly one operand holds.
  // An application test takes the 1001 item after it as its pattern: the type after ALPHA is again
  // a test of its own, and without a pattern the answer is false but no error.
  const std::vector<Case> cases = {
    {"or: one of two", {Op("<OR"), T(8, "A"), T(8, "WALLS"), Op("OR>")}, LineData(), true},
    {"or: none", {Op("<or"), T(8, "A"), T(8, "B"), Op("or>")}, LineData(), false},
    {"or: a missing colour is no colour 1", {Op("<OR"), N(62, 1), Op("OR>")}, PolylineData(), false},
    {"xor: one of two", {Op("<XOR"), T(8, "WALLS"), T(0, "CIRCLE"), Op("XOR>")}, LineData(), true},
    {"xor: both", {Op("<XOR"), T(8, "WALLS"), T(0, "LINE"), Op("XOR>")}, LineData(), false},
    {"xor: neither", {Op("<XOR"), T(8, "A"), T(0, "ARC"), Op("XOR>")}, LineData(), false},
    {"not: the line", {Op("<NOT"), T(0, "LINE"), Op("NOT>")}, LineData(), false},
    {"not: another type", {Op("<NOT"), T(0, "LINE"), Op("NOT>")}, PolylineData(), true},
    {"nested", {Op("<AND"), Op("<OR"), T(0, "CIRCLE"), T(0, "LINE"), Op("OR>"), T(8, "WALLS"), Op("AND>")},
     LineData(), true},
    {"nested groups as xor operands",
     {Op("<XOR"), Op("<NOT"), T(0, "LINE"), Op("NOT>"), Op("<AND"), T(8, "WALLS"), Op("AND>"), Op("XOR>")},
     LineData(), true},
    {"application by pattern", {N(-3, 0), T(1001, "ALP*")}, LineData(), true},
    {"application by name without case", {N(-3, 0), T(1001, "beta")}, LineData(), true},
    {"no such application", {N(-3, 0), T(1001, "GAM*")}, LineData(), false},
    {"no extended data", {N(-3, 0), T(1001, "*")}, PolylineData(), false},
    {"application test without a pattern", {T(0, "LINE"), N(-3, 0)}, LineData(), false},
    {"the pattern belongs to the test", {N(-3, 0), T(1001, "ALPHA"), T(0, "LINE")}, LineData(), true},
  };
  for (const Case& c : cases) {
    const Answer a = Evaluate(c.filter, c.data);
    EXPECT_EQ(a.matches, c.matches) << c.what;
    EXPECT_EQ(a.errorNumber, 0) << c.what;
  }
}

TEST(KVTFilter, BadFiltersFailWithTheirErrorNumbers)
{
  // Has no field for the entity or the answer: these filters run against the line, and the answer
  // must be false.
  struct Bad
  {
    const char* what;
    std::vector<Item> filter;
    int errorNumber;
  };
  // The numbers separate the causes: 36 for a group left open, 38 for an operator that is unknown
  // or misplaced, 41 for too many operands and 43 for a code outside -6 to 1099. Layer A does not
  // match the line, yet the errors after it are still reported, so a failed test does not end the
  // reading of the filter. An opener as the very last item gives 38 and not 36.
  const std::vector<Bad> cases = {
    {"group never closed", {Op("<OR"), T(8, "A")}, 36},
    {"inner group never closed", {Op("<AND"), Op("<OR"), T(8, "A"), Op("OR>")}, 36},
    {"no operator", {Op("FOO"), T(8, "A")}, 38},
    {"operator too long", {Op("<ANDANDAND"), T(8, "A")}, 38},
    {"opener last", {T(8, "A"), Op("<AND")}, 38},
    {"closer of another kind", {Op("<AND"), T(8, "A"), Op("OR>")}, 38},
    {"closer at the top level", {T(8, "A"), Op("AND>")}, 38},
    {"bad triple", {Op(">,<"), P(10, 0, 0, 0)}, 38},
    {"third xor operand", {Op("<XOR"), T(8, "A"), T(8, "B"), T(8, "C"), Op("XOR>")}, 41},
    {"second not operand", {Op("<NOT"), T(8, "A"), T(8, "B"), Op("NOT>")}, 41},
    {"code above 1099", {N(1100, 0)}, 43},
    {"code below -6", {N(-7, 0)}, 43},
    {"error inside a nested group", {Op("<OR"), Op("<AND"), N(2000, 0), Op("AND>"), Op("OR>")}, 43},
  };
  for (const Bad& c : cases) {
    const Answer a = Evaluate(c.filter, LineData());
    EXPECT_FALSE(a.matches) << c.what;
    EXPECT_EQ(a.errorNumber, c.errorNumber) << c.what;
  }
  // A failed evaluation leaves nothing behind for the next one.
  const Answer after = Evaluate({Op("<XOR"), T(8, "WALLS"), Op("XOR>")}, LineData());
  // A xor group with a single operand is accepted and takes the value of that operand, here true
  // for layer WALLS.
  EXPECT_TRUE(after.matches);
  EXPECT_EQ(after.errorNumber, 0);
}

TEST(KVTFilter, NestingIsBoundedAtItsLimit)
{
  // Wraps one type test in the given number of AND groups; for 2 the chain reads <AND <AND LINE
  // AND> AND>. The groups do not change the result, so only the depth can make the filter fail.
  auto nested = [](int levels) {
    std::vector<Item> filter;
    for (int i = 0; i < levels; ++i)
      filter.push_back(Op("<AND"));
    filter.push_back(T(0, "LINE"));
    for (int i = 0; i < levels; ++i)
      filter.push_back(Op("AND>"));
    return filter;
  };
  // The limit is inclusive: kMaxDepth groups still evaluate, and one more gives the depth error.
  const Answer deepest = Evaluate(nested(KVTFilter::kMaxDepth), LineData());
  EXPECT_TRUE(deepest.matches);
  EXPECT_EQ(deepest.errorNumber, 0);
  const Answer tooDeep = Evaluate(nested(KVTFilter::kMaxDepth + 1), LineData());
  EXPECT_FALSE(tooDeep.matches);
  EXPECT_EQ(tooDeep.errorNumber, KVTFilter::kErrnoTooDeep);
  // Hostile nesting far past the limit costs no more than the limit.
  std::vector<Item> openers(100000, Op("<OR"));
  const Answer hostile = Evaluate(openers, LineData());
  // None of these groups is closed, yet the depth error is expected and not 36, so the limit has
  // to be noticed before the missing closers.
  EXPECT_EQ(hostile.errorNumber, KVTFilter::kErrnoTooDeep);
  EXPECT_TRUE(Evaluate(nested(3), LineData()).matches) << "the depth is back at 0";
}

TEST(KVTFilter, OperatorTriplesTakeEachOperatorInEachPlace)
{
  // Puts the eleven operators in the first, second and third place, with * in the other two. Those
  // of two characters show that the parts are split at the commas and not by a fixed width.
  for (const char* op : {"*", "=", "!=", "/=", "<>", ">", "<", "<=", "=<", "=>", ">="}) {
    const QString o = QString::fromLatin1(op);
    EXPECT_TRUE(KVTFilter::IsOperatorTriple(o + QLatin1String(",*,*"))) << op;
    EXPECT_TRUE(KVTFilter::IsOperatorTriple(QLatin1String("*,") + o + QLatin1String(",*"))) << op;
    EXPECT_TRUE(KVTFilter::IsOperatorTriple(QLatin1String("*,*,") + o)) << op;
  }
  // Covers too few parts, an empty third part, an unknown operator, one of three characters, three
  // empty parts and a comma after a complete triple.
  for (const char* bad : {"", ">", ">,<", ">,<,", "x,<,>", ">>>,<,>", ",,", ">,<,>,"})
    EXPECT_FALSE(KVTFilter::IsOperatorTriple(QString::fromLatin1(bad))) << bad;
}

TEST(KVTFilter, CombiningFollowsTheGroupKind)
{
  using namespace KVTFilter;
  EXPECT_FALSE(CombineFilterValue(kAnd, true, false, 0));
  EXPECT_TRUE(CombineFilterValue(kOr, false, true, 0));
  // For xor the last argument is the number of operands seen. At 1 there is nothing to combine
  // with yet, so the earlier value is ignored; at 2 the two values are compared, and true with
  // true gives false.
  EXPECT_TRUE(CombineFilterValue(kXor, true, true, 1)) << "the first operand alone";
  EXPECT_FALSE(CombineFilterValue(kXor, true, true, 2));
  EXPECT_TRUE(CombineFilterValue(kXor, false, true, 2));
  // A NOT group inverts its operand, so false becomes true.
  EXPECT_TRUE(CombineFilterValue(kNot, false, false, 0));
}
