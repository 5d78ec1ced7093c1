/*
 * Builds, measures, copies, converts and frees linked chains of wide and narrow nodes, and
 * translates wide chains to and from the engine's OdResBuf chains. Templates in the unnamed
 * namespace hold the logic common to both widths, and the KVTChain functions choose the width.
 * ValueClass tells from a node's code which member of its value is in use, so copying and freeing
 * depend on restype matching what the node holds. New chains grow in a Builder, which lets a
 * failure part way free what was made so far.
 */
#include "KVTChains.h"

#include <exception>

#include "KVTMemory.h"
#include "KVTNames.h"
#include "KVTText.h"
#include "OdDbObjectId.h"
#include "OdDxfCode.h"
#include "OdDbHandle.h"
#include "OdError.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"

#include <cstring>
#include <exception>

namespace {

using KVTMemory::Kind;

constexpr int kNoMemory = -5000;

// Gives the tag that nodes of each width are allocated under; FreeChain passes the same tag when
// it claims a node, so the two must agree.
template <class Node> constexpr Kind NodeKind();
template <> constexpr Kind NodeKind<kvt_resbufW>() { return Kind::NodeW; }
template <> constexpr Kind NodeKind<kvt_resbufA>() { return Kind::NodeA; }
template <class Node> constexpr Kind StringKind();
template <> constexpr Kind StringKind<kvt_resbufW>() { return Kind::StringW; }
template <> constexpr Kind StringKind<kvt_resbufA>() { return Kind::StringA; }

bool IsStringClass(int valueClass)
{
  // ValueClass returns codes above 2000 unchanged, so a node whose restype is itself 5005 or 5023
  // counts as text too.
  return valueClass == 5005 || valueClass == 5023;
}

template <class Node>
int LengthOf(const Node* chain)
{
  // Floyd's walk: a loop is found without remembering the nodes. A node freed before is never
  // followed: the chain is refused as a loop is.
  if (chain && KVTMemory::WasFreed(chain))
    return -1;
  const Node* slow = chain;
  const Node* fast = chain;
  int n = 0;
  // Each pass moves fast two links and slow one, while n counts the links fast takes, the last one
  // to null included. For nodes A, B, C the first pass leaves fast on C with n at 2, and the next
  // step reaches null with n at 3, the length. A null chain skips the loop and gives 0.
  while (fast) {
    fast = fast->next;
    ++n;
    if (!fast)
      break;
    if (KVTMemory::WasFreed(fast))
      return -1;
    fast = fast->next;
    ++n;
    slow = slow->next;
    if (fast && (fast == slow || KVTMemory::WasFreed(fast)))
      return -1;
    if (n > KVTChain::kMaxNodes)
      return -1;
  }
  // Checked again because the break above skips the test inside the loop: a chain of 1000001 nodes
  // passes that test at 1000000 and then breaks out with n one over the limit.
  return n > KVTChain::kMaxNodes ? -1 : n;
}

template <class Node>
Node* NewNode(int type)
{
  // Only restype is set here. The cleared next link and value have to come from the allocation,
  // since Builder::Link does not end the chain itself and a failed copy frees nodes whose value
  // was not yet written.
  auto* node = static_cast<Node*>(KVTMemory::Allocate(NodeKind<Node>(), sizeof(Node)));
  if (node)
    node->restype = std::int16_t(type);
  return node;
}

// Frees what a node made here holds (its string or chunk), not the node.
template <class Node>
void FreeValue(Node* node)
{
  // The class is settled before any pointer is read, because a node of another class holds a
  // number, point or name there that must not be released as an allocation.
  const int cls = KVTChain::ValueClass(node->restype);
  if (IsStringClass(cls) || node->restype == -4 || node->restype == -5) {
    if (node->value.string)
      KVTMemory::Release(node->value.string, StringKind<Node>());
    node->value.string = nullptr;
  } else if (cls == 5022) {
    if (node->value.binary.bytes)
      KVTMemory::Release(node->value.binary.bytes, Kind::Block);
    node->value.binary.bytes = nullptr;
    node->value.binary.count = 0;
  }
}

template <class Node>
bool SetBinaryOf(Node* node, const void* bytes, int count)
{
  // The upper limit of 32767 is also the largest 16-bit signed number, so the narrowing of count
  // below loses nothing. A null pointer is accepted only together with a count of zero, which then
  // owns no memory.
  if (count < 0 || count > KVTChain::kMaxChunk || (count > 0 && !bytes))
    return false;
  node->value.binary.count = std::int16_t(count);
  // An earlier chunk is overwritten without being released, so the node must not own one on entry.
  node->value.binary.bytes = nullptr;
  if (count == 0)
    return true;
  auto* copy = static_cast<unsigned char*>(KVTMemory::Allocate(Kind::Block, std::size_t(count) + 1));
  if (!copy)
    return false;
  std::memcpy(copy, bytes, std::size_t(count));
  node->value.binary.bytes = copy;
  return true;
}

template <class Node>
int FreeChain(Node* chain)
{
  Node* node = chain;
  int walked = 0;
  while (node) {
    if (++walked > KVTChain::kMaxNodes)
      return KVT_RESULT_ERROR;
    // The claim comes before any other read of the node, since a foreign or freed pointer must not
    // be followed. A negative answer means the node is not ours to free, zero means it is pinned,
    // and a positive one means this call now has to free it.
    const int taken = KVTMemory::TakeUnpinned(node, NodeKind<Node>());
    if (taken < 0)
      return KVT_RESULT_ERROR;
    // Read now because the node may be gone by the time the walk moves on.
    Node* next = node->next;
    if (taken == 0) {
      // A node of a cached chain: it stays, cut off from the unpinned part after it.
      if (next && KVTMemory::PinCount(next) == 0)
        node->next = nullptr;
    } else {
      // The value goes first, as finding it needs the node's restype and pointers.
      FreeValue(node);
      KVTMemory::FreeTaken(node);
    }
    node = next;
  }
  return KVT_RESULT_OK;
}

// Copies the value of src (any width) into dst, converting texts.
template <class From, class To>
bool CopyValue(const From* src, To* dst)
{
  const int cls = KVTChain::ValueClass(src->restype);
  if (IsStringClass(cls) || src->restype == -4 || src->restype == -5) {
    // Cleared first so that a null source string stays null in the copy and counts as success, not
    // as a failed allocation.
    dst->value.string = nullptr;
    if (!src->value.string)
      return true;
    return KVTChain::SetText(dst, KVTChain::Text(src));
  }
  if (cls == 5022) {
    dst->value.binary.count = 0;
    dst->value.binary.bytes = nullptr;
    return SetBinaryOf(dst, src->value.binary.bytes, src->value.binary.count);
  }
  // Copies the smaller of the two value sizes, so neither side is overrun when the widths differ.
  // Texts and chunks have to be handled before this point: a plain copy would leave two nodes
  // owning one allocation.
  std::memcpy(&dst->value, &src->value, sizeof(dst->value) < sizeof(src->value) ? sizeof(dst->value) : sizeof(src->value));
  return true;
}

template <class Node>
int CopyChain(const Node* source, Node** copy)
{
  if (!copy)
    return KVT_RESULT_ERROR;
  *copy = nullptr;
  // An empty source is an error here, unlike in ToEngine, and the length check guarantees that the
  // loop below ends.
  if (!source || LengthOf(source) < 0)
    return KVT_RESULT_ERROR;
  KVTChain::Builder<Node> out;
  for (const Node* node = source; node; node = node->next) {
    Node* made = NewNode<Node>(node->restype);
    if (!made) {
      KVTChain::Free(out.Take());
      return kNoMemory;
    }
    // Linked before its value is filled, so that a failed CopyValue frees this node along with the
    // earlier ones.
    out.Link(made);
    if (!CopyValue(node, made)) {
      KVTChain::Free(out.Take());
      // A refused chunk is the caller's fault, a failed copy a shortage.
      return KVTChain::ValueClass(node->restype) == 5022 && node->value.binary.count < 0 ? KVT_RESULT_ERROR : kNoMemory;
    }
  }
  *copy = out.Take();
  return KVT_RESULT_OK;
}

template <class From, class To>
To* ConvertChain(const From* chain)
{
  if (!chain || LengthOf(chain) < 0)
    return nullptr;
  KVTChain::Builder<To> out;
  for (const From* node = chain; node; node = node->next) {
    To* made = NewNode<To>(node->restype);
    // The comma links the node before copying its value, so the cleanup covers it; a null node
    // stops the test before Link is reached.
    if (!made || (out.Link(made), !CopyValue(node, made))) {
      KVTChain::Free(out.Take());
      return nullptr;
    }
  }
  return out.Take();
}

} // namespace

