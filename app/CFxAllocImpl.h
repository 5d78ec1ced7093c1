#pragma once
// CFxAllocImpl: the memory interface the program hands to the kernel. Every block comes from
// the program's one pool of the pooled heap; Install puts it in place and makes the heap report
// exhausted memory to the out-of-memory end (CFxOutOfMemory).
#include "CFxAlloc.h"
#include "CFxPooledHeap.h"

class CFxAllocImpl : public CFxAlloc
{
public:
  static constexpr unsigned kPoolFlags = 0x8000;
  static constexpr size_t kPageSize = 0x10000;

  // The process's one object.
  static CFxAllocImpl& instance();
  // SetFxAlloc with the object, then the heap's error handler; once per process.
  static void Install();

  bool ShrinkPools() override;
  // Creates the program's pool (once); answers 1 when its page size was taken, else 0.
  int InitPool() override;
  void FreePool() override;
  void* Allocate(size_t size) override;
  void Free(void* block) override;

  CFxPooledHeap::Pool* Pool() const { return m_pool; }

private:
  CFxAllocImpl() = default;
  CFxPooledHeap::Pool* m_pool = nullptr;
};
