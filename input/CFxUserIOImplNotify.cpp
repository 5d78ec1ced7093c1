// The input engine's notifications by prompt kind: each prompt's begin and end reach the
// listeners both generically and by kind, the end with the accepted value.
#include "CFxUserIOImpl.h"

#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "OdResBuf.h"

namespace {
using Kind = CFxInputContextReactor::PromptKind;
} // namespace

// Turns the generic begin, answer and end of a prompt into listener calls by kind. FireBeginPrompt
// empties m_answer, FirePromptAnswer unpacks the accepted value into it, and FireEndPrompt passes
// the field that fits the kind and empties it again, so a value arrives only when they run in this
// order. In each of the three the base class's version goes first. The small methods below do the
// sending through Fire; some, such as the file name pair, are outside these switches and have to
// be called by the prompt itself.
void CFxUserIOImpl::FireBeginPrompt(Kind kind, const QString& prompt)
{
  CFxInputPointManagerImpl::FireBeginPrompt(kind, prompt);
  m_answer.reset();
  switch (kind) {
    case Kind::kPoint: FireBeginGetPoint(); break;
    case Kind::kCorner: FireBeginGetCorner(); break;
    case Kind::kDistance: FireBeginGetDistance(); break;
    case Kind::kAngle: FireBeginGetAngle(); break;
    case Kind::kOrientation: FireBeginGetOrientation(); break;
    case Kind::kString: FireBeginGetString(); break;
    case Kind::kKeyword: FireBeginGetKeyword(); break;
    case Kind::kReal: FireBeginGetReal(); break;
    case Kind::kInteger: FireBeginGetInteger(); break;
    case Kind::kSelection: FireBeginSSGet(); break;
    case Kind::kEntity: FireBeginEntsel(); break;
  }
}

// A fresh value replaces one left by an earlier call, so a null answer or a type not listed below
// leaves the fields at their defaults.
void CFxUserIOImpl::FirePromptAnswer(Kind kind, const OdResBuf* answer)
{
  CFxInputPointManagerImpl::FirePromptAnswer(kind, answer);
  m_answer.emplace();
  if (!answer)
    return;
  // The buffer's type, not the kind, selects the field, so a prompt must send the type its end
  // call reads: GetAngle sends kRtAngle, which lands in real, and real is what FireEndGetAngle
  // gets. A 16-bit 5 and a 32-bit 5 both become integer 5, and a keyword arrives as text.
  switch (answer->restype()) {
    case OdResBuf::kRtPoint3d: m_answer->point = answer->getPoint3d(); break;
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle: m_answer->real = answer->getDouble(); break;
    case OdResBuf::kRtInt16: m_answer->integer = answer->getInt16(); break;
    case OdResBuf::kRtInt32: m_answer->integer = answer->getInt32(); break;
    case OdResBuf::kRtString: m_answer->text = CFxString(answer->getString().qstr()); break;
    case OdResBuf::kRtEntName: m_answer->ids.push_back(answer->getObjectId()); break;
    default: break;
  }
}

void CFxUserIOImpl::FireEndPrompt(Kind kind, int status)
{
  CFxInputPointManagerImpl::FireEndPrompt(kind, status);
  // The value of an accepted answer; others end with an empty value.
  const AnswerValue a = status == 5100 && m_answer ? *m_answer : AnswerValue();
  // The listeners below get the copy, so one that starts a prompt of its own, which resets
  // m_answer, cannot change the value still being sent.
  m_answer.reset();
  switch (kind) {
    case Kind::kPoint: FireEndGetPoint(status, a.point); break;
    case Kind::kCorner: FireEndGetCorner(status, a.point); break;
    case Kind::kDistance: FireEndGetDistance(status, a.real); break;
    case Kind::kAngle: FireEndGetAngle(status, a.real); break;
    case Kind::kOrientation: FireEndGetOrientation(status, a.real); break;
    case Kind::kString: FireEndGetString(status, a.text); break;
    case Kind::kKeyword: FireEndGetKeyword(status, a.text); break;
    case Kind::kReal: FireEndGetReal(status, a.real); break;
    case Kind::kInteger: FireEndGetInteger(status, a.integer); break;
    case Kind::kSelection: {
      // The set the prompt filled is still its frame's.
      const CFxSelectionSet* set = status == 5100 ? ActiveSelectionSet() : nullptr;
      // Takes the ids from the active set rather than from m_answer. Listeners get an empty list
      // when the prompt was not accepted or no set is active.
      FireEndSSGet(status, set ? set->GetIdArray() : std::vector<OdDbObjectId>());
      break;
    }
    case Kind::kEntity: FireEndEntsel(status, a.ids); break;
  }
}

// The break flag is cleared before the listeners hear of the idle state, so they do not meet a
// break left from the last command.
void CFxUserIOImpl::FireBeginQuiescentState()
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->SetUserBreak(false);
  CFxInputPointManagerImpl::FireBeginQuiescentState();
}

