/*
 * Holds one typed value per buffer and links buffers into chains through counted pointers. m_type
 * is the caller's code, while m_kind records which sort of value was stored and so which field
 * counts. The getters go by m_kind: they convert between some kinds, give an empty or zero value
 * for kNone, and otherwise end in wrongKind, which throws. The newRb functions build buffers in
 * memory blocks recycled per thread. Other methods splice, measure and copy chains, whereas
 * comparison looks at a single buffer.
 */
#include "OdResBuf.h"
#include "OdStaticThreadLocal.h"
#include "OdDbObjectId.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <cstddef>
#include <new>
#include <QCoreApplication>

ODRX_CONS_DEFINE_MEMBERS(OdResBuf, OdRxObject)

namespace {
// Result buffers are made and dropped by the thousand while a script runs (each token, answer
// and result is one): each thread keeps the blocks of a few dropped ones for the next ones
// rather than handing every block back to the heap. A block may be dropped on another thread
// than made it; it is plain heap memory either way. The engine's library is loaded with the
// program, so its thread-local data can sit in the threads' static blocks (reached without a
// call).
struct FreeBlocks
{
  // The block dropped last; each free block stores the address of the next one in its own first
  // bytes.
  void* head = nullptr;
  int count = 0;
  bool registered = false;   // the release at the thread's end is registered
  bool closed = false;       // the thread is ending: blocks go straight back to the heap
};
OD_STATIC_THREAD_LOCAL FreeBlocks t_freeBlocks;
constexpr int kKeptBlocks = 64;

// Hands the kept blocks back to the heap when the thread ends.
struct FreeBlocksRelease
{
  // Empty on purpose: using the thread-local object makes the thread construct it, and that is
  // what schedules its destructor for the thread's end.
  void touch() {}
  ~FreeBlocksRelease()
  {
    FreeBlocks& blocks = t_freeBlocks;
    // Set before the list is emptied, so that buffers destroyed later in the thread's shutdown go
    // to the heap instead of onto a list that nothing would empty again.
    blocks.closed = true;
    while (blocks.head) {
      // The link lies inside the block, so it must be read before the block is released.
      void* next = *static_cast<void**>(blocks.head);
      ::operator delete(blocks.head);
      blocks.head = next;
    }
    blocks.count = 0;
  }
};
thread_local FreeBlocksRelease t_freeBlocksRelease;

class PooledResBuf final : public OdRxObjectImpl<OdResBuf>
{
public:
  static void* operator new(std::size_t size)
  {
    FreeBlocks& blocks = t_freeBlocks;
    // An empty list leads to the heap; that is also the case once the release at the thread's end
    // has run.
    if (size == sizeof(PooledResBuf) && blocks.head) {
      void* block = blocks.head;
      blocks.head = *static_cast<void**>(block);
      --blocks.count;
      return block;
    }
    return ::operator new(size);
  }
  static void operator delete(void* block, std::size_t size)
  {
    FreeBlocks& blocks = t_freeBlocks;
    // The limit bounds what a thread holds on to: with 64 blocks kept, the next one dropped goes
    // back to the heap.
    if (size != sizeof(PooledResBuf) || blocks.closed || blocks.count >= kKeptBlocks) {
      ::operator delete(block);
      return;
    }
    // Done once per thread, at the first block kept; without it the kept blocks would leak when
    // the thread ends.
    if (!blocks.registered) {
      blocks.registered = true;
      t_freeBlocksRelease.touch();
    }
    *static_cast<void**>(block) = blocks.head;
    blocks.head = block;
    ++blocks.count;
  }
};
// A free block needs room for the link written into it.
static_assert(sizeof(PooledResBuf) >= sizeof(void*));
} // namespace

OdResBuf::OdResBuf() = default;

OdResBuf::~OdResBuf()
{
  // Release a long chain one buffer at a time instead of recursively.
  OdResBufPtr n = std::move(m_next);
  // Goes on only while n is held by this pointer alone. Moving its link out first leaves n without
  // a tail when it is destroyed, so destructors do not nest. A buffer with other owners ends the
  // walk and keeps its tail.
  while (!n.isNull() && n->numRefs() == 1) {
    OdResBufPtr following = std::move(n->m_next);
    n = std::move(following);
  }
}

