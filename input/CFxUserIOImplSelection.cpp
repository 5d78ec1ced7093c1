// The entity-selection prompts of the input engine: the selection loop (CFxSelectionModes, shared
// with the token reader) asked through the view and the command line, and the selection requests.
#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <utility>
#include <QScopeGuard>
#include "CFxCursor.h"
#include "CFxFrameTracker.h"
#include "CFxInputQueue.h"
#include "CFxNestedPick.h"
#include "CFxPromptFrameScope.h"
#include "CFxSelectionModes.h"
#include "CFxSelectionSet.h"
#include "CFxShiftTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"
#include "OdDbDatabase.h"
#include "OdDbObjectId.h"
#include "OdError.h"

namespace {
QString Tr(const char* text, const char* comment = nullptr)
{
  return QCoreApplication::translate("CFxUserIOImpl", text, comment);
}

QPointF XY(const OdGePoint3d& p)
{
  return QPointF(p.x, p.y);
}

// Bit of a selection mode word: the picks take the entities inside block references.
constexpr int kSelectNestedWordBit = 0x200;

QPolygonF Outline(const std::vector<OdGePoint3d>& points)
{
  QPolygonF outline;
  for (const OdGePoint3d& p : points)
    outline << XY(p);
  return outline;
}

}  // namespace

void CFxUserIOImpl::ReportSelection(const CFxSelectionSet& set, int found) const
{
  CFxInputQueue* queue = m_site->InputQueue();
  if (m_printResults && !(queue && queue->IsSystemOutputSuppressed()))
    WriteText(Tr("\n%1 found, %2 total").arg(found).arg(set.GetLength()).toHtmlEscaped());
}

double CFxUserIOImpl::PickAperture() const
{
  return m_site->PickBox() * m_site->WorldPerPixel();
}

// The selection loop's questions as the input engine asks them: points clicked, typed or queued,
// with the pick box, the cross or the area drawn from the points given so far.
class CFxUserIOImpl::SelectionPrompt : public CFxSelectionModes::Prompt
{
public:
  // osnap: whether the running object snaps were on when the selection began.
  SelectionPrompt(CFxUserIOImpl& io, std::vector<CFxTracker*>& extra, bool osnap)
    : m_io(io), m_extra(extra), m_flags((io.GetInitFlags() & 128) ? 136 : 8), m_osnap(osnap)
  {
  }

  int Ask(const QString& prompt, const QString& invalid, Feedback feedback, const QStringList& globals,
          const QStringList& locals, Answer& answer) override
  {
    m_io.SetKeywordLists(m_flags, globals, locals);
    const CFxCrosshairStyle style = m_io.m_site->CrosshairStyle();
    CFxPickboxCursor pickbox(m_io.m_site->PickBox(), style.colour);
    CFxBigCrossCursor cross(style);
    CFxTracker* cursor = feedback == kPickbox ? static_cast<CFxTracker*>(&pickbox) : &cross;
    const int status = m_io.AcquirePoint(false, prompt, nullptr, answer.point, cursor, invalid, nullptr, &m_extra);
    answer.input = m_io.m_lastInput;
    return status;
  }

  int AskPoint(const QString& prompt, const QString& invalid, Feedback feedback, const std::vector<OdGePoint3d>& from,
               bool undo, Answer& answer) override
  {
    // The selection has gone on to the points of a fence or polygon.
    if ((feedback == kFenceLine || feedback == kWindowOutline || feedback == kCrossingOutline) && !m_io.m_frames.empty())
      m_io.m_frames.back()->polygonSelecting = true;
    // An entity prompt takes its corners by clicks whatever PICKDRAG says.
    const bool onRelease = !m_io.m_pickDragOff && m_io.m_site->PickDrag() == 1;
    int status = -5001;
    if (feedback == kRubberBand || feedback == kWindowFrame || feedback == kCrossingFrame) {
      const OdGePoint3d& first = from.front();
      std::optional<CFxFrameTracker> frame;
      if (feedback == kRubberBand)
        frame.emplace(first);
      else
        frame.emplace(first, feedback == kCrossingFrame ? CFxFrameTracker::kCrossing : CFxFrameTracker::kWindow);
      status = m_io.AcquirePoint(onRelease, prompt, nullptr, answer.point, &*frame, invalid, &first, &m_extra);
    } else {
      CFxBigCrossCursor cross(m_io.m_site->CrosshairStyle());
      m_extra.push_back(&cross);
      const auto dropCross =
          qScopeGuard([&] { m_extra.erase(std::remove(m_extra.begin(), m_extra.end(), &cross), m_extra.end()); });
      if (!from.empty()) {
        CFxFrameTracker frame(from, feedback == kFenceLine ? CFxFrameTracker::kFence : CFxFrameTracker::kPolygon,
                              feedback == kFenceLine ? CFxFrameTracker::kPlain
                              : feedback == kCrossingOutline ? CFxFrameTracker::kCrossing : CFxFrameTracker::kWindow);
        if (undo) {
          CFxKeywordArray keywords;
          keywords.push_back(QStringLiteral("_Undo"),
                             Tr("Undo", "[CROSSING] Command Option: Upper- and Lowercase letters are relevant."));
          m_io.SetKeywords(8, keywords);
          m_io.SetDefaultKeyword(Tr("Enter to exit"));
        }
        status = m_io.AcquirePoint(onRelease, prompt, nullptr, answer.point, &frame, invalid, &from.back(), &m_extra);
        m_io.SetDefaultKeyword(QString());
      } else {
        m_io.SetInitFlags(8);
        status = m_io.AcquirePoint(onRelease, prompt, nullptr, answer.point, nullptr, QString(), nullptr, &m_extra);
      }
    }
    answer.input = m_io.m_lastInput;
    return status;
  }

