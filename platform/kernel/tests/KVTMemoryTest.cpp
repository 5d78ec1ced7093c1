// KVTMemory: the live-allocation table of the blocks handed to add-ons.
#include "KVTMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// The live-allocation table through growth, shrinking and removals from the middle of its
// runs: every block handed out stays known as its kind until it is freed, and nothing else is,
// neither a freed block nor an address inside a live one.
TEST(KVTLiveAllocations, BlocksAreKnownExactlyWhileTheyLive)
{
  const std::size_t before = KVTMemory::LiveCount();
  std::vector<void*> live;
  std::mt19937 random(7);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 5000; ++i)
      live.push_back(KVTMemory::Allocate(KVTMemory::Kind::Block, 8 + std::size_t(i % 40)));
    std::shuffle(live.begin(), live.end(), random);
    // Free most of them in a random order, checking the rest now and then.
    const std::size_t keep = live.size() / 10;
    while (live.size() > keep) {
      void* block = live.back();
      live.pop_back();
      ASSERT_TRUE(KVTMemory::Release(block, KVTMemory::Kind::Block));
      EXPECT_FALSE(KVTMemory::Owns(block, KVTMemory::Kind::Block));
      if (live.size() % 997 == 0)
        for (void* other : live)
          ASSERT_TRUE(KVTMemory::Owns(other, KVTMemory::Kind::Block));
    }
    EXPECT_EQ(KVTMemory::LiveCount(), before + live.size());
  }
  for (void* block : live) {
    EXPECT_FALSE(KVTMemory::Owns(static_cast<char*>(block) + 4, KVTMemory::Kind::Block));
    EXPECT_FALSE(KVTMemory::Owns(block, KVTMemory::Kind::NodeW));
    EXPECT_FALSE(KVTMemory::Release(block, KVTMemory::Kind::StringA));
    EXPECT_TRUE(KVTMemory::Release(block, KVTMemory::Kind::Block));
  }
  EXPECT_FALSE(KVTMemory::Owns(nullptr, KVTMemory::Kind::Block));
  EXPECT_EQ(KVTMemory::LiveCount(), before);
}
