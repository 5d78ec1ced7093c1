#include "CFxActionRecordPool.h"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <thread>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Blocks of every multiple of eight bytes (records hold nothing aligned wider): a record takes no
// more room than it needs to within eight bytes.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 256;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kPiece = 64 * 1024;
// Each new piece is twice the last, up to this: a long recording takes a few large pieces from
// the heap rather than many small ones (each a search of a heap full of a session's small blocks).
constexpr std::size_t kLargestPiece = 1024 * 1024;

struct FreeBlock
{
  FreeBlock* next;
};

// A short lock: records are nearly always made and dropped by one thread, and the work under the
// lock is a few instructions.
class SpinLock
{
public:
  void lock()
  {
    while (m_flag.test_and_set(std::memory_order_acquire))
      std::this_thread::yield();
  }
  void unlock() { m_flag.clear(std::memory_order_release); }

private:
  std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

struct Pool
{
  SpinLock lock;
  FreeBlock* free[kClasses] = {};
  std::vector<char*> pieces;
  char* bump = nullptr;   // the unused rest of the last piece
  char* end = nullptr;
  std::size_t live = 0;

  // No block of the pool is in use: every piece but the first goes back to the heap, and the
  // first is used again from its start (a record made and dropped alone costs no piece).
  void Release()
  {
    for (std::size_t i = 1; i < pieces.size(); ++i)
      std::free(pieces[i]);
    if (pieces.size() > 1)
      pieces.resize(1);
    for (FreeBlock*& f : free)
      f = nullptr;
    bump = pieces.empty() ? nullptr : pieces.front();
    end = pieces.empty() ? nullptr : pieces.front() + kPiece;
  }
};

// Never destroyed: records may die after the program's static objects have gone. Made when the
// library is loaded (or by the first record, should one come earlier): a plain pointer, tested
// inline, rather than a guarded static behind a call for every record.
Pool* MakePool()
{
  static Pool* pool = new Pool;
  return pool;
}
Pool* g_pool = MakePool();

inline Pool& ThePool()
{
  Pool* pool = g_pool;
  return pool ? *pool : *(g_pool = MakePool());
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

} // namespace

namespace {

// A new piece to cut blocks from (the pool is held).
[[gnu::noinline]] void Refill(Pool& pool)
{
  const std::size_t size = std::min(kPiece << std::min<std::size_t>(pool.pieces.size(), 8), kLargestPiece);
  char* piece = static_cast<char*>(std::malloc(size));
  if (!piece)
    throw std::bad_alloc();
  pool.pieces.push_back(piece);
  pool.bump = piece;
  pool.end = piece + size;
}

} // namespace

void* CFxActionRecordPool::Allocate(std::size_t size)
{
  if (size == 0)
    size = 1;
  if (size > kLargest) {
    if (void* block = std::malloc(size))
      return block;
    throw std::bad_alloc();
  }
  Pool& pool = ThePool();
  const std::size_t index = ClassOf(size);
  std::lock_guard<SpinLock> hold(pool.lock);
  ++pool.live;
  if (FreeBlock* f = pool.free[index]) {
    pool.free[index] = f->next;
    return f;
  }
  const std::size_t rounded = (index + 1) * kGrain;
  if (std::size_t(pool.end - pool.bump) < rounded) {
    try {
      Refill(pool);
    } catch (...) {
      --pool.live;
      throw;
    }
  }
  void* block = pool.bump;
  pool.bump += rounded;
  return block;
}

void CFxActionRecordPool::Free(void* block, std::size_t size) noexcept
{
  if (!block)
    return;
  if (size == 0)
    size = 1;
  if (size > kLargest) {
    std::free(block);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard<SpinLock> hold(pool.lock);
  auto* f = static_cast<FreeBlock*>(block);
  const std::size_t index = ClassOf(size);
  f->next = pool.free[index];
  pool.free[index] = f;
  if (--pool.live == 0)
    pool.Release();
}

std::size_t CFxActionRecordPool::LiveBlocks()
{
  Pool& pool = ThePool();
  std::lock_guard<SpinLock> hold(pool.lock);
  return pool.live;
}

std::size_t CFxActionRecordPool::HeldBytes()
{
  Pool& pool = ThePool();
  std::lock_guard<SpinLock> hold(pool.lock);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < pool.pieces.size(); ++i)
    bytes += std::min(kPiece << std::min<std::size_t>(i, 8), kLargestPiece);
  return bytes;
}
