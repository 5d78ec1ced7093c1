// A drawing's named selection sets share one list with the sets its add-ons hold. The object of
// a set that was deleted or freed answers Failed, also once a new set has been made at the
// address the old one had, until the collection drops it from the bus; the new set gets an
// object of its own. The filter arguments become DXF pairs, each value stored as its code's type
// wants it.
#include "CFxAcadSelectionSets.h"
#include "CFxAutomationValues.h"
#include "CFxDBusServer.h"
#include "CFxSelectionSet.h"
#include "CKVTSelectionSets.h"
#include "CKVTWrapper.h"
#include "DrawingOnlyDocument.h"
#include "OdResBuf.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Holder = CFxAutomationValues::Holder;

// A document with an add-on interface object, whose sets are plain sets of the render library.
class SetsDocument : public DrawingOnlyDocument
{
public:
  CKVTWrapper kvt;
  CFxAPI* GetKVTWrapper() override { return &kvt; }
  CFxSelectionSet* CreateSelectionSet(bool, bool) override { return new CFxSelectionSet(); }
};

void number(VARIANT& v, std::int32_t value)
{
  VariantClear(&v);
  v.vt = VT_I4;
  v.lVal = value;
}

void text(VARIANT& v, const char16_t* value)
{
  VariantClear(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(value);
}

// The position of a set in the registry's list.
int positionOf(const CKVTSelectionSets& registry, const CFxSelectionSet* set)
{
  for (int i = 0; i < registry.Count(); ++i)
    if (registry.At(i) == set)
      return i;
  return -1;
}

// Makes sets with make until one lands at the address; null when the allocator gave it to none
// of them.
CFxSelectionSet* madeAt(const CFxSelectionSet* address, const std::function<CFxSelectionSet*()>& make)
{
  for (int i = 0; i < 32; ++i)
    if (CFxSelectionSet* set = make(); set == address)
      return set;
  return nullptr;
}

// A drawing's collection, whose objects are on a server.
class SelectionSetsOnServer : public ::testing::Test
{
protected:
  void SetUp() override { sets.SetDocument(&document); }
  // The object Item hands out for a registered set.
  CFxAcadSelectionSet* itemOf(const CFxSelectionSet* set)
  {
    Holder index;
    number(index, positionOf(registry, set));
    CFxAcadSelectionSet* item = nullptr;
    EXPECT_EQ(sets.Item(index, &item), S_OK);
    return item;
  }

  SetsDocument document;
  CKVTSelectionSets& registry = document.kvt.SelectionSets();
  CFxDBusServer server;
  CFxAcadSelectionSets sets{ &server };
  int count = 0;
};

} // namespace

TEST_F(SelectionSetsOnServer, ASetDeletedOrFreedStaysGoneWhenANewSetTakesItsAddress)
{
  // Deleted by the client; an add-on's set then made at its address.
  CFxAcadSelectionSet* deleted = nullptr;
  ASSERT_EQ(sets.Add(QStringLiteral("Deleted"), &deleted), S_OK);
  const QString deletedPath = deleted->Path();
  const CFxSelectionSet* address = deleted->Set();
  ASSERT_EQ(deleted->Delete(), S_OK);
  CFxSelectionSet* addOns = madeAt(address, [&] {
    auto* set = new CFxSelectionSet();
    registry.Add(set);
    return set;
  });
  if (!addOns)
    GTEST_SKIP() << "the allocator gave the freed address to no new set";
  EXPECT_EQ(deleted->Count(&count), E_FAIL) << "the deleted set's object reads the add-on's set";
  EXPECT_EQ(deleted->Set(), nullptr);
  // A second Delete leaves the new set alone.
  EXPECT_EQ(deleted->Delete(), S_OK);
  EXPECT_EQ(registry.UseCount(addOns), 1) << "the deleted set's object released the add-on's set";
  CFxAcadSelectionSet* item = itemOf(addOns);
  ASSERT_NE(item, nullptr);
  EXPECT_NE(item->Path(), deletedPath) << "Item handed out the deleted set's object";
  EXPECT_EQ(item->Set(), addOns);
  EXPECT_EQ(item->Count(&count), S_OK);
  // Once the collection was asked again, the deleted set's object has left the bus.
  EXPECT_EQ(server.Find(deletedPath), nullptr);
  ASSERT_EQ(sets.Wrappers().size(), 1u);
  EXPECT_EQ(sets.Wrappers().front().get(), item);

  // Freed by its add-on; a set the client adds then made at its address.
  ASSERT_EQ(registry.Release(addOns), 5100);
  EXPECT_EQ(item->Count(&count), E_FAIL);
  EXPECT_EQ(item->Delete(), S_OK);
  const QString itemPath = item->Path();
  CFxAcadSelectionSet* added = nullptr;
  int tries = 0;
  CFxSelectionSet* clients = madeAt(address, [&]() -> CFxSelectionSet* {
    return sets.Add(QStringLiteral("Added%1").arg(++tries), &added) == S_OK ? added->Set() : nullptr;
  });
  if (!clients)
    GTEST_SKIP() << "the allocator gave the freed address to no new set";
  EXPECT_EQ(server.Find(itemPath), nullptr) << "the freed set's object stayed on the bus";
  EXPECT_NE(added->Path(), itemPath);
  EXPECT_EQ(server.Find(added->Path()), added);
  EXPECT_EQ(registry.UseCount(clients), 1);
  EXPECT_EQ(added->Count(&count), S_OK);
  EXPECT_EQ(sets.FindWrapper(clients), added);
  EXPECT_EQ(added->Name().toQString(), QStringLiteral("Added%1").arg(tries));
}

