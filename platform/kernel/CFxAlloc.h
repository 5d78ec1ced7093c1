#pragma once
// CFxAlloc: the memory interface the program hands to the kernel (SetFxAlloc). The program's
// implementation draws from its pooled heap; fxShrinkAllPools gives the pools' free space back.
#include <cstddef>

class CFxAlloc
{
public:
  virtual ~CFxAlloc() = default;
  // Gives the free space of every pool back; false when the heap reports an error.
  virtual bool ShrinkPools() = 0;
  // Creates the program's pool; answers the heap's status.
  virtual int InitPool() = 0;
  virtual void FreePool() = 0;
  virtual void* Allocate(size_t size) = 0;
  // Nothing for null.
  virtual void Free(void* block) = 0;
};

// The memory interface of the process (null: none installed); the engine draws its blocks
// through it too.
void SetFxAlloc(CFxAlloc* alloc);
CFxAlloc* GetFxAlloc();
// ShrinkPools of the installed interface; false when none is installed.
bool fxShrinkAllPools();
