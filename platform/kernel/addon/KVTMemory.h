#pragma once
// KVTMemory: every block that the add-on interface hands to add-ons (chain nodes, strings,
// raw blocks) comes from the engine's allocator and is entered in the live-allocation table,
// which keeps its kind and, for wide nodes, the pin count of the entity data cache. Nothing
// is kept inside or behind the public node. The table is what lets the interface refuse to
// free what it did not hand out: a foreign pointer, a stack address or a block freed before.
// GUI thread only, like every add-on call.
#include <cstddef>
#include <cstdint>

namespace KVTMemory {

enum class Kind : std::uint8_t { NodeA, NodeW, StringA, StringW, Block };

// The largest block handed out (a text of 16 M characters is the longest).
constexpr std::size_t kMaxBlock = std::size_t(64) << 20;

// A zeroed block of the kind, entered in the table; null for 0 bytes, a size above kMaxBlock
// or when memory runs out.
void* Allocate(Kind kind, std::size_t bytes);
// Frees a block handed out as that kind; false (and nothing freed) for anything else.
bool Release(void* block, Kind kind);
bool Owns(const void* block, Kind kind);
// For freeing chains node by node, one look-up each: takes an unpinned block of the kind out of
// the table (1; the caller frees what it holds and then the block with FreeTaken), leaves a
// pinned one (0), refuses anything else (-1).
int TakeUnpinned(void* block, Kind kind);
void FreeTaken(void* block);
// Whether the block was handed out and freed lately (the last few thousand blocks freed are
// kept from the allocator, so such a pointer can still be recognised and is never followed).
bool WasFreed(const void* block);
// The pin count of a wide node handed out (0 for any other pointer); pinned nodes are not freed.
unsigned PinCount(const void* node);
bool Pin(const void* node, int delta);
// How many blocks are live (tests and leak checks).
std::size_t LiveCount();

} // namespace KVTMemory