  int AskText(const QString& prompt, QString& text) override
  {
    m_io.SetInitFlags(8);
    m_io.GetHitTestInfoImpl().ClearCursorDisableCount();
    return m_io.GetString(true, prompt, QString(), text);
  }

  QString Format(const QString& question) const override { return m_io.FormatPrompt(question); }
  void Report(const CFxSelectionSet& set, int found) override { m_io.ReportSelection(set, found); }
  void Tell(const QString& message) override { m_io.WriteText(message.toHtmlEscaped()); }
  double Aperture() const override { return m_io.PickAperture(); }
  bool MergesPicks(const CFxSelectionSet& set) const override
  {
    return m_io.m_site->PickAdd() == 1 || set.IsRemoveMode() || CFxShiftTracker::IsShiftDown();
  }
  bool RemovesPicks() const override { return CFxShiftTracker::IsShiftDown(); }
  bool SinglePick() const override
  {
    const CFxUserIOContext* frame = m_io.GetCurrentFrame();
    return frame && frame->singlePick;
  }
  void AreaMode(bool outline) override
  {
    if (CFxUserIOContext* frame = m_io.GetCurrentFrame())
      frame->areaMode = outline;
    // The points of a polygon or fence may snap to the drawing; a pick or a corner selects
    // what is under the cursor.
    m_io.EnableOsnapCalculation(outline && m_osnap);
  }
  void AreaBegins() override
  {
    m_savedGlobals = m_io.m_resolver.GetKeywords();
    m_savedLocals = m_io.m_resolver.GetKeywordsLocal();
    m_io.SetInitFlags(8);
  }
  void AreaEnds() override { m_io.SetKeywordLists(0, m_savedGlobals, m_savedLocals); }
  void ForgetInput() override { m_io.m_lastInput.clear(); }
  OdDbDatabase* Database() const override { return m_io.m_database ? m_io.m_database : m_io.m_site->Database(); }
  // The steps and answers reach the engine's listeners (the action recorder among them).
  void Stepped(CFxSelectionSet& set, int step, const std::vector<OdGePoint3d>& points) override
  {
    m_io.FireSelectionStep(&set, step, points);
  }
  void Answered(int status, const QString& text) override { m_io.FireSelectionAnswer(status, text); }
  bool PlayedPick() const override { return m_io.m_lastAnswerQueued && m_io.m_site->IsMacroPlaying(); }
  void DropPlayedInput() override
  {
    CFxInputQueue* queue = m_io.m_site->InputQueue();
    QString token;
    while (queue && queue->TakeToken(token)) {
    }
  }

private:
  CFxUserIOImpl& m_io;
  std::vector<CFxTracker*>& m_extra;
  const int m_flags;
  const bool m_osnap;
  QStringList m_savedGlobals, m_savedLocals;
};

