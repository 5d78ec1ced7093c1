/*
 * Exercises the result buffers and the table that sorts their codes into kinds. The buffer tests
 * make single buffers with newRb, link them through setNext, and check reading, copying, comparing
 * and releasing, also when the release happens on another thread. The code tests run tables of
 * codes with their expected kinds through _getType and put the same kinds to the predicates for
 * object ids and references. No test uses a buffer made by another, so they can run in any order.
 */
#include <gtest/gtest.h>
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace {
// A chain of the given buffers, in order.
OdResBufPtr chain(std::initializer_list<OdResBufPtr> items)
{
  // head keeps the chain alive, while tail is only borrowed: the buffer it points to is held by
  // the list and by the link before it. An empty list gives a null pointer.
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const OdResBufPtr& rb : items) {
    // The first buffer has nothing before it and becomes the head; later ones are hung on the
    // tail. For {A, B, C} this sets head to A, then links A to B and B to C.
    if (tail)
      tail->setNext(rb.get());
    else
      head = rb;
    tail = rb.get();
  }
  return head;
}
} // namespace

TEST(OdResBufTest, ValuesOfEveryKind)
{
  EXPECT_EQ(OdResBuf::newRb(5005, OdString(u"Слой"))->getString(), OdString(u"Слой"));
  EXPECT_EQ(OdResBuf::newRb(5001, 2.5)->getDouble(), 2.5);
  EXPECT_EQ(OdResBuf::newRb(5003, OdInt16(-7))->getInt16(), -7);
  // 70000 lies above 32767, the largest 16-bit value; cut to 16 bits it would come back as 4464.
  EXPECT_EQ(OdResBuf::newRb(5010, OdInt32(70000))->getInt32(), 70000);
  // The cast comes before the shift because shifting a plain 32-bit int by 40 is undefined. The
  // result has no bit set in its lower 32, so a narrowed value would read back as 0.
  EXPECT_EQ(OdResBuf::newRb(160, OdInt64(1) << 40)->getInt64(), OdInt64(1) << 40);
  EXPECT_TRUE(OdResBuf::newRb(290, true)->getBool());
  EXPECT_EQ(OdResBuf::newRb(5002, OdGePoint2d(1, 2))->getPoint2d(), OdGePoint2d(1, 2));
  EXPECT_EQ(OdResBuf::newRb(5009, OdGePoint3d(1, 2, 3))->getPoint3d(), OdGePoint3d(1, 2, 3));
  // A pointer converts to bool by a built-in conversion, which the language prefers to a
  // user-defined one to OdString. This line shows that a narrow literal still ends up as text.
  EXPECT_EQ(OdResBuf::newRb(1000, "macro text")->getString(), OdString(u"macro text"));

  OdResBufPtr bin = OdResBuf::newRb(310);
  // The length is given because the data starts with a zero byte; measured as a C string it would
  // be empty.
  bin->setBytes(QByteArray("\x00\x01\xff", 3));
  EXPECT_EQ(bin->getBinaryChunk().size(), 3u);
  // Holds only if the bytes are read as unsigned; as a signed char the last one would be -1, not
  // 255.
  EXPECT_EQ(bin->getBinaryChunk()[2], 0xff);

  // integers of every width read with any integer getter, and as reals
  OdResBufPtr i = OdResBuf::newRb(5003, OdInt16(12));
  // Widening applies among numbers only; the next test shows that text and reals are not turned
  // into one another.
  EXPECT_EQ(i->getInt32(), 12);
  EXPECT_EQ(i->getDouble(), 12.0);
  // a buffer without a value reads as empty
  EXPECT_FALSE(OdResBuf::newRb(5003)->hasValue());
  EXPECT_EQ(OdResBuf::newRb(5005)->getString(), OdString());
  EXPECT_EQ(OdResBuf::createObject()->restype(), OdResBuf::kRtNone);
}

