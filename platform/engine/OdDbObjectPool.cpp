#include "OdDbObjectPool.h"
#include "OdRxAlloc.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

const std::size_t kGranule = 16;
const std::size_t kClasses = OdDbObjectPool::kMaxPooled / kGranule;
// Blocks objects are carved from: large enough that mapping them is rare, small enough that a
// small drawing does not hold megabytes of present pages it never uses.
const std::size_t kChunk = 512u << 10;
const std::size_t kMaxSpareBytes = 32u << 20;

struct FreeNode
{
  FreeNode* next;
};

struct Pool
{
  std::mutex lock;
  // Released blocks kept for the next drawing (a block's pages are slow to touch the first time).
  std::vector<std::pair<void*, std::size_t>> spareBlocks;
  std::size_t spareBytes = 0;
  FreeNode* free[kClasses + 1] = {};
  char* chunk = nullptr;       // the block objects are carved from
  std::size_t chunkLeft = 0;
};

Pool& pool()
{
  static Pool* p = new Pool();   // lives to the end of the process: objects may outlive statics
  return *p;
}

void* mapPopulated(std::size_t n)
{
  void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

void* OdDbObjectPool::allocate(std::size_t n)
{
  if (n == 0)
    n = 1;
  if (n > kMaxPooled)
    return ::operator new(n);
  const std::size_t cls = (n + kGranule - 1) / kGranule;
  const std::size_t size = cls * kGranule;
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  if (FreeNode* node = p.free[cls])
  {
    p.free[cls] = node->next;
    return node;
  }
  if (p.chunkLeft < size)
  {
    // The rest of the old block goes to the free lists of the sizes it still fits.
    while (p.chunkLeft >= kGranule)
    {
      std::size_t c = p.chunkLeft / kGranule;
      if (c > kClasses)
        c = kClasses;
      FreeNode* node = reinterpret_cast<FreeNode*>(p.chunk);
      node->next = p.free[c];
      p.free[c] = node;
      p.chunk += c * kGranule;
      p.chunkLeft -= c * kGranule;
    }
    // Chunks are never given back: one the host's allocator gave stays with the pool.
    const OdRxAllocator* host = odrxAllocator();
    char* block = nullptr;
    if (host->context) {
      block = static_cast<char*>(host->allocate(host->context, kChunk));
      if (!block)
        throw std::bad_alloc();
    } else {
      block = static_cast<char*>(mapPopulated(kChunk));
      if (!block)
        return ::operator new(size);
    }
    p.chunk = block;
    p.chunkLeft = kChunk;
  }
  void* out = p.chunk;
  p.chunk += size;
  p.chunkLeft -= size;
  return out;
}

void OdDbObjectPool::release(void* ptr, std::size_t n)
{
  if (!ptr)
    return;
  if (n == 0)
    n = 1;
  if (n > kMaxPooled)
  {
    ::operator delete(ptr);
    return;
  }
  // Memory of a failed map came from the heap: it cannot be told apart here, so the pool
  // keeps it as well (it has the class's size at least).
  const std::size_t cls = (n + kGranule - 1) / kGranule;
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  FreeNode* node = static_cast<FreeNode*>(ptr);
  node->next = p.free[cls];
  p.free[cls] = node;
}

void* OdDbObjectPool::allocateBlock(std::size_t n)
{
  {
    Pool& pl = pool();
    std::lock_guard<std::mutex> guard(pl.lock);
    for (auto it = pl.spareBlocks.begin(); it != pl.spareBlocks.end(); ++it)
      if (it->second == n)
      {
        void* p = it->first;
        pl.spareBlocks.erase(it);
        pl.spareBytes -= n;
        return p;
      }
  }
  void* p = mapPopulated(n);
  if (!p)
    throw std::bad_alloc();
  return p;
}

void OdDbObjectPool::releaseBlock(void* p, std::size_t n)
{
  if (!p)
    return;
  {
    Pool& pl = pool();
    std::lock_guard<std::mutex> guard(pl.lock);
    if (pl.spareBytes + n <= kMaxSpareBytes)
    {
      pl.spareBlocks.emplace_back(p, n);
      pl.spareBytes += n;
      return;
    }
  }
  munmap(p, n);
}