int CFxUserIOImpl::RunSelectionLoop(const QString& prompt, const QString& removePrompt, int initialMode,
                                    CFxSelectionSet& set, std::vector<OdGePoint3d>& points, int keywordFlags,
                                    bool single, std::vector<CFxTracker*>* trackers, bool pickfirstAllowed,
                                    const OdGePoint3d* firstPoint)
{
  m_lastInput.clear();
  // Picks and corners select what is under them: no running snap moves them (the points of
  // polygons and fences snap: see SelectionPrompt::AreaMode).
  const bool osnap = IsOsnapCalculationEnabled();
  EnableOsnapCalculation(false);
  const auto restoreOsnap = qScopeGuard([this, osnap] { EnableOsnapCalculation(osnap); });
  // Entities selected before the command started are taken at once when the prompt allows it;
  // otherwise they are no longer selected.
  CFxSelectionSet* pickfirst = m_site->PickfirstSet();
  if (pickfirst && pickfirst != &set && !pickfirst->IsEmpty()) {
    if (pickfirstAllowed && m_site->PickFirst()) {
      const int found = set.SelectIds(pickfirst->GetIdArray());
      pickfirst->Clear();
      pickfirst->OnSelectionEnded();
      m_site->MarkPickfirstUsed();
      ReportSelection(set, found);
      return -5005;
    }
    pickfirst->Clear();
    pickfirst->OnSelectionEnded();
  }

  std::vector<CFxTracker*> local;
  std::vector<CFxTracker*>& extra = trackers ? *trackers : local;
  CFxShiftTracker shift;
  AddTracker(&shift, true);   // it sees Shift before the prompts' own trackers
  const auto dropShift = qScopeGuard([&] { RemoveTracker(&shift); });
  SelectionPrompt questions(*this, extra, osnap);
  CFxSelectionModes::Request request;
  request.prompt = prompt;
  request.removePrompt = removePrompt;
  request.mode = initialMode & 0xff;
  request.keywordFlags = keywordFlags;
  request.single = single;
  request.callerGlobals = m_resolver.GetKeywords();
  request.callerLocals = m_resolver.GetKeywordsLocal();
  request.previous = m_ids;
  request.firstPoint = firstPoint;
  return CFxSelectionModes::Run(questions, request, set, points);
}

int CFxUserIOImpl::SelectByMode(int modeWord, const QString& prompt, const QString& removePrompt,
                                CFxSelectionSet& set, std::vector<OdGePoint3d>* givenPoints, int keywordFlags,
                                bool single, std::vector<CFxTracker*>* trackers, bool pickfirstAllowed)
{
  std::vector<OdGePoint3d> local;
  std::vector<OdGePoint3d>& points = givenPoints ? *givenPoints : local;
  const int mode = modeWord & 0xff;
  const bool areaMode = mode == kSelectCrossing || mode == kSelectCrossingPolygon || mode == kSelectFence ||
                        mode == kSelectWindow || mode == kSelectWindowPolygon || mode == kSelectBox ||
                        mode == kSelectSingle;
  if (mode == kSelectAuto || (areaMode && points.empty()))
    return RunSelectionLoop(prompt, removePrompt, mode, set, points, keywordFlags, single, trackers, pickfirstAllowed,
                            nullptr);
  if ((mode == kSelectCrossing || mode == kSelectWindow || mode == kSelectBox) && points.size() == 1) {
    const OdGePoint3d first = points.front();
    points.clear();
    return RunSelectionLoop(prompt, removePrompt, mode, set, points, keywordFlags, single, trackers, pickfirstAllowed,
                            &first);
  }
  switch (mode) {
    case kSelectImplied:
      if (CFxSelectionSet* pickfirst = m_site->PickfirstSet())
        set.SetIdArray(pickfirst->GetIdArray());
      return 5100;
    case kSelectCrossing:
      set.SelectByCrossingWindow(XY(points[0]), XY(points[1]));
      return 5100;
    case kSelectNone:
      return 5100;
    case kSelectCrossingPolygon:
      set.SelectByCrossingPolygon(Outline(points));
      return 5100;
    case kSelectFence:
      set.SelectByFence(Outline(points));
      return 5100;
    case kSelectLast:
      set.SelectLast();
      return 5100;
    case kSelectPrevious:
      set.NoteWay(kSelectPrevious);
      set.SelectIds(m_ids);
      return 5100;
    case kSelectWindow:
      set.SelectByWindow(XY(points[0]), XY(points[1]));
      return 5100;
    case kSelectWindowPolygon:
      set.SelectByPolygon(Outline(points));
      return 5100;
    case kSelectAll:
      set.SelectAll();
      return 5100;
    case kSelectBox:
      if (points.size() != 2)
        return -5001;
      set.SelectByBox(XY(points[0]), XY(points[1]));
      return 5100;
    case kSelectSingle:
      if (points.size() != 1)
        return -5001;
      set.SelectByPoint(XY(points[0]), PickAperture());
      return 5100;
    default:
      return -5001;  // no such mode: an error of the caller's, not the user's cancel
  }
}

