#pragma once
// The automation value types the program's object model speaks: BSTR (length-prefixed UTF-16
// text), VARIANT (one typed value) and SAFEARRAY (bounded arrays of one element type), with
// the published conversions between the value types (VariantChangeType).
//
// Only the value types the object model uses exist: no object pointers travel in a VARIANT
// here (drawing objects are handed out as handles), so VT_DISPATCH and VT_UNKNOWN are known
// type numbers that no function accepts.
#include "WinHResult.h"

#include <cstddef>
#include <cstdint>

constexpr HRESULT DISP_E_OVERFLOW = HRESULT(0x8002000Au);
constexpr HRESULT DISP_E_ARRAYISLOCKED = HRESULT(0x8002000Du);
constexpr HRESULT DISP_E_BADVARTYPE = HRESULT(0x80020008u);

typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef std::int16_t VARIANT_BOOL;
typedef std::uint16_t VARTYPE;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// ---- BSTR -------------------------------------------------------------------------------
// A new text of that many characters copied from the source (which may be null: the text is
// then zero-filled); null when the length is beyond kBstrMaxLength or memory runs out.
BSTR SysAllocStringLen(const OLECHAR* source, std::uint32_t length);
// A copy of a terminated text; null for a null source.
BSTR SysAllocString(const OLECHAR* source);
// Frees a text made by the functions above; a null text is ignored.
void SysFreeString(BSTR text);
// The length in characters (0 for a null text).
std::uint32_t SysStringLen(const BSTR text);
// The number of texts made and not yet freed in this process (a leak shows here).
std::int64_t SysLiveStringCount();
constexpr std::uint32_t kBstrMaxLength = 0x3FFFFFF0u / 2;

// ---- SAFEARRAY --------------------------------------------------------------------------
struct SAFEARRAYBOUND {
  std::uint32_t cElements;
  std::int32_t lLbound;
};

struct SAFEARRAY {
  std::uint16_t cDims;
  std::uint16_t fFeatures;
  std::uint32_t cbElements;
  std::uint32_t cLocks;
  void* pvData;
  VARTYPE vt;                  // element type: VT_I2, VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_VARIANT, VT_UI1, VT_UI2
  SAFEARRAYBOUND rgsabound[8]; // dimension 1 first (unlike the original layout, which lists the last first)
};

// Arrays have at most this many dimensions and elements; larger requests make no array.
constexpr std::uint16_t kSafeArrayMaxDims = 8;
constexpr std::uint64_t kSafeArrayMaxElements = std::uint64_t(1) << 26;

// A new array of the element type with the bounds (dimension 1 first); null for an element
// type not listed above, no dimension, too many dimensions or elements, or no memory.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds);
// A one-dimensional array.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, std::int32_t lowerBound, std::uint32_t elements);
// Frees the array and what its elements own (texts, variants); DISP_E_ARRAYISLOCKED while
// locked; S_OK for null.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
std::uint32_t SafeArrayGetDim(const SAFEARRAY* array);
// The bounds of dimension dim (from 1); DISP_E_BADINDEX for a dimension the array lacks,
// E_INVALIDARG for a null array or out-pointer.
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound);
// Reads or writes one element at the indexes (one per dimension, dimension 1 first); the
// element is copied (a text or variant becomes the caller's own copy); DISP_E_BADINDEX for
// an index outside the bounds.
HRESULT SafeArrayGetElement(const SAFEARRAY* array, const std::int32_t* indexes, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* indexes, const void* value);
// A deep copy; E_INVALIDARG for null arguments.
HRESULT SafeArrayCopy(const SAFEARRAY* source, SAFEARRAY** copy);
// Number of elements of all dimensions.
std::uint64_t SafeArrayElementCount(const SAFEARRAY* array);
// The size of one element of the type, 0 for a type arrays cannot hold.
std::uint32_t SafeArrayElementSize(VARTYPE vt);

// ---- VARIANT ----------------------------------------------------------------------------
struct VARIANT {
  VARTYPE vt;
  union {
    std::int16_t iVal;
    std::int32_t lVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    std::uint8_t bVal;
    std::uint16_t uiVal;
    SAFEARRAY* parray;
    // VT_BYREF forms: the value lives with the caller.
    std::int16_t* piVal;
    std::int32_t* plVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    BSTR* pbstrVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
  };
};

void VariantInit(VARIANT* value);
// Frees what the variant owns and makes it VT_EMPTY; DISP_E_BADVARTYPE for a type it cannot
// hold (the variant is left as it was).
HRESULT VariantClear(VARIANT* value);
// Clears the target, then makes it a deep copy of the source (by-reference forms stay references).
HRESULT VariantCopy(VARIANT* target, const VARIANT* source);
// Converts the source to the type into the target (which may be the source itself; the
// target is cleared first only on success). The rules are the published ones with flags 0:
// - numbers to numbers round half to even; a value outside the target's range is
//   DISP_E_OVERFLOW;
// - texts to numbers are read in the C locale with blanks around allowed ("&H" hexadecimal
//   too); a text that is not a number is DISP_E_TYPEMISMATCH;
// - VT_BOOL is -1 or 0 as a number; numbers to VT_BOOL are true when not 0; texts to VT_BOOL
//   take "True"/"False" (any case) or a number;
// - numbers to texts: integers in decimal, reals with up to 15 significant digits, VT_BOOL as
//   "-1"/"0";
// - VT_EMPTY becomes 0, "" or false; VT_NULL and VT_ERROR convert to nothing but themselves
//   (DISP_E_TYPEMISMATCH);
// - arrays convert only to their own type; by-reference sources are read through.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, std::uint16_t flags, VARTYPE vt);
