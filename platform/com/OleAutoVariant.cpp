/*
 * Manages the life of single typed values and converts between them. VariantChangeType reads the
 * source through references into a borrowed view, builds the result in a separate variant, and
 * only then clears the target and stores it. Numeric conversions go by way of a double: numberOf
 * reads the source, then the target type decides whether it is rounded, checked against a range or
 * tested for zero. Copying and conversion both finish the new value before they release the old
 * one, so a failure leaves the target unchanged.
 */
#include "OleAuto.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

void VariantInit(VARIANT* value)
{
  if (!value)
    return;
  value->vt = VT_EMPTY;
  // Zeroing the double also clears the pointer members that share its bytes, so a variant given a
  // text or array type next holds null.
  value->dblVal = 0;
}

HRESULT VariantClear(VARIANT* value)
{
  if (!value)
    return E_INVALIDARG;
  // A reference does not own its value, so the caller's data stays as it is and only the link is
  // dropped.
  if (value->vt & VT_BYREF) {
    VariantInit(value);
    return S_OK;
  }
  if (value->vt & VT_ARRAY) {
    // A locked array refuses to go; the variant then keeps both it and its type.
    const HRESULT hr = SafeArrayDestroy(value->parray);
    if (FAILED(hr))
      return hr;
  } else if (value->vt == VT_BSTR) {
    SysFreeString(value->bstrVal);
  } else {
    switch (value->vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_ERROR:
    case VT_BOOL: case VT_UI1: case VT_UI2:
      break;
    default:
      return DISP_E_BADVARTYPE;
    }
  }
  VariantInit(value);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source)
{
  if (!target || !source)
    return E_INVALIDARG;
  if (target == source)
    return S_OK;
  // The plain copy shares the source's pointers. For an owned text or array the pointer is
  // replaced by a duplicate below; a reference keeps it.
  VARIANT copy = *source;
  if (!(source->vt & VT_BYREF)) {
    if (source->vt & VT_ARRAY) {
      copy.parray = nullptr;
      if (source->parray) {
        const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
        if (FAILED(hr))
          return hr;
      }
    } else if (source->vt == VT_BSTR && source->bstrVal) {
      copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (!copy.bstrVal)
        return E_OUTOFMEMORY;
    }
  }
  // The duplicate has no other owner yet, so it is freed when the target cannot be cleared, for
  // example because it holds a locked array.
  const HRESULT hr = VariantClear(target);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *target = copy;
  return S_OK;
}

namespace {

// The source read through a reference, as a plain variant that owns nothing.
bool dereference(const VARIANT* source, VARIANT& view)
{
  if (!(source->vt & VT_BYREF)) {
    view = *source;
    return true;
  }
  if (!source->byref)
    return false;
  const VARTYPE vt = VARTYPE(source->vt & ~VT_BYREF);
  view.vt = vt;
  if (vt & VT_ARRAY) {
    view.parray = *source->pparray;
    return true;
  }
  switch (vt) {
  case VT_I2: view.iVal = *source->piVal; return true;
  case VT_I4: view.lVal = *source->plVal; return true;
  case VT_R8: view.dblVal = *source->pdblVal; return true;
  case VT_BOOL: view.boolVal = *source->pboolVal; return true;
  case VT_BSTR: view.bstrVal = *source->pbstrVal; return true;
  case VT_R4: view.fltVal = *static_cast<float*>(source->byref); return true;
  case VT_UI1: view.bVal = *static_cast<std::uint8_t*>(source->byref); return true;
  case VT_UI2: view.uiVal = *static_cast<std::uint16_t*>(source->byref); return true;
  // A reference to a variant is followed again, so a variant that itself refers to a double yields
  // the double.
  case VT_VARIANT: return dereference(source->pvarVal, view);
  default: return false;
  }
}

std::string trimmedAscii(const BSTR text, bool& ascii)
{
  ascii = true;
  std::string out;
  const std::uint32_t n = SysStringLen(text);
  out.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    // Cutting wider characters to char could turn them into digits: U+0131 would become 0x31,
    // which is '1'.
    if (text[i] > 0x7F) {
      ascii = false;
      return std::string();
    }
    out.push_back(char(text[i]));
  }
  const auto first = out.find_first_not_of(" \t");
  // Blank text gives an empty string with ascii still true, which parseNumber treats as a
  // mismatch.
  if (first == std::string::npos)
    return std::string();
  const auto last = out.find_last_not_of(" \t");
  return out.substr(first, last - first + 1);
}

