#include "CFxAlloc.h"

#include "OdRxAlloc.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {
std::atomic<CFxAlloc*> g_alloc{nullptr};

void* allocateThrough(void* context, size_t size) { return static_cast<CFxAlloc*>(context)->Allocate(size); }
void releaseThrough(void* context, void* block) { static_cast<CFxAlloc*>(context)->Free(block); }

// The engine's record of each interface installed: blocks drawn through it go back to it, so
// the records live to the end of the process (one for each interface ever installed).
const OdRxAllocator* engineRecordOf(CFxAlloc* alloc)
{
  static std::mutex lock;
  static std::vector<const OdRxAllocator*>* records = new std::vector<const OdRxAllocator*>();
  std::lock_guard<std::mutex> hold(lock);
  for (const OdRxAllocator* record : *records)
    if (record->context == alloc)
      return record;
  records->push_back(new OdRxAllocator{&allocateThrough, &releaseThrough, alloc});
  return records->back();
}
} // namespace

void SetFxAlloc(CFxAlloc* alloc)
{
  g_alloc = alloc;
  // The engine draws its blocks through the same interface.
  odrxSetAllocator(alloc ? engineRecordOf(alloc) : nullptr);
}

CFxAlloc* GetFxAlloc() { return g_alloc; }

bool fxShrinkAllPools()
{
  CFxAlloc* alloc = g_alloc;
  return alloc ? alloc->ShrinkPools() : false;
}
