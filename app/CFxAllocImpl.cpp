/*
 * Passes the kernel's memory requests on to the pooled heap. The pool handle is null until
 * InitPool and again after FreePool, and Allocate hands it on as it stands.
 */
#include "CFxAllocImpl.h"

#include "CFxOutOfMemory.h"

#include <mutex>

CFxAllocImpl& CFxAllocImpl::instance()
{
  static CFxAllocImpl alloc;
  return alloc;
}

void CFxAllocImpl::Install()
{
  static std::once_flag once;
  std::call_once(once, [] {
    // The pool is made before SetFxAlloc publishes the object, so the kernel's first request
    // already finds it.
    instance().InitPool();
    SetFxAlloc(&instance());
    CFxPooledHeap::SetErrorHandler(&CFxOutOfMemory::Handler);
  });
}

bool CFxAllocImpl::ShrinkPools()
{
  // Each pool is shrunk as the walk reaches it; only a walk that ends in the heap's error
  // answers false.
  CFxPooledHeap::Pool* pool = nullptr;
  int status = 0;
  while ((status = CFxPooledHeap::WalkPools(pool)) == 1)
    CFxPooledHeap::Shrink(pool);
  return status != CFxPooledHeap::kWalkError;
}

int CFxAllocImpl::InitPool()
{
  // A repeated call keeps the existing pool and only sets the page size again.
  if (!m_pool)
    m_pool = CFxPooledHeap::CreatePool(kPoolFlags);
  return CFxPooledHeap::SetPageSize(m_pool, kPageSize) ? 1 : 0;
}

void CFxAllocImpl::FreePool()
{
  CFxPooledHeap::FreePool(m_pool);
  // Cleared so that a later InitPool creates a new pool instead of reusing the freed one.
  m_pool = nullptr;
}

void* CFxAllocImpl::Allocate(size_t size)
{
  return CFxPooledHeap::Allocate(m_pool, size);
}

void CFxAllocImpl::Free(void* block) { CFxPooledHeap::Free(block); }
