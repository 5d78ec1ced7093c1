// Writes kvt.h: the template with the prototype of every C entry of the operation table
// (KVTSlots.def) in place of its marker. Run by the build: KVTHeaderGenerator <template> <out>.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string Prototypes()
{
  std::ostringstream out;
  auto entry = [&](int slot, const char* ret, const char* name, const char* params) {
    // In C an empty list declares nothing about the arguments: a function without any says so.
    const std::string list = std::string(params) == "()" ? "(void)" : params;
    out << ret << " kvt_" << name << list << "; /* " << slot << " */\n";
  };
#define VX_KVT_ENTRY_C(slot, ret, name, params) entry(slot, #ret, #name, #params);
#define VX_KVT_ENTRY_No(slot, ret, name, params)
#define VX_KVT(slot, owner, name, ret, params, args, exp, fail) VX_KVT_ENTRY_##exp(slot, ret, name, params)
#define VX_KVT_A(slot, owner, name, ret, params, args, exp, fail, target) VX_KVT_ENTRY_##exp(slot, ret, name, params)
#define VX_KVT_VA(slot, owner, name, ret, params, vname, last, fail) entry(slot, #ret, #name, #params);
#define VX_KVT_NAMED(slot, owner, name, cname, ret, params, args, fail) entry(slot, #ret, #cname, #params);
#define VX_KVT_LATER(slot, owner, name)
#include "../KVTSlots.def"
  return out.str();
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::cerr << "usage: KVTHeaderGenerator <template> <output>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "KVTHeaderGenerator: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string header = text.str();
  const std::string marker = "@KVT_PROTOTYPES@";
  const auto at = header.find(marker);
  if (at == std::string::npos) {
    std::cerr << "KVTHeaderGenerator: no " << marker << " in " << argv[1] << "\n";
    return 1;
  }
  header.replace(at, marker.size(), Prototypes());
  // Written only when it changes, so that what includes it is not rebuilt for nothing.
  std::ifstream old(argv[2]);
  std::stringstream previous;
  if (old)
    previous << old.rdbuf();
  if (old && previous.str() == header)
    return 0;
  std::ofstream outFile(argv[2], std::ios::trunc);
  outFile << header;
  return outFile ? 0 : 1;
}
