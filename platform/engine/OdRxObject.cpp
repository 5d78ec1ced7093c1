/*
 * Root behaviour of engine objects (class identity, casts, cloning, default comparison) and the
 * engine's memory functions. A cast climbs the queryX overrides from the most derived class up to
 * the one here, which tries protocol extensions last. The memory functions put a header before
 * each block, so a block goes back to the allocator that made it.
 */
#include "OdRxObject.h"
#include "OdRxAlloc.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include <cstdlib>
#include <QCoreApplication>

OdRxClass* OdRxObject::g_pDesc = nullptr;

OdRxObject::~OdRxObject() = default;

OdRxClass* OdRxObject::desc()
{
  return g_pDesc;
}

OdRxClass* OdRxObject::isA() const
{
  return g_pDesc;
}

OdRxObject* OdRxObject::queryX(const OdRxClass* cls) const
{
  if (!cls)
    return nullptr;
  if (cls == g_pDesc) {
    OdRxObject* self = const_cast<OdRxObject*>(this);
    self->addRef();
    return self;
  }
  // Reached when no class on the way up matched. isA is virtual, so the extension search starts
  // from the object's actual class.
  if (const OdRxClass* own = isA()) {
    OdRxObjectPtr ext = own->getX(cls);
    // detach hands the reference to the caller, who must release it, just as in the branch above.
    if (!ext.isNull())
      return ext.detach();
  }
  return nullptr;
}

OdRxObjectPtr OdRxObject::x(const OdRxClass* cls) const
{
  OdRxObject* q = queryX(cls);
  if (!q)
    throw OdError_NotThatKindOfClass(isA(), cls);
  // queryX has already added the reference, so it is attached without adding another.
  return OdRxObjectPtr(q, kOdRxObjAttach);
}

bool OdRxObject::isKindOf(const OdRxClass* cls) const
{
  const OdRxClass* own = isA();
  return own && cls && own->isDerivedFrom(cls);
}

OdRxObjectPtr OdRxObject::clone() const
{
  const OdRxClass* own = isA();
  if (!own)
    throw OdError(eNotInitializedYet);
  // Both calls depend on the actual class: create makes an object of it, and its copyFrom override
  // fills that object.
  OdRxObjectPtr copy = own->create();
  copy->copyFrom(this);
  return copy;
}

void OdRxObject::copyFrom(const OdRxObject* other)
{
  // A class with contents overrides this; copying nothing would pass an empty copy off as a
  // real one.
  if (other == this)
    return;
  throw OdError(eNotApplicable, OdString(QCoreApplication::translate("OdError", "Objects of class %1 cannot be copied")
                                           .arg(isA() ? isA()->name().qstr() : QStringLiteral("?"))));
}

OdRx::Ordering OdRxObject::comparedTo(const OdRxObject*) const
{
  return OdRx::kNotOrderable;
}

bool OdRxObject::isEqualTo(const OdRxObject* other) const
{
  return other == this;
}

void OdRxObject::rxInit()
{
  // The root has no parent and no pseudo-constructor, so it registers itself directly.
  g_pDesc = odrxRegisterClass("OdRxObject", nullptr, nullptr, 0, 0, 0, "", "");
}

void OdRxObject::rxUninit()
{
  odrxUnregisterClass(g_pDesc);
  g_pDesc = nullptr;
}

void odrxThrowNotThatKindOfClass(const OdRxObject* obj, const OdRxClass* cls)
{
  throw OdError_NotThatKindOfClass(obj ? obj->isA() : nullptr, cls);
}

OdRxObject* odrxQueryX(const OdRxObject* obj, const OdRxClass* cls)
{
  return obj ? obj->queryX(cls) : nullptr;
}

OdRxObjectPtr odrxCreateInstance(const OdRxClass* cls)
{
  if (!cls)
    throw OdError(eNotInitializedYet);
  return cls->create();
}

namespace {
void* libcAllocate(void*, size_t size) { return std::malloc(size); }
void libcRelease(void*, void* block) { std::free(block); }
const OdRxAllocator kLibcAllocator{&libcAllocate, &libcRelease, nullptr};
std::atomic<const OdRxAllocator*> g_allocator{&kLibcAllocator};

// Every block of odrxAlloc starts with the allocator it came from and its size.
struct alignas(std::max_align_t) AllocHeader
{
  // Blocks outlive a change of allocator, so an OdRxAllocator must stay valid until every block
  // made with it is freed.
  const OdRxAllocator* from;
  // The size the caller asked for, without the header.
  size_t size;
};
} // namespace

void odrxSetAllocator(const OdRxAllocator* allocator) { g_allocator = allocator ? allocator : &kLibcAllocator; }

const OdRxAllocator* odrxAllocator() { return g_allocator.load(); }

void* odrxAlloc(size_t size)
{
  // Read once, so the allocator recorded in the header is the one used even if another is
  // installed meanwhile.
  const OdRxAllocator* from = g_allocator.load();
  // Keeps the sum below from wrapping round to a small block.
  if (size > size_t(-1) - sizeof(AllocHeader))
    throw OdError(eOutOfMemory);
  // With a 16-byte header, a request for 100 bytes asks for 116; a request for 0 still gets one
  // byte after the header.
  void* p = from->allocate(from->context, sizeof(AllocHeader) + (size ? size : 1));
  if (!p)
    throw OdError(eOutOfMemory);
  AllocHeader* header = static_cast<AllocHeader*>(p);
  header->from = from;
  header->size = size;
  return header + 1;
}

void* odrxRealloc(void* p, size_t newSize, size_t)
{
  if (!p)
    return odrxAlloc(newSize);
  // Allocated before the old block is freed, so a failure leaves the old block intact. The block
  // always moves, even when shrinking.
  void* q = odrxAlloc(newSize);
  const AllocHeader* old = static_cast<AllocHeader*>(p) - 1;
  // The recorded size is used and the caller's old size ignored: going from 100 to 40 bytes copies
  // 40, to 200 copies 100.
  std::memcpy(q, p, old->size < newSize ? old->size : newSize);
  odrxFree(p);
  return q;
}

void odrxFree(void* p)
{
  if (!p)
    return;
  // Steps back to the header, so only pointers obtained from odrxAlloc or odrxRealloc may be
  // passed.
  AllocHeader* header = static_cast<AllocHeader*>(p) - 1;
  header->from->release(header->from->context, header);
}
