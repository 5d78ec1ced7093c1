/*
 * Creates, indexes, copies and frees arrays whose elements lie in one zeroed block, with the first
 * dimension varying fastest. SafeArrayCreate checks type, bounds and size, and the other functions
 * rely on those checks when they compute offsets. Reads, writes and whole copies go through
 * copyElement, which duplicates owned texts and variants so that the array and its callers can
 * free theirs separately. Variants may hold arrays in turn, so copying and destroying can recurse
 * through VariantCopy and VariantClear.
 */
#include "OleAuto.h"

#include <cstdlib>
#include <cstring>
#include <new>

std::uint32_t SafeArrayElementSize(VARTYPE vt)
{
  switch (vt) {
  case VT_I2: return sizeof(std::int16_t);
  case VT_I4: return sizeof(std::int32_t);
  case VT_R4: return sizeof(float);
  case VT_R8: return sizeof(double);
  case VT_BSTR: return sizeof(BSTR);
  case VT_BOOL: return sizeof(VARIANT_BOOL);
  case VT_VARIANT: return sizeof(VARIANT);
  case VT_UI1: return sizeof(std::uint8_t);
  case VT_UI2: return sizeof(std::uint16_t);
  default: return 0;
  }
}

std::uint64_t SafeArrayElementCount(const SAFEARRAY* array)
{
  if (!array || array->cDims == 0)
    return 0;
  std::uint64_t count = 1;
  for (std::uint16_t d = 0; d < array->cDims; ++d)
    count *= array->rgsabound[d].cElements;
  return count;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds)
{
  const std::uint32_t size = SafeArrayElementSize(vt);
  if (size == 0 || dims == 0 || dims > kSafeArrayMaxDims || !bounds)
    return nullptr;
  std::uint64_t count = 1;
  for (std::uint32_t d = 0; d < dims; ++d) {
    // Checking after each multiplication keeps the product within 64 bits: it is at most 2^26
    // before being multiplied by less than 2^32. Two dimensions of 65536 give 2^32 and are
    // refused. A dimension of no elements makes the count 0, which is allowed and leaves pvData
    // null.
    count *= bounds[d].cElements;
    if (count > kSafeArrayMaxElements)
      return nullptr;
    // The upper bound must stay a 32-bit index.
    if (std::int64_t(bounds[d].lLbound) + std::int64_t(bounds[d].cElements) - 1 > INT32_MAX)
      return nullptr;
  }
  auto* array = new (std::nothrow) SAFEARRAY{};
  if (!array)
    return nullptr;
  array->cDims = std::uint16_t(dims);
  array->cbElements = size;
  array->vt = vt;
  for (std::uint32_t d = 0; d < dims; ++d)
    array->rgsabound[d] = bounds[d];
  if (count > 0) {
    // The zero bytes matter: they read as null texts and VT_EMPTY variants, which copyElement and
    // clearElements can release before anything has been stored.
    array->pvData = std::calloc(std::size_t(count), size);
    if (!array->pvData) {
      delete array;
      return nullptr;
    }
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::uint32_t elements)
{
  const SAFEARRAYBOUND bound{ elements, lowerBound };
  return SafeArrayCreate(vt, 1, &bound);
}

namespace {

// Releases what the elements own but not the block itself. Freed text pointers stay in it, so the
// block must go right after, as SafeArrayDestroy does.
void clearElements(SAFEARRAY* array)
{
  const std::uint64_t count = SafeArrayElementCount(array);
  if (!array->pvData)
    return;
  if (array->vt == VT_BSTR) {
    auto* texts = static_cast<BSTR*>(array->pvData);
    for (std::uint64_t i = 0; i < count; ++i)
      SysFreeString(texts[i]);
  } else if (array->vt == VT_VARIANT) {
    auto* values = static_cast<VARIANT*>(array->pvData);
    for (std::uint64_t i = 0; i < count; ++i)
      VariantClear(&values[i]);
  }
}

// The element's offset for indexes of every dimension; false outside the bounds.
bool offsetOf(const SAFEARRAY* array, const std::int32_t* indexes, std::uint64_t& offset)
{
  offset = 0;
  // The offset counts elements, not bytes. With bounds 1 to 3 and -1 to 0, indexes {3, 0} become 2
  // and 1, so the offset is 2 * 1 + 1 * 3 = 5, the last of six.
  std::uint64_t stride = 1;
  for (std::uint16_t d = 0; d < array->cDims; ++d) {
    const SAFEARRAYBOUND& b = array->rgsabound[d];
    // Widened first, since INT32_MAX less a negative lower bound would not fit 32 bits.
    const std::int64_t i = std::int64_t(indexes[d]) - b.lLbound;
    if (i < 0 || i >= std::int64_t(b.cElements))
      return false;
    offset += std::uint64_t(i) * stride;
    stride *= b.cElements;
  }
  return true;
}

// For VT_BSTR both pointers address a BSTR variable, not the characters. The target must already
// hold a valid value, since its old text or variant is released.
HRESULT copyElement(VARTYPE vt, void* target, const void* source, std::uint32_t size)
{
  if (vt == VT_BSTR) {
    const BSTR text = *static_cast<const BSTR*>(source);
    BSTR copy = nullptr;
    // The copy is made before the old text is freed, so running out of memory leaves the target
    // unchanged. A null text is copied as null.
    if (text && !(copy = SysAllocStringLen(text, SysStringLen(text))))
      return E_OUTOFMEMORY;
    SysFreeString(*static_cast<BSTR*>(target));
    *static_cast<BSTR*>(target) = copy;
    return S_OK;
  }
  if (vt == VT_VARIANT)
    return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
  std::memcpy(target, source, size);
  return S_OK;
}

} // namespace

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
  if (!array)
    return S_OK;
  if (array->cLocks)
    return DISP_E_ARRAYISLOCKED;
  clearElements(array);
  std::free(array->pvData);
  delete array;
  return S_OK;
}

