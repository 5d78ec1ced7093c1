// The point, corner, distance, angle and orientation prompts of the input engine.
#include <QCoreApplication>
#include <QScopeGuard>
#include <cmath>
#include "CFxEdInputTracker.h"
#include "CFxFrameTracker.h"
#include "CFxLastPointScope.h"
#include "CFxPromptFrameScope.h"
#include "CFxPromptNotice.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "CFxUserIOSite.h"
#include "CFxUtils.h"
#include "OdGePlane.h"
#include "OdGeTol.h"

namespace {
// A prompt's own working plane, the manager's while the prompt runs.
class WorkingPlaneScope
{
public:
  // Runs the prompts for points, corners, distances, angles and orientations. A prompt puts up
  // scopes on the stack that change the engine's shared plane, base point and last point, gathers
  // answers in a loop until one is accepted or ends it, and closes its notice with the status and
  // value. GetPoint and GetCorner share AcquirePoint, the angle and orientation prompts share
  // RunAngleLoop, and GetDistance has its own loop; the latter two gather through GatherFromPoint.
  // Refused input asks again instead of returning. 5100 means an accepted value, and -5005 a
  // keyword or text left to the caller.
  WorkingPlaneScope(CFxInputPointManagerImpl& manager, const OdGePlane* plane)
    : m_manager(manager), m_saved(manager.GetWorkingPlane())
  {
    // A null plane leaves the one in force, which may be an outer prompt's.
    if (plane)
      m_manager.SetWorkingPlane(*plane);
  }
  ~WorkingPlaneScope() { m_manager.SetWorkingPlane(m_saved); }
  WorkingPlaneScope(const WorkingPlaneScope&) = delete;
  WorkingPlaneScope& operator=(const WorkingPlaneScope&) = delete;

private:
  CFxInputPointManagerImpl& m_manager;
  OdGePlane m_saved;
};

QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxUserIOImpl", text);
}
// Wraps a negative atan2 result into the range from 0 up to a full turn.
constexpr double kTwoPi = 6.283185307179586;

// The base point of the input point manager for the time of a prompt.
class CFxBasePointScope
{
public:
  // A corner's base is the first corner of a rectangle, not the start of a line.
  enum Kind { kLine, kCorner };
  CFxBasePointScope(CFxInputPointManagerImpl& manager, const OdGePoint3d* base, Kind kind = kLine)
    : m_manager(manager), m_saved(manager.GetBasePoint()), m_savedStartsLine(manager.BaseStartsLine())
  {
    // Without a base the manager keeps the one it has, so the prompt can still work from an outer
    // base point.
    if (base) {
      m_manager.SetBasePoint(*base);
      m_manager.SetBaseStartsLine(kind == kLine);
    }
  }
  ~CFxBasePointScope()
  {
    // The saved value may be empty, which gives back the state of having no base point.
    m_manager.SetBasePoint(m_saved);
    m_manager.SetBaseStartsLine(m_savedStartsLine);
  }

private:
  CFxInputPointManagerImpl& m_manager;
  std::optional<OdGePoint3d> m_saved;
  bool m_savedStartsLine;
};

bool IsPointClass(const CFxInputAnswer& a)
{
  return a.type == CFxInputAnswer::kPoint;
}
}  // namespace

