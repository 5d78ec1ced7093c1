/*
 * Converts automation VARIANTs into values QtDBus can send, and received bus values back into
 * VARIANTs. Both directions start at depth 0 after registering the container types, and recurse
 * for nested variants with a depth count that stops at kMaxDepth. Going in, fromDBusAt handles
 * what Qt has already decoded and passes a container still in wire form to fromArgument, which
 * picks the element type from the signature. The elements are collected in a Qt list first and the
 * SAFEARRAY is built afterwards, so a read refused halfway has no array to free. A string or array
 * placed in the output VARIANT belongs to the caller, who clears it.
 */
#include "CFxDBusValue.h"

#include <QDBusMetaType>
#include <QStringList>

#include <mutex>

namespace {

// The length is passed explicitly, so zero characters inside the text survive. The caller owns the
// result and must free it or hand it to a VARIANT.
BSTR bstrOf(const QString& text)
{
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), std::uint32_t(text.size()));
}

// A null BSTR has length 0 and becomes an empty text.
QString textOf(BSTR text)
{
  return QString::fromUtf16(text, SysStringLen(text));
}

// T must have the size of one vt element, because SafeArrayPutElement copies that many bytes from
// &v. An empty list gives an array of no elements, not an empty VARIANT. The output is written
// only once the array exists, so a failure leaves it as it was.
template <class T>
HRESULT vectorOf(VARTYPE vt, const QList<T>& values, VARIANT& out)
{
  SAFEARRAY* array = SafeArrayCreateVector(vt, 0, std::uint32_t(values.size()));
  if (!array)
    return E_INVALIDARG;
  for (std::int32_t i = 0; i < std::int32_t(values.size()); ++i) {
    const T v = values.at(i);
    SafeArrayPutElement(array, &i, &v);
  }
  out.vt = VT_ARRAY | vt;
  out.parray = array;
  return S_OK;
}

// A new array of the texts; E_INVALIDARG beyond the limits.
HRESULT textsOf(const QStringList& texts, VARIANT& out)
{
  if (texts.size() > CFxDBusValue::kMaxElements)
    return E_INVALIDARG;
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, std::uint32_t(texts.size()));
  if (!array)
    return E_INVALIDARG;
  for (std::int32_t i = 0; i < std::int32_t(texts.size()); ++i) {
    BSTR b = bstrOf(texts.at(i));
    SafeArrayPutElement(array, &i, &b);
    // The array took its own copy of the string, so the temporary one is freed here.
    SysFreeString(b);
  }
  out.vt = VT_ARRAY | VT_BSTR;
  out.parray = array;
  return S_OK;
}

// Declared ahead because fromArgument calls it for the elements of an av, and it calls
// fromArgument for containers.
HRESULT fromDBusAt(const QVariant& value, VARIANT& out, int depth);

// An array being read: closed when the scope ends, whichever way it ends. A reader left inside
// an array keeps its parent reader, and with it the whole message, for as long as the process
// runs: every refused call of a large argument would keep its bytes.
class ArrayReading
{
public:
  explicit ArrayReading(const QDBusArgument& argument)
    : m_argument(argument)
  {
    m_argument.beginArray();
  }
  // Leaving the array puts the reader on whatever follows it in the enclosing container; this is
  // how the aad loop gets from one row to the next.
  ~ArrayReading() { m_argument.endArray(); }
  ArrayReading(const ArrayReading&) = delete;
  ArrayReading& operator=(const ArrayReading&) = delete;

private:
  // Held by reference: the argument must outlive this object.
  const QDBusArgument& m_argument;
};