std::uint32_t SafeArrayGetDim(const SAFEARRAY* array)
{
  return array ? array->cDims : 0;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound)
{
  if (!array || !bound)
    return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims)
    return DISP_E_BADINDEX;
  *bound = array->rgsabound[dim - 1].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound)
{
  if (!array || !bound)
    return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims)
    return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = array->rgsabound[dim - 1];
  *bound = std::int32_t(std::int64_t(b.lLbound) + std::int64_t(b.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayGetElement(const SAFEARRAY* array, const std::int32_t* indexes, void* value)
{
  if (!array || !indexes || !value)
    return E_INVALIDARG;
  std::uint64_t offset = 0;
  if (!offsetOf(array, indexes, offset))
    return DISP_E_BADINDEX;
  const char* source = static_cast<const char*>(array->pvData) + offset * array->cbElements;
  // A read gives the caller a fresh value, not one to be freed first.
  if (array->vt == VT_BSTR)
    *static_cast<BSTR*>(value) = nullptr;
  else if (array->vt == VT_VARIANT)
    VariantInit(static_cast<VARIANT*>(value));
  return copyElement(array->vt, value, source, array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* indexes, const void* value)
{
  if (!array || !indexes || !value)
    return E_INVALIDARG;
  std::uint64_t offset = 0;
  if (!offsetOf(array, indexes, offset))
    return DISP_E_BADINDEX;
  char* target = static_cast<char*>(array->pvData) + offset * array->cbElements;
  return copyElement(array->vt, target, value, array->cbElements);
}

HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** copy)
{
  if (!source || !copy)
    return E_INVALIDARG;
  *copy = nullptr;
  // The copy starts with no locks, whatever the source holds. Both arrays have the same bounds and
  // so the same layout, which lets the loop walk plain offsets without index arithmetic.
  SAFEARRAY* made = SafeArrayCreate(source->vt, source->cDims, source->rgsabound);
  if (!made)
    return E_OUTOFMEMORY;
  const std::uint64_t count = SafeArrayElementCount(source);
  for (std::uint64_t i = 0; i < count; ++i) {
    const HRESULT hr = copyElement(source->vt, static_cast<char*>(made->pvData) + i * made->cbElements,
                                   static_cast<const char*>(source->pvData) + i * source->cbElements,
                                   source->cbElements);
    if (FAILED(hr)) {
      // Elements not reached yet are still zero, so destroying the half-filled array frees just
      // the copies made so far.
      SafeArrayDestroy(made);
      return hr;
    }
  }
  *copy = made;
  return S_OK;
}
