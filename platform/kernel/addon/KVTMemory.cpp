#include "KVTMemory.h"

#include "OdRxObject.h"

#include <cstring>
#include <memory>

namespace {

// The live-allocation table: open addressing with linear probing over a power-of-two array,
// keyed by the block's address (an empty slot holds null). Entering and finding a block cost
// no allocation and touch one or two cache lines; erasing moves the later slots of the same
// run back, so no tombstones pile up. It grows at half full and shrinks at an eighth.
struct Record
{
  const void* block;
  KVTMemory::Kind kind;
  std::uint16_t pins;
};

class LiveTable
{
public:
  constexpr LiveTable() = default;

  Record* Find(const void* block)
  {
    if (!block || m_size == 0)
      return nullptr;
    for (std::size_t i = Home(block);; i = (i + 1) & m_mask) {
      Record& r = m_slots[i];
      if (r.block == block)
        return &r;
      if (!r.block)
        return nullptr;
    }
  }

  // Enters a new block (never in the table already: it was just allocated). Throws
  // std::bad_alloc when the table cannot grow; the table is unchanged then.
  void Insert(const void* block, KVTMemory::Kind kind)
  {
    if ((m_size + 1) * 2 > Capacity())
      Rehash(Capacity() == 0 ? kMinCapacity : Capacity() * 2);
    Place(Record{block, kind, 0});
    ++m_size;
  }

  void Erase(Record* record)
  {
    std::size_t hole = std::size_t(record - m_slots.get());
    // Backward-shift deletion: each later record of the run whose home does not lie in the
    // (cyclic) range after the hole moves into the hole.
    for (std::size_t i = (hole + 1) & m_mask;; i = (i + 1) & m_mask) {
      Record& r = m_slots[i];
      if (!r.block)
        break;
      const std::size_t home = Home(r.block);
      const bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
      if (!stays) {
        m_slots[hole] = r;
        hole = i;
      }
    }
    m_slots[hole] = Record{nullptr, KVTMemory::Kind::Block, 0};
    --m_size;
    if (Capacity() > kMinCapacity && m_size * 8 < Capacity()) {
      try {
        Rehash(Capacity() / 2);
      } catch (...) {
        // Keeping the larger array is as good.
      }
    }
  }

  std::size_t Size() const { return m_size; }

private:
  static constexpr std::size_t kMinCapacity = 64;

  std::size_t Capacity() const { return m_slots ? m_mask + 1 : 0; }

  std::size_t Home(const void* block) const
  {
    // Fibonacci hashing of the address without its alignment bits.
    const auto key = std::uint64_t(reinterpret_cast<std::uintptr_t>(block) >> 4);
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & m_mask;
  }

  void Place(const Record& record)
  {
    std::size_t i = Home(record.block);
    while (m_slots[i].block)
      i = (i + 1) & m_mask;
    m_slots[i] = record;
  }

  void Rehash(std::size_t capacity)
  {
    std::unique_ptr<Record[]> old(new Record[capacity]());
    const std::size_t oldCapacity = Capacity();
    old.swap(m_slots);
    m_mask = capacity - 1;
    for (std::size_t i = 0; i < oldCapacity; ++i)
      if (old[i].block)
        Place(old[i]);
  }

  std::unique_ptr<Record[]> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_size = 0;
};

// Constant-initialised: reaching it costs no guard of a function-local static.
constinit LiveTable g_table;

inline LiveTable& Table()
{
  return g_table;
}

// Blocks freed lately are held back from the allocator for a while, their addresses in a
// table of their own: an add-on that hands in a chain it freed before is refused (as freeing it
// twice is) rather than followed through memory the allocator has given to someone else.
constexpr std::size_t kQuarantined = 4096;
constinit LiveTable g_freed;
void* g_ring[kQuarantined] = {};
std::size_t g_ringNext = 0;

void Quarantine(void* block)
{
  void*& slot = g_ring[g_ringNext];
  g_ringNext = (g_ringNext + 1) % kQuarantined;
  if (slot) {
    if (Record* old = g_freed.Find(slot))
      g_freed.Erase(old);
    odrxFree(slot);
    slot = nullptr;
  }
  try {
    g_freed.Insert(block, KVTMemory::Kind::Block);
  } catch (...) {
    odrxFree(block);
    return;
  }
  slot = block;
}

} // namespace

namespace KVTMemory {

void* Allocate(Kind kind, std::size_t bytes)
{
  if (bytes == 0 || bytes > kMaxBlock)
    return nullptr;
  void* block = nullptr;
  try {
    block = odrxAlloc(bytes);
    if (!block)
      return nullptr;
    std::memset(block, 0, bytes);
    Table().Insert(block, kind);
  } catch (...) {
    if (block)
      odrxFree(block);
    return nullptr;
  }
  return block;
}

bool Release(void* block, Kind kind)
{
  LiveTable& table = Table();
  Record* record = table.Find(block);
  if (!record || record->kind != kind)
    return false;
  table.Erase(record);
  Quarantine(block);
  return true;
}

bool Owns(const void* block, Kind kind)
{
  const Record* record = Table().Find(block);
  return record && record->kind == kind;
}

int TakeUnpinned(void* block, Kind kind)
{
  LiveTable& table = Table();
  Record* record = table.Find(block);
  if (!record || record->kind != kind)
    return -1;
  if (record->pins != 0)
    return 0;
  table.Erase(record);
  return 1;
}

void FreeTaken(void* block)
{
  Quarantine(block);
}

bool WasFreed(const void* block)
{
  return g_freed.Find(block) != nullptr;
}

unsigned PinCount(const void* node)
{
  const Record* record = Table().Find(node);
  return record && record->kind == Kind::NodeW ? record->pins : 0u;
}

bool Pin(const void* node, int delta)
{
  Record* record = Table().Find(node);
  if (!record || record->kind != Kind::NodeW)
    return false;
  const int pins = int(record->pins) + delta;
  if (pins < 0 || pins > 0xFFFF)
    return false;
  record->pins = std::uint16_t(pins);
  return true;
}

std::size_t LiveCount()
{
  return Table().Size();
}

} // namespace KVTMemory
