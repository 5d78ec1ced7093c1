// The pooled heap: blocks counted per pool, a ceiling that makes allocations fail, and the
// error handler that hears of every failure and may have it tried again.
#include "CFxPooledHeap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The handler is a plain function without a context argument, so it shares its records and its
// switch with the tests through these globals. SetUp resets both.
std::vector<CFxPooledHeap::ErrorRecord> g_errors;
bool g_raiseCeiling = false;

bool recordingHandler(const CFxPooledHeap::ErrorRecord& record)
{
  g_errors.push_back(record);
  if (g_raiseCeiling) {
    // A ceiling of 0 means no limit, so the retry requested by returning true can succeed.
    CFxPooledHeap::SetCeiling(record.pool, 0);
    return true;
  }
  return false;
}

bool alwaysRetry(const CFxPooledHeap::ErrorRecord& record)
{
  // Nothing is changed before asking for another try, so the same request fails again each time.
  g_errors.push_back(record);
  return true;
}

class PooledHeap : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_errors.clear();
    g_raiseCeiling = false;
    pool = CFxPooledHeap::CreatePool(0x8000);
    ASSERT_NE(pool, nullptr);
    // The earlier handler is kept because the setting is global to the heap and TearDown has to
    // put it back.
    previous = CFxPooledHeap::SetErrorHandler(&recordingHandler);
  }
  void TearDown() override
  {
    CFxPooledHeap::SetErrorHandler(previous);
    CFxPooledHeap::FreePool(pool);
  }
  CFxPooledHeap::Pool* pool = nullptr;
  CFxPooledHeap::ErrorHandler previous = nullptr;
};

TEST_F(PooledHeap, BlocksAreCountedUntilFreed)
{
  void* a = CFxPooledHeap::Allocate(pool, 100);
  void* b = CFxPooledHeap::Allocate(pool, 28);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The count is the sum of the requested sizes, 100 + 28 = 128, without any rounding or block
  // overhead.
  EXPECT_EQ(CFxPooledHeap::BytesInUse(pool), 128u);
  CFxPooledHeap::Free(a);
  EXPECT_EQ(CFxPooledHeap::BytesInUse(pool), 28u);
  CFxPooledHeap::Free(b);
  CFxPooledHeap::Free(nullptr);
  EXPECT_EQ(CFxPooledHeap::BytesInUse(pool), 0u);
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(PooledHeap, PastTheCeilingTheHandlerHearsOfItAndTheBlockIsNull)
{
  CFxPooledHeap::SetCeiling(pool, 1000);
  void* first = CFxPooledHeap::Allocate(pool, 900);
  ASSERT_NE(first, nullptr);
  // 900 + 101 = 1001 is one byte past the ceiling. The refused request must not be counted, or the
  // later 100 bytes, which bring the total to exactly 1000, would not fit.
  EXPECT_EQ(CFxPooledHeap::Allocate(pool, 101), nullptr);
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0].code, CFxPooledHeap::kOutOfMemory);
  EXPECT_EQ(g_errors[0].pool, pool);
  EXPECT_EQ(g_errors[0].size, 101u);
  // Exactly up to the ceiling is still given.
  void* last = CFxPooledHeap::Allocate(pool, 100);
  EXPECT_NE(last, nullptr);
  CFxPooledHeap::Free(first);
  CFxPooledHeap::Free(last);
}

TEST_F(PooledHeap, AHandlerThatMakesRoomGetsTheBlockOnTheRetry)
{
  CFxPooledHeap::SetCeiling(pool, 10);
  g_raiseCeiling = true;
  void* block = CFxPooledHeap::Allocate(pool, 64);
  EXPECT_NE(block, nullptr);
  // The 64 bytes fail once against the ceiling of 10, the handler lifts it, and the second try
  // succeeds without another report.
  EXPECT_EQ(g_errors.size(), 1u);
  CFxPooledHeap::Free(block);
}

TEST_F(PooledHeap, RetriesAreBoundedAndAnImpossibleSizeFails)
{
  CFxPooledHeap::SetErrorHandler(&alwaysRetry);
  // This is the largest value size_t can hold, so the request fails even though no ceiling was
  // set.
  EXPECT_EQ(CFxPooledHeap::Allocate(pool, size_t(-1)), nullptr);
  // The first attempt and each of the kMaxRetries retries report their failure, hence the one
  // extra record.
  EXPECT_EQ(g_errors.size(), size_t(CFxPooledHeap::kMaxRetries + 1));
}

TEST_F(PooledHeap, WalkFindsEveryPoolInCreationOrder)
{
  CFxPooledHeap::Pool* second = CFxPooledHeap::CreatePool(0);
  bool sawFirst = false, sawSecondAfterFirst = false;
  for (CFxPooledHeap::Pool* p = CFxPooledHeap::FirstPool(); p; p = CFxPooledHeap::NextPool(p)) {
    if (p == pool)
      sawFirst = true;
    // This copies sawFirst instead of setting true, so it holds only if the fixture's pool,
    // created earlier, was met before this one.
    if (p == second)
      sawSecondAfterFirst = sawFirst;
    EXPECT_TRUE(CFxPooledHeap::Shrink(p));
  }
  EXPECT_TRUE(sawSecondAfterFirst);
  CFxPooledHeap::FreePool(second);
  for (CFxPooledHeap::Pool* p = CFxPooledHeap::FirstPool(); p; p = CFxPooledHeap::NextPool(p))
    EXPECT_NE(p, second);
}

// A walk reaches every pool and ends with 0; one that goes on from a pool freed meanwhile ends
// with the heap's error rather than reading the freed pool.
TEST_F(PooledHeap, AWalkFromAFreedPoolEndsInError)
{
  CFxPooledHeap::Pool* second = CFxPooledHeap::CreatePool(0);
  CFxPooledHeap::Pool* at = nullptr;
  int status = 0, steps = 0;
  bool sawSecond = false;
  // WalkPools moves the cursor itself: it starts from null, returns 1 with the cursor on a pool,
  // and returns 0 once there are no more.
  while ((status = CFxPooledHeap::WalkPools(at)) == 1) {
    sawSecond = sawSecond || at == second;
    ++steps;
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(sawSecond);
  // Other pools may exist in the process, so only the two known ones are required.
  EXPECT_GE(steps, 2);
  at = second;
  CFxPooledHeap::FreePool(second);
  // The cursor still holds the address of the pool just freed.
  EXPECT_EQ(CFxPooledHeap::WalkPools(at), CFxPooledHeap::kWalkError);
}

TEST_F(PooledHeap, PageSizeMustBeAPowerOfTwo)
{
  EXPECT_TRUE(CFxPooledHeap::SetPageSize(pool, 0x10000));
  EXPECT_FALSE(CFxPooledHeap::SetPageSize(pool, 0));
  // 3000 lies between 2048 and 4096, so it is no power of two, while 0x10000 is 2 to the 16th.
  EXPECT_FALSE(CFxPooledHeap::SetPageSize(pool, 3000));
  EXPECT_FALSE(CFxPooledHeap::SetPageSize(nullptr, 0x10000));
}

} // namespace
