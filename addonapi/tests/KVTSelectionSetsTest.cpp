// The registry of the selection sets handed to add-ons: names that lead only to registered
// sets, use counts, releases that delete, and an entity removed from every set.
#include "AddOnInterfaceFixture.h"
#include "CKVTSelectionSets.h"

#include "CFxSelectionSet.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kOk = 5100;
constexpr int kFailed = -5001;

// A set that counts its deletions.
struct CountedSet : CFxSelectionSet
{
  explicit CountedSet(int* deleted) : m_deleted(deleted) {}
  ~CountedSet() override { ++*m_deleted; }
  int* m_deleted;
};

class SelectionSetsTest : public AddOnInterfaceTest
{
protected:
  CKVTSelectionSets& sets() { return api.SelectionSets(); }
  struct Name { std::uint32_t words[2] = {0, 0}; };
  static Name nameOf(const CFxSelectionSet* set)
  {
    Name name;
    CFxAPI::GetSSName(set, name.words);
    return name;
  }
  OdDbObjectId line()
  {
    OdDbLinePtr made = OdDbLine::createObject();
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(document.database->getModelSpaceId().openObject(OdDb::kForWrite));
    return ms->appendOdDbEntity(made.get());
  }
  Name entityName(const OdDbObjectId& id)
  {
    Name name;
    EXPECT_EQ(CFxAPI::GetADSName(id, name.words), kOk);
    return name;
  }
  int deleted = 0;
};

} // namespace

TEST_F(SelectionSetsTest, EachRegistrationIsOneRelease)
{
  // Registered n times: the number of releases until the set goes.
  struct Case { int registrations; int releasesToDelete; };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
    SCOPED_TRACE(c.registrations);
    deleted = 0;
    auto* set = new CountedSet(&deleted);
    for (int i = 0; i < c.registrations; ++i)
      EXPECT_EQ(sets().Add(set), kOk);
    const Name name = nameOf(set);
    for (int i = 1; i < c.releasesToDelete; ++i) {
      EXPECT_EQ(sets().Free(name.words), kOk);
      EXPECT_EQ(sets().Find(name.words), set);
    }
    EXPECT_EQ(sets().Free(name.words), kOk);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(sets().Find(name.words), nullptr) << "a deleted set's name names nothing";
    EXPECT_EQ(sets().Free(name.words), kFailed);
    EXPECT_EQ(sets().Release(set), kFailed) << "the same pointer again";
  }
}

// A registration has a number of its own: kept while the set has holders, never given to another
// set, and none (0) once the set went or for a set never registered.
TEST_F(SelectionSetsTest, EachRegistrationHasANumberOfItsOwn)
{
  CFxSelectionSet unregistered;
  EXPECT_EQ(sets().Registration(&unregistered), 0u);
  EXPECT_EQ(sets().Registration(nullptr), 0u);
  auto* first = new CountedSet(&deleted);
  auto* second = new CountedSet(&deleted);
  sets().Add(first);
  const std::uint64_t number = sets().Registration(first);
  EXPECT_NE(number, 0u);
  sets().Add(first);
  EXPECT_EQ(sets().Registration(first), number) << "a second holder made a new registration";
  sets().Add(second);
  EXPECT_NE(sets().Registration(second), 0u);
  EXPECT_NE(sets().Registration(second), number);
  EXPECT_EQ(sets().Release(first), kOk);
  EXPECT_EQ(sets().Registration(first), number);
  EXPECT_EQ(sets().Release(first), kOk);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(sets().Registration(first), 0u) << "a deleted set keeps its number";
  api.SetDocument(nullptr);
  EXPECT_EQ(sets().Registration(second), 0u) << "a set freed with the others keeps its number";
  api.SetDocument(&document);
}

TEST_F(SelectionSetsTest, OnlyRegisteredSetsAreFound)
{
  CFxSelectionSet unregistered;
  const Name name = nameOf(&unregistered);
  EXPECT_EQ(sets().Find(name.words), nullptr);
  EXPECT_EQ(sets().AddRef(name.words), kFailed);
  EXPECT_EQ(sets().Release(&unregistered), kFailed);
  EXPECT_EQ(sets().Release(nullptr), kFailed);
  EXPECT_EQ(sets().Find(nullptr), nullptr);
  const std::uint32_t forged[2] = {0x80000000u | 12345u, 77};
  EXPECT_EQ(sets().Find(forged), nullptr);

  auto* set = new CountedSet(&deleted);
  sets().Add(set);
  const Name registered = nameOf(set);
  EXPECT_EQ(sets().AddRef(registered.words), kOk);
  EXPECT_EQ(sets().UseCount(set), 2);
  // The reference an add-on keeps outlives the other holder's release.
  EXPECT_EQ(sets().Free(registered.words), kOk);
  EXPECT_EQ(sets().Find(registered.words), set);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(sets().Free(registered.words), kOk);
  EXPECT_EQ(deleted, 1);
}

