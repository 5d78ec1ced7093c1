// CKVTWrapper: queries on curve entities, translation of messages, the size of extended data
// and the test of an entity against a selection filter.
#include "CKVTWrapper.h"

#include "CFxDatabase.h"
#include "KVTChains.h"
#include "KVTFilter.h"
#include "KVTText.h"
#include "OdDbCurve.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <memory>
#include <string>

namespace {
// The result codes of this unit, one for success and one for each kind of failure.
// EntityMatchesFilter is the exception: it answers 1 or 0, not these codes.
constexpr int kOk = KVT_RESULT_OK;
constexpr int kFailed = KVT_RESULT_ERROR;
// The two error numbers EntityMatchesFilter sets itself. Others may come from KVTFilter::Matches
// and are passed on unchanged.
constexpr int kErrnoBadName = 2;
constexpr int kErrnoNoData = 73;

// Deleter for std::unique_ptr, so that a chain built or converted here is given back through
// KVTChain::Free on every return path.
struct FreeChain
{
  void operator()(kvt_resbufW* chain) const { KVTChain::Free(chain); }
};

} // namespace

// --- Curves ---------------------------------------------------------------------------------

// Runs a query on the curve the name gives: -5001 without a drawing, an out-parameter or a
// name of the drawing, for an entity that is no curve (nothing is written: the add-on must not
// take what its out-parameter held as the answer) and when the curve cannot answer.
template <class Query>
int CKVTWrapper::CurveQuery(const uint32_t* entity, const void* out, Query query)
{
  // The out-pointer arrives as const void* because it is only tested for null here. The query
  // lambda holds the typed pointer and may write through it without a test of its own.
  OnApiCall();
  OdDbDatabase* database = Drawing();
  OdDbObjectId id;
  if (!database || !out || !entity || GetObjectId(entity, id, database) != kOk || id.isNull())
    return kFailed;
  // The query runs inside the try as well, so an OdError thrown while the curve computes its
  // answer becomes the same failure code as one thrown while opening.
  try {
    // The smart pointer keeps the object open for reading until the function returns, so the curve
    // reference handed to the query must not be kept beyond it.
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    // The cast gives null for an entity of another class, which the next test turns into a
    // failure.
    OdDbCurvePtr curve = OdDbCurve::cast(object);
    if (curve.isNull())
      return kFailed;
    // Whatever result the query gives, eInvalidInput included, is folded into the one failure
    // code. The add-on cannot tell a bad point from a curve without an answer.
    return query(*curve) == eOk ? kOk : kFailed;
  } catch (const OdError&) {
    return kFailed;
  }
}

namespace {

// A point argument; false for a missing one.
bool PointIn(const double* in, OdGePoint3d& point)
{
  return in && CFxAPI::GetPoint3D(in, point) == KVT_RESULT_OK;
}

// Same rule as PointIn, for a direction. The vector is used as read and is not normalised here.
bool VectorIn(const double* in, OdGeVector3d& vector)
{
  return in && CFxAPI::GetPoint3D(in, vector) == KVT_RESULT_OK;
}

} // namespace

int CKVTWrapper::CurveGetArea(const uint32_t* entity, double* area)
{
  // The curve writes straight into the caller's double. The point and vector queries below go
  // through a local value instead and copy it out only on eOk.
  return CurveQuery(entity, area, [&](const OdDbCurve& curve) { return curve.getArea(*area); });
}

int CKVTWrapper::CurveGetClosestPoint(const uint32_t* entity, const double* point, int extend, double* closest)
{
  return CurveQuery(entity, closest, [&](const OdDbCurve& curve) {
    // The point is checked inside the query, so the drawing, the entity and the out-parameter are
    // tested first, and a missing point ends as an ordinary failure.
    OdGePoint3d given, result;
    if (!PointIn(point, given))
      return eInvalidInput;
    // Any nonzero extend counts as true, since the add-on interface passes an int where the curve
    // takes a bool.
    const OdResult r = curve.getClosestPointTo(given, result, extend != 0);
    if (r == eOk)
      GetPointKVT(result, closest);
    return r;
  });
}