// A number written as text: decimal in the C locale, or "&H" hexadecimal.
HRESULT parseNumber(const BSTR text, double& number)
{
  bool ascii = true;
  const std::string s = trimmedAscii(text, ascii);
  if (!ascii || s.empty())
    return DISP_E_TYPEMISMATCH;
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    // At most eight characters may follow the prefix, so the largest value, 4294967295, is exact
    // in a double.
    if (s.size() > 10)
      return DISP_E_OVERFLOW;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str() + 2, &end, 16);
    if (*end || s.find_first_of("+- ", 2) != std::string::npos)
      return DISP_E_TYPEMISMATCH;
    number = double(v);
    return S_OK;
  }
  // Only digits, signs, one decimal point and an exponent: no "inf", "nan" or hexadecimal
  // floats, which the C reader would take.
  if (s.find_first_not_of("0123456789+-.eE") != std::string::npos)
    return DISP_E_TYPEMISMATCH;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The whole text must be used: "1-2" passes the character check, but strtod stops at the minus.
  if (end == s.c_str() || *end)
    return DISP_E_TYPEMISMATCH;
  if (std::isinf(v))
    return DISP_E_OVERFLOW;
  number = v;
  return S_OK;
}

// The word must be given in lower case, since only s is folded. The final length test rejects a
// longer text such as "trueish".
bool equalsIgnoringCase(const std::string& s, const char* word)
{
  std::size_t i = 0;
  for (; word[i]; ++i) {
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != word[i])
      return false;
  }
  return i == s.size();
}