// A prompt that selects into a set: its frame, which selects into the set (one pick, or
// entities until the user ends), the view's pick source where the set has none, the caller's
// filter and the flags of what a command run at the prompt drops from the set. When the prompt
// ends, the set gets back the caller's remove flags and no filter, the results print again and
// the frame closes.
class CFxUserIOImpl::SelectionScope
{
public:
  SelectionScope(CFxUserIOImpl& io, CFxSelectionSet& set, bool singlePick, const OdResBuf* filter, int removeFlags)
      : m_io(io), m_frame(io), m_set(set), m_callerRemoveFlags(set.GetRemoveFlags())
  {
    Frame().selecting = true;
    Frame().singlePick = singlePick;
    Frame().selectionSet = &set;
    if (!set.Source())
      set.SetSource(io.m_site->PickSource());
    set.SetObjectFilter(CFxSelectionFilter(filter));
    set.SetRemoveFlags(removeFlags);
  }
  ~SelectionScope()
  {
    m_set.SetRemoveFlags(m_callerRemoveFlags);
    m_set.ClearObjectFilters();
    m_io.m_printResults = true;
  }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;
  CFxUserIOContext& Frame() { return m_frame.Frame(); }

private:
  CFxUserIOImpl& m_io;
  CFxPromptFrameScope m_frame;
  CFxSelectionSet& m_set;
  const int m_callerRemoveFlags;
};

int CFxUserIOImpl::SSGet(int mode, CFxSelectionSet& set, int options, const QString& prompt, const QString& removePrompt,
                         const OdResBuf* filter, std::vector<OdGePoint3d>* points, bool single, int removeFlags,
                         const CFxKeywordArray* keywords)
{
  if (keywords && !keywords->empty())
    SetKeywords(GetInitFlags(), *keywords);
  return GetSelection(mode, set, options, prompt, removePrompt, filter, points, single, removeFlags, nullptr);
}

int CFxUserIOImpl::GetSelection(int modeWord, CFxSelectionSet& set, int keywordFlags, const QString& prompt,
                                const QString& removePrompt, const OdResBuf* filter, std::vector<OdGePoint3d>* points,
                                bool single, int removeFlags, std::vector<CFxTracker*>* trackers)
{
  // Bit 0x200 of the mode word: the picks take the entities inside block references.
  const bool nestedWord = (modeWord & kSelectNestedWordBit) != 0;
  if (nestedWord)
    removeFlags &= ~8;
  // While the prompt waits, a command run at it drops from the set what the remove flags name.
  SelectionScope scope(*this, set, false, filter, removeFlags);
  scope.Frame().optionSelecting = !m_plainSelection;
  m_plainSelection = false;
  const bool callerNested = set.IsNestedEntSelect();
  if (nestedWord)
    set.SetNestedEntSelect(true);
  const auto restoreNested = qScopeGuard([&set, callerNested] { set.SetNestedEntSelect(callerNested); });
  const QString shown = prompt.isEmpty() ? FormatPrompt(Tr("Specify entities")) : prompt;
  const QString shownRemove = removePrompt.isEmpty() ? FormatPrompt(Tr("Remove entities")) : removePrompt;
  FireBeginPrompt(CFxInputContextReactor::kSelection, shown);
  const int mode = modeWord & 0xff;
  int status = SelectByMode(modeWord, shown, shownRemove, set, points, keywordFlags, single, trackers, true);
  if (status != -5002) {
    if (mode != kSelectAuto && set.GetLength() == 0)
      status = -5001;
    else if (status == -5005 && m_lastInput.isEmpty())
      status = set.IsEmpty() ? 5000 : 5100;
  }
  if (status != -5002)
    SetIdArray(set.GetIdArray());
  if (removeFlags & CFxSelectionSet::kRemoveErased)
    set.Remove(CFxSelectionSet::kRemoveErased);
  FireEndPrompt(CFxInputContextReactor::kSelection, status);
  return status;
}