// Returns the answer unjudged: the callers read the text and check the values. With allowModifiers
// false, as in the angle loop, ProcessInputModifier is told not to take modifiers.
CFxInputAnswer CFxUserIOImpl::GatherFromPoint(const std::optional<OdGePoint3d>& from, bool allowModifiers,
                                              CFxEdInputTracker* tracker,
                                              const std::vector<CFxTracker*>* extraTrackers)
{
  // After a first point the answer is gathered with a rubber band from it; the caller's tracker
  // follows the cursor through the band, or through a plain wrapper before it.
  std::unique_ptr<CFxUserIOLineTracker> line;
  std::optional<CFxUserIOTracker> plain;
  std::optional<CFxBasePointScope> basePoint;
  Pass pass;
  pass.acceptPress = true;
  if (from) {
    line = std::make_unique<CFxUserIOLineTracker>(*from, tracker, (GetInitFlags() & 0x20) != 0);
    // The band alone is not enough: RunOsnapOverride reads GetBasePoint, for instance for a
    // perpendicular.
    basePoint.emplace(*this, &*from);
  } else if (tracker) {
    plain.emplace(tracker);
  }
  // The pass holds pointers to the local trackers above, so they must live until the loop below
  // has ended.
  pass.AddTrackers(line ? static_cast<CFxTracker*>(line.get()) : plain ? &*plain : nullptr, extraTrackers);
  CFxInputAnswer a;
  do {
    a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kText)
      a = ProcessInputModifier(Trimmed(a.text), line.get(), extraTrackers, allowModifiers);
  } while (a.type == CFxInputAnswer::kNone);  // an object snap that found nothing: ask again
  // GetDistance and RunAngleLoop rely on this echo and do none of their own for what comes back. A
  // point is not echoed.
  if (a.type != CFxInputAnswer::kPoint)
    EchoAnswer(a);
  return a;
}

// out counts only with 5100: a point outside the limits is written to it before it is refused.
// base is passed by GetCorner; GetPoint passes null and leaves its base with the manager, where
// the distance case below finds it.
int CFxUserIOImpl::AcquirePoint(bool acceptRelease, const QString& prompt, const OdGePoint3d* def, OdGePoint3d& out,
                                CFxTracker* tracker, const QString& invalidMessage, const OdGePoint3d* base,
                                const std::vector<CFxTracker*>* trackers)
{
  m_prompt = prompt;
  const int flags = GetInitFlags();
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  Pass pass;
  pass.acceptPress = true;
  pass.acceptRelease = acceptRelease;
  pass.AddTrackers(tracker, trackers);
  for (;;) {
    CFxInputAnswer a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kText)
      a = ProcessInputModifier(Trimmed(a.text), tracker, trackers, true);
    if (a.type == CFxInputAnswer::kNone)
      continue;  // an object snap that found nothing: the prompt keeps waiting
    switch (a.type) {
      case CFxInputAnswer::kKeyword:
        EchoAnswer(a);
        m_lastInput = a.text;
        return -5005;
      case CFxInputAnswer::kCancel:
      case CFxInputAnswer::kError:
        EchoAnswer(a);
        return a.type;
      case CFxInputAnswer::kText: {
        EchoAnswer(a);
        OdGePoint3d p;
        double d = 0.0;
        // Read as a point first and as a number only when that fails. GetDistance tries them the
        // other way round, as a number is its usual answer.
        if (formatter.StringToPoint(a.text, base, m_site->LastPoint(), p) == 5100) {
          a = CFxInputAnswer::Point(p);
        } else if (formatter.StringToReal(a.text, d) == 5100) {
          a = CFxInputAnswer::Real(d);
        } else if (a.text.isEmpty() && def) {
          // The default is returned at once, without the limits check further down.
          out = *def;
          return 5100;
        } else if (a.text.isEmpty() ? ((flags & 0x80) || !(flags & 0x01)) : (flags & 0x80)) {
          // An empty answer ends the prompt here unless 0x01 is set without 0x80: flags 0 and 0x81
          // give -5005, 0x01 alone refuses it and asks again. Other unreadable text comes back to
          // the caller only under 0x80.
          m_lastInput = a.text;
          return -5005;
        }
        // Text that nothing could read is still of type kText here and falls through to the
        // refusal below.
        break;
      }
      case CFxInputAnswer::kShort:
      case CFxInputAnswer::kLong:
      case CFxInputAnswer::kReal:
        EchoAnswer(a);
        m_lastInput = a.ToText();
        // A delivered number of whichever type becomes a real, so it is treated like a typed
        // direct distance.
        a = CFxInputAnswer::Real(a.Number());
        break;
      default:
        break;
    }
    if (m_lastInput.isEmpty())
      m_lastInput = a.ToText();
    if (a.type == CFxInputAnswer::kReal) {
      // Under 0x80 the caller wants the text itself, so a number is not turned into a point.
      if (flags & 0x80)
        return -5005;
      // A direct distance: along the one alignment path the cursor follows, from where that
      // path starts; else along the rubber band.
      OdGePoint3d from = base ? *base : GetBasePoint() ? *GetBasePoint() : m_site->LastPoint();
      OdGeVector3d path;
      // The call may move from to the start of the alignment path and fills path with its
      // direction, so the distance need not count from the base.
      if (TrackedDistanceBase(from, path)) {
        out = from + path * a.real;
      } else {
        // Just the direction of the band is used. From (0,0) with the cursor at (3,4) the unit
        // vector is (0.6,0.8), and a distance of 10 gives (6,8). With the cursor on the start
        // there is no direction, and the start itself is the result.
        const OdGeVector3d dir = GetRubberLinePoint() - from;
        out = dir.length() > OdGeContext::gTol.equalPoint() ? from + dir.normal() * a.real : from;
      }
    } else if (IsPointClass(a)) {
      out = a.point;
    } else {
      // The test is for null, not empty: a caller's empty message is used as given and replaces
      // the standard ones.
      Refuse(!invalidMessage.isNull() ? invalidMessage
             : HasKeywords()          ? Tr("\nPoint or option keyword required.")
                                      : Tr("\nInvalid point."));
      continue;
    }
    // Checks points and direct distances alike, after the distance has been worked out.
    if (!IsPointWithinLimits(out)) {
      Refuse(GetInvalidValueMessage(5));
      continue;
    }
    return 5100;
  }
}

