// CFxAPIImpl: numbers and angles to text and back in the drawing's units (the same formatter
// the command line reads and writes with), plane geometry on points, and points carried from
// one coordinate system to another.
#include "CFxAPIImpl.h"

#include <type_traits>

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "CFxView.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDb2dPolyline.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbEllipse.h"
#include "OdDbEntity.h"
#include "OdDbMText.h"
#include "OdDbPoint.h"
#include "OdDbPolyline.h"
#include "OdDbSolid.h"
#include "OdDbText.h"
#include "OdError.h"
#include "OdGeMatrix3d.h"
#include "OdGeTol.h"

#include <cmath>

namespace {

using KVTText::Wide;

// Used in two ways: IntersectLines compares it with the sine of the angle between two lines,
// whatever their lengths, and AngleOfLine compares it with a plain coordinate difference.
constexpr double kAngleTolerance = 1e-10;
constexpr double kTwoPi = 6.283185307179586;

// The formatter of a drawing as the command line has it: units, precisions, angle base and
// direction, and the current coordinate system.
CFxUnitsFormatter FormatterOf(OdDbDatabase* database)
{
  CFxUnitsSettings s;
  s.lunits = database->getLUNITS();
  s.luprec = database->getLUPREC();
  s.aunits = database->getAUNITS();
  s.auprec = database->getAUPREC();
  s.angbase = database->getANGBASE();
  s.angdir = database->getANGDIR();
  s.ucsOrigin = database->getUCSORG();
  s.ucsXAxis = database->getUCSXDIR();
  s.ucsYAxis = database->getUCSYDIR();
  return CFxUnitsFormatter(s);
}

// Folds every failure into false, for callers that answer KVT_RESULT_ERROR anyway. TransformPointW
// calls GetPoint3D itself because it passes the exact status on.
bool ReadPoint(const double* p, OdGePoint3d& out)
{
  return CFxAPI::GetPoint3D(p, out) == KVT_RESULT_OK;
}

// Read from the library's global at each call, so the distance checks written out here follow the
// same tolerance as isEqualTo with its default argument.
double Tolerance()
{
  return OdGeContext::gTol.equalPoint();
}

// Whether p lies on the line through a and b (a != b) within the tolerance; with segment, also
// between a and b.
bool OnLine(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b, bool segment)
{
  // The cross product's length is the area of the parallelogram on ap and d; divided by the length
  // of d it is p's distance from the line. With a (0,0), b (4,0) and p (1,3) that is 12 / 4 = 3.
  // Equal a and b would divide by zero, hence the condition on the caller.
  const OdGeVector3d d = b - a;
  const double length = d.length();
  const OdGeVector3d ap = p - a;
  const double off = ap.crossProduct(d).length() / length;
  if (off > Tolerance())
    return false;
  if (!segment)
    return true;
  // Between the ends the two partial distances add up to the length. On a line from (0,0) to
  // (4,0), the point (1,0) gives 1 + 3 - 4 = 0 and passes, while (5,0) gives 5 + 1 - 4 = 2 and
  // fails.
  return std::fabs(a.distanceTo(p) + p.distanceTo(b) - length) <= Tolerance();
}

// The normal of an entity's own coordinate system, as the entity reports it; false for an
// entity that has no plane.
template <class... Kinds>
bool NormalOf(const OdDbEntity* entity, OdGeVector3d& normal)
{
  // The fold tries the kinds in the order given and stops at the first that matches; the comma
  // expression stores the normal and yields true. When none matches, normal keeps its earlier
  // value.
  return ((dynamic_cast<const Kinds*>(entity) ? (normal = static_cast<const Kinds*>(entity)->normal(), true) : false) || ...);
}

} // namespace

// ---- Units ----------------------------------------------------------------------------------

