#pragma once
// The allocator the engine draws its blocks from (odrxAlloc's, and the blocks database objects
// are carved from): the C library's until the host installs its own. The record must live as
// long as blocks drawn through it; allocate answers null when it has no block to give. A host's
// record has a context (the C library's has none). odrxAlloc and odrxRealloc raise OdError
// eOutOfMemory when no block is given; a block goes back to the allocator it came from.
#include <cstddef>

struct OdRxAllocator
{
  void* (*allocate)(void* context, size_t size);
  void (*release)(void* context, void* block);
  void* context;
};
// Null: the C library's again.
void odrxSetAllocator(const OdRxAllocator* allocator);
const OdRxAllocator* odrxAllocator();
