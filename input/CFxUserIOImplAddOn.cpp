// The add-on interface's raw input: KVTGetInput takes a point, a typed number, a keyword or
// other text with one prompt; KVTGrRead reads one event (a pick, a cursor move, a key or a
// typed text) without one. Both take queued input first, as every prompt does.
#include "CFxKVTTrackers.h"
#include "CFxPromptFrameScope.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"

int CFxUserIOImpl::KVTGetInput(const QString& prompt, int flags, AddOnInput& result)
{
  CFxPromptFrameScope frame(*this);
  result = AddOnInput();
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  const auto within = [this](const OdGePoint3d& p) {
    if (IsPointWithinLimits(p))
      return true;
    Refuse(GetInvalidValueMessage(5));
    return false;
  };
  for (;;) {
    m_prompt = prompt;
    CFxKVTInputTracker tracker(flags);
    Pass pass;
    pass.acceptPress = true;
    pass.trackers.push_back(&tracker);
    CFxInputAnswer a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      EchoAnswer(a);
      result.status = a.type;
      break;
    }
    if (a.type == CFxInputAnswer::kPoint) {
      if (!within(a.point))
        continue;
      result.status = 5100;
      result.point = a.point;
      break;
    }
    if (a.type == CFxInputAnswer::kText)
      EchoAnswer(a);
    const QString typed = Trimmed(a.type == CFxInputAnswer::kText ? a.text : a.ToText());
    result.typed = typed;
    m_lastInput = typed;
    OdGePoint3d p;
    if (formatter.StringToPoint(typed, nullptr, m_site->LastPoint(), p) == 5100) {
      if (!within(p))
        continue;
      result.status = 5100;
      result.point = p;
      break;
    }
    result.status = -5005;
    if (typed.isEmpty())
      break;
    // The prompt's keywords, or an input modifier (an object snap, a point filter) that gives
    // a point; other text is a number or the add-on's to read.
    const CFxInputAnswer processed = ProcessInputModifier(typed, nullptr, nullptr, true);
    if (processed.type == CFxInputAnswer::kKeyword) {
      result.keyword = processed.text;
      m_lastInput = processed.text;
      break;
    }
    if (processed.type == CFxInputAnswer::kPoint) {
      if (!within(processed.point))
        continue;
      result.status = 5100;
      result.point = processed.point;
      break;
    }
    if (processed.type == CFxInputAnswer::kCancel || processed.type == CFxInputAnswer::kError) {
      result.status = processed.type;
      break;
    }
    if (processed.type != CFxInputAnswer::kText)
      continue;  // the modifier found nothing: ask again
    double number = 0.0;
    if (formatter.StringToReal(processed.text, number, false) == 5100
        || formatter.StringToReal(processed.text, number, true) == 5100) {
      result.status = 5100;
      result.isNumber = true;
      result.number = number;
    }
    break;
  }
  return result.status;
}

int CFxUserIOImpl::KVTGrRead(int flags, bool trackMoves, AddOnEvent& event)
{
  CFxPromptFrameScope frame(*this);
  event = AddOnEvent();
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  for (;;) {
    m_prompt.clear();
    m_lastInput.clear();
    CFxKVTGrReadTracker tracker(flags, trackMoves, [this](const QString& line) { PostInput(line); });
    Pass pass;
    pass.acceptPress = true;
    pass.trackers.push_back(&tracker);
    CFxInputAnswer a = GatherAnswer(pass);
    // The tracker's event ended the wait: the point moved to, or the key's text.
    if (tracker.Moved())
      a = CFxInputAnswer::Point(GetRubberLinePoint());
    else if (tracker.KeyRead() && a.type == CFxInputAnswer::kText)
      a = CFxInputAnswer::Text(tracker.KeyText().toQString());
    if (a.type == CFxInputAnswer::kCancel)
      return -5002;
    if (a.type == CFxInputAnswer::kError) {
      EchoAnswer(a);
      return -5001;
    }
    OdGePoint3d point;
    bool isPoint = a.type == CFxInputAnswer::kPoint;
    const QString text = isPoint ? QString() : Trimmed(a.type == CFxInputAnswer::kText ? a.text : a.ToText());
    if (isPoint)
      point = a.point;
    else if (!tracker.KeyRead() && !text.isEmpty())
      isPoint = formatter.StringToPoint(text, nullptr, m_site->LastPoint(), point) == 5100;
    m_lastInput = text;
    if (isPoint) {
      if (!IsPointWithinLimits(point)) {
        Refuse(GetInvalidValueMessage(5));
        continue;
      }
      event.kind = tracker.Moved() ? 5 : 3;
      event.point = point;
      return 5100;
    }
    event.kind = 2;
    event.keyRead = tracker.KeyRead();
    event.text = tracker.KeyRead() ? tracker.KeyText().toQString() : text;
    return 5100;
  }
}