int CKVTWrapper::CurveGetClosestPointAlong(const uint32_t* entity, const double* point, const double* direction,
                                           int extend, double* closest)
{
  return CurveQuery(entity, closest, [&](const OdDbCurve& curve) {
    OdGePoint3d given, result;
    OdGeVector3d along;
    if (!PointIn(point, given) || !VectorIn(direction, along))
      return eInvalidInput;
    // This overload takes the direction between the given point and the result. Point and
    // direction must both be readable before the curve is asked.
    const OdResult r = curve.getClosestPointTo(given, along, result, extend != 0);
    if (r == eOk)
      GetPointKVT(result, closest);
    return r;
  });
}

int CKVTWrapper::CurveGetDistanceAtParameter(const uint32_t* entity, double parameter, double* distance)
{
  return CurveQuery(entity, distance, [&](const OdDbCurve& curve) { return curve.getDistAtParam(parameter, *distance); });
}

int CKVTWrapper::CurveGetDistanceAtPoint(const uint32_t* entity, const double* point, double* distance)
{
  return CurveQuery(entity, distance, [&](const OdDbCurve& curve) {
    OdGePoint3d given;
    // A missing point gives eInvalidInput without asking the curve, and the caller's distance
    // stays untouched.
    return PointIn(point, given) ? curve.getDistAtPoint(given, *distance) : eInvalidInput;
  });
}

int CKVTWrapper::CurveGetEndParameter(const uint32_t* entity, double* parameter)
{
  return CurveQuery(entity, parameter, [&](const OdDbCurve& curve) { return curve.getEndParam(*parameter); });
}

int CKVTWrapper::CurveGetEndPoint(const uint32_t* entity, double* point)
{
  return CurveQuery(entity, point, [&](const OdDbCurve& curve) {
    OdGePoint3d result;
    const OdResult r = curve.getEndPoint(result);
    // The copy happens only on eOk, so after a failure the add-on's three doubles keep what they
    // held.
    if (r == eOk)
      GetPointKVT(result, point);
    return r;
  });
}

int CKVTWrapper::CurveGetStartParameter(const uint32_t* entity, double* parameter)
{
  return CurveQuery(entity, parameter, [&](const OdDbCurve& curve) { return curve.getStartParam(*parameter); });
}

int CKVTWrapper::CurveGetStartPoint(const uint32_t* entity, double* point)
{
  return CurveQuery(entity, point, [&](const OdDbCurve& curve) {
    OdGePoint3d result;
    const OdResult r = curve.getStartPoint(result);
    if (r == eOk)
      GetPointKVT(result, point);
    return r;
  });
}

int CKVTWrapper::CurveGetParameterAtDistance(const uint32_t* entity, double distance, double* parameter)
{
  return CurveQuery(entity, parameter, [&](const OdDbCurve& curve) { return curve.getParamAtDist(distance, *parameter); });
}

int CKVTWrapper::CurveGetPointAtDistance(const uint32_t* entity, double distance, double* point)
{
  return CurveQuery(entity, point, [&](const OdDbCurve& curve) {
    OdGePoint3d result;
    const OdResult r = curve.getPointAtDist(distance, result);
    if (r == eOk)
      GetPointKVT(result, point);
    return r;
  });
}

int CKVTWrapper::CurveGetPointAtParameter(const uint32_t* entity, double parameter, double* point)
{
  return CurveQuery(entity, point, [&](const OdDbCurve& curve) {
    OdGePoint3d result;
    const OdResult r = curve.getPointAtParam(parameter, result);
    if (r == eOk)
      GetPointKVT(result, point);
    return r;
  });
}

int CKVTWrapper::CurveGetParameterAtPoint(const uint32_t* entity, const double* point, double* parameter)
{
  return CurveQuery(entity, parameter, [&](const OdDbCurve& curve) {
    OdGePoint3d given;
    // The reverse of CurveGetPointAtParameter: it takes a point and gives a parameter, and rejects
    // an unreadable point before the curve is asked.
    return PointIn(point, given) ? curve.getParamAtPoint(given, *parameter) : eInvalidInput;
  });
}

