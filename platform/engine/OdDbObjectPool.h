#pragma once
// Memory of database objects and id-table stubs: size classes served from large blocks that
// are mapped with their pages already present. Reading a drawing makes hundreds of thousands
// of small objects; taking their memory from populated blocks avoids one page fault per page
// touched, which dominates the cost of reading on virtual machines.
#include <cstddef>

class OdDbObjectPool
{
public:
  // Memory for one object of n bytes (n up to kMaxPooled from the pool, larger from the heap).
  static void* allocate(std::size_t n);
  static void release(void* p, std::size_t n);
  // A block of n bytes with its pages present; given back with releaseBlock.
  static void* allocateBlock(std::size_t n);
  static void releaseBlock(void* p, std::size_t n);

  static const std::size_t kMaxPooled = 1024;
};
