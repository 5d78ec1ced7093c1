/*
 * Hands out malloc blocks with a header in front that names the pool and the size, so that freeing
 * a block needs only its address. Allocating and freeing adjust the pool's atomic byte count
 * without taking a lock, and the ceiling is checked against that count. The pools form one linked
 * list, which creation, removal and walks share under a single mutex.
 */
#include "CFxPooledHeap.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <new>

struct CFxPooledHeap::Pool
{
  unsigned flags = 0;
  size_t pageSize = 0x10000;
  std::atomic<size_t> inUse{0};
  std::atomic<size_t> ceiling{0};
  Pool* next = nullptr;
};

namespace {

// Every block starts with this header, so that Free finds its pool and size.
struct alignas(std::max_align_t) BlockHeader
{
  CFxPooledHeap::Pool* pool;
  size_t size;
};

std::mutex g_poolsLock;
CFxPooledHeap::Pool* g_first = nullptr;
std::atomic<CFxPooledHeap::ErrorHandler> g_handler{nullptr};

bool callHandler(const CFxPooledHeap::ErrorRecord& record)
{
  // Read once, so that the test and the call see the same handler even if another thread exchanges
  // it in between.
  CFxPooledHeap::ErrorHandler handler = g_handler.load();
  return handler ? handler(record) : CFxPooledHeap::DefaultErrorHandler(record);
}

} // namespace

CFxPooledHeap::Pool* CFxPooledHeap::CreatePool(unsigned flags)
{
  Pool* pool = new (std::nothrow) Pool;
  if (!pool)
    return nullptr;
  pool->flags = flags;
  std::lock_guard<std::mutex> lock(g_poolsLock);
  Pool** last = &g_first;
  while (*last)
    last = &(*last)->next;
  *last = pool;
  return pool;
}

void CFxPooledHeap::FreePool(Pool* pool)
{
  if (!pool)
    return;
  {
    std::lock_guard<std::mutex> lock(g_poolsLock);
    for (Pool** p = &g_first; *p; p = &(*p)->next) {
      if (*p == pool) {
        *p = pool->next;
        // Needed after the unlinking: when the last pool was removed, the loop's step would go
        // through a null pointer.
        break;
      }
    }
  }
  // Blocks still out keep their pool: it is kept for them rather than left dangling.
  if (pool->inUse.load() == 0)
    delete pool;
}

bool CFxPooledHeap::SetPageSize(Pool* pool, size_t bytes)
{
  // A power of two shares no bit with itself less one: 0x10000 & 0xFFFF is 0, while 0x18000 &
  // 0x17FFF leaves 0x10000 and is refused.
  if (!pool || bytes == 0 || (bytes & (bytes - 1)) != 0)
    return false;
  pool->pageSize = bytes;
  return true;
}

void* CFxPooledHeap::Allocate(Pool* pool, size_t size)
{
  if (!pool)
    return nullptr;
  // Nine tries at most. The ceiling and the count are read afresh in each, so a handler that frees
  // blocks or raises the ceiling can let the next one succeed.
  for (int attempt = 0; attempt <= kMaxRetries; ++attempt) {
    const size_t ceiling = pool->ceiling.load();
    // With a ceiling of 100 and 70 bytes out, 30 more pass (70 > 70 is false) and 40 do not (70 >
    // 60). Testing size > ceiling first keeps the subtraction from wrapping.
    const bool overCeiling = ceiling != 0 && (size > ceiling || pool->inUse.load() > ceiling - size);
    void* memory = nullptr;
    // A size so large that adding the header would wrap round goes to the handler like any other
    // failure.
    if (!overCeiling && size <= size_t(-1) - sizeof(BlockHeader))
      memory = std::malloc(sizeof(BlockHeader) + size);
    if (memory) {
      BlockHeader* header = static_cast<BlockHeader*>(memory);
      header->pool = pool;
      header->size = size;
      pool->inUse += size;
      return header + 1;
    }
    ErrorRecord record;
    record.code = kOutOfMemory;
    record.pool = pool;
    record.size = size;
    if (!callHandler(record))
      return nullptr;
  }
  return nullptr;
}

void CFxPooledHeap::Free(void* block)
{
  if (!block)
    return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->pool)
    header->pool->inUse -= header->size;
  std::free(header);
}

bool CFxPooledHeap::Shrink(Pool* pool)
{
  if (!pool)
    return false;
  malloc_trim(0);
  return true;
}

CFxPooledHeap::Pool* CFxPooledHeap::FirstPool()
{
  std::lock_guard<std::mutex> lock(g_poolsLock);
  return g_first;
}

CFxPooledHeap::Pool* CFxPooledHeap::NextPool(Pool* pool)
{
  std::lock_guard<std::mutex> lock(g_poolsLock);
  return pool ? pool->next : nullptr;
}

int CFxPooledHeap::WalkPools(Pool*& pool)
{
  std::lock_guard<std::mutex> lock(g_poolsLock);
  if (!pool) {
    pool = g_first;
    return pool ? 1 : 0;
  }
  // The caller's pointer is only compared, not followed, until it is found in the list, because a
  // freed pool must not be read.
  Pool* known = g_first;
  while (known && known != pool)
    known = known->next;
  if (!known)
    return kWalkError;
  // The pointer stays on the last pool, so a further call answers 0 again.
  if (!pool->next)
    return 0;
  pool = pool->next;
  return 1;
}

size_t CFxPooledHeap::BytesInUse(const Pool* pool) { return pool ? pool->inUse.load() : 0; }

void CFxPooledHeap::SetCeiling(Pool* pool, size_t bytes)
{
  if (pool)
    pool->ceiling = bytes;
}

CFxPooledHeap::ErrorHandler CFxPooledHeap::SetErrorHandler(ErrorHandler handler) { return g_handler.exchange(handler); }

bool CFxPooledHeap::DefaultErrorHandler(const ErrorRecord&) { return false; }