namespace KVTChain {

int ValueClass(int code)
{
  if (code == -1 || code == -2)
    return 5006;
  if (code == -4 || code == -5 || code == -10)
    return 5005;
  if (code < 0)
    return code;
  // Numbers this high are taken as value classes already and stand for themselves.
  if (code > 2000)
    return code;
  // These two must come before the general rule for codes above 1000, which would class 1004 like
  // 4 as a string (5005) and 1071 like 71 as 5003.
  if (code == 1004)
    return 5022;
  if (code == 1071)
    return 5010;
  if (code > 1000) {
    // A code above 1000 takes the class of the code 1000 lower: 1040 looks up 40 and gives 5001.
    // When the lower code has no class and returns itself, the original is returned instead, so
    // 1080 gives 1080 and not 80.
    const int base = ValueClass(code - 1000);
    return base == code - 1000 ? code : base;
  }
  struct Range { int first, last, cls; };
  // A class of 0 marks a range whose codes stand for themselves, so 85 gives 85, the same result
  // as for a code that falls in no range.
  static constexpr Range kRanges[] = {
    {0, 9, 5005},     {10, 19, 5009},   {20, 49, 5001},   {50, 59, 5004},   {60, 79, 5003},
    {80, 89, 0},      {90, 99, 5010},   {100, 109, 5005}, {110, 139, 5009}, {140, 159, 5001},
    {160, 179, 5003}, {180, 209, 0},    {210, 239, 5009}, {240, 269, 0},    {270, 299, 5003},
    {300, 309, 5005}, {310, 319, 5022}, {320, 369, 5006}, {370, 389, 5003}, {390, 399, 5006},
    {400, 409, 5003}, {410, 419, 5005}, {420, 427, 5010}, {428, 429, 0},    {430, 437, 5005},
    {438, 439, 0},    {440, 447, 5010}, {448, 449, 0},    {450, 459, 5010}, {460, 469, 5001},
    {470, 479, 5005}, {480, 899, 0},    {900, 909, 5005}, {910, 919, 5009}, {920, 949, 5001},
    {950, 959, 0},    {960, 979, 5003}, {980, 998, 0},    {999, 1000, 5005},
  };
  for (const Range& r : kRanges)
    if (code >= r.first && code <= r.last)
      return r.cls == 0 ? code : r.cls;
  return code;
}

bool IsValueless(int valueClass)
{
  switch (valueClass) {
  // The -3 is a code, not a class number: ValueClass hands negative codes without a class back
  // unchanged.
  case 5000: case 5014: case 5016: case 5017: case 5018: case 5019: case 5021: case -3:
    return true;
  default:
    return false;
  }
}

int Length(const kvt_resbufW* chain) { return LengthOf(chain); }
int Length(const kvt_resbufA* chain) { return LengthOf(chain); }
kvt_resbufW* NewW(int type) { return NewNode<kvt_resbufW>(type); }
kvt_resbufA* NewA(int type) { return NewNode<kvt_resbufA>(type); }

// Replaces the string pointer without releasing an earlier string, so the node must not own one on
// entry.
bool SetText(kvt_resbufW* node, const QString& text)
{
  node->value.string = KVTText::NewStringW(text);
  return node->value.string != nullptr;
}

bool SetText(kvt_resbufA* node, const QString& text)
{
  node->value.string = KVTText::NewStringA(text);
  return node->value.string != nullptr;
}

bool SetBinary(kvt_resbufW* node, const void* bytes, int count) { return SetBinaryOf(node, bytes, count); }
bool SetBinary(kvt_resbufA* node, const void* bytes, int count) { return SetBinaryOf(node, bytes, count); }
QString Text(const kvt_resbufW* node) { return node ? KVTText::FromW(node->value.string) : QString(); }
QString Text(const kvt_resbufA* node) { return node ? KVTText::FromA(node->value.string) : QString(); }

int Free(kvt_resbufW* chain) { return FreeChain(chain); }
int Free(kvt_resbufA* chain) { return FreeChain(chain); }
int Copy(const kvt_resbufW* source, kvt_resbufW** copy) { return CopyChain(source, copy); }
int Copy(const kvt_resbufA* source, kvt_resbufA** copy) { return CopyChain(source, copy); }

// The type and value of out are overwritten without freeing what it held, so it must own no string
// or chunk on entry. Every failure, a shortage of memory included, comes back as KVT_RESULT_ERROR.
int ToWide(const kvt_resbufA* node, kvt_resbufW* out)
{
  if (!node || !out)
    return KVT_RESULT_ERROR;
  out->restype = node->restype;
  return CopyValue(node, out) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int ToNarrow(const kvt_resbufW* node, kvt_resbufA* out)
{
  if (!node || !out)
    return KVT_RESULT_ERROR;
  out->restype = node->restype;
  return CopyValue(node, out) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

kvt_resbufW* ToWide(const kvt_resbufA* chain) { return ConvertChain<kvt_resbufA, kvt_resbufW>(chain); }
kvt_resbufA* ToNarrow(const kvt_resbufW* chain) { return ConvertChain<kvt_resbufW, kvt_resbufA>(chain); }

int ToEngine(const kvt_resbufW* chain, OdResBufPtr& out, const OdDbDatabase* database,
             const SelectionSetResolver& selectionSets)
{
  // Cleared at once and set again only after the last node, so a failed conversion leaves no
  // partial chain in out. A null chain succeeds with out null.
  out = OdResBufPtr();
  if (!chain)
    return KVT_RESULT_OK;
  if (Length(chain) < 0)
    return KVT_RESULT_ERROR;
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const kvt_resbufW* node = chain; node; node = node->next) {
    const int code = node->restype;
    // Nodes of this code are dropped, so a chain made only of them succeeds with out null.
    if (code == 999)
      continue;
    const int cls = ValueClass(code);
    // The class says where the add-on's node keeps its value and the type says what the engine
    // expects under that code. Both must agree for rb to be made; otherwise it stays null and ends
    // the conversion below.
    const OdDxfCode::Type type = OdDxfCode::_getType(code);
    OdResBufPtr rb;
    if (IsValueless(cls)) {
      rb = OdResBuf::newRb(code);
    } else if (cls == 5001 || cls == 5004 || cls == 5008) {
      if (type == OdDxfCode::Double || type == OdDxfCode::Angle)
        rb = OdResBuf::newRb(code, node->value.real);
    } else if (cls == 5002) {
      if (type == OdDxfCode::Point)
        rb = OdResBuf::newRb(code, OdGePoint2d(node->value.point[0], node->value.point[1]));
    } else if (cls == 5003) {
      switch (type) {
      case OdDxfCode::Bool: rb = OdResBuf::newRb(code, node->value.int16 != 0); break;
      case OdDxfCode::Integer8:
      case OdDxfCode::Integer16: rb = OdResBuf::newRb(code, OdInt16(node->value.int16)); break;
      case OdDxfCode::Integer32: rb = OdResBuf::newRb(code, OdInt32(node->value.int16)); break;
      default: break;
      }
    } else if (cls == 5005) {
      if (type == OdDxfCode::Name || type == OdDxfCode::String || type == OdDxfCode::LayerName)
        rb = OdResBuf::newRb(code, OdString(Text(node)));
      else if (type == OdDxfCode::Handle) {
        rb = OdResBuf::newRb(code);
        rb->setHandleText(OdString(Text(node)));
      }
    } else if (cls == 5006) {
      if (OdDxfCode::isObjectIdType(type)) {
        OdDbObjectId id;
        if (!KVTNames::Resolve(node->value.name, id, database))
          return KVT_RESULT_ERROR;
        rb = OdResBuf::newRb(code);
        rb->setObjectId(id);
      }
    } else if (cls == 5007) {
      // A set the add-on holds goes to the engine as the set of its members, under the code.
      if (selectionSets) {
        const OdRxObjectPtr set = selectionSets(node->value.name);
        if (!set.isNull()) {
          rb = OdResBuf::newRb(code);
          rb->setRxObject(set.get());
        }
      }
    } else if (cls == 5009) {
      if (type == OdDxfCode::Point)
        rb = OdResBuf::newRb(code, OdGePoint3d(node->value.point[0], node->value.point[1], node->value.point[2]));
    } else if (cls == 5010) {
      if (type == OdDxfCode::Integer32)
        rb = OdResBuf::newRb(code, OdInt32(node->value.int32));
    } else if (cls == 5022) {
      const int count = node->value.binary.count;
      // A null pointer is allowed only for an empty chunk; a negative count is refused before it
      // can reach QByteArray.
      if (type == OdDxfCode::BinaryChunk && count >= 0 && (count == 0 || node->value.binary.bytes)) {
        rb = OdResBuf::newRb(code);
        rb->setBytes(QByteArray(reinterpret_cast<const char*>(node->value.binary.bytes), count));
      }
    }
    // A value that does not fit the code's engine type (a real under a text code, a selection
    // set that is not known, a code the engine does not know) fails the whole conversion.
    if (rb.isNull())
      return KVT_RESULT_ERROR;
    if (tail)
      tail->setNext(rb.get());
    else
      head = rb;
    // A plain pointer that owns nothing: the nodes live on through head and the links set by
    // setNext.
    tail = rb.get();
  }
  out = head;
  return KVT_RESULT_OK;
}

// The object a handle buffer holds instead of the handle's text; the null id for a text.
static OdDbObjectId HandleObject(const OdResBuf* rb)
{
  try {
    // The engine throws when the buffer holds no object. Here that just means the handle is kept
    // as text, so the error is caught instead of ending the whole conversion.
    return rb->getObjectId();
  } catch (const OdError&) {
    return OdDbObjectId();
  }
}

int FromEngine(const OdResBuf* chain, kvt_resbufW** out, bool withExtendedData, bool markExtendedData)
{
  if (!out)
    return KVT_RESULT_ERROR;
  *out = nullptr;
  Builder<kvt_resbufW> made;
  // A value that is not of its code's kind makes the engine throw: what was made goes then.
  struct FreeOnThrow
  {
    Builder<kvt_resbufW>& made;
    // Remembers how many exceptions were already under way, so a call made during another
    // unwinding frees the chain only for an exception of its own.
    const int pending = std::uncaught_exceptions();
    ~FreeOnThrow()
    {
      // On normal returns this is skipped, and made has been emptied by Take in any case, so the
      // chain is not freed twice.
      if (std::uncaught_exceptions() > pending)
        Free(made.Take());
    }
  } freeOnThrow{made};
  bool marked = false;
  auto fail = [&](int result) {
    Free(made.Take());
    return result;
  };
  for (const OdResBuf* rb = chain; rb; rb = rb->next()) {
    const int code = rb->restype();
    if (code >= 1001 && code <= 1999) {
      // Without extended data the conversion stops at the first such code, and whatever follows it
      // in the chain is left out as well.
      if (!withExtendedData)
        break;
      // The flag limits the added -3 node to one, placed directly before the first extended data
      // code.
      if (markExtendedData && !marked) {
        kvt_resbufW* mark = NewW(-3);
        if (!mark)
          return fail(kNoMemory);
        made.Link(mark);
        marked = true;
      }
    }
    if (code == -3 && !withExtendedData)
      break;
    kvt_resbufW* node = NewW(code);
    if (!node)
      return fail(kNoMemory);
    made.Link(node);
    if (IsValueless(ValueClass(code)) && !rb->hasValue())
      continue;
    // Object ids are handled ahead of the switch because they are written as entity names in the
    // node, not as a value of one of the types below.
    if (OdDxfCode::isObjectId(code)) {
      KVTNames::NameOf(rb->getObjectId(), node->value.name);
      continue;
    }
    bool ok = true;
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
      ok = SetText(node, rb->getString().qstr());
      break;
    case OdDxfCode::Bool:
      node->value.int16 = rb->getBool() ? 1 : 0;
      break;
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
      node->value.int16 = rb->getInt16();
      break;
    case OdDxfCode::Integer32:
      node->value.int32 = rb->getInt32();
      break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      node->value.real = rb->getDouble();
      break;
    case OdDxfCode::Point: {
      const OdGePoint3d p = rb->getPoint3d();
      node->value.point[0] = p.x;
      node->value.point[1] = p.y;
      node->value.point[2] = p.z;
      break;
    }
    case OdDxfCode::BinaryChunk: {
      const QByteArray bytes = rb->getBytes();
      // The size is compared before it is narrowed to int, so an oversized chunk is refused rather
      // than cut short.
      ok = bytes.size() <= kMaxChunk && SetBinary(node, bytes.constData(), int(bytes.size()));
      break;
    }
    case OdDxfCode::Handle: {
      node->restype = std::int16_t(code);
      // An object's filer gives its own handle as the object itself when it is in a drawing.
      const OdDbObjectId id = rb->hasValue() && rb->restype() == code ? HandleObject(rb) : OdDbObjectId();
      // A known object supplies the handle text itself; the buffer's own text is read only when
      // there is no object.
      ok = SetText(node, id.isNull() ? rb->getHandleText().qstr() : id.getHandle().ascii().qstr());
      break;
    }
    default:
      // A type without a case is accepted only for a class that carries no value. Otherwise the
      // node would go out with a zeroed value in place of the real one.
      if (!IsValueless(ValueClass(code)))
        return fail(KVT_RESULT_ERROR);
      break;
    }
    if (!ok)
      return fail(KVT_RESULT_ERROR);
  }
  *out = made.Take();
  return KVT_RESULT_OK;
}

} // namespace KVTChain