int CFxUserIOImpl::GetPoint(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d* base,
                            OdGePoint3d& point, const QString& invalidMessage)
{
  return GetPoint(prompt, defaultValue, base, point, nullptr, invalidMessage, nullptr);
}

int CFxUserIOImpl::GetPoint(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d* base,
                            OdGePoint3d& point, CFxEdInputTracker* tracker, const QString& invalidMessage,
                            const std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane)
{
  CFxPromptFrameScope frame(*this);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kPoint, prompt);
  CFxBasePointScope basePoint(*this, base);
  WorkingPlaneScope plane(*this, workingPlane);
  // No point can be taken without a drawing to take it in: the request fails at once instead
  // of waiting for input that could never answer it.
  if (!m_site->Document() || !m_site->Database()) {
    // The notice has already announced the prompt, so this early way out must end it too, with no
    // value.
    notice.End(-5001, [] { return OdResBufPtr(); });
    return -5001;
  }
  CFxLastPointScope lastPoint(*m_site);
  std::unique_ptr<CFxUserIOLineTracker> line;
  if (base) {
    // Typed relative coordinates count from the last point, so the base takes its place during the
    // prompt. lastPoint gives the old one back unless Keep is called.
    m_site->SetLastPointNoUndo(*base);
    line = std::make_unique<CFxUserIOLineTracker>(*base, tracker, (frame.Frame().initFlags & 0x20) != 0);
  }
  // The caller's tracker follows the cursor through the prompt's own tracker: the rubber band
  // from a base point, else a plain wrapper.
  std::optional<CFxUserIOTracker> plain;
  // The line tracker already wraps the caller's tracker; a second wrapper would make it follow the
  // cursor twice.
  if (!line && tracker)
    plain.emplace(tracker);
  std::vector<CFxTracker*> trackers;
  bool pickDrag = false;
  if (extraTrackers) {
    for (CFxTracker* extra : *extraTrackers) {
      trackers.push_back(extra);
      // One extra tracker of this name makes the wait accept a button release as well as a press.
      // Null entries are tolerated in this test and still passed on.
      pickDrag = pickDrag || (extra && extra->Name() == QLatin1String("CFxPickDragEnablerTracker"));
    }
  }
  CFxTracker* passTracker = line ? static_cast<CFxTracker*>(line.get()) : plain ? &*plain : nullptr;
  const int status = AcquirePoint(pickDrag, prompt, defaultValue, point, passTracker, invalidMessage, nullptr,
                                  trackers.empty() ? nullptr : &trackers);
  if (status == 5100) {
    // An accepted point stays behind as the new last point; after a cancel or keyword the old one
    // returns.
    lastPoint.Keep(point);
    if (tracker)
      tracker->SetValue(point);
  }
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtPoint3d, point); });
  return status;
}