TEST(OdResBufTest, ReadingAnUnrelatedKindRaises)
{
  OdResBufPtr s = OdResBuf::newRb(5005, OdString(u"12"));
  try {
    // The text looks like a number, yet it is not parsed: the kind of the stored value decides,
    // and the getter raises.
    s->getDouble();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidResBuf);
  }
  EXPECT_THROW(OdResBuf::newRb(5001, 1.0)->getString(), OdError);
  EXPECT_THROW(OdResBuf::newRb(5001, 1.0)->getBytes(), OdError);
}

TEST(OdResBufTest, ChainsLinkInsertAndCopyDeeply)
{
  OdResBufPtr head = chain({ OdResBuf::newRb(5016), OdResBuf::newRb(5005, OdString(u"a")),
                             OdResBuf::newRb(5017) });
  EXPECT_EQ(head->chainLength(), 3);
  EXPECT_EQ(head->last()->restype(), 5017);

  // The new buffer goes directly behind head, giving 5016, 5003, 5005, 5017. The temporary pointer
  // ends with this statement, so from here on only the chain holds the buffer.
  head->insert(OdResBuf::newRb(5003, OdInt16(1)).get());
  EXPECT_EQ(head->next()->restype(), 5003);
  EXPECT_EQ(head->next()->next()->restype(), 5005);

  OdResBufPtr copy = head->copyChain();
  EXPECT_EQ(copy->chainLength(), 4);
  const OdResBuf* a = head.get();
  const OdResBuf* b = copy.get();
  // The loop ends with the shorter chain, so it relies on the length check above to show that all
  // four pairs are compared. Different addresses with equal contents are what make the copy a deep
  // one.
  for (; a && b; a = a->next(), b = b->next()) {
    EXPECT_NE(a, b);
    EXPECT_TRUE(*a == *b);
  }
  // changing the copy leaves the original alone
  copy->next()->next()->setString(OdString(u"b"));
  // Two steps from head is the 5005 buffer, because the insertion moved it from second to third
  // place.
  EXPECT_EQ(head->next()->next()->getString(), OdString(u"a"));

  // Cutting the link hands back what followed it, so the four buffers split into one and three.
  // Keeping the result in rest is what keeps those three alive.
  OdResBufPtr rest = head->setNext(nullptr);
  EXPECT_EQ(head->chainLength(), 1);
  EXPECT_EQ(rest->chainLength(), 3);
}

TEST(OdResBufTest, EqualityComparesTypeAndValue)
{
  EXPECT_TRUE(*OdResBuf::newRb(5005, OdString(u"x")) == *OdResBuf::newRb(5005, OdString(u"x")));
  // Codes 5005 and 1 are both of the String kind and the texts match, so only the differing code
  // makes these unequal.
  EXPECT_FALSE(*OdResBuf::newRb(5005, OdString(u"x")) == *OdResBuf::newRb(1, OdString(u"x")));
  EXPECT_FALSE(*OdResBuf::newRb(5001, 1.0) == *OdResBuf::newRb(5001, 1.5));
}

TEST(OdResBufTest, LongChainIsReleasedWithoutDeepRecursion)
{
  OdResBufPtr head = OdResBuf::newRb(5005);
  OdResBuf* tail = head.get();
  for (int i = 0; i < 500000; ++i) {
    // rb gives up its reference at the end of each pass, which leaves the link from the previous
    // buffer as the owner. The raw tail pointer stays valid for that reason.
    OdResBufPtr rb = OdResBuf::newRb(5010, OdInt32(i));
    tail->setNext(rb.get());
    tail = rb.get();
  }
  head.release(); // would overflow the stack if released recursively
  SUCCEED();
}