HRESULT fromArgument(const QDBusArgument& argument, VARIANT& out, int depth)
{
  const QString signature = argument.currentSignature();
  // Read through a const reference: endArray() of a non-const argument is the writing overload,
  // which leaves the reader inside the array (a second row of an aad was lost).
  const QDBusArgument& arg = argument;
  // The sample only carries the element type; its value is not used. The limit is tested before
  // another element is read, so exactly kMaxElements (1048576) are accepted and one more gives
  // E_INVALIDARG. The inner scope closes the array before the SAFEARRAY is built.
  auto readList = [&](auto sample, VARTYPE vt) -> HRESULT {
    using T = decltype(sample);
    QList<T> values;
    {
      const ArrayReading reading(arg);
      while (!arg.atEnd()) {
        if (values.size() >= CFxDBusValue::kMaxElements)
          return E_INVALIDARG;
        T v{};
        arg >> v;
        values << v;
      }
    }
    return vectorOf(vt, values, out);
  };
  if (signature == QLatin1String("ad"))
    return readList(double(), VT_R8);
  if (signature == QLatin1String("an"))
    return readList(qint16(), VT_I2);
  if (signature == QLatin1String("ai"))
    return readList(qint32(), VT_I4);
  if (signature == QLatin1String("ay"))
    return readList(quint8(), VT_UI1);
  if (signature == QLatin1String("aq"))
    return readList(quint16(), VT_UI2);
  if (signature == QLatin1String("ab")) {
    // Kept as 16-bit integers because a VT_BOOL element is 16 bits wide, with VARIANT_TRUE being
    // -1. A list of C++ bools would have the wrong element size for vectorOf.
    QList<qint16> flags;
    {
      const ArrayReading reading(arg);
      while (!arg.atEnd()) {
        if (flags.size() >= CFxDBusValue::kMaxElements)
          return E_INVALIDARG;
        bool b = false;
        arg >> b;
        flags << (b ? VARIANT_TRUE : VARIANT_FALSE);
      }
    }
    return vectorOf(VT_BOOL, flags, out);
  }
  if (signature == QLatin1String("as")) {
    QStringList texts;
    {
      const ArrayReading reading(arg);
      while (!arg.atEnd()) {
        if (texts.size() >= CFxDBusValue::kMaxElements)
          return E_INVALIDARG;
        QString s;
        arg >> s;
        texts << s;
      }
    }
    return textsOf(texts, out);
  }
  if (signature == QLatin1String("aad")) {
    QList<QList<double>> rows;
    qsizetype total = 0;
    // -1 means that no row has been read yet. The first row sets the width: [[1,2],[3,4]] passes
    // with width 2, while [[1,2],[3]] is refused at its second row, of size 1. A first row without
    // elements sets it to 0, so later rows must be empty too.
    qsizetype width = -1;
    {
      const ArrayReading outer(arg);
      while (!arg.atEnd()) {
        QList<double> row;
        {
          const ArrayReading inner(arg);
          while (!arg.atEnd()) {
            // Counts the doubles of all rows together, so the limit applies to the whole table and
            // not to a single row.
            if (++total > CFxDBusValue::kMaxElements)
              return E_INVALIDARG;
            double d = 0;
            arg >> d;
            row << d;
          }
        }
        // Every row as long as the first: a SAFEARRAY is rectangular.
        if (width >= 0 && row.size() != width)
          return E_INVALIDARG;
        width = row.size();
        rows << row;
      }
    }
    // Dimension 1 counts the rows and dimension 2 the columns, both from 0. With no rows at all
    // the width is still -1 and becomes 0 here, since the bound is unsigned.
    const SAFEARRAYBOUND bounds[2] = { { std::uint32_t(rows.size()), 0 }, { std::uint32_t(width < 0 ? 0 : width), 0 } };
    SAFEARRAY* array = SafeArrayCreate(VT_R8, 2, bounds);
    if (!array)
      return E_INVALIDARG;
    for (std::int32_t r = 0; r < std::int32_t(rows.size()); ++r)
      for (std::int32_t c = 0; c < std::int32_t(width); ++c) {
        const std::int32_t at[2] = { r, c };
        SafeArrayPutElement(array, at, &rows[r][c]);
      }
    out.vt = VT_ARRAY | VT_R8;
    out.parray = array;
    return S_OK;
  }
  if (signature == QLatin1String("av")) {
    QList<QVariant> items;
    {
      const ArrayReading reading(arg);
      while (!arg.atEnd()) {
        if (items.size() >= CFxDBusValue::kMaxElements)
          return E_INVALIDARG;
        QDBusVariant v;
        arg >> v;
        items << v.variant();
      }
    }
    // An empty av is the empty VARIANT.
    if (items.isEmpty()) {
      VariantInit(&out);
      return S_OK;
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, std::uint32_t(items.size()));
    if (!array)
      return E_INVALIDARG;
    for (std::int32_t i = 0; i < std::int32_t(items.size()); ++i) {
      VARIANT element;
      VariantInit(&element);
      // One level deeper for the content of an av: a number inside eight nested av containers is
      // read at depth 8 and accepted, inside nine it reaches depth 9 and is refused.
      const HRESULT hr = fromDBusAt(items.at(i), element, depth + 1);
      if (FAILED(hr)) {
        // Destroying the array also releases the elements already stored in it. Outer levels do
        // the same as the error travels up.
        SafeArrayDestroy(array);
        return hr;
      }
      SafeArrayPutElement(array, &i, &element);
      // The array holds a copy of the element, so the local one gives up its string or nested
      // array here.
      VariantClear(&element);
    }
    out.vt = VT_ARRAY | VT_VARIANT;
    out.parray = array;
    return S_OK;
  }
  return DISP_E_TYPEMISMATCH;
}