OdResBufPtr OdResBuf::newRb(int restype)
{
  // The pointer takes over the reference the new object starts with instead of adding a second
  // one, which would keep the buffer alive for good.
  OdResBufPtr rb(static_cast<OdResBuf*>(new PooledResBuf()), kOdRxObjAttach);
  rb->m_type = restype;
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, const OdString& value)
{
  OdResBufPtr rb = newRb(restype);
  // setHandleText itself ends in setString, so on either branch the kind becomes kText and
  // getString can read the value.
  if (OdDxfCode::_getType(restype) == OdDxfCode::Handle)
    rb->setHandleText(value);
  else
    rb->setString(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, const OdChar* value)
{
  return newRb(restype, OdString(value));
}

OdResBufPtr OdResBuf::newRb(int restype, const char* value)
{
  return newRb(restype, OdString(value));
}

OdResBufPtr OdResBuf::newRb(int restype, double value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setDouble(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, bool value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setBool(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, OdInt16 value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setInt16(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, OdInt32 value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setInt32(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, OdInt64 value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setInt64(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, const OdGePoint2d& value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setPoint2d(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, const OdGePoint3d& value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setPoint3d(value);
  return rb;
}

OdResBufPtr OdResBuf::newRb(int restype, const OdGeVector3d& value)
{
  OdResBufPtr rb = newRb(restype);
  rb->setVector3d(value);
  return rb;
}

// Throws on every call, which is why getters can end with it and return nothing.
void OdResBuf::wrongKind() const
{
  throw OdError(eInvalidResBuf,
                OdString(QCoreApplication::translate("OdError", "Result buffer of type %1 holds no such value").arg(m_type)));
}

OdString OdResBuf::getString() const
{
  if (m_kind == kText)
    return OdString(m_text);
  if (m_kind == kNone)
    return OdString();
  wrongKind();
}

void OdResBuf::setString(const OdString& value)
{
  // Fields of other kinds keep their old contents; the kind is what makes the getters ignore them.
  m_kind = kText;
  m_text = value.qstr();
}

double OdResBuf::getDouble() const
{
  // A point answers with its x coordinate, and a boolean with 1.0 or 0.0; text, binary data, stubs
  // and objects are refused.
  switch (m_kind) {
  case kReal:
  case kPoint:
    return m_real[0];
  case kInteger:
  case kBoolean:
    return double(m_int);
  case kNone:
    return 0.0;
  default:
    wrongKind();
  }
}

void OdResBuf::setDouble(double value)
{
  m_kind = kReal;
  m_real[0] = value;
  m_real[1] = m_real[2] = 0.0;
}

bool OdResBuf::getBool() const
{
  switch (m_kind) {
  case kBoolean:
  case kInteger:
    return m_int != 0;
  case kReal:
    return m_real[0] != 0.0;
  case kNone:
    return false;
  default:
    wrongKind();
  }
}

void OdResBuf::setBool(bool value)
{
  m_kind = kBoolean;
  m_int = value ? 1 : 0;
}

OdInt64 OdResBuf::getInt64() const
{
  switch (m_kind) {
  case kInteger:
  case kBoolean:
    return m_int;
  case kReal:
    // The fraction is dropped towards zero: 2.9 gives 2 and -2.9 gives -2.
    return OdInt64(m_real[0]);
  case kNone:
    return 0;
  default:
    wrongKind();
  }
}

void OdResBuf::setInt64(OdInt64 value)
{
  m_kind = kInteger;
  m_int = value;
}

OdGePoint2d OdResBuf::getPoint2d() const
{
  // A point stored with three coordinates is accepted and loses its z. The other way round,
  // setPoint2d stores z as 0, so getPoint3d can read its value.
  if (m_kind == kPoint)
    return OdGePoint2d(m_real[0], m_real[1]);
  if (m_kind == kNone)
    return OdGePoint2d();
  wrongKind();
}

void OdResBuf::setPoint2d(const OdGePoint2d& value)
{
  m_kind = kPoint;
  m_real[0] = value.x;
  m_real[1] = value.y;
  m_real[2] = 0.0;
}

OdGePoint3d OdResBuf::getPoint3d() const
{
  if (m_kind == kPoint)
    return OdGePoint3d(m_real[0], m_real[1], m_real[2]);
  if (m_kind == kNone)
    return OdGePoint3d();
  wrongKind();
}

void OdResBuf::setPoint3d(const OdGePoint3d& value)
{
  m_kind = kPoint;
  m_real[0] = value.x;
  m_real[1] = value.y;
  m_real[2] = value.z;
}

OdBinaryData OdResBuf::getBinaryChunk() const
{
  const QByteArray bytes = getBytes();
  return OdBinaryData(reinterpret_cast<const OdUInt8*>(bytes.constData()), OdBinaryData::size_type(bytes.size()));
}

void OdResBuf::setBinaryChunk(const OdBinaryData& value)
{
  setBytes(QByteArray(reinterpret_cast<const char*>(value.asArrayPtr()), qsizetype(value.size())));
}

QByteArray OdResBuf::getBytes() const
{
  if (m_kind == kBinary)
    return m_bytes;
  if (m_kind == kNone)
    return QByteArray();
  wrongKind();
}

void OdResBuf::setBytes(const QByteArray& value)
{
  m_kind = kBinary;
  m_bytes = value;
}

OdString OdResBuf::getHandleText() const
{
  return getString();
}

void OdResBuf::setHandleText(const OdString& hex)
{
  setString(hex);
}

OdDbStub* OdResBuf::getObjectStub() const
{
  if (m_kind == kStub)
    return m_stub;
  if (m_kind == kNone)
    return nullptr;
  wrongKind();
}

void OdResBuf::setObjectStub(OdDbStub* stub)
{
  m_kind = kStub;
  m_stub = stub;
}

OdDbObjectId OdResBuf::getObjectId(OdDbDatabase*) const
{
  return OdDbObjectId(getObjectStub());
}

void OdResBuf::setObjectId(const OdDbObjectId& id)
{
  setObjectStub(id.stub());
}

OdRxObjectPtr OdResBuf::getRxObject() const
{
  if (m_kind == kObject)
    return m_object;
  if (m_kind == kNone)
    return OdRxObjectPtr();
  wrongKind();
}

void OdResBuf::setRxObject(OdRxObject* object)
{
  m_kind = kObject;
  m_object = object;
}

OdResBufPtr OdResBuf::setNext(OdResBuf* next)
{
  // Holding the old tail here keeps it alive while it is unlinked; it then belongs to the caller,
  // and goes away if the result is ignored and nobody else holds it.
  OdResBufPtr previous = m_next;
  m_next = next;
  return previous;
}

OdResBuf* OdResBuf::last()
{
  OdResBuf* rb = this;
  // The chain must not lead back to itself, or this walk would not end.
  while (rb->m_next.get())
    rb = rb->m_next.get();
  return rb;
}

OdResBuf* OdResBuf::insert(OdResBuf* rb)
{
  if (!rb)
    return nullptr;
  // Holds the old tail while the links change. If this chain is A, B and rb heads X, Y, inserting
  // at A gives A, X, Y, B: the tail is joined to the last buffer of rb's chain, not to rb itself.
  OdResBufPtr rest = m_next;
  OdResBufPtr keep(rb);
  m_next = rb;
  rb->last()->m_next = rest;
  return rb;
}

int OdResBuf::chainLength() const
{
  int n = 0;
  for (const OdResBuf* rb = this; rb; rb = rb->m_next.get())
    ++n;
  return n;
}

OdResBufPtr OdResBuf::copyChain() const
{
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const OdResBuf* rb = this; rb; rb = rb->m_next.get()) {
    OdResBufPtr copy = OdRxObjectImpl<OdResBuf>::createObject();
    // copyFrom leaves the link alone, so each copy arrives unlinked and is joined to the tail
    // here.
    copy->copyFrom(rb);
    if (tail)
      tail->m_next = copy;
    else
      head = copy;
    tail = copy.get();
  }
  return head;
}

// Copies the code, the kind and the value fields, but not the place in a chain. A stub or object
// is copied as a pointer, so both buffers then refer to the same one.
void OdResBuf::copyFrom(const OdRxObject* other)
{
  const OdResBuf* rb = dynamic_cast<const OdResBuf*>(other);
  // A null argument fails the cast as well and ends in the same error.
  if (!rb)
    throw OdError_NotThatKindOfClass(other ? other->isA() : nullptr, desc());
  if (rb == this)
    return;
  m_type = rb->m_type;
  m_kind = rb->m_kind;
  m_text = rb->m_text;
  m_bytes = rb->m_bytes;
  std::copy(rb->m_real, rb->m_real + 3, m_real);
  m_int = rb->m_int;
  m_stub = rb->m_stub;
  m_object = rb->m_object;
}

// Compares the code, the kind and that kind's field, without following the chain. Numbers must
// match exactly, with no tolerance, and an integer 1 differs from a real 1.0 or a boolean true
// because the kinds differ. Stubs and objects are equal only when they are the same one.
bool OdResBuf::operator==(const OdResBuf& other) const
{
  if (m_type != other.m_type || m_kind != other.m_kind)
    return false;
  switch (m_kind) {
  case kNone:
    return true;
  case kText:
    return m_text == other.m_text;
  case kReal:
    return m_real[0] == other.m_real[0];
  case kPoint:
    return m_real[0] == other.m_real[0] && m_real[1] == other.m_real[1] && m_real[2] == other.m_real[2];
  case kInteger:
  case kBoolean:
    return m_int == other.m_int;
  case kBinary:
    return m_bytes == other.m_bytes;
  case kStub:
    return m_stub == other.m_stub;
  case kObject:
    return m_object.get() == other.m_object.get();
  }
  return false;
}

bool OdResBuf::isEqualTo(const OdRxObject* other) const
{
  const OdResBuf* rb = dynamic_cast<const OdResBuf*>(other);
  return rb && *this == *rb;
}
