// libFuzzer target: chains that an add-on hands the interface, made from the fuzz bytes: any
// codes, values of the code's class (texts and chunks in memory of the add-on, hostile counts,
// forged names), nodes of the interface mixed with the add-on's own, links that loop. Each
// chain goes through the C entries that read, copy, convert and free chains, and through the
// conversion to the engine's chains and back.
#include "CFxAPI.h"
#include "KVTChains.h"
#include "KVTMemory.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class FuzzAPI : public CFxAPI
{
public:
  int CopyListW(const kvt_resbufW* source, kvt_resbufW** copy) override { return KVTChain::Copy(source, copy); }
  int CopyListA(const kvt_resbufA* source, kvt_resbufA** copy) override { return KVTChain::Copy(source, copy); }
  int FreeListW(kvt_resbufW* chain) override { return KVTChain::Free(chain); }
  int FreeListA(kvt_resbufA* chain) override { return KVTChain::Free(chain); }
  kvt_resbufW* NewResBufW(int type) override { return KVTChain::NewW(type); }
  kvt_resbufA* NewResBufA(int type) override { return KVTChain::NewA(type); }
};

// The add-on's memory: texts and chunks point into it.
unsigned char g_memory[65536];

struct Reader
{
  const std::uint8_t* data;
  size_t size;
  size_t at = 0;
  std::uint32_t Next(int bytes)
  {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value = (value << 8) | (at < size ? data[at++] : 0u);
    return value;
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
  static FuzzAPI api;
  CFxAPI::SetActive(&api);
  Reader in{data, size};
  const int count = int(in.Next(1) % 24) + 1;
  std::vector<kvt_resbufW> own(static_cast<size_t>(count));
  std::vector<kvt_resbufW*> nodes;
  for (int i = 0; i < count; ++i) {
    const int code = std::int16_t(in.Next(2));
    // Some nodes are the interface's, the others the add-on's own.
    kvt_resbufW* node = (in.Next(1) & 1) ? kvt_NewResBufW(code) : &own[size_t(i)];
    if (!node)
      node = &own[size_t(i)];
    std::memset(&node->value, 0, sizeof node->value);
    node->restype = std::int16_t(code);
    node->next = nullptr;
    const int cls = KVTChain::ValueClass(code);
    if (cls == 5005 || cls == 5023) {
      // A text of the add-on (terminated in its memory), or none.
      const std::uint32_t offset = in.Next(2) % (sizeof g_memory / 2 - 1);
      node->value.string = (in.Next(1) & 3) ? reinterpret_cast<char16_t*>(g_memory) + offset : nullptr;
    } else if (cls == 5022) {
      node->value.binary.count = std::int16_t(in.Next(2));
      node->value.binary.bytes = (in.Next(1) & 3) ? g_memory : nullptr;
    } else {
      for (unsigned char& byte : reinterpret_cast<unsigned char(&)[sizeof node->value]>(node->value))
        byte = std::uint8_t(in.Next(1));
    }
    nodes.push_back(node);
  }
  // Links: mostly in order, sometimes back to an earlier node (a loop) or cut short.
  for (int i = 0; i < count; ++i) {
    const std::uint32_t choice = in.Next(1);
    if (i + 1 < count && choice < 200)
      nodes[size_t(i)]->next = nodes[size_t(i + 1)];
    else if (choice >= 240)
      nodes[size_t(i)]->next = nodes[choice % size_t(i + 1)];
  }
  kvt_resbufW* chain = nodes.front();

  kvt_resbufW* copy = nullptr;
  if (kvt_CopyListW(chain, &copy) == KVT_RESULT_OK)
    kvt_FreeListW(copy);
  kvt_resbufA* narrow = kvt_ConvertToAChain(chain);
  if (narrow) {
    kvt_resbufW* wide = kvt_ConvertToWChain(narrow);
    kvt_FreeListW(wide);
    kvt_FreeListA(narrow);
  }
  kvt_resbufA single{};
  if (kvt_ConvertToANode(chain, &single) == KVT_RESULT_OK) {
    // The converted value is the interface's: a text or chunk it made goes back through a node.
    kvt_resbufA* holder = kvt_NewResBufA(single.restype);
    if (holder) {
      holder->value = single.value;
      kvt_FreeListA(holder);
    }
  }
  OdResBufPtr engine;
  if (KVTChain::ToEngine(chain, engine, nullptr) == KVT_RESULT_OK) {
    kvt_resbufW* back = nullptr;
    KVTChain::FromEngine(engine.get(), &back, true, true);
    kvt_FreeListW(back);
  }
  // Freeing: the interface's nodes go, the add-on's are refused (and stay the add-on's).
  for (kvt_resbufW* node : nodes)
    node->next = nullptr;
  for (kvt_resbufW* node : nodes)
    if (KVTMemory::Owns(node, KVTMemory::Kind::NodeW)) {
      if (KVTChain::ValueClass(node->restype) == 5005 || KVTChain::ValueClass(node->restype) == 5022)
        std::memset(&node->value, 0, sizeof node->value);
      kvt_FreeListW(node);
    } else {
      kvt_FreeListW(node);
    }
  CFxAPI::SetActive(nullptr);
  return 0;
}
