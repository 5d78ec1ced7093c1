#pragma once
// CFxActionRecordPool: where the program's action records live. A recording makes several
// records for every command and keeps them until it stops; they then die together. Taken from
// the general heap, each would be a block of its own, scattered among the drawing's and the
// command line's blocks, and their release one by one would cost the heap's merging work.
// The pool hands out blocks of a few sizes from large pieces, one behind the other, keeps freed
// blocks for the next record of their size, and gives every piece back once no record is left.
// Records derive from CFxPooledRecord, whose operators new and delete use the pool.
#include <cstddef>

namespace CFxActionRecordPool
{
// A block of at least size bytes (blocks above the pool's largest size come from the heap).
void* Allocate(std::size_t size);
// The block back; size is the one it was asked for.
void Free(void* block, std::size_t size) noexcept;
// Blocks handed out and not given back; bytes held in pieces (for tests and benchmarks).
std::size_t LiveBlocks();
std::size_t HeldBytes();
} // namespace CFxActionRecordPool

// An empty base: the record classes (and their reference-counted wrappers) are made and
// deleted through the pool.
struct CFxPooledRecord
{
  static void* operator new(std::size_t size) { return CFxActionRecordPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { CFxActionRecordPool::Free(block, size); }
};