int CFxUserIOImpl::GetSelection(const QString& prompt, CFxSelectionSet& set, bool single)
{
  m_plainSelection = true;
  return GetSelection(kSelectAuto, set, kSelectionKeywords, FormatPrompt(prompt), QString(), nullptr, nullptr, single,
                      0, nullptr);
}
int CFxUserIOImpl::PickEntityPoint(const QString& prompt, const std::function<bool(const OdGePoint3d&)>& take,
                                   const std::vector<CFxTracker*>* trackers)
{
  const bool osnap = IsOsnapCalculationEnabled();
  EnableOsnapCalculation(false);
  const auto restoreOsnap = qScopeGuard([this, osnap] { EnableOsnapCalculation(osnap); });
  CFxPickboxCursor pickbox(m_site->PickBox(), m_site->CrosshairStyle().colour);
  for (;;) {
    OdGePoint3d p;
    const int status = AcquirePoint(false, prompt, nullptr, p, &pickbox, QString(), nullptr, trackers);
    if (status != 5100 || take(p))
      return status;
    Refuse(Tr("\nNothing selected."));
  }
}

int CFxUserIOImpl::GetEntity(const QString& prompt, OdDbObjectId& id, OdGePoint3d& pickPoint)
{
  CFxPromptFrameScope frame(*this);
  frame.Frame().selecting = true;
  frame.Frame().singlePick = true;
  FireBeginPrompt(CFxInputContextReactor::kEntity, prompt);
  const int status = PickEntityPoint(prompt, [&](const OdGePoint3d& p) {
    CFxSelectionSet probe(m_site->PickSource());
    if (probe.SelectByPoint(XY(p), PickAperture()) == 0)
      return false;
    id = probe.GetIdArray().front();
    pickPoint = p;
    // The pick reaches the listeners as a step of its own (a macro replays it).
    FireSelectionStep(nullptr, 0, {CFxSelectionModes::PickedPoint(probe, p, PickAperture())});
    return true;
  });
  if (status == 5100) {
    OdResBufPtr answer = OdResBuf::newRb(OdResBuf::kRtEntName);
    answer->setObjectId(id);
    FirePromptAnswer(CFxInputContextReactor::kEntity, answer.get());
  }
  FireEndPrompt(CFxInputContextReactor::kEntity, status);
  return status;
}

int CFxUserIOImpl::PickModeOf(int keywordFlags)
{
  // The first of the flags that names a mode.
  if (keywordFlags & 0x10)
    return kSelectAuto;
  if (keywordFlags & 0x1)
    return (keywordFlags & 0x4) ? kSelectAuto : kSelectWindow;
  if (keywordFlags & 0x4)
    return kSelectCrossing;
  if (keywordFlags & 0x20)
    return kSelectFence;
  if (keywordFlags & 0x40)
    return kSelectWindowPolygon;
  if (keywordFlags & 0x80)
    return kSelectCrossingPolygon;
  return 0;
}

int CFxUserIOImpl::GetEntity(const QString& prompt, CFxSelectionSet& set, const OdResBuf* filter, OdGePoint3d& point,
                             bool& pointGiven, int keywordFlags, int removeFlags, std::vector<CFxTracker*>* trackers)
{
  pointGiven = false;
  const int noted = set.GetLength();
  SelectionScope scope(*this, set, true, filter, removeFlags);
  // The caller's init flags (the selection's questions set their own on the frame).
  const int initFlags = scope.Frame().initFlags;
  const bool pickDragOff = std::exchange(m_pickDragOff, true);
  const auto restorePickDrag = qScopeGuard([this, pickDragOff] { m_pickDragOff = pickDragOff; });
  FireBeginPrompt(CFxInputContextReactor::kEntity, prompt);
  const int mode = PickModeOf(keywordFlags);
  std::vector<OdGePoint3d> points;
  int status = mode ? SelectByMode(mode, prompt, prompt, set, &points, keywordFlags, true, trackers, true)
                    : RunSelectionLoop(prompt, prompt, kSelectSingle, set, points, keywordFlags, true, trackers, true,
                                       nullptr);
  if (status != 5000 && status != -5002) {
    if (status == -5005 && m_lastInput.isEmpty()) {
      // Enter, or entities taken without a pick (the pickfirst set): an answer when the set
      // grew; an empty answer the prompt's init flags may refuse.
      if (set.GetLength() != noted)
        status = 5100;
      else if (initFlags & 0x01)
        status = -5001;
    }
    if (status != -5005 && set.IsEmpty())
      status = -5001;
    if (status != -5001 && !points.empty()) {
      point = points.front();
      pointGiven = true;
    }
  }
  if (status == 5100 && !set.IsEmpty()) {
    OdResBufPtr answer = OdResBuf::newRb(OdResBuf::kRtEntName);
    answer->setObjectId(set.GetIdArray().front());
    FirePromptAnswer(CFxInputContextReactor::kEntity, answer.get());
  }
  if (removeFlags & CFxSelectionSet::kRemoveErased)
    set.Remove(CFxSelectionSet::kRemoveErased);
  FireEndPrompt(CFxInputContextReactor::kEntity, status);
  scope.Frame().selectionSet = nullptr;
  return status;
}

