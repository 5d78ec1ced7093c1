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
    instance().InitPool();
    SetFxAlloc(&instance());
    CFxPooledHeap::SetErrorHandler(&CFxOutOfMemory::Handler);
  });
}

bool CFxAllocImpl::ShrinkPools()
{
  bool ok = true;
  for (CFxPooledHeap::Pool* pool = CFxPooledHeap::FirstPool(); pool; pool = CFxPooledHeap::NextPool(pool))
    ok = CFxPooledHeap::Shrink(pool) && ok;
  return ok;
}

int CFxAllocImpl::InitPool()
{
  if (!m_pool)
    m_pool = CFxPooledHeap::CreatePool(kPoolFlags);
  return CFxPooledHeap::SetPageSize(m_pool, kPageSize) ? 1 : 0;
}

void CFxAllocImpl::FreePool()
{
  CFxPooledHeap::FreePool(m_pool);
  m_pool = nullptr;
}

void* CFxAllocImpl::Allocate(size_t size)
{
  return CFxPooledHeap::Allocate(m_pool, size);
}

void CFxAllocImpl::Free(void* block) { CFxPooledHeap::Free(block); }
