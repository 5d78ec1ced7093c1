// libFuzzer target: selection filters as an add-on or a script hands them, made from the fuzz
// bytes: items of any code with values of the code's class, -4 operators from the language
// and beside it (groups opened and never closed, closers of the wrong kind, nesting far past
// the limit, triples), application tests with and without their pattern; each evaluated
// against the data of a line and of a polyline. Every evaluation ends: a match, no match, or
// one of the language's error numbers.
#include "KVTChains.h"
#include "KVTFilter.h"

#include <QString>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

struct Reader
{
  const std::uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  std::uint32_t Next(int bytes)
  {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value = (value << 8) | (at < size ? data[at++] : 0u);
    return value;
  }
};

const char* const kTokens[] = {"*",    "=",    "!=",   "/=",   "<>",   ">",     "<",     "<=",   "=<",   "=>",
                               ">=",   "&",    "&=",   "|",    "^=",   "<AND",  "AND>",  "<OR",  "OR>",  "<XOR",
                               "XOR>", "<NOT", "NOT>", "<and", ">,<,*", "=,=,=", ">=,<,", "",     "<ANDAND", "*,*,*,*"};
const char* const kTexts[] = {"LINE", "line", "L*", "~LINE", "0", "WALLS", "*", "A*,B?", "[a-z]#", "`*", "", "BYLAYER"};
const int kCodes[] = {0, 1, 6, 8, 10, 11, 39, 40, 62, 70, 90, 100, 210, 330, 1000, 1001, 1010, 1040, 1070, 1071, -3, -4};

kvt_resbufW* Node(int code, Reader& in)
{
  kvt_resbufW* node = KVTChain::NewW(code);
  if (!node)
    return nullptr;
  switch (KVTChain::ValueClass(code)) {
  case 5005: {
    const char* text = code == -4 ? kTokens[in.Next(1) % std::size(kTokens)] : kTexts[in.Next(1) % std::size(kTexts)];
    KVTChain::SetText(node, QString::fromLatin1(text));
    break;
  }
  case 5003:
    node->value.int16 = std::int16_t(in.Next(2));
    break;
  case 5010:
    node->value.int32 = std::int32_t(in.Next(4));
    break;
  case 5009:
    for (double& v : node->value.point)
      v = double(std::int8_t(in.Next(1)));
    break;
  case 5022:
    break; // an empty chunk
  default:
    node->value.real = double(std::int8_t(in.Next(1)));
    break;
  }
  return node;
}

kvt_resbufW* Data(bool line)
{
  KVTChain::Builder<kvt_resbufW> data;
  auto text = [&](int code, const char* value) {
    kvt_resbufW* n = KVTChain::NewW(code);
    KVTChain::SetText(n, QString::fromLatin1(value));
    data.Link(n);
  };
  auto point = [&](int code, double x, double y) {
    kvt_resbufW* n = KVTChain::NewW(code);
    n->value.point[0] = x;
    n->value.point[1] = y;
    data.Link(n);
  };
  text(0, line ? "LINE" : "LWPOLYLINE");
  text(8, line ? "WALLS" : "0");
  kvt_resbufW* flags = KVTChain::NewW(line ? 62 : 70);
  flags->value.int16 = 1;
  data.Link(flags);
  point(10, 0, 0);
  point(10, 3, 4);
  if (line) {
    data.Link(KVTChain::NewW(-3));
    text(1001, "ALPHA");
    text(1000, "x");
  }
  return data.Take();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size)
{
  Reader in{bytes, size};
  KVTChain::Builder<kvt_resbufW> filter;
  // Up to 4096 items: enough to nest four times past the limit.
  for (int count = 0; in.More() && count < 4096; ++count) {
    const std::uint32_t choice = in.Next(1);
    int code;
    if (choice < 200)
      code = kCodes[choice % std::size(kCodes)];
    else if (choice < 240)
      code = -4; // more operators
    else
      code = std::int16_t(in.Next(2)); // any code at all
    if (choice >= 250) {
      // A run of openers.
      const int run = int(in.Next(2) % 1200);
      for (int i = 0; i < run; ++i) {
        kvt_resbufW* opener = KVTChain::NewW(-4);
        KVTChain::SetText(opener, QStringLiteral("<OR"));
        filter.Link(opener);
      }
      continue;
    }
    if (kvt_resbufW* node = Node(code, in))
      filter.Link(node);
  }
  kvt_resbufW* chain = filter.Take();
  for (bool line : {true, false}) {
    kvt_resbufW* data = Data(line);
    int errorNumber = -1;
    const bool matches = KVTFilter::Matches(chain, data, &errorNumber);
    static const int kKnown[] = {0, 36, 38, 41, 42, 43};
    if (std::find(std::begin(kKnown), std::end(kKnown), errorNumber) == std::end(kKnown) ||
        (matches && errorNumber != 0))
      std::abort();
    KVTChain::Free(data);
  }
  KVTChain::Free(chain);
  return 0;
}