// The value of a plain numeric, boolean, empty or text variant as a double.
HRESULT numberOf(const VARIANT& v, double& number)
{
  switch (v.vt) {
  case VT_EMPTY: number = 0; return S_OK;
  case VT_I2: number = v.iVal; return S_OK;
  case VT_I4: number = v.lVal; return S_OK;
  case VT_R4: number = v.fltVal; return S_OK;
  case VT_R8: number = v.dblVal; return S_OK;
  // Any nonzero boolVal reads as -1, not just VARIANT_TRUE.
  case VT_BOOL: number = v.boolVal ? -1 : 0; return S_OK;
  case VT_UI1: number = v.bVal; return S_OK;
  case VT_UI2: number = v.uiVal; return S_OK;
  case VT_BSTR: return parseNumber(v.bstrVal, number);
  default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT toInteger(double number, double low, double high, double& rounded)
{
  if (std::isnan(number))
    return DISP_E_OVERFLOW;
  // Half to even (the default rounding mode), as automation rounds.
  rounded = std::nearbyint(number);
  // The test follows rounding: 32767.4 becomes 32767 and fits VT_I2, while 32767.5 goes to the
  // even 32768 and overflows.
  if (rounded < low || rounded > high)
    return DISP_E_OVERFLOW;
  return S_OK;
}

// Widens each char to one UTF-16 unit, which is right for the ASCII that toText prints.
BSTR textOf(const std::string& s)
{
  std::u16string wide(s.begin(), s.end());
  return SysAllocStringLen(wide.data(), std::uint32_t(wide.size()));
}

HRESULT toText(const VARIANT& v, BSTR& text)
{
  char buffer[64];
  switch (v.vt) {
  case VT_EMPTY: buffer[0] = 0; break;
  case VT_I2: std::snprintf(buffer, sizeof buffer, "%d", int(v.iVal)); break;
  case VT_I4: std::snprintf(buffer, sizeof buffer, "%d", int(v.lVal)); break;
  case VT_UI1: std::snprintf(buffer, sizeof buffer, "%u", unsigned(v.bVal)); break;
  case VT_UI2: std::snprintf(buffer, sizeof buffer, "%u", unsigned(v.uiVal)); break;
  case VT_BOOL: std::snprintf(buffer, sizeof buffer, "%d", v.boolVal ? -1 : 0); break;
  case VT_R4: std::snprintf(buffer, sizeof buffer, "%.7G", double(v.fltVal)); break;
  case VT_R8: std::snprintf(buffer, sizeof buffer, "%.15G", v.dblVal); break;
  case VT_BSTR:
    // A null source text becomes an empty one, so a null result here means that the allocation
    // failed.
    text = SysAllocStringLen(v.bstrVal, SysStringLen(v.bstrVal));
    return text ? S_OK : E_OUTOFMEMORY;
  default:
    return DISP_E_TYPEMISMATCH;
  }
  text = textOf(buffer);
  return text ? S_OK : E_OUTOFMEMORY;
}

} // namespace

HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, std::uint16_t /*flags*/, VARTYPE vt)
{
  if (!target || !source)
    return E_INVALIDARG;
  VARIANT v;
  if (!dereference(source, v))
    return DISP_E_BADVARTYPE;

  VARIANT result;
  VariantInit(&result);
  result.vt = vt;
  if (vt & VT_ARRAY) {
    // The compared type numbers include the element type, so an array of VT_R8 does not become one
    // of VT_I4.
    if (!(v.vt & VT_ARRAY) || VARTYPE(v.vt) != vt)
      return DISP_E_TYPEMISMATCH;
    result.parray = nullptr;
    if (v.parray) {
      const HRESULT hr = SafeArrayCopy(v.parray, &result.parray);
      if (FAILED(hr))
        return hr;
    }
  } else if (v.vt & VT_ARRAY) {
    return DISP_E_TYPEMISMATCH;
  } else {
    switch (vt) {
    // Any source but an array is accepted, and its value is dropped.
    case VT_EMPTY:
      break;
    case VT_NULL:
    case VT_ERROR:
      if (v.vt != vt)
        return DISP_E_TYPEMISMATCH;
      result.scode = v.scode;
      break;
    case VT_BSTR: {
      const HRESULT hr = toText(v, result.bstrVal);
      if (FAILED(hr))
        return hr;
      break;
    }
    case VT_BOOL: {
      // The words are tried first; other text goes on to numberOf, so "7" is true and "yes" is a
      // mismatch.
      if (v.vt == VT_BSTR) {
        bool ascii = true;
        const std::string s = trimmedAscii(v.bstrVal, ascii);
        if (ascii && equalsIgnoringCase(s, "true")) {
          result.boolVal = VARIANT_TRUE;
          break;
        }
        if (ascii && equalsIgnoringCase(s, "false")) {
          result.boolVal = VARIANT_FALSE;
          break;
        }
      }
      double number = 0;
      const HRESULT hr = numberOf(v, number);
      if (FAILED(hr))
        return hr;
      result.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    }
    case VT_R8:
    case VT_R4: {
      double number = 0;
      const HRESULT hr = numberOf(v, number);
      if (FAILED(hr))
        return hr;
      if (vt == VT_R8) {
        result.dblVal = number;
      } else {
        // Checked before the cast, since a double such as 1e39 has no finite float. An infinite
        // number is refused here too.
        if (std::fabs(number) > std::numeric_limits<float>::max())
          return DISP_E_OVERFLOW;
        result.fltVal = float(number);
      }
      break;
    }
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_UI2: {
      double number = 0;
      HRESULT hr = numberOf(v, number);
      if (FAILED(hr))
        return hr;
      // A boolean keeps its bits in the unsigned types (true is all ones).
      if (v.vt == VT_BOOL && (vt == VT_UI1 || vt == VT_UI2))
        number = v.boolVal ? (vt == VT_UI1 ? 0xFF : 0xFFFF) : 0;
      double rounded = 0;
      switch (vt) {
      case VT_I2: hr = toInteger(number, INT16_MIN, INT16_MAX, rounded); result.iVal = std::int16_t(rounded); break;
      case VT_I4: hr = toInteger(number, INT32_MIN, INT32_MAX, rounded); result.lVal = std::int32_t(rounded); break;
      case VT_UI1: hr = toInteger(number, 0, UINT8_MAX, rounded); result.bVal = std::uint8_t(rounded); break;
      default: hr = toInteger(number, 0, UINT16_MAX, rounded); result.uiVal = std::uint16_t(rounded); break;
      }
      if (FAILED(hr))
        return hr;
      break;
    }
    default:
      return DISP_E_BADVARTYPE;
    }
  }
  // The source may be the target: it is given up only now that the conversion succeeded.
  const HRESULT hr = VariantClear(target);
  // The result still belongs to this function, so it would leak if the target cannot be cleared
  // and it were not freed here.
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *target = result;
  return S_OK;
}