int CKVTWrapper::CurveGetFirstDerivative(const uint32_t* entity, double parameter, double* vector)
{
  return CurveQuery(entity, vector, [&](const OdDbCurve& curve) {
    // Derivatives are vectors, yet they leave through the same GetPointKVT conversion as points,
    // as three doubles.
    OdGeVector3d result;
    const OdResult r = curve.getFirstDeriv(parameter, result);
    if (r == eOk)
      GetPointKVT(result, vector);
    return r;
  });
}

int CKVTWrapper::CurveGetSecondDerivative(const uint32_t* entity, double parameter, double* vector)
{
  return CurveQuery(entity, vector, [&](const OdDbCurve& curve) {
    OdGeVector3d result;
    const OdResult r = curve.getSecondDeriv(parameter, result);
    if (r == eOk)
      GetPointKVT(result, vector);
    return r;
  });
}

int CKVTWrapper::CurveIsClosed(const uint32_t* entity, int* closed)
{
  return CurveQuery(entity, closed, [&](const OdDbCurve& curve) {
    *closed = curve.isClosed() ? 1 : 0;
    // The yes or no is in the out-parameter. An open curve therefore gives 0 with a success code,
    // and only a curve that could not be reached gives the failure code.
    return eOk;
  });
}

int CKVTWrapper::CurveIsPeriodic(const uint32_t* entity, int* periodic)
{
  return CurveQuery(entity, periodic, [&](const OdDbCurve& curve) {
    *periodic = curve.isPeriodic() ? 1 : 0;
    return eOk;
  });
}

int CKVTWrapper::CurveIsPlanar(const uint32_t* entity, int* planar)
{
  return CurveQuery(entity, planar, [&](const OdDbCurve& curve) {
    *planar = curve.isPlanar() ? 1 : 0;
    return eOk;
  });
}

// --- Translation ----------------------------------------------------------------------------

int CKVTWrapper::TranslateTextA(const char* context, const char* text, char* buffer, int size)
{
  // The wide answer is taken whole (within a bound), then cut to the caller's bytes.
  const int wideSize = std::clamp(size, 1, 1 << 16);
  // Zero-filled, so the buffer reads as an empty text until something is written. With a size of
  // 100000 it holds 65536 units; with 0 it holds one, and the wide call below gets a null buffer
  // and fails.
  std::u16string wide(size_t(wideSize), u'\0');
  const int result = TranslateTextW(KVTText::Wide(context).get(), KVTText::Wide(text).get(),
                                    buffer && size > 0 ? wide.data() : nullptr, buffer && size > 0 ? wideSize : 0);
  if (result != kOk)
    return result;
  return KVTText::CopyOutA(KVTText::FromW(wide.data()), buffer, size) ? kOk : kFailed;
}

int CKVTWrapper::TranslateTextW(const char16_t* context, const char16_t* text, char16_t* buffer, int size)
{
  OnApiCall();
  // Without room for the answer nothing is translated.
  if (!buffer || size < 1)
    return kFailed;
  const QByteArray contextText = KVTText::FromW(context).toUtf8();
  const QByteArray sourceText = KVTText::FromW(text).toUtf8();
  // Qt takes context and source as UTF-8 and gives the source text back when no translation is
  // installed, so a missing translation is no failure.
  const QString translated = QCoreApplication::translate(contextText.constData(), sourceText.constData());
  return KVTText::CopyOutW(translated, buffer, size) ? kOk : kFailed;
}

// --- Extended-data size ---------------------------------------------------------------------