int CFxUserIOImpl::GetCorner(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d& base,
                             OdGePoint3d& point, const QString& invalidMessage)
{
  return GetCorner(prompt, defaultValue, base, point, nullptr, invalidMessage, nullptr);
}

int CFxUserIOImpl::GetCorner(const QString& prompt, const OdGePoint3d* defaultValue, const OdGePoint3d& base,
                             OdGePoint3d& point, CFxEdInputTracker* tracker, const QString& invalidMessage,
                             const std::vector<CFxTracker*>* extraTrackers, const OdGePlane* workingPlane)
{
  CFxPromptFrameScope frame(*this);
  WorkingPlaneScope plane(*this, workingPlane);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kCorner, prompt);
  // The caller's trackers follow the cursor beside the rectangle.
  std::optional<CFxUserIOTracker> callers;
  // A copy, so that adding the wrapper below does not lengthen the caller's own list.
  std::vector<CFxTracker*> trackers;
  if (extraTrackers)
    trackers = *extraTrackers;
  // emplace returns the wrapper inside callers, which is declared outside this block so that the
  // pointer holds for the whole wait.
  if (tracker)
    trackers.push_back(&callers.emplace(tracker));
  // The frame is the wait's tracker: the wait takes it off the view on every way out.
  CFxFrameTracker frameTracker(base, (frame.Frame().initFlags & 0x20) ? CFxFrameTracker::kPlain
                                                                      : CFxFrameTracker::kByDirection);
  CFxLastPointScope lastPoint(*m_site);
  // The manager is told that this base starts no line, so it is not taken for the start of a
  // rubber band.
  CFxBasePointScope basePoint(*this, &base, CFxBasePointScope::kCorner);
  m_site->SetLastPointNoUndo(base);
  const int status = AcquirePoint(false, prompt, defaultValue, point, &frameTracker, invalidMessage, &base,
                                  trackers.empty() ? nullptr : &trackers);
  // The first corner, not the answered one, is left as the last point. GetPoint keeps its answer
  // instead.
  if (status == 5100)
    lastPoint.Keep(base);
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtPoint3d, point); });
  return status;
}

