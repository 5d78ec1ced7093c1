// The add-on interface's raw input: KVTGetInput takes a point, a typed number, a keyword or
// other text with one prompt; KVTGrRead reads one event (a pick, a cursor move, a key or a
// typed text) without one. Both take queued input first, as every prompt does.
#include <optional>

#include "CFxKVTTrackers.h"
#include "CFxPromptFrameScope.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"

int CFxUserIOImpl::KVTGetInput(const QString& prompt, int flags, AddOnInput& result)
{
  CFxPromptFrameScope frame(*this);
  result = AddOnInput();
  const CFxUnitsFormatter formatter = GetUnitsFormatter();
  for (;;) {
    m_prompt = prompt;
    CFxKVTInputTracker tracker(flags);
    Pass pass;
    pass.acceptPress = true;
    pass.trackers.push_back(&tracker);
    const CFxInputAnswer a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      EchoAnswer(a);
      result.status = a.type;
      return result.status;
    }
    // A point clicked or typed, or given by an input modifier (an object snap, a point
    // filter); otherwise one of the prompt's keywords, a number or other text.
    std::optional<OdGePoint3d> point;
    if (a.type == CFxInputAnswer::kPoint) {
      point = a.point;
    } else {
      if (a.type == CFxInputAnswer::kText)
        EchoAnswer(a);
      result.typed = Trimmed(a.type == CFxInputAnswer::kText ? a.text : a.ToText());
      m_lastInput = result.typed;
      OdGePoint3d p;
      if (formatter.StringToPoint(result.typed, nullptr, m_site->LastPoint(), p) == 5100) {
        point = p;
      } else {
        result.status = -5005;
        if (result.typed.isEmpty())
          return result.status;
        const CFxInputAnswer processed = ProcessInputModifier(result.typed, nullptr, nullptr, true);
        double number = 0.0;
        switch (processed.type) {
          case CFxInputAnswer::kKeyword:
            result.keyword = m_lastInput = processed.text;
            return result.status;
          case CFxInputAnswer::kPoint:
            point = processed.point;
            break;
          case CFxInputAnswer::kCancel:
          case CFxInputAnswer::kError:
            result.status = processed.type;
            return result.status;
          case CFxInputAnswer::kText:
            if (formatter.StringToReal(processed.text, number, false) == 5100
                || formatter.StringToReal(processed.text, number, true) == 5100) {
              result.status = 5100;
              result.isNumber = true;
              result.number = number;
            }
            return result.status;
          default:
            continue;  // the modifier found nothing: ask again
        }
      }
    }
    if (!IsPointWithinLimits(*point)) {
      Refuse(GetInvalidValueMessage(5));
      continue;
    }
    result.status = 5100;
    result.point = *point;
    return result.status;
  }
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