TEST(OdResBufTest, BuffersDroppedOnOtherThreadsAndAtThreadEndKeepTheirValues)
{
  // Buffers made on one thread and dropped on another, and threads that end holding dropped
  // blocks: every buffer made afterwards holds its own value.
  std::vector<OdResBufPtr> made;
  // The thread fills made without a lock; this is sound because nothing else touches the vector
  // until join returns.
  std::thread maker([&] {
    for (int i = 0; i < 500; ++i)
      made.push_back(OdResBuf::newRb(OdResBuf::kRtString, OdString(QString::number(i))));
    // These 200 buffers are destroyed as the thread's function returns, so their blocks are
    // dropped just before the thread itself ends.
    std::vector<OdResBufPtr> dropped;
    for (int i = 0; i < 200; ++i)
      dropped.push_back(OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(i)));
  });
  maker.join();
  std::vector<OdResBufPtr> mine;
  for (int round = 0; round < 3; ++round) {
    // Only the first 300 of the 500 strings are replaced. The last 200 stay untouched through
    // every round and are checked at the end for damage.
    for (int i = 0; i < 300; ++i)
      made[size_t(i)].release();   // dropped here, made there
    for (int i = 0; i < 300; ++i) {
      // The round is part of the value, so a buffer left over from an earlier round is noticed:
      // index 7 holds 7, then 1007, then 2007.
      made[size_t(i)] = OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(round * 1000 + i));
      mine.push_back(OdResBuf::newRb(OdResBuf::kRtDouble, double(i)));
    }
    // The buffers in mine are made on this thread and dropped on a new one. The join has to come
    // before the next round pushes into the same vector.
    std::thread other([&] { mine.clear(); });
    other.join();
  }
  // The last round is number 2, hence 2000 + i.
  for (int i = 0; i < 300; ++i)
    EXPECT_EQ(made[size_t(i)]->getInt32(), 2000 + i);
  for (int i = 300; i < 500; ++i)
    EXPECT_EQ(made[size_t(i)]->getString(), OdString(QString::number(i)));
}

// The codes whose values are object ids, and of which kind; each range's neighbours are not.
TEST(OdDxfCodeTest, ObjectIdCodesAndTheirKinds)
{
  struct Case { int code; OdDxfCode::Type kind; };
  // Ranges are tested at their ends, such as 330 with 339 and 390 with 399; a boundary off by one
  // fails here or in the table of neighbours.
  const Case ids[] = {
    { -5, OdDxfCode::ObjectId },        { -2, OdDxfCode::ObjectId },        { -1, OdDxfCode::ObjectId },
    { 5006, OdDxfCode::ObjectId },      { 330, OdDxfCode::SoftPointerId },  { 339, OdDxfCode::SoftPointerId },
    { 340, OdDxfCode::HardPointerId },  { 390, OdDxfCode::HardPointerId },  { 399, OdDxfCode::HardPointerId },
    { 480, OdDxfCode::HardPointerId },  { 481, OdDxfCode::HardPointerId },  { 350, OdDxfCode::SoftOwnershipId },
    { 359, OdDxfCode::SoftOwnershipId },{ 360, OdDxfCode::HardOwnershipId },{ 369, OdDxfCode::HardOwnershipId },
  };
  // Handles, which are no object ids, and the codes around the ranges.
  const Case others[] = {
    { 5, OdDxfCode::Handle },           { 105, OdDxfCode::Handle },         { 320, OdDxfCode::Handle },
    { 329, OdDxfCode::Handle },         { 1005, OdDxfCode::Handle },        { 370, OdDxfCode::Integer16 },
    { 389, OdDxfCode::Integer16 },      { 400, OdDxfCode::Integer16 },      { 479, OdDxfCode::String },
    { 482, OdDxfCode::Unknown },        { -3, OdDxfCode::Unknown },         { -4, OdDxfCode::String },
    { 5005, OdDxfCode::String },        { 5007, OdDxfCode::Unknown },       { 0, OdDxfCode::Name },
  };
  // Each table is paired with the answer isObjectId must give for all its rows. Spans give both
  // arrays one type whatever their lengths, which the braced list needs.
  for (const auto& [cases, objectId] : { std::pair{ std::span<const Case>(ids), true },
                                          std::pair{ std::span<const Case>(others), false } })
    for (const Case& c : cases) {
      EXPECT_EQ(OdDxfCode::_getType(c.code), c.kind) << c.code;
      EXPECT_EQ(OdDxfCode::isObjectId(c.code), objectId) << c.code;
      // Asks about the expected kind, not about what _getType returned, so a misclassified code
      // cannot hide an error in this predicate.
      EXPECT_EQ(OdDxfCode::isObjectIdType(c.kind), objectId) << c.code;
    }
}