int CFxUserIOImpl::GetDistance(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                               double& distance, const double* range, const QString& invalidMessage,
                               CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers,
                               const OdGePlane* workingPlane)
{
  CFxPromptFrameScope frame(*this);
  WorkingPlaneScope plane(*this, workingPlane);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kDistance, prompt);
  CFxLastPointScope lastPoint(*m_site);  // always given back
  const int flags = frame.Frame().initFlags;
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  // Used for typed and measured distances alike: 0x02 refuses zero and 0x04 refuses negatives.
  const auto valueOk = [&](double d) {
    if ((d == 0.0 && (flags & 0x02)) || (d < 0.0 && (flags & 0x04))) {
      Refuse(GetInvalidValueMessage(2));
      return false;
    }
    return true;
  };
  int status = -5001;
  // Set by a base or by the first pick, and the loop's state from then on: while it is empty a
  // point is the first of two, afterwards it completes the distance.
  std::optional<OdGePoint3d> first;
  if (base)
    first = *base;
  m_prompt = prompt;
  // Before the first point the answer may be a distance or two points; after it, a distance or
  // the second point.
  const auto invalid = [&] {
    // Worked out at the moment of refusal, so the wording follows whether a first point is there
    // by then.
    if (!invalidMessage.isNull())
      return invalidMessage;
    if (first)
      return HasKeywords() ? Tr("\nRequires valid numeric distance or second point, or option keyword.")
                           : Tr("\nRequires valid numeric distance or second point.");
    return HasKeywords() ? Tr("\nRequires valid numeric distance or two points, or option keyword.")
                         : Tr("\nRequires valid numeric distance or two points.");
  };
  for (;;) {
    // Repeated on each turn, as the first point may have been picked in the turn before; relative
    // input for the second then counts from it.
    if (first)
      m_site->SetLastPointNoUndo(*first);
    CFxInputAnswer a = GatherFromPoint(first, true, tracker, extraTrackers);
    if (a.type == CFxInputAnswer::kKeyword) {
      m_lastInput = a.text;
      status = -5005;
      break;
    }
    if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      status = a.type;
      break;
    }
    if (a.type == CFxInputAnswer::kText) {
      double d = 0.0;
      OdGePoint3d p;
      // A number wins over a point here.
      if (formatter.StringToReal(a.text, d, true) == 5100) {
        a = CFxInputAnswer::Real(d);
      } else if (formatter.StringToPoint(a.text, first ? &*first : nullptr, m_site->LastPoint(), p) == 5100) {
        a = CFxInputAnswer::Point(p);
      } else if (a.text.isEmpty() && defaultValue) {
        // The default is taken as it is: valueOk and the range are not applied to it.
        distance = *defaultValue;
        status = 5100;
        break;
      } else if (a.text.isEmpty() ? ((flags & 0x80) || !(flags & 0x01)) : (flags & 0x80)) {
        // The same rule as in AcquirePoint: empty text ends the prompt unless 0x01 stands without
        // 0x80, other text only under 0x80.
        m_lastInput = a.text;
        status = -5005;
        break;
      } else {
        Refuse(invalid());
        continue;
      }
    }
    m_lastInput = a.ToText();
    if (a.IsNumber()) {
      // Under 0x04 a typed -5 gives 5 after a picked first point, but is refused when the caller
      // gave the base, since first is then set by base.
      double d = a.Number();
      // Typed after a point the user picked, a distance counts from that point either way.
      if (d < 0.0 && (flags & 0x04) && first && !base)
        d = -d;
      if (!valueOk(d))
        continue;
      // The range holds the lowest and highest value, both allowed. It limits just numbers given
      // before there is a first point, and so not a prompt with a base, nor a distance between two
      // points.
      if (range && !first && (d < range[0] || d > range[1])) {
        Refuse((HasKeywords() ? Tr("\nRequires a number between %1 and %2, or option keyword.")
                              : Tr("\nRequires a number between %1 and %2."))
                   .arg(range[0]).arg(range[1]));
        continue;
      }
      distance = d;
      status = 5100;
      break;
    }
    if (a.type != CFxInputAnswer::kPoint) {
      Refuse(invalid());
      continue;
    }
    if (!first) {
      // The first of two points: the second is asked with a rubber band from it.
      first = a.point;
      // The prompt is HTML, so the translated words are escaped before the markup is put around
      // them; a "<" in a translation would otherwise be read as a tag.
      m_prompt = QStringLiteral("\n<b>") + Tr("Specify second point").toHtmlEscaped() + QStringLiteral("&raquo;</b> ");
      continue;
    }
    OdGePoint3d p1 = *first, p2 = a.point;
    // Drops the heights: from (0,0,0) to (3,4,12) is 13 in space, but 5 with this flag.
    if (flags & 0x40)
      p1.z = p2.z = 0.0;
    const double d = p1.distanceTo(p2);
    // Two equal points give 0, which 0x02 refuses. first stays set, so only the second point is
    // asked again.
    if (!valueOk(d))
      continue;
    distance = d;
    status = 5100;
    break;
  }
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtDouble, distance); });
  return status;
}

int CFxUserIOImpl::GetAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
                            const QString& invalidMessage)
{
  return GetAngleInPlane(prompt, defaultValue, base, angle, invalidMessage, nullptr);
}