// A client that adds and deletes sets over and over, or asks for sets its add-ons then free,
// leaves no objects behind; the objects of live sets stay.
TEST_F(SelectionSetsOnServer, SetsThatWentLeaveNoObjectsBehind)
{
  CFxAcadSelectionSet* kept = nullptr;
  ASSERT_EQ(sets.Add(QStringLiteral("Kept"), &kept), S_OK);
  // Every object of the model holds one lock on the server while it lives.
  const int objects = server.LockCount();
  for (int i = 0; i < 50; ++i) {
    CFxAcadSelectionSet* made = nullptr;
    ASSERT_EQ(sets.Add(QStringLiteral("Passing"), &made), S_OK);
    ASSERT_EQ(made->Delete(), S_OK);
  }
  EXPECT_LE(server.LockCount(), objects + 1);
  EXPECT_LE(sets.Wrappers().size(), 2u);

  for (int i = 0; i < 50; ++i) {
    auto* set = new CFxSelectionSet();
    registry.Add(set);
    ASSERT_NE(itemOf(set), nullptr);
    ASSERT_EQ(registry.Release(set), 5100);
  }
  EXPECT_LE(server.LockCount(), objects + 1);
  EXPECT_EQ(sets.FindWrapper(kept->Set()), kept);
  EXPECT_EQ(server.Find(kept->Path()), kept);
  EXPECT_EQ(kept->Name().toQString(), QStringLiteral("Kept"));
}

// A set's name names one live set: empty, overlong and taken names (without regard to case) are
// refused with the reason and make nothing; the name of a set that went is free again.
TEST_F(SelectionSetsOnServer, NamesAreGivenOnceAndRefusedEmptyOrOverlong)
{
  CFxAcadSelectionSet* first = nullptr;
  ASSERT_EQ(sets.Add(QStringLiteral("Walls"), &first), S_OK);
  struct Case { const char* what; QString name; const char* reason; };
  const Case cases[] = {
    { "taken", QStringLiteral("Walls"), "already" },
    { "taken in other case", QStringLiteral("wALLS"), "already" },
    { "empty", QString(), "needs a name" },
    { "overlong", QString(CFxAcadSelectionSets::kMaxName + 1, QLatin1Char('x')), "at most" },
    { "ten megabytes", QString(10 << 20, QLatin1Char('x')), "at most" },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFxAcadSelectionSet* made = first;
    QString why;
    EXPECT_EQ(sets.Add(c.name, &made, &why), E_INVALIDARG);
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.left(200).toStdString();
    EXPECT_EQ(registry.Count(), 1);
  }
  CFxAcadSelectionSet* longest = nullptr;
  EXPECT_EQ(sets.Add(QString(CFxAcadSelectionSets::kMaxName, QLatin1Char('x')), &longest), S_OK);
  ASSERT_EQ(first->Delete(), S_OK);
  CFxAcadSelectionSet* again = nullptr;
  EXPECT_EQ(sets.Add(QStringLiteral("walls"), &again), S_OK) << "the name of a deleted set stays taken";
  ASSERT_EQ(again->Delete(), S_OK);
  // Freed by the add-ons with all others, the name is free too.
  ASSERT_EQ(sets.Add(QStringLiteral("Walls"), &again), S_OK);
  registry.FreeAll();
  EXPECT_EQ(sets.Add(QStringLiteral("Walls"), &again), S_OK) << "the name of a freed set stays taken";
}