bool CFxAPIImpl::Formatter(CFxUnitsFormatter& out)
{
  OdDbDatabase* database = Drawing();
  if (!database)
    return false;
  try {
    // The prompt engine's formatter goes first, so text is read and written as at the prompt;
    // without one the settings come from the drawing's variables. A drawing is needed in both
    // cases.
    if (CFxUserIO* io = PromptEngine())
      out = io->GetUnitsFormatter();
    else
      out = FormatterOf(database);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

// The shared body of the 8-bit and wide output calls. The write callback fills the text and gives
// a status; any status but KVT_RESULT_OK goes back unchanged with the buffer untouched, and a
// failed copy turns success into KVT_RESULT_ERROR.
template <class Char, class Write>
int CFxAPIImpl::FormattedOut(Char* buffer, int size, Write write)
{
  OnApiCall();
  CFxUnitsFormatter units;
  if (!Formatter(units))
    return KVT_RESULT_ERROR;
  QString text;
  const int status = write(units, text);
  if (status != KVT_RESULT_OK)
    return status;
  bool copied = false;
  // This has to be decided at compile time: each copy function takes its own character type, so
  // the branch not chosen would not compile for the other buffer.
  if constexpr (std::is_same_v<Char, char>)
    copied = KVTText::CopyOutA(text, buffer, size);
  else
    copied = KVTText::CopyOutW(text, buffer, size);
  return copied ? status : KVT_RESULT_ERROR;
}

int CFxAPIImpl::AngleToTextA(double angle, int unit, int precision, char* buffer, int size)
{
  return FormattedOut(buffer, size, [&](CFxUnitsFormatter& units, QString& text) {
    return units.AngleToString(text, angle, unit, precision);
  });
}

int CFxAPIImpl::AngleToTextW(double angle, int unit, int precision, char16_t* buffer, int size)
{
  return FormattedOut(buffer, size, [&](CFxUnitsFormatter& units, QString& text) {
    return units.AngleToString(text, angle, unit, precision);
  });
}

int CFxAPIImpl::RealToTextA(double value, int unit, int precision, char* buffer, int size)
{
  return FormattedOut(buffer, size, [&](CFxUnitsFormatter& units, QString& text) {
    return units.RealToString(text, value, unit, precision);
  });
}

int CFxAPIImpl::RealToTextW(double value, int unit, int precision, char16_t* buffer, int size)
{
  return FormattedOut(buffer, size, [&](CFxUnitsFormatter& units, QString& text) {
    return units.RealToString(text, value, unit, precision);
  });
}

int CFxAPIImpl::TextToAngleA(const char* text, int unit, double* angle)
{
  // The temporary made by Wide lives until the whole expression ends, so the pointer from get()
  // stays good throughout the inner call.
  return TextToAngleW(Wide(text).get(), unit, angle);
}

int CFxAPIImpl::TextToAngleW(const char16_t* text, int unit, double* angle)
{
  OnApiCall();
  CFxUnitsFormatter units;
  if (!angle || !Formatter(units))
    return KVT_RESULT_ERROR;
  // A bare number is read in the unit asked for; -1 (or any negative) keeps the drawing's.
  if (unit >= 0) {
    // Both the formatter and its settings are local copies here, so the unit asked for holds for
    // this one reading and the drawing's AUNITS stays as it is.
    CFxUnitsSettings s = units.Settings();
    s.aunits = unit;
    units.SetSettings(s);
  }
  return units.StringToAngle(KVTText::FromW(text), *angle);
}

int CFxAPIImpl::TextToRealA(const char* text, int unit, double* value)
{
  return TextToRealW(Wide(text).get(), unit, value);
}

int CFxAPIImpl::TextToRealW(const char16_t* text, int unit, double* value)
{
  (void)unit; // every form a real takes is read, whatever the unit
  OnApiCall();
  CFxUnitsFormatter units;
  if (!value || !Formatter(units))
    return KVT_RESULT_ERROR;
  return units.StringToReal(KVTText::FromW(text), *value, true);
}

int CFxAPIImpl::ReadDoubleA(const char* text, double* value)
{
  return ReadDoubleW(Wide(text).get(), value);
}

int CFxAPIImpl::ReadDoubleW(const char16_t* text, double* value)
{
  OnApiCall();
  CFxUnitsFormatter units;
  if (!value || !Formatter(units))
    return KVT_RESULT_ERROR;
  return units.ReadDouble(KVTText::FromW(text), *value);
}

// ---- Plane geometry -------------------------------------------------------------------------

int CFxAPIImpl::IntersectLines(const double* p1, const double* p2, const double* p3, const double* p4, int segments,
                               double* point)
{
  // Handles three situations: both pairs shrunk to a point, one of them, or two real lines. The
  // output is written only on success, so a refused call leaves the caller's point alone.
  OdGePoint3d a, b, c, d;
  if (!point || !ReadPoint(p1, a) || !ReadPoint(p2, b) || !ReadPoint(p3, c) || !ReadPoint(p4, d))
    return KVT_RESULT_ERROR;
  const bool bounded = segments != 0;
  const bool firstDegenerate = a.isEqualTo(b), secondDegenerate = c.isEqualTo(d);
  OdGePoint3d result;
  if (firstDegenerate && secondDegenerate) {
    if (!a.isEqualTo(c))
      return KVT_RESULT_ERROR;
    result = a;
  } else if (firstDegenerate) {
    // Only one pair is degenerate in this branch and the next, which gives OnLine the two distinct
    // points it needs.
    if (!OnLine(a, c, d, bounded))
      return KVT_RESULT_ERROR;
    result = a;
  } else if (secondDegenerate) {
    if (!OnLine(c, a, b, bounded))
      return KVT_RESULT_ERROR;
    result = c;
  } else {
    // a + s u and c + t v: the closest points of the two lines, which must meet.
    const OdGeVector3d u = b - a, v = d - c, w = a - c;
    // Least squares on w + s u - t v. For (0,0)-(4,0) and (1,-1)-(1,1): uu = 16, uv = 0, vv = 4,
    // uw = -4, vw = 2, so the denominator is 64, s = 16 / 64 = 0.25 and t = 32 / 64 = 0.5, both
    // giving (1,0).
    const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
    const double uw = u.dotProduct(w), vw = v.dotProduct(w);
    // Equal to the squared length of u x v, so it vanishes for parallel lines. The parallel check
    // must stay ahead of the two divisions.
    const double denominator = uu * vv - uv * uv;
    // Parallel (or the same line): no single point.
    if (u.crossProduct(v).length() <= kAngleTolerance * std::sqrt(uu) * std::sqrt(vv))
      return KVT_RESULT_ERROR;
    const double s = (uv * vw - vv * uw) / denominator;
    const double t = (uu * vw - uv * uw) / denominator;
    const OdGePoint3d onFirst = a + u * s, onSecond = c + v * t;
    if (!onFirst.isEqualTo(onSecond))
      return KVT_RESULT_ERROR; // skew lines
    // s and t are fractions of each segment. Multiplied by the lengths they become distances, so
    // the tolerance means the same on short and long segments: on a length of 4, s = 0.25 is at 1
    // and passes, s = 1.5 is at 6 and fails.
    if (bounded) {
      const double tolerance = Tolerance();
      const double lu = std::sqrt(uu), lv = std::sqrt(vv);
      if (s * lu < -tolerance || s * lu > lu + tolerance || t * lv < -tolerance || t * lv > lv + tolerance)
        return KVT_RESULT_ERROR;
    }
    result = onFirst;
  }
  GetPointKVT(result, point);
  return KVT_RESULT_OK;
}

// The direction in the XY plane, from 0 up to a full turn; z is ignored. Null arguments and
// coincident points both give 0.
double CFxAPIImpl::AngleOfLine(const double* from, const double* to)
{
  if (!from || !to)
    return 0.0;
  const double dy = to[1] - from[1], dx = to[0] - from[0];
  // Nearly axis-parallel directions snap to exact values. Without this a dy of -1e-12 would come
  // out just under a full turn instead of 0.
  if (std::fabs(dy) < kAngleTolerance)
    return dx >= 0.0 ? 0.0 : 3.141592653589793;
  if (std::fabs(dx) < kAngleTolerance)
    return dy >= 0.0 ? 1.5707963267948966 : 4.71238898038469;
  // atan2 answers between minus pi and pi, so the lower half plane needs a full turn added: from
  // (0,0) to (1,-1) it gives about -0.785, which becomes 5.498.
  double angle = std::fmod(std::atan2(dy, dx), kTwoPi);
  if (angle < 0.0)
    angle += kTwoPi;
  return angle;
}

// A point that cannot be read gives 0.0, the same answer as two equal points.
double CFxAPIImpl::DistanceBetween(const double* first, const double* second)
{
  OdGePoint3d a, b;
  if (!ReadPoint(first, a) || !ReadPoint(second, b))
    return 0.0;
  return a.distanceTo(b);
}

void CFxAPIImpl::PolarPoint(const double* point, double angle, double distance, double* out)
{
  if (!point || !out)
    return;
  // All three results are computed before any is stored, so out may be the same array as point.
  // The move is in the XY plane and z is carried over: (1,2,5) with angle 0 and distance 3 gives
  // (4,2,5).
  const double x = point[0] + distance * std::cos(angle);
  const double y = point[1] + distance * std::sin(angle);
  const double z = point[2];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

// ---- Coordinate systems ---------------------------------------------------------------------

int CFxAPIImpl::TransformPointA(const double* point, const kvt_resbufA* from, const kvt_resbufA* to, int displacement,
                                double* out)
{
  // Only the first node of each system counts.
  const auto first = [](const kvt_resbufA* system) {
    if (!system)
      return static_cast<kvt_resbufW*>(nullptr);
    // A shallow copy cut off from its chain, so that one node alone is converted. The copy still
    // shares its contents with the caller's node and must not be freed.
    kvt_resbufA head = *system;
    head.next = nullptr;
    return KVTChain::ToWide(&head);
  };
  kvt_resbufW* wideFrom = first(from);
  kvt_resbufW* wideTo = first(to);
  // A system that was given but could not be converted is an error here; one that was null from
  // the start goes on as null and is refused by the wide form.
  const int result = (from && !wideFrom) || (to && !wideTo)
                       ? KVT_RESULT_ERROR
                       : TransformPointW(point, wideFrom, wideTo, displacement, out);
  KVTChain::Free(wideFrom);
  KVTChain::Free(wideTo);
  return result;
}

// One hop between a system and the world, changing p in place. The system is a code (5003), a
// normal given directly (5009) or an entity whose normal is taken (5006). OdError is not caught
// here but in TransformPointW.
bool CFxAPIImpl::SystemToWorld(const kvt_resbufW& system, bool toWorld, bool displacement, OdGePoint3d& p)
{
  if (system.restype == 5003) {
    const int code = system.value.int16;
    if (code == 0)
      return true;
    OdDbDatabase* database = Drawing();
    if (!database)
      return false;
    if (code == 1) {
      const CFxUnitsFormatter units = FormatterOf(database);
      // For a displacement the origin takes the same path and is subtracted, which cancels the
      // shift. With a UCS at (10,0,0) and world axes, (1,2,0) goes to (11,2,0), less (10,0,0), and
      // stays (1,2,0).
      OdGePoint3d moved, origin;
      if (toWorld) {
        units.PointFromUCS(p, moved);
        units.PointFromUCS(OdGePoint3d(), origin);
      } else {
        units.PointToUCS(p, moved);
        units.PointToUCS(OdGePoint3d(), origin);
      }
      p = displacement ? OdGePoint3d() + (moved - origin) : moved;
      return true;
    }
    if (code == 2) {
      // Display coordinates: the active view's axes (x to the right, y up, z towards the
      // viewer) about the drawing's view target; the drawing's view direction without a view.
      OdGeVector3d direction = database->getVIEWDIR(), up;
      if (CFxDocument* document = GetDocument(); document && document->GetActiveFxView()) {
        const CFxView* view = document->GetActiveFxView();
        direction = view->position() - view->target();
        up = view->upVector();
      }
      // A drawing that no view has shown yet is seen from above.
      if (direction.isZeroLength())
        direction = OdGeVector3d(0.0, 0.0, 1.0);
      OdGeMatrix3d dcs;
      // Without a usable up vector the cross product below would have no length, so the axes are
      // then derived from the direction alone.
      if (up.isZeroLength() || up.isParallelTo(direction)) {
        dcs.setToPlaneToWorld(direction);
      } else {
        const OdGeVector3d z = direction.normal();
        // Up need not be square to the direction, so y is computed afresh from z and x. Up (0,1,0)
        // with z (0,0,1) gives x (1,0,0) and y (0,1,0).
        const OdGeVector3d x = up.crossProduct(z).normal();
        dcs.setCoordSystem(OdGePoint3d(), x, z.crossProduct(x), z);
      }
      const OdGeVector3d origin = database->getTARGET() - OdGePoint3d();
      // The two ways mirror each other: to the world rotates and then adds the target, from the
      // world subtracts the target and then rotates back. A displacement skips the target in both.
      if (toWorld) {
        p = dcs * p;
        if (!displacement)
          p = p + origin;
      } else {
        if (!displacement)
          p = p - origin;
        p = dcs.inverse() * p;
      }
      return true;
    }
    return false;
  }
  OdGeVector3d normal;
  if (system.restype == 5009) {
    normal = OdGeVector3d(system.value.point[0], system.value.point[1], system.value.point[2]);
  } else if (system.restype == 5006) {
    OdDbObjectId id;
    OdDbDatabase* database = Drawing();
    if (!database || GetObjectId(system.value.name, id, database) != KVT_RESULT_OK) {
      SetErrno(2);
      return false;
    }
    const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
    if (entity.isNull()
        || !NormalOf<OdDbCircle, OdDbPolyline, OdDb2dPolyline, OdDbText, OdDbMText, OdDbBlockReference, OdDbPoint,
                     OdDbSolid, OdDbEllipse>(entity.get(), normal)) {
      SetErrno(2);
      return false;
    }
  } else {
    return false;
  }
  if (normal.isZeroLength())
    return false;
  // This matrix turns about the world origin and has no shift, so points and displacements need no
  // separate treatment.
  OdGeMatrix3d planeToWorld;
  planeToWorld.setToPlaneToWorld(normal);
  p = toWorld ? planeToWorld * p : planeToWorld.inverse() * p;
  return true;
}

int CFxAPIImpl::TransformPointW(const double* point, const kvt_resbufW* from, const kvt_resbufW* to, int displacement,
                                double* out)
{
  OnApiCall();
  if (!out)
    return KVT_RESULT_ERROR;
  // From here on, any refusal leaves (0,0,0) in out.
  out[0] = out[1] = out[2] = 0.0;
  OdGePoint3d p;
  const int read = GetPoint3D(point, p);
  if (read != KVT_RESULT_OK)
    return read;
  if (!from || !to)
    return KVT_RESULT_ERROR;
  const auto known = [](const kvt_resbufW& s) {
    return s.restype == 5006 || s.restype == 5009 || (s.restype == 5003 && s.value.int16 >= 0 && s.value.int16 <= 2);
  };
  if (!known(*from) || !known(*to))
    return KVT_RESULT_ERROR;
  // Every system but the world is the drawing's.
  const auto world = [](const kvt_resbufW& s) { return s.restype == 5003 && s.value.int16 == 0; };
  // World to world works without a drawing; everything else needs one.
  if ((!world(*from) || !world(*to)) && !Drawing())
    return KVT_RESULT_ERROR;
  // With equal codes p goes back exactly as read, with no rounding from a trip to the world and
  // back. Other pairs make two hops, and the second runs only if the first succeeded.
  const bool sameCode = from->restype == 5003 && to->restype == 5003 && from->value.int16 == to->value.int16;
  try {
    if (!sameCode && (!SystemToWorld(*from, true, displacement != 0, p) || !SystemToWorld(*to, false, displacement != 0, p)))
      return KVT_RESULT_ERROR;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
  GetPointKVT(p, out);
  return KVT_RESULT_OK;
}