TEST(OdDxfCodeTest, ClassifiesGroupAndResultCodes)
{
  struct Case { int code; OdDxfCode::Type type; };
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before the
  // minus is applied. Both extremes must come back as Unknown, without an index computed from them
  // leaving the table.
  const Case cases[] = {
    { 0, OdDxfCode::Name },          { 1, OdDxfCode::String },       { 5, OdDxfCode::Handle },
    { 8, OdDxfCode::LayerName },     { 10, OdDxfCode::Point },       { 20, OdDxfCode::Double },
    { 40, OdDxfCode::Double },       { 50, OdDxfCode::Angle },       { 62, OdDxfCode::Integer16 },
    { 90, OdDxfCode::Integer32 },    { 160, OdDxfCode::Integer64 },  { 280, OdDxfCode::Integer8 },
    { 290, OdDxfCode::Bool },        { 310, OdDxfCode::BinaryChunk },{ 330, OdDxfCode::SoftPointerId },
    { 340, OdDxfCode::HardPointerId },{ 350, OdDxfCode::SoftOwnershipId },
    { 360, OdDxfCode::HardOwnershipId },{ 1000, OdDxfCode::String }, { 1071, OdDxfCode::Integer32 },
    { 5001, OdDxfCode::Double },     { 5003, OdDxfCode::Integer16 }, { 5005, OdDxfCode::String },
    { 5009, OdDxfCode::Point },      { 5010, OdDxfCode::Integer32 }, { 5000, OdDxfCode::Unknown },
    { 5016, OdDxfCode::Unknown },    { 150, OdDxfCode::Unknown },    { -1, OdDxfCode::ObjectId },
    // the ends of the table and the gaps in it
    { -5, OdDxfCode::ObjectId },     { -6, OdDxfCode::Unknown },     { -3, OdDxfCode::Unknown },
    { 481, OdDxfCode::HardPointerId },{ 482, OdDxfCode::Unknown },   { 1072, OdDxfCode::Unknown },
    { 5007, OdDxfCode::Unknown },    { 5011, OdDxfCode::Unknown },   { -2147483647 - 1, OdDxfCode::Unknown },
    { 2147483647, OdDxfCode::Unknown },
  };
  for (const Case& c : cases)
    EXPECT_EQ(OdDxfCode::_getType(c.code), c.type) << c.code;
  // The kinds that name an object, and their neighbours in the enumeration, which do not.
  const std::pair<OdDxfCode::Type, bool> references[] = {
    { OdDxfCode::LayerName, false },       { OdDxfCode::Handle, true },       { OdDxfCode::ObjectId, true },
    { OdDxfCode::SoftPointerId, true },    { OdDxfCode::HardPointerId, true },
    { OdDxfCode::SoftOwnershipId, true },  { OdDxfCode::HardOwnershipId, true },
    { OdDxfCode::Integer64, false },       { OdDxfCode::String, false },      { OdDxfCode::Unknown, false },
  };
  // Handle is where the two questions part: it counts as a reference here, although isObjectId
  // denies it for codes such as 5 and 105.
  for (const auto& [type, names] : references)
    EXPECT_EQ(OdDxfCode::isReference(type), names) << int(type);
  // the numbers the program relies on
  EXPECT_EQ(int(OdDxfCode::Double), 7);
  // These values are fixed; inserting a kind earlier in the enumeration would shift them and fail
  // here.
  EXPECT_EQ(int(OdDxfCode::Integer32), 6);
  EXPECT_EQ(int(OdDxfCode::Point), 9);
}