int CFxUserIOImpl::GetAngleInPlane(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                                   double& angle, const QString& invalidMessage, const OdGePlanarEnt* plane,
                                   CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers)
{
  CFxPromptFrameScope frame(*this);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kAngle, prompt);
  // RunAngleLoop gives back the last point before it returns, so the base has to be set after this
  // call; set earlier, it would be undone.
  const int status = RunAnglePrompt(prompt, defaultValue, base, angle, invalidMessage, plane, tracker, extraTrackers);
  // An angle measured from the caller's base point leaves that point as LASTPOINT.
  if (status == 5100 && base)
    m_site->SetLastPointNoUndo(*base);
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtAngle, angle); });
  return status;
}

int CFxUserIOImpl::GetOrientation(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                                  double& angle, const QString& invalidMessage)
{
  return GetOrientation(prompt, defaultValue, base, angle, invalidMessage, nullptr);
}

int CFxUserIOImpl::GetOrientation(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                                  double& angle, const QString& invalidMessage, const OdGePlane* workingPlane,
                                  CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers)
{
  CFxPromptFrameScope frame(*this);
  const WorkingPlaneScope plane(*this, workingPlane);
  CFxPromptNotice notice(*this, CFxInputContextReactor::kOrientation, prompt);
  // The plane goes in through the scope above, not as an argument: with a null plane the loop
  // measures in the manager's working plane.
  const int status =
      RunOrientationPrompt(prompt, defaultValue, base, angle, invalidMessage, nullptr, tracker, extraTrackers);
  if (status == 5100 && base)
    m_site->SetLastPointNoUndo(*base);
  notice.End(status, [&] { return OdResBuf::newRb(OdResBuf::kRtAngle, angle); });
  return status;
}

int CFxUserIOImpl::GetAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base, double& angle,
                            const QString& invalidMessage, const OdGePlane* workingPlane, CFxEdInputTracker* tracker,
                            const std::vector<CFxTracker*>* extraTrackers)
{
  // Must enclose the whole call, as the loop reads the working plane from the manager when it
  // starts.
  const WorkingPlaneScope plane(*this, workingPlane);
  return GetAngleInPlane(prompt, defaultValue, base, angle, invalidMessage, nullptr, tracker, extraTrackers);
}

int CFxUserIOImpl::GetPlanarAngle(const QString& prompt, const double* defaultValue, const OdGePoint3d* base,
                                  double& angle, const OdGePlanarEnt* plane, const QString& invalidMessage)
{
  // The angle is measured in the plane (else the current coordinate system's): from its X axis
  // about its normal. The default and the answer are world XY angles.
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  if (plane) {
    plane->getCoordSystem(origin, xAxis, yAxis);
  } else {
    const CFxUnitsSettings units = GetUnitsFormatter().Settings();
    origin = units.ucsOrigin;
    xAxis = units.ucsXAxis;
    yAxis = units.ucsYAxis;
  }
  // The order of the factors fixes the side from which angles count as positive; swapping them
  // would turn their sense round.
  const OdGeVector3d normal = xAxis.crossProduct(yAxis);
  if (normal.length() <= OdGeContext::gTol.equalVector())
    return -5001;  // no plane: its axes are parallel
  std::optional<double> planarDefault;
  if (defaultValue) {
    OdGeVector3d v = OdGeVector3d::kXAxis;
    v.rotateBy(*defaultValue, OdGeVector3d::kZAxis);
    // Carries the world angle into the plane and measures it from the plane's X axis. With X along
    // world Y and the normal along world Z, a default of 90 degrees becomes 0.
    planarDefault = xAxis.angleTo(OdGeMatrix3d::planeToWorld(normal) * v, normal);
  }
  double answer = 0.0;
  const OdGePlane measured(origin, xAxis, yAxis);
  const int status = GetAngleInPlane(prompt, planarDefault ? &*planarDefault : nullptr, base, answer, invalidMessage,
                                     &measured);
  // The way back from the plane to world XY: in the same plane an answer of 0 gives the vector
  // (0,1,0), thus 90 degrees, so an accepted default returns unchanged. Without 5100 the caller's
  // angle is not touched.
  if (status == 5100) {
    OdGeVector3d v = xAxis;
    v.rotateBy(answer, normal);
    angle = OdGeVector3d::kXAxis.angleTo(OdGeMatrix3d::worldToPlane(normal) * v, OdGeVector3d::kZAxis);
  }
  return status;
}