// The engine passes itself, so a listener attached to several engines can tell which one is
// asking.
void CFxUserIOImpl::FireBeginGetPoint() { Fire([this](CFxInputContextReactor* r) { r->BeginGetPoint(this); }); }
void CFxUserIOImpl::FireEndGetPoint(int status, const OdGePoint3d& point)
{
  // The captures are references to the parameters, here and in the other end calls, so Fire has to
  // finish with the listeners before it returns.
  Fire([&](CFxInputContextReactor* r) { r->EndGetPoint(status, this, point); });
}
void CFxUserIOImpl::FireBeginGetAngle() { Fire([this](CFxInputContextReactor* r) { r->BeginGetAngle(this); }); }
// GetAngle sends a value in the user's sense, counted from ANGBASE, and not a world direction.
void CFxUserIOImpl::FireEndGetAngle(int status, double angle)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetAngle(status, this, angle); });
}
void CFxUserIOImpl::FireBeginGetDistance() { Fire([this](CFxInputContextReactor* r) { r->BeginGetDistance(this); }); }
// Zero or a negative number can come with 5100 when the prompt's flags do not refuse it.
void CFxUserIOImpl::FireEndGetDistance(int status, double distance)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetDistance(status, this, distance); });
}
void CFxUserIOImpl::FireBeginGetOrientation()
{
  Fire([this](CFxInputContextReactor* r) { r->BeginGetOrientation(this); });
}
// Unlike the angle prompt's value, this one is a world direction.
void CFxUserIOImpl::FireEndGetOrientation(int status, double angle)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetOrientation(status, this, angle); });
}
void CFxUserIOImpl::FireBeginGetCorner() { Fire([this](CFxInputContextReactor* r) { r->BeginGetCorner(this); }); }
// The point is the second corner; the first one, the prompt's base, is not passed on.
void CFxUserIOImpl::FireEndGetCorner(int status, const OdGePoint3d& point)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetCorner(status, this, point); });
}
// No prompt kind in the switches above leads to this pair, so a scale prompt must send both the
// begin and the end itself.
void CFxUserIOImpl::FireBeginGetScaleFactor()
{
  Fire([this](CFxInputContextReactor* r) { r->BeginGetScaleFactor(this); });
}
void CFxUserIOImpl::FireEndGetScaleFactor(int status, double factor)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetScaleFactor(status, this, factor); });
}
void CFxUserIOImpl::FireBeginGetString() { Fire([this](CFxInputContextReactor* r) { r->BeginGetString(this); }); }
void CFxUserIOImpl::FireEndGetString(int status, const CFxString& text)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetString(status, this, text); });
}
void CFxUserIOImpl::FireBeginGetKeyword() { Fire([this](CFxInputContextReactor* r) { r->BeginGetKeyword(this); }); }
void CFxUserIOImpl::FireEndGetKeyword(int status, const CFxString& keyword)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetKeyword(status, this, keyword); });
}
void CFxUserIOImpl::FireBeginGetInteger() { Fire([this](CFxInputContextReactor* r) { r->BeginGetInteger(this); }); }
void CFxUserIOImpl::FireEndGetInteger(int status, int value)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetInteger(status, this, value); });
}
void CFxUserIOImpl::FireBeginGetFileName() { Fire([this](CFxInputContextReactor* r) { r->BeginGetFileName(this); }); }
// AskFileName sends this from a scope guard, so its begin is matched however it returns. With a
// status other than 5100, path is whatever the caller's string holds. AskFileNames sends neither
// call.
void CFxUserIOImpl::FireEndGetFileName(int status, const CFxString& path)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetFileName(status, this, path); });
}
void CFxUserIOImpl::FireBeginGetColor() { Fire([this](CFxInputContextReactor* r) { r->BeginGetColor(this); }); }
// Not reached from FireEndPrompt either; a color prompt has to send the pair.
void CFxUserIOImpl::FireEndGetColor(int status, int color)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetColor(status, this, color); });
}
void CFxUserIOImpl::FireBeginGetReal() { Fire([this](CFxInputContextReactor* r) { r->BeginGetReal(this); }); }
void CFxUserIOImpl::FireEndGetReal(int status, double value)
{
  Fire([&](CFxInputContextReactor* r) { r->EndGetReal(status, this, value); });
}
void CFxUserIOImpl::FireBeginEntsel() { Fire([this](CFxInputContextReactor* r) { r->BeginEntsel(this); }); }
// A list, though one answer buffer adds a single id to it.
void CFxUserIOImpl::FireEndEntsel(int status, const std::vector<OdDbObjectId>& ids)
{
  Fire([&](CFxInputContextReactor* r) { r->EndEntsel(status, this, ids); });
}
void CFxUserIOImpl::FireBeginNentsel() { Fire([this](CFxInputContextReactor* r) { r->BeginNentsel(this); }); }
// Carries one id instead of a list, and has no kind in the switches, so its prompt must send it.
void CFxUserIOImpl::FireEndNentsel(int status, const OdDbObjectId& id)
{
  Fire([&](CFxInputContextReactor* r) { r->EndNentsel(status, this, id); });
}
void CFxUserIOImpl::FireBeginSSGet() { Fire([this](CFxInputContextReactor* r) { r->BeginSSGet(this); }); }
void CFxUserIOImpl::FireEndSSGet(int status, const std::vector<OdDbObjectId>& ids)
{
  Fire([&](CFxInputContextReactor* r) { r->EndSSGet(status, this, ids); });
}

// Reports a step inside a running selection and thus has no status; set goes on as the bare
// pointer, without a null test.
void CFxUserIOImpl::FireSelectionStep(CFxSelectionSet* set, int mode, const std::vector<OdGePoint3d>& points)
{
  Fire([&](CFxInputContextReactor* r) { r->SelectionStep(this, set, mode, points); });
}
// Passes the typed text on as a QString, separate from the final ids of FireEndSSGet.
void CFxUserIOImpl::FireSelectionAnswer(int status, const QString& typed)
{
  Fire([&](CFxInputContextReactor* r) { r->SelectionAnswer(status, this, typed); });
}
