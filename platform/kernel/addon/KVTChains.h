#pragma once
// KVTChains: the add-on interface's result-buffer chains (kvt_resbufA, kvt_resbufW). Nodes,
// their strings and their binary chunks come from KVTMemory. Chains that add-ons pass in may
// be their own (on their stack, say): they are read with a cycle check and a length limit,
// their values only by the value class of their code, a null string as empty, and a binary
// count outside 0-32767 is refused. Only nodes the interface handed out are ever freed.
#include "OdResBuf.h"

#include <kvt.h>

#include <QString>

#include <cstdint>
#include <functional>

class OdDbDatabase;

namespace KVTChain {

// The longest chain read from an add-on.
constexpr int kMaxNodes = 1000000;
// The largest binary chunk.
constexpr int kMaxChunk = 32767;

// How a code's value is held (5005 string, 5009 point, ... or the code itself).
int ValueClass(int code);
// Classes without a value.
bool IsValueless(int valueClass);

// The number of nodes; -1 for a chain that loops or is longer than kMaxNodes.
int Length(const kvt_resbufW* chain);
int Length(const kvt_resbufA* chain);

// One new zeroed node of the type; null when memory runs out.
kvt_resbufW* NewW(int type);
kvt_resbufA* NewA(int type);

// Values of a node made here (the node owns what they allocate). False when memory runs out
// or the value is refused.
bool SetText(kvt_resbufW* node, const QString& text);
bool SetText(kvt_resbufA* node, const QString& text);
bool SetBinary(kvt_resbufW* node, const void* bytes, int count);
bool SetBinary(kvt_resbufA* node, const void* bytes, int count);
QString Text(const kvt_resbufW* node);
QString Text(const kvt_resbufA* node);

// Appends to a chain under construction.
template <class Node>
struct Builder
{
  Node* head = nullptr;
  Node* tail = nullptr;
  void Link(Node* node)
  {
    if (tail)
      tail->next = node;
    else
      head = node;
    tail = node;
  }
  // Gives the chain away.
  Node* Take()
  {
    Node* chain = head;
    head = tail = nullptr;
    return chain;
  }
};

// Frees a chain node by node. Wide nodes pinned by the entity data cache stay (the pinned part
// is cut off from what is freed). KVT_RESULT_OK, or KVT_RESULT_ERROR when the walk met a node
// that the interface did not hand out (that node and what follows it are left alone).
int Free(kvt_resbufW* chain);
int Free(kvt_resbufA* chain);

// A copy of every node; KVT_RESULT_OK, KVT_RESULT_ERROR for a null source or one that cannot
// be read, -5000 when memory runs out (nothing is handed out then).
int Copy(const kvt_resbufW* source, kvt_resbufW** copy);
int Copy(const kvt_resbufA* source, kvt_resbufA** copy);

// One node in the other width: the value of the node is written into out (a string or chunk
// newly allocated); the next link of out is left alone. KVT_RESULT_OK or KVT_RESULT_ERROR.
int ToWide(const kvt_resbufA* node, kvt_resbufW* out);
int ToNarrow(const kvt_resbufW* node, kvt_resbufA* out);
// A new chain in the other width; null for a null chain or one that cannot be read.
kvt_resbufW* ToWide(const kvt_resbufA* chain);
kvt_resbufA* ToNarrow(const kvt_resbufW* chain);

// The engine's value of a selection set an add-on names (its members as the engine's selection
// set); null for a name that leads to no set.
using SelectionSetResolver = std::function<OdRxObjectPtr(const std::uint32_t* name)>;

// Engine chains. Entity names are those of KVTNames; database, when given, is the drawing the
// names must belong to. Selection sets (5007) are found through selectionSets: without it, or
// for a name it does not know, the chain cannot be converted.
int ToEngine(const kvt_resbufW* chain, OdResBufPtr& out, const OdDbDatabase* database,
             const SelectionSetResolver& selectionSets = {});
int FromEngine(const OdResBuf* chain, kvt_resbufW** out, bool withExtendedData, bool markExtendedData);

} // namespace KVTChain