TEST(SelectionSets, FilterArgumentsBecomePairsOfTheTypesTheirCodesWant)
{
  // One code and one value each: what the pair holds, or the error.
  struct Case
  {
    const char* what;
    std::int32_t code;
    std::function<void(VARIANT&)> value;
    HRESULT result;
    std::function<void(const OdResBuf&)> check;
  };
  const Case cases[] = {
    { "a kind by its name", 0, [](VARIANT& v) { text(v, u"LINE"); }, S_OK,
      [](const OdResBuf& rb) { EXPECT_EQ(rb.getString().toQString(), QStringLiteral("LINE")); } },
    { "a layer name given as a number has no value", 8, [](VARIANT& v) { number(v, 5); }, S_OK,
      [](const OdResBuf& rb) { EXPECT_FALSE(rb.hasValue()); } },
    { "a point as the text of two numbers", 10, [](VARIANT& v) { text(v, u"1.5,2"); }, S_OK,
      [](const OdResBuf& rb) { EXPECT_TRUE(rb.getPoint3d().isEqualTo(OdGePoint3d(1.5, 2, 0))); } },
    { "a point that is none", 10, [](VARIANT& v) { text(v, u"here"); }, E_INVALIDARG, nullptr },
    { "a colour number given as text", 62, [](VARIANT& v) { text(v, u"3"); }, S_OK,
      [](const OdResBuf& rb) { EXPECT_EQ(rb.getInt16(), 3); } },
    { "a colour number that is no number", 62, [](VARIANT& v) { text(v, u"red"); }, DISP_E_TYPEMISMATCH, nullptr },
    { "a real", 40, [](VARIANT& v) { text(v, u"2.5"); }, S_OK,
      [](const OdResBuf& rb) { EXPECT_DOUBLE_EQ(rb.getDouble(), 2.5); } },
    { "a handle", 5, [](VARIANT& v) { text(v, u"1F"); }, S_OK,
      [](const OdResBuf& rb) { EXPECT_EQ(rb.getHandleText().toQString(), QStringLiteral("1F")); } },
    { "a handle given as a number", 5, [](VARIANT& v) { number(v, 31); }, E_INVALIDARG, nullptr },
    { "an owner by its handle", 330, [](VARIANT& v) { text(v, u"2A"); }, S_OK,
      [](const OdResBuf& rb) { EXPECT_EQ(rb.getHandleText().toQString(), QStringLiteral("2A")); } },
    { "a hard owner given as a number", 360, [](VARIANT& v) { number(v, 42); }, E_INVALIDARG, nullptr },
    { "the low 16 bits of the code", 0x10000 + 8, [](VARIANT& v) { text(v, u"A"); }, S_OK,
      [](const OdResBuf& rb) {
        EXPECT_EQ(rb.restype(), 8);
        EXPECT_EQ(rb.getString().toQString(), QStringLiteral("A"));
      } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Holder type, data;
    number(type, c.code);
    c.value(data);
    OdResBufPtr chain;
    EXPECT_EQ(CFxAcadSelectionSet::BuildFilterList(type, data, chain), c.result);
    if (c.result != S_OK)
      continue;
    ASSERT_FALSE(chain.isNull());
    EXPECT_EQ(chain->restype(), c.code & 0xffff);
    EXPECT_EQ(chain->next(), nullptr);
    c.check(*chain);
  }

  // Arrays pair up in order; an array of two dimensions is refused.
  Holder types, values;
  types.vt = VT_ARRAY | VT_I2;
  types.parray = SafeArrayCreateVector(VT_I2, 0, 2);
  values.vt = VT_ARRAY | VT_VARIANT;
  values.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  const std::int16_t codes[] = { 0, 8 };
  const char16_t* texts[] = { u"CIRCLE", u"A" };
  for (std::int32_t i = 0; i < 2; ++i) {
    ASSERT_EQ(SafeArrayPutElement(types.parray, &i, &codes[i]), S_OK);
    Holder element;
    text(element, texts[i]);
    ASSERT_EQ(SafeArrayPutElement(values.parray, &i, static_cast<VARIANT*>(&element)), S_OK);
  }
  OdResBufPtr chain;
  ASSERT_EQ(CFxAcadSelectionSet::BuildFilterList(types, values, chain), S_OK);
  ASSERT_FALSE(chain.isNull());
  EXPECT_EQ(chain->chainLength(), 2);
  EXPECT_EQ(chain->restype(), 0);
  EXPECT_EQ(chain->getString().toQString(), QStringLiteral("CIRCLE"));
  ASSERT_NE(chain->next(), nullptr);
  EXPECT_EQ(chain->next()->restype(), 8);
  EXPECT_EQ(chain->next()->getString().toQString(), QStringLiteral("A"));

  // Three codes with one value, or one code with two values, pair up to nothing.
  for (const std::int32_t codeCount : { 3, 1 }) {
    Holder three, one;
    three.vt = VT_ARRAY | VT_I2;
    three.parray = SafeArrayCreateVector(VT_I2, 0, std::uint32_t(codeCount));
    for (std::int32_t i = 0; i < codeCount; ++i)
      ASSERT_EQ(SafeArrayPutElement(three.parray, &i, &codes[0]), S_OK);
    one.vt = VT_ARRAY | VT_VARIANT;
    one.parray = SafeArrayCreateVector(VT_VARIANT, 0, codeCount == 3 ? 1 : 2);
    for (std::int32_t i = 0; i < (codeCount == 3 ? 1 : 2); ++i) {
      Holder element;
      text(element, u"LINE");
      ASSERT_EQ(SafeArrayPutElement(one.parray, &i, static_cast<VARIANT*>(&element)), S_OK);
    }
    EXPECT_EQ(CFxAcadSelectionSet::BuildFilterList(three, one, chain), E_INVALIDARG) << codeCount << " codes";
  }

  Holder square;
  square.vt = VT_ARRAY | VT_I2;
  const SAFEARRAYBOUND bounds[] = { { 2, 0 }, { 2, 0 } };
  square.parray = SafeArrayCreate(VT_I2, 2, bounds);
  EXPECT_EQ(CFxAcadSelectionSet::BuildFilterList(square, values, chain), E_INVALIDARG);
}