TEST_F(SelectionSetsTest, AnEntityIsRemovedFromEverySetThatHoldsIt)
{
  const OdDbObjectId a = line();
  const OdDbObjectId b = line();
  auto* first = new CFxSelectionSet;
  auto* second = new CFxSelectionSet;
  first->SetIdArray({a, b});
  second->SetIdArray({a});
  sets().Add(first);
  sets().Add(second);
  EXPECT_EQ(sets().RemoveEntityFromAll(entityName(a).words), kOk);
  EXPECT_FALSE(first->IsMember(a));
  EXPECT_FALSE(second->IsMember(a));
  EXPECT_TRUE(first->IsMember(b));

  // b is held by one set only, whichever the registry visits first: it leaves that set and
  // the removal succeeds; an entity no set holds fails with ERRNO 2.
  for (const bool holderFirst : {true, false}) {
    SCOPED_TRACE(holderFirst);
    CFxSelectionSet* low = std::min(first, second, std::less<CFxSelectionSet*>());
    CFxSelectionSet* high = std::max(first, second, std::less<CFxSelectionSet*>());
    CFxSelectionSet* holder = holderFirst ? low : high;
    (holderFirst ? high : low)->SetIdArray({});
    holder->SetIdArray({b});
    document.database->setERRNO(0);
    EXPECT_EQ(sets().RemoveEntityFromAll(entityName(b).words), kOk);
    EXPECT_FALSE(holder->IsMember(b));
    EXPECT_EQ(sets().RemoveEntityFromAll(entityName(b).words), kFailed);
    EXPECT_EQ(document.database->getERRNO(), 2);
  }

  const std::uint32_t nothing[2] = {0, 0};
  EXPECT_EQ(sets().RemoveEntityFromAll(nothing), kFailed);
  EXPECT_EQ(sets().RemoveEntityFromAll(nullptr), kFailed);
}

TEST_F(SelectionSetsTest, NoRegisteredSetMeansNothingToRemove)
{
  EXPECT_EQ(sets().RemoveEntityFromAll(entityName(line()).words), kOk);
}

TEST_F(SelectionSetsTest, UnbindingAndDestroyingDeleteEverySet)
{
  auto* set = new CountedSet(&deleted);
  sets().Add(set);
  sets().Add(new CountedSet(&deleted));
  const Name name = nameOf(set);
  api.SetDocument(nullptr);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(sets().Count(), 0);
  EXPECT_EQ(sets().Find(name.words), nullptr);
  api.SetDocument(&document);

  {
    CKVTSelectionSets own;
    own.Add(new CountedSet(&deleted));
  }
  EXPECT_EQ(deleted, 3) << "a registry that goes leaks no set";
}

// A selection waiting for the user pins its set: a set released meanwhile goes with its last
// pin, but one registered again is the registry's once more, and only its releases delete it.
TEST_F(SelectionSetsTest, APinnedSetGoesWithItsLastPinUnlessRegisteredAgain)
{
  auto* released = new CountedSet(&deleted);
  sets().Add(released);
  sets().Pin(released);
  sets().Pin(released);
  EXPECT_EQ(sets().Release(released), kOk);
  EXPECT_EQ(sets().Count(), 0);
  sets().Unpin(released);
  EXPECT_EQ(deleted, 0) << "deleted while a selection still runs into it";
  sets().Unpin(released);
  EXPECT_EQ(deleted, 1);

  auto* again = new CountedSet(&deleted);
  sets().Add(again);
  sets().Pin(again);
  EXPECT_EQ(sets().Release(again), kOk);
  EXPECT_EQ(sets().Add(again), kOk);
  sets().Unpin(again);
  EXPECT_EQ(deleted, 1) << "the last pin deleted a set the registry holds";
  EXPECT_EQ(sets().UseCount(again), 1);
  EXPECT_NE(sets().Registration(again), 0u);
  // Released again while pinned again: it goes once, with the pin.
  sets().Pin(again);
  EXPECT_EQ(sets().Release(again), kOk);
  EXPECT_EQ(deleted, 1);
  sets().Unpin(again);
  EXPECT_EQ(deleted, 2);

  // A registry that goes deletes such a set once.
  {
    CKVTSelectionSets own;
    auto* held = new CountedSet(&deleted);
    own.Add(held);
    own.Pin(held);
    own.Release(held);
    own.Add(held);
  }
  EXPECT_EQ(deleted, 3);
}