int CFxUserIOImpl::GetNestedEntity(const QString& prompt, CFxSelectionSet& set, const OdResBuf* filter,
                                   OdGePoint3d& point, bool pointGiven, OdGeMatrix3d& matrix,
                                   std::vector<OdDbObjectId>& containers, int keywordFlags, int removeFlags,
                                   std::vector<CFxTracker*>* trackers)
{
  const int noted = set.GetLength();
  SelectionScope scope(*this, set, true, filter, removeFlags);
  scope.Frame().nestedSelection = true;
  const bool nested = set.IsNestedEntSelect();
  set.SetNestedEntSelect(true);
  const auto restoreNested = qScopeGuard([&set, nested] { set.SetNestedEntSelect(nested); });
  const bool pickDragOff = std::exchange(m_pickDragOff, true);
  const auto restorePickDrag = qScopeGuard([this, pickDragOff] { m_pickDragOff = pickDragOff; });
  matrix.setToIdentity();
  containers.clear();
  FireBeginNentsel();
  const CFxSelectionFilter& accepts = set.ObjectFilter();
  // The entity under the point: the top-level one the view's pick finds, then the one inside
  // its block references nearest the point, when the filter lets it through.
  const auto nestedAt = [&](const OdGePoint3d& p, CFxNestedPick& found, CFxSelectionSet* probeOut) {
    CFxSelectionSet probe(m_site->PickSource());
    if (probe.SelectByPoint(XY(p), PickAperture()) == 0)
      return false;
    for (const OdDbObjectId& top : probe.GetIdArray())
      if (CFxNestedPick::Find(top, XY(p), PickAperture(), found) && accepts.Accepts(found.entity)) {
        if (probeOut)
          *probeOut = probe;
        return true;
      }
    return false;
  };
  CFxNestedPick found;
  int status = -5001;
  const int mode = PickModeOf(keywordFlags);
  if (mode) {
    // The pick starts as the keyword flags say (a window, a fence, ...), from the point given
    // when there is one: the set's nested selection takes the entities, the first of them is
    // the answer.
    std::vector<OdGePoint3d> points;
    if (pointGiven)
      points.push_back(point);
    status = SelectByMode(mode, prompt, prompt, set, &points, keywordFlags, true, trackers, true);
    if (status != -5002) {
      if (status == -5005 && m_lastInput.isEmpty() && set.GetLength() != noted)
        status = 5100;
      if (status != -5005 && set.IsEmpty()) {
        if (!points.empty())
          point = points.front();
        status = -5001;
      } else if (status != -5001 && !points.empty()) {
        point = points.front();
        m_site->SetLastPointNoUndo(point);
      }
      if (status == 5100 && !set.IsEmpty()) {
        found = CFxNestedPick();
        found.entity = set.GetIdArray().front();
        // Picked at a point: the block references it lies in, as the single pick finds them.
        CFxNestedPick at;
        if (!points.empty() && nestedAt(points.front(), at, nullptr) && at.entity == found.entity)
          found = at;
      }
    }
  } else {
    const auto take = [&](const OdGePoint3d& p) {
      CFxSelectionSet probe(m_site->PickSource());
      if (!nestedAt(p, found, &probe))
        return false;
      point = p;
      // A pick the user made reaches the listeners as a step (a macro replays it); a point
      // the caller gave is no answer of the user's.
      if (!pointGiven)
        FireSelectionStep(nullptr, 0, {CFxSelectionModes::PickedPoint(probe, p, PickAperture())});
      return true;
    };
    if (pointGiven)
      status = take(point) ? 5100 : -5001;
    else
      status = PickEntityPoint(prompt, take, trackers);
    if (status == 5100) {
      set.SetIdArray({ found.entity });
      m_site->SetLastPointNoUndo(point);
    }
  }
  if (status == 5100) {
    matrix = found.toWorld;
    containers = found.containers;
  }
  if (removeFlags & CFxSelectionSet::kRemoveErased)
    set.Remove(CFxSelectionSet::kRemoveErased);
  FireEndNentsel(status, status == 5100 ? found.entity : OdDbObjectId());
  scope.Frame().selectionSet = nullptr;
  return status;
}