HRESULT fromDBusAt(const QVariant& value, VARIANT& out, int depth)
{
  VariantInit(&out);
  if (depth > CFxDBusValue::kMaxDepth)
    return E_INVALIDARG;
  // The exact type decides and nothing is widened: a 32-bit unsigned or a 64-bit integer matches
  // no case and ends as DISP_E_TYPEMISMATCH.
  switch (value.metaType().id()) {
  case QMetaType::Short: out.vt = VT_I2; out.iVal = value.value<qint16>(); return S_OK;
  case QMetaType::Int: out.vt = VT_I4; out.lVal = value.toInt(); return S_OK;
  case QMetaType::Double: out.vt = VT_R8; out.dblVal = value.toDouble(); return S_OK;
  case QMetaType::Bool: out.vt = VT_BOOL; out.boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
  case QMetaType::UChar: out.vt = VT_UI1; out.bVal = value.value<quint8>(); return S_OK;
  case QMetaType::UShort: out.vt = VT_UI2; out.uiVal = value.value<quint16>(); return S_OK;
  case QMetaType::QString:
    out.vt = VT_BSTR;
    out.bstrVal = bstrOf(value.toString());
    return out.bstrVal ? S_OK : E_INVALIDARG;
  case QMetaType::QStringList:
    return textsOf(value.toStringList(), out);
  case QMetaType::QByteArray: {
    const QByteArray bytes = value.toByteArray();
    // A byte string that arrives already decoded does not pass through readList, so the element
    // limit is applied here.
    if (bytes.size() > CFxDBusValue::kMaxElements)
      return E_INVALIDARG;
    QList<quint8> values(bytes.begin(), bytes.end());
    return vectorOf(VT_UI1, values, out);
  }
  default:
    break;
  }
  // Unwrapping a variant costs a level as well, so a long chain of variants within variants ends
  // at kMaxDepth.
  if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
    return fromDBusAt(value.value<QDBusVariant>().variant(), out, depth + 1);
  if (value.metaType() == QMetaType::fromType<QDBusArgument>())
    return fromArgument(value.value<QDBusArgument>(), out, depth);
  // The form toDBusAt gives a one-dimensional VT_R8 array, readable here without having been
  // marshalled.
  if (value.metaType() == QMetaType::fromType<QList<double>>())
    return vectorOf(VT_R8, value.value<QList<double>>(), out);
  return DISP_E_TYPEMISMATCH;
}

// Reads a one-dimensional array from its own lower bound: with low 5 and three elements the
// indexes are 5, 6 and 7. The sum is made in 64 bits before it is narrowed. On an error the
// elements read so far stay in the list.
template <class T>
HRESULT listOf(const SAFEARRAY* array, QList<T>& values)
{
  const std::uint64_t n = SafeArrayElementCount(array);
  std::int32_t low = 0;
  SafeArrayGetLBound(array, 1, &low);
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::int32_t at = std::int32_t(low + std::int64_t(i));
    T v{};
    const HRESULT hr = SafeArrayGetElement(array, &at, &v);
    if (FAILED(hr))
      return hr;
    values << v;
  }
  return S_OK;
}

