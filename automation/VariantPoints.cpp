/*
 * Converts between VARIANTs holding doubles and geometry points or vectors. The readers differ in
 * strictness: three accept only a plain array of doubles, while VariantToPoint3d also takes
 * comma-separated text, an empty variant and references. They also differ in what a failure leaves
 * in the target, which callers must know before using it. The writers share writeDoubles, which
 * stores a new zero-based array in the VARIANT without clearing what it held, so the caller clears
 * it beforehand and owns the array afterwards.
 */
#include "VariantPoints.h"

#include <QString>

namespace {

constexpr VARTYPE kDoubles = VT_ARRAY | VT_R8;

HRESULT readDoubles(const SAFEARRAY* array, int count, double* values)
{
  for (std::int32_t i = 0; i < count; ++i) {
    const HRESULT hr = SafeArrayGetElement(array, &i, &values[i]);
    if (FAILED(hr))
      return hr;
  }
  return S_OK;
}

HRESULT writeDoubles(VARIANT& value, int count, const double* values)
{
  value.vt = kDoubles;
  value.parray = SafeArrayCreateVector(VT_R8, 0, std::uint32_t(count));
  if (!value.parray)
    return E_FAIL;
  for (std::int32_t i = 0; i < count; ++i) {
    const HRESULT hr = SafeArrayPutElement(value.parray, &i, &values[i]);
    if (FAILED(hr))
      return hr;
  }
  return S_OK;
}

// The next comma-separated part of the text, trimmed; removed from the text with its comma.
// A part that does not start like a number counts as empty.
QString nextCoordinatePart(QString& text)
{
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  QString part = comma < 0 ? text : text.left(comma);
  text = comma < 0 ? QString() : text.mid(comma + 1);
  part = part.trimmed();
  // Only the first character is tested, so "12mm" passes and reads as 12, while "abc", "nan" and
  // "inf" count as empty.
  if (part.isEmpty() || !QStringLiteral("+-.0123456789").contains(part.at(0)))
    return QString();
  return part;
}

// The leading number of a part, as a C reader takes it (what follows the number is ignored).
double readCoordinate(const QString& part)
{
  const QByteArray bytes = part.toLatin1();
  return std::strtod(bytes.constData(), nullptr);
}

} // namespace

// The point is overwritten even when reading fails; coordinates that were not read become 0.
HRESULT VariantToPoint2d(const VARIANT& value, OdGePoint2d& point)
{
  if (value.vt != kDoubles || !value.parray)
    return E_INVALIDARG;
  double v[2] = { 0, 0 };
  const HRESULT hr = readDoubles(value.parray, 2, v);
  point.x = v[0];
  point.y = v[1];
  return hr;
}

HRESULT VariantToPoint3dArray(const VARIANT& value, OdGePoint3d& point)
{
  if (value.vt != kDoubles || !value.parray)
    return E_INVALIDARG;
  // Starts from the point's present coordinates, so those not read keep their value: an array of 7
  // and 8 turns (1,2,3) into (7,8,3) and returns the error.
  double v[3] = { point.x, point.y, point.z };
  // Elements read before a failure are kept.
  HRESULT hr = S_OK;
  for (std::int32_t i = 0; i < 3 && SUCCEEDED(hr); ++i)
    hr = SafeArrayGetElement(value.parray, &i, &v[i]);
  point.set(v[0], v[1], v[2]);
  return hr;
}

HRESULT VariantToPoint3d(const VARIANT& value, OdGePoint3d& point)
{
  // Reset first, so an empty variant yields the origin and a refused one leaves the origin behind.
  point.set(0, 0, 0);
  if (value.vt == VT_BSTR) {
    QString text = QString::fromUtf16(value.bstrVal, SysStringLen(value.bstrVal));
    const QString x = nextCoordinatePart(text);
    if (x.isEmpty())
      return E_INVALIDARG;
    point.x = readCoordinate(x);
    // Only x is required. The first empty part ends the reading: "1,,3" gives x = 1, then an empty
    // y, so the 3 is not looked at and the result is (1,0,0).
    const QString y = nextCoordinatePart(text);
    if (!y.isEmpty()) {
      point.y = readCoordinate(y);
      const QString z = nextCoordinatePart(text);
      if (!z.isEmpty())
        point.z = readCoordinate(z);
    }
    return S_OK;
  }
  // Accepts exactly an array of doubles, direct or by reference; any other flag or element type
  // bit fails the second test.
  if ((value.vt & kDoubles) == kDoubles && !(value.vt & ~(kDoubles | VT_BYREF))) {
    const SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    if (!array || SafeArrayGetDim(array) != 1)
      return E_INVALIDARG;
    // A shorter array leaves the missing coordinates at 0.
    double v[3] = { 0, 0, 0 };
    for (std::int32_t i = 0; i < 3; ++i)
      SafeArrayGetElement(array, &i, &v[i]);
    point.set(v[0], v[1], v[2]);
    return S_OK;
  }
  if (value.vt == VT_EMPTY)
    return S_OK;
  // Follows a reference to another variant. The comparison keeps a variant that refers to itself
  // from recursing without end.
  if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal && value.pvarVal != &value)
    return VariantToPoint3d(*value.pvarVal, point);
  return E_INVALIDARG;
}

HRESULT VariantToPoint3dList(const VARIANT& value, std::vector<OdGePoint3d>& points)
{
  if (value.vt != kDoubles || !value.parray)
    return E_INVALIDARG;
  // Reached only with the right type, so a refused variant leaves the caller's list untouched. A
  // read error further down leaves the points completed before it.
  points.clear();
  std::int32_t low = 0, high = 0;
  HRESULT hr = SafeArrayGetLBound(value.parray, 1, &low);
  if (FAILED(hr))
    return hr;
  hr = SafeArrayGetUBound(value.parray, 1, &high);
  if (FAILED(hr))
    return hr;
  // Whole triples only: bounds 0 to 7 hold 8 doubles, giving 2 points, and the last two values are
  // ignored. An array without elements gives no points and still S_OK.
  const std::int64_t count = (std::int64_t(high) - low + 1) / 3;
  points.reserve(std::size_t(count > 0 ? count : 0));
  for (std::int64_t k = 0; k < count; ++k) {
    double v[3];
    for (int j = 0; j < 3; ++j) {
      const std::int32_t at = std::int32_t(low + 3 * k + j);
      hr = SafeArrayGetElement(value.parray, &at, &v[j]);
      if (FAILED(hr))
        return hr;
    }
    points.emplace_back(v[0], v[1], v[2]);
  }
  return S_OK;
}

HRESULT Point2dToVariant(VARIANT& value, const OdGePoint2d& point)
{
  const double v[2] = { point.x, point.y };
  return writeDoubles(value, 2, v);
}

HRESULT Point3dToVariant(VARIANT& value, const OdGePoint3d& point)
{
  const double v[3] = { point.x, point.y, point.z };
  return writeDoubles(value, 3, v);
}

HRESULT Vector3dToVariant(VARIANT& value, const OdGeVector3d& vector)
{
  const double v[3] = { vector.x, vector.y, vector.z };
  return writeDoubles(value, 3, v);
}