int CFxUserIOImpl::RunAnglePrompt(const QString& prompt, const double* def, const OdGePoint3d* base, double& out,
                                  const QString& invalidMessage, const OdGePlanarEnt* plane,
                                  CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers)
{
  return RunAngleLoop(false, prompt, def, base, out, invalidMessage, plane, tracker, extraTrackers);
}

int CFxUserIOImpl::RunOrientationPrompt(const QString& prompt, const double* def, const OdGePoint3d* base,
                                        double& out, const QString& invalidMessage, const OdGePlanarEnt* plane,
                                        CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers)
{
  return RunAngleLoop(true, prompt, def, base, out, invalidMessage, plane, tracker, extraTrackers);
}

// A base and a picked first point are told apart throughout: with a base, or before a first point,
// a number is an angle; after a picked one it is a distance towards the cursor. orientation
// changes the sense of the result, not the questions asked.
int CFxUserIOImpl::RunAngleLoop(bool orientation, const QString& prompt, const double* def, const OdGePoint3d* base,
                                double& out, const QString& invalidMessage, const OdGePlanarEnt* plane,
                                CFxEdInputTracker* tracker, const std::vector<CFxTracker*>* extraTrackers)
{
  const int flags = GetInitFlags();
  // The prompt's own drawing's units, angle base and direction (not the active drawing's).
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  CFxLastPointScope lastPoint(*m_site);  // given back on every way out
  m_prompt = prompt;
  std::optional<OdGePoint3d> first;
  if (base) {
    first = *base;
    m_site->SetLastPointNoUndo(*base);
  }
  // A typed or delivered angle is in the user's sense (from ANGBASE, in ANGDIR's sense) and
  // keeps its sign and size at the angle prompt (an included angle of -90 is no 270); the
  // orientation prompt gives back the world direction it names.
  const CFxUnitsSettings& units = formatter.Settings();
  const auto typedResult = [&](double userAngle) {
    return orientation ? formatter.UserToWorldAngle(userAngle) : userAngle;
  };
  // Two points: the direction from the first to the second, measured in the plane's own axes
  // when the angle refers to a plane, else in the working plane (world XY without one).
  OdGePoint3d planeOrigin;
  OdGeVector3d planeX = OdGeVector3d::kXAxis, planeY = OdGeVector3d::kYAxis;
  if (plane)
    plane->getCoordSystem(planeOrigin, planeX, planeY);
  // Just one of the two does the work: with a plane the points stay as they are and its axes
  // measure them; without one they are first moved into the working plane and then measured along
  // X and Y.
  const OdGeMatrix3d toPlane = plane ? OdGeMatrix3d() : WorldToWorkingPlaneMatrix();
  const auto pointsResult = [&](OdGePoint3d a, OdGePoint3d b) {
    a.transformBy(toPlane);
    b.transformBy(toPlane);
    const OdGeVector3d d = b - a;
    // A direction of (0,-1) has an atan2 of minus a quarter turn; a full turn is added and the
    // result is three quarters, or 270 degrees. For (1,0) fmod brings the added full turn back to
    // 0.
    const double world = std::fmod(std::atan2(d.dotProduct(planeY), d.dotProduct(planeX)) + kTwoPi, kTwoPi);
    // The angle prompt turns the measured direction into the user's sense, to match what a typed
    // angle means there.
    return orientation ? world : CFxUtils::getRemAngleOf(world, units.angdir == 1, units.angbase);
  };
  for (;;) {
    CFxInputAnswer a = GatherFromPoint(first, false, tracker, extraTrackers);
    if (a.type == CFxInputAnswer::kKeyword) {
      m_lastInput = a.text;
      return -5005;
    }
    if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError)
      return a.type;
    const QString invalid = !invalidMessage.isNull() ? invalidMessage
        : first ? (HasKeywords() ? Tr("\nRequires valid numeric angle or second point, or option keyword.")
                                 : Tr("\nRequires valid numeric angle or second point."))
                : (HasKeywords() ? Tr("\nRequires valid numeric angle or two points, or option keyword.")
                                 : Tr("\nRequires valid numeric angle or two points."));
    bool directDistance = false;
    if (a.type == CFxInputAnswer::kText) {
      OdGePoint3d p;
      double v = 0.0;
      // A point is tried first. Of the two number readings that follow just one can apply: "45" is
      // an angle before a first point or with a base, and 45 units after a picked one.
      if (formatter.StringToPoint(a.text, first ? &*first : nullptr, m_site->LastPoint(), p) == 5100) {
        a = CFxInputAnswer::Point(p);
      } else if ((!first || base) && formatter.StringToAngle(a.text, v) == 5100) {
        a.type = CFxInputAnswer::kAngle;
        a.real = v;
      } else if (first && !base && formatter.StringToReal(a.text, v) == 5100) {
        a = CFxInputAnswer::Real(v);
        directDistance = true;
      } else if (a.text.isEmpty() && def) {
        // Given back without typedResult, so the caller must pass the default in the sense it
        // expects the result in.
        out = *def;
        return 5100;
      } else if (a.text.isEmpty() ? ((flags & 0x80) || !(flags & 0x01)) : ((flags & 0x80) && !first)) {
        // Unlike the distance prompt, unreadable text is handed to the caller under 0x80 only as
        // long as there is no first point; afterwards it is refused.
        m_lastInput = a.text;
        return -5005;
      } else {
        Refuse(invalid);
        continue;
      }
    } else if (a.IsNumber()) {
      // A delivered number is an angle in the drawing's units (a direct distance after a
      // picked first point).
      if (first && !base) {
        a = CFxInputAnswer::Real(a.Number());
        directDistance = true;
      } else {
        double v = 0.0;
        // The number is in the drawing's angle units and is converted before use; one that cannot
        // be converted is refused like bad text.
        if (CFxUtils::ConvertAngle(a.Number(), units.aunits, v) != 5100) {
          Refuse(invalid);
          continue;
        }
        a.type = CFxInputAnswer::kAngle;
        a.real = v;
      }
    }
    if (m_lastInput.isEmpty())
      m_lastInput = a.ToText();
    if (a.type == CFxInputAnswer::kAngle) {
      out = typedResult(a.real);
      return 5100;
    }
    OdGePoint3d target;
    if (directDistance) {
      // directDistance is set only when first is, so first can be read here.
      const OdGePoint3d from = *first;
      const OdGeVector3d dir = GetRubberLinePoint() - from;
      // From (2,0) with the cursor at (2,7), a distance of 5 gives (2,5). With the cursor on the
      // first point the target equals it, and the test for coinciding points below refuses it.
      target = dir.length() > OdGeContext::gTol.equalPoint() ? from + dir.normal() * a.real : from;
    } else if (a.type == CFxInputAnswer::kPoint) {
      target = a.point;
    } else {
      Refuse(invalid);
      continue;
    }
    if (!first) {
      // From now on first is set without a base, which makes the following numbers direct
      // distances.
      first = target;
      m_prompt = QStringLiteral("\n<b>") + Tr("Specify second point").toHtmlEscaped() + QStringLiteral("&raquo;</b> ");
      continue;
    }
    // Two points that coincide give no direction.
    const OdGeVector3d step = target - *first;
    // Measured along the plane's two axes, so with a plane given, points apart only along its
    // normal count as coinciding too. first is kept and the second point is asked again.
    if (std::hypot(step.dotProduct(planeX), step.dotProduct(planeY)) <= OdGeContext::gTol.equalPoint()) {
      Refuse(Tr("\nThe two points coincide: specify a second point elsewhere."));
      continue;
    }
    out = pointsResult(*first, target);
    return 5100;
  }
}
