#pragma once
// CFxPooledHeap: the pooled heap the program's memory interface draws from. A pool hands out
// blocks from the C library's allocator and counts the bytes it has out; it may be given a
// ceiling. When a pool cannot give a block (the allocator fails or the ceiling would be
// passed), the process's error handler hears of it with the code kOutOfMemory and answers
// whether to try once more; the default handler answers no, and the allocation gives null.
#include <cstddef>

class CFxPooledHeap
{
public:
  struct Pool;
  enum ErrorCode { kOutOfMemory = 2 };
  struct ErrorRecord
  {
    int code = 0;
    Pool* pool = nullptr;
    size_t size = 0;   // the size asked for
  };
  // Answers true to have the allocation tried again.
  using ErrorHandler = bool (*)(const ErrorRecord&);
  static constexpr int kMaxRetries = 8;

  static Pool* CreatePool(unsigned flags);
  static void FreePool(Pool* pool);
  // The granularity of the pool's growth; answers whether it was taken (a power of two).
  static bool SetPageSize(Pool* pool, size_t bytes);
  static void* Allocate(Pool* pool, size_t size);
  // Nothing for null.
  static void Free(void* block);
  // Gives the allocator's free memory back to the system.
  static bool Shrink(Pool* pool);
  // The pools of the process in creation order; null past the last.
  static Pool* FirstPool();
  static Pool* NextPool(Pool* pool);
  // A walk over the pools: from null to the first, else from the pool to the next. Answers 1
  // with the pool moved on, 0 past the last, and kWalkError (-1) when the pool is not one of
  // the process's (freed during the walk).
  enum { kWalkError = -1 };
  static int WalkPools(Pool*& pool);
  // Bytes the pool has out; 0 for null.
  static size_t BytesInUse(const Pool* pool);
  // No block makes the pool's bytes in use exceed the ceiling (0: no ceiling).
  static void SetCeiling(Pool* pool, size_t bytes);

  // Installs the handler (null: the default); answers the previous one.
  static ErrorHandler SetErrorHandler(ErrorHandler handler);
  static bool DefaultErrorHandler(const ErrorRecord& record);
};