int CKVTWrapper::GetExtendedDataSizeW(const kvt_resbufW* chain, int* size)
{
  OnApiCall();
  // A negative length marks a chain that cannot be walked to an end. It has to be refused before
  // the loop below, which runs until a null next.
  if (!chain || !size || KVTChain::Length(chain) < 0)
    return kFailed;
  // A leading -3 group only introduces the extended data and takes no room itself. With nothing
  // after it, or with a single item, the size is 0.
  const kvt_resbufW* node = chain->restype == -3 ? chain->next : chain;
  if (!node || !node->next) {
    *size = 0;
    return kOk;
  }
  const auto textOf = [](const kvt_resbufW* n) {
    return KVTChain::ValueClass(n->restype) == 5005 ? KVTChain::Text(n) : QString();
  };
  // Application names are compared in upper case, so "App" and "APP" count as one application.
  const QString firstApplication = textOf(node).toUpper();
  QSet<QString> others;
  // Summed in 64 bits and capped at the end. For -3, 1001 "APP", 1000 "ab", 1040 the sum is 3,
  // then 2*2+3 = 7 for the text, then 9 for the real: 19.
  long long total = 3;
  for (; node; node = node->next) {
    switch (node->restype) {
    case 1000:
      total += 2LL * textOf(node).size() + 3;
      break;
    case 1001: {
      const QString name = textOf(node).toUpper();
      if (name != firstApplication && !others.contains(name)) {
        if (!others.isEmpty())
          total += 3;
        others.insert(name);
      }
      break;
    }
    case 1002:
      total += 2;
      break;
    case 1003:
    case 1070:
      total += 3;
      break;
    case 1004:
      // A negative byte count is taken as 0, so a damaged item cannot shrink the total.
      total += std::max<int>(node->value.binary.count, 0) + 3;
      break;
    case 1005:
    case 1040:
    case 1041:
    case 1042:
      total += 9;
      break;
    case 1010:
    case 1011:
    case 1012:
    case 1013:
      total += 25;
      break;
    case 1071:
      total += 5;
      break;
    // Groups outside the list add nothing and do not fail the call.
    default:
      break;
    }
  }
  *size = int(std::min<long long>(total, 0x7fffffff));
  return kOk;
}

int CKVTWrapper::GetExtendedDataSizeA(const kvt_resbufA* chain, int* size)
{
  OnApiCall();
  kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
  // Only a failed conversion is refused here. A null chain goes on as null and is refused by the
  // wide operation.
  if (chain && !wide)
    return kFailed;
  const std::unique_ptr<kvt_resbufW, FreeChain> held(wide);
  // The same items take the same room in the drawing whichever width the add-on reads them in.
  return GetExtendedDataSizeW(wide, size);
}

// --- Selection filters ----------------------------------------------------------------------

int CKVTWrapper::EntityMatchesFilter(const uint32_t* entity, const kvt_resbufW* filter)
{
  OnApiCall();
  // No filter matches everything, and this is answered before the drawing or the entity is looked
  // at.
  if (!filter)
    return 1;
  OdDbDatabase* database = Drawing();
  OdDbObjectId id;
  if (!database || !entity || GetObjectId(entity, id, database) != kOk || id.isNull()) {
    SetErrno(kErrnoBadName);
    return 0;
  }
  if (KVTChain::Length(filter) < 0)
    return 0; // a filter that loops or never ends holds nothing to test
  try {
    // Tests that the entity can be opened at all. The temporary pointer is gone after this
    // condition, so the object is not held open here while its data is built.
    if (id.openObject(OdDb::kForRead).isNull())
      return 0;
  } catch (const OdError&) {
    return 0;
  }
  // The entity's data with the extended data of every application.
  std::unique_ptr<kvt_resbufW, FreeChain> data(BuildEntityData(id, nullptr, false));
  if (!data) {
    SetErrno(kErrnoNoData);
    return 0;
  }
  int errorNumber = 0;
  // Both chains are only lent to the comparison: the filter stays the caller's, and the entity's
  // data is freed when this function returns.
  const bool matches = KVTFilter::Matches(filter, data.get(), &errorNumber);
  // The error number is set only when the comparison reports one; otherwise the previous one
  // stays.
  if (errorNumber)
    SetErrno(errorNumber);
  return matches ? 1 : 0;
}