HRESULT toDBusAt(const VARIANT& value, QVariant& out, int depth)
{
  if (depth > CFxDBusValue::kMaxDepth)
    return E_INVALIDARG;
  // The bus carries values, not references into the caller's memory, so by-reference variants are
  // refused at every level.
  if (value.vt & VT_BYREF)
    return E_INVALIDARG;
  if (value.vt & VT_ARRAY) {
    const SAFEARRAY* array = value.parray;
    if (!array)
      return E_INVALIDARG;
    const VARTYPE element = VARTYPE(value.vt & VT_TYPEMASK);
    // Doubles are the one element type with a two-dimensional form (aad); other element types must
    // have one dimension.
    if (SafeArrayGetDim(array) == 2 && element == VT_R8) {
      QList<QList<double>> rows;
      const SAFEARRAYBOUND& r = array->rgsabound[0];
      const SAFEARRAYBOUND& c = array->rgsabound[1];
      for (std::uint32_t i = 0; i < r.cElements; ++i) {
        QList<double> row;
        for (std::uint32_t j = 0; j < c.cElements; ++j) {
          const std::int32_t at[2] = { std::int32_t(r.lLbound + std::int64_t(i)), std::int32_t(c.lLbound + std::int64_t(j)) };
          double d = 0;
          SafeArrayGetElement(array, at, &d);
          row << d;
        }
        rows << row;
      }
      out = QVariant::fromValue(rows);
      return S_OK;
    }
    if (SafeArrayGetDim(array) != 1)
      return E_INVALIDARG;
    switch (element) {
    case VT_R8: { QList<double> v; HRESULT hr = listOf(array, v); out = QVariant::fromValue(v); return hr; }
    case VT_I2: { QList<qint16> v; HRESULT hr = listOf(array, v); out = QVariant::fromValue(v); return hr; }
    case VT_I4: { QList<qint32> v; HRESULT hr = listOf(array, v); out = QVariant::fromValue(v); return hr; }
    case VT_BSTR: {
      QList<BSTR> v;
      const HRESULT hr = listOf(array, v);
      QStringList texts;
      // listOf received a copy of each string, which is freed once converted. This runs before hr
      // is returned, so the strings read ahead of a failure are freed too.
      for (BSTR b : v) {
        texts << textOf(b);
        SysFreeString(b);
      }
      out = texts;
      return hr;
    }
    case VT_VARIANT: {
      QList<QDBusVariant> items;
      const std::uint64_t n = SafeArrayElementCount(array);
      for (std::uint64_t i = 0; i < n; ++i) {
        // Read in place from the array's storage: there is no copy to clear on the early return
        // below.
        const VARIANT& element = static_cast<const VARIANT*>(array->pvData)[i];
        QVariant item;
        const HRESULT hr = toDBusAt(element, item, depth + 1);
        if (FAILED(hr))
          return hr;
        // The wrapper lets elements of different types share one list, which goes out as av.
        items << QDBusVariant(item);
      }
      out = QVariant::fromValue(items);
      return S_OK;
    }
    default:
      return E_INVALIDARG;
    }
  }
  switch (value.vt) {
  case VT_EMPTY: out = QVariant::fromValue(QList<QDBusVariant>()); return S_OK;
  case VT_I2: out = QVariant::fromValue(qint16(value.iVal)); return S_OK;
  case VT_I4: out = QVariant::fromValue(qint32(value.lVal)); return S_OK;
  case VT_R8: out = QVariant::fromValue(value.dblVal); return S_OK;
  // There is no single-precision type on the bus, so the value goes out as a double and comes back
  // as VT_R8.
  case VT_R4: out = QVariant::fromValue(double(value.fltVal)); return S_OK;
  case VT_BSTR: out = textOf(value.bstrVal); return S_OK;
  case VT_BOOL: out = QVariant::fromValue(value.boolVal != VARIANT_FALSE); return S_OK;
  case VT_UI1: out = QVariant::fromValue(quint8(value.bVal)); return S_OK;
  case VT_UI2: out = QVariant::fromValue(quint16(value.uiVal)); return S_OK;
  default: return E_INVALIDARG;
  }
}

} // namespace

void CFxDBusValue::RegisterTypes()
{
  // QtDBus can marshal these lists only once they are registered. ToDBus and FromDBus both come
  // through here first, and call_once makes simultaneous first calls wait for the one that
  // registers.
  static std::once_flag once;
  std::call_once(once, [] {
    qDBusRegisterMetaType<QList<double>>();
    qDBusRegisterMetaType<QList<qint16>>();
    qDBusRegisterMetaType<QList<qint32>>();
    qDBusRegisterMetaType<QList<QDBusVariant>>();
    qDBusRegisterMetaType<QList<QList<double>>>();
  });
}

HRESULT CFxDBusValue::ToDBus(const VARIANT& value, QVariant& out)
{
  RegisterTypes();
  return toDBusAt(value, out, 0);
}

HRESULT CFxDBusValue::FromDBus(const QVariant& value, VARIANT& out)
{
  RegisterTypes();
  return fromDBusAt(value, out, 0);
}
