// The entity-selection prompts of the input engine: the interactive selection loop with its
// keywords, the area input of windows, polygons and crosslines, and the selection requests.
#include <QCoreApplication>
#include <algorithm>
#include <QScopeGuard>
#include "CFxCursor.h"
#include "CFxFrameTracker.h"
#include "CFxInputQueue.h"
#include "CFxPromptFrameScope.h"
#include "CFxSelectionSet.h"
#include "CFxShiftTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"
#include "CFxUtils.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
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

QPolygonF Outline(const std::vector<OdGePoint3d>& points)
{
  QPolygonF outline;
  for (const OdGePoint3d& p : points)
    outline << XY(p);
  return outline;
}

// The selection keywords by their flag, in the order they are offered.
struct SelectionKeyword
{
  int flag;
  struct
  {
    const char* source;
    const char* comment;
  } local;
  const char* global;
};
#define VX_SELECTION_KEYWORD(flag, local, global) \
  { flag, QT_TRANSLATE_NOOP3("CFxUserIOImpl", local, "[AR KEYWORDS] Command Option: Upper- and Lowercase letters are relevant."), global }
const SelectionKeyword kSelectionKeywordTable[] = {
  VX_SELECTION_KEYWORD(0x1, "Window", "_Window"),       VX_SELECTION_KEYWORD(0x2, "Last", "_Last"),
  VX_SELECTION_KEYWORD(0x4, "Crossing", "_Crossing"),   VX_SELECTION_KEYWORD(0x10, "BOX", "_BOX"),
  VX_SELECTION_KEYWORD(0x8, "ALL", "_ALL"),             VX_SELECTION_KEYWORD(0x20, "Fence", "_Fence"),
  VX_SELECTION_KEYWORD(0x20, "CRossline", "_CRossline"), VX_SELECTION_KEYWORD(0x40, "WPolygon", "_WPolygon"),
  VX_SELECTION_KEYWORD(0x80, "CPolygon", "_CPolygon"),  VX_SELECTION_KEYWORD(0x100, "EGroup", "_Group"),
  VX_SELECTION_KEYWORD(0x1000, "Add", "_Add"),          VX_SELECTION_KEYWORD(0x2000, "Remove", "_Remove"),
  VX_SELECTION_KEYWORD(0x4000, "Multiple", "_Multiple"), VX_SELECTION_KEYWORD(0x8000, "Previous", "_Previous"),
  VX_SELECTION_KEYWORD(0x10000, "Undo", "_Undo"),       VX_SELECTION_KEYWORD(0x20000, "AUto", "_AUto"),
  VX_SELECTION_KEYWORD(0x40000, "SIngle", "_SIngle"),   VX_SELECTION_KEYWORD(0x80000, "SUbobject", "_SUbobject"),
  VX_SELECTION_KEYWORD(0x100000, "Object", "_Object"),
};
#undef VX_SELECTION_KEYWORD

CFxKeywordArray SelectionKeywords(int flags)
{
  CFxKeywordArray k;
  for (const SelectionKeyword& s : kSelectionKeywordTable)
    if (flags & s.flag)
      k.push_back(QString::fromLatin1(s.global), Tr(s.local.source, s.local.comment));
  return k;
}

// The picking step of a selection mode as the selection prompt's listeners hear it: an automatic
// pick that hit takes one point; one that drew a rubber band is a box.
int SelectionStepMode(int mode, size_t points)
{
  switch (mode) {
    case CFxUserIOImpl::kSelectAuto: return points <= 1 ? 0 : 1;
    case CFxUserIOImpl::kSelectBox: return 1;
    case CFxUserIOImpl::kSelectWindow: return 2;
    case CFxUserIOImpl::kSelectCrossing: return 3;
    case CFxUserIOImpl::kSelectWindowPolygon: return 4;
    case CFxUserIOImpl::kSelectCrossingPolygon: return 5;
    case CFxUserIOImpl::kSelectFence: return 6;
    default: return 0;
  }
}

bool IsAreaSelectionMode(int mode)
{
  return mode == CFxUserIOImpl::kSelectCrossingPolygon || mode == CFxUserIOImpl::kSelectFence ||
         mode == CFxUserIOImpl::kSelectWindowPolygon;
}

// The keywords as the invalid-answer text names them: "[Window/Last/...]" (not HTML).
QString KeywordsText(const QStringList& locals)
{
  QStringList shown;
  for (const QString& l : locals)
    shown << CFxKeywordsResolver::DisplayName(l);
  return shown.isEmpty() ? QString() : QLatin1Char('[') + shown.join(QLatin1Char('/')) + QLatin1Char(']');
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

int CFxUserIOImpl::SelectFromFirstPoint(const OdGePoint3d& first, CFxSelectionSet& set, int mode,
                                        std::vector<OdGePoint3d>& points, std::vector<CFxTracker*>* trackers,
                                        int& found)
{
  found = 0;
  points.push_back(first);
  const QStringList savedGlobals = m_resolver.GetKeywords(), savedLocals = m_resolver.GetKeywordsLocal();
  const auto restoreKeywords = qScopeGuard([&] { SetKeywordLists(0, savedGlobals, savedLocals); });
  SetInitFlags(8);
  const bool onRelease = m_site->PickDrag() == 1;
  const double aperture = PickAperture();
  std::vector<CFxTracker*> none;
  std::vector<CFxTracker*>& extra = trackers ? *trackers : none;

  if (mode == kSelectAuto || mode == kSelectBox) {
    const bool merge = m_site->PickAdd() == 1 || set.IsRemoveMode() || CFxShiftTracker::IsShiftDown();
    if (mode == kSelectAuto) {
      CFxSelectionSet probe(set.Source());
      probe.SetObjectFilter(set.ObjectFilter());
      if (probe.SelectByPoint(XY(first), aperture) > 0) {
        // A hit takes the entity; Shift takes it out of the set.
        if (!merge)
          set.Clear();
        const bool remove = set.IsRemoveMode();
        if (CFxShiftTracker::IsShiftDown())
          set.SetRemoveMode(true);
        found = set.SelectIds(probe.GetIdArray());
        set.SetRemoveMode(remove);
        return 5100;
      }
    }
    // Nothing there (or a box): the point is the first corner of a rubber band.
    CFxFrameTracker frame(first);
    const QString prompt = mode == kSelectBox ? FormatPrompt(Tr("Specify opposite corner")) : QString();
    OdGePoint3d corner;
    const int status = AcquirePoint(onRelease, prompt, nullptr, corner, &frame, QString(), &first, &extra);
    if (!merge)
      set.Clear();
    if (status != 5100)
      return status;
    points.push_back(corner);
    found = corner.isEqualTo(first) ? set.SelectByPoint(XY(first), aperture) : set.SelectByBox(XY(first), XY(corner));
    return 5100;
  }

  if (mode == kSelectWindow || mode == kSelectCrossing) {
    const bool crossing = mode == kSelectCrossing;
    CFxFrameTracker frame(first, crossing ? CFxFrameTracker::kCrossing : CFxFrameTracker::kWindow);
    OdGePoint3d corner;
    const int status = AcquirePoint(onRelease, FormatPrompt(Tr("Specify opposite corner")), nullptr, corner, &frame,
                                    Tr("\nInvalid response."), &first, &extra);
    if (status != 5100)
      return 5100;
    points.push_back(corner);
    if (corner.isEqualTo(first))
      found = set.SelectByPoint(XY(first), aperture);
    else
      found = crossing ? set.SelectByCrossingWindow(XY(first), XY(corner)) : set.SelectByWindow(XY(first), XY(corner));
    return 5100;
  }

  // Window polygon, crossing polygon, fence: vertices until Enter, with Undo.
  const bool fence = mode == kSelectFence;
  CFxKeywordArray undo;
  undo.push_back(QStringLiteral("_Undo"),
                 Tr("Undo", "[CROSSING] Command Option: Upper- and Lowercase letters are relevant."));
  std::vector<OdGePoint3d> vertices{ first };
  bool cancelled = false;
  for (bool finished = false; !finished;) {
    CFxBigCrossCursor cross;
    extra.push_back(&cross);
    const auto dropCross = qScopeGuard([&] { extra.erase(std::remove(extra.begin(), extra.end(), &cross), extra.end()); });
    OdGePoint3d p;
    if (!vertices.empty()) {
      CFxFrameTracker frame(vertices, fence ? CFxFrameTracker::kFence : CFxFrameTracker::kPolygon,
                            fence ? CFxFrameTracker::kPlain
                                  : mode == kSelectCrossingPolygon ? CFxFrameTracker::kCrossing : CFxFrameTracker::kWindow);
      SetKeywords(8, undo);
      SetDefaultKeyword(Tr("Enter to exit"));
      const QString prompt = FormatPrompt(fence ? Tr("Specify next crossline point") : Tr("Specify next point"));
      const int status = AcquirePoint(onRelease, prompt, nullptr, p, &frame, Tr("\nInvalid response."), &vertices.back(),
                                      &extra);
      SetDefaultKeyword(QString());
      if (status == 5100) {
        points.push_back(p);
        vertices.push_back(p);
      } else if (status == -5005 && m_lastInput.compare(QStringLiteral("_UNDO"), Qt::CaseInsensitive) == 0) {
        if (!points.empty())
          points.pop_back();
        vertices.pop_back();
      } else if (status == -5005 || status == -5002) {
        cancelled = status == -5002;
        finished = true;
      }
    } else {
      SetInitFlags(8);
      const QString prompt = FormatPrompt(fence ? Tr("Specify crossline start point") : Tr("Specify polygon start point"));
      const int status = AcquirePoint(onRelease, prompt, nullptr, p, nullptr, QString(), nullptr, &extra);
      if (status == 5100) {
        points.push_back(p);
        vertices.push_back(p);
      } else if (status == -5005 || status == -5002) {
        cancelled = status == -5002;
        finished = true;
      }
    }
  }
  if (cancelled)
    return 5100;
  const QPolygonF outline = Outline(vertices);
  found = fence ? set.SelectByFence(outline)
        : mode == kSelectWindowPolygon ? set.SelectByPolygon(outline) : set.SelectByCrossingPolygon(outline);
  return 5100;
}

void CFxUserIOImpl::SelectGroupByName(CFxSelectionSet& set, std::vector<std::vector<OdDbObjectId>>& snapshots)
{
  for (;;) {
    SetInitFlags(8);
    GetHitTestInfoImpl().ClearCursorDisableCount();
    QString name;
    const int status = GetString(true, FormatPrompt(Tr("Specify EGroup name")), QString(), name);
    if (status == -5002) {
      ReportSelection(set, 0);
      return;
    }
    name = name.trimmed();
    if (status != 5100 || name.isEmpty())
      return;
    OdDbDatabase* db = m_database ? m_database : m_site->Database();
    OdDbDictionaryPtr groups;
    if (db) {
      const OdDbObjectId dictionary = db->getGroupDictionaryId(true);
      OdDbObjectPtr object = dictionary.openObject();
      if (!object.isNull() && !(groups = OdDbDictionary::cast(object)))
        throw OdError(eNotThatKindOfClass);
    }
    if (name == QLatin1String("?")) {
      if (groups)
        for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next())
          WriteText((QLatin1Char('\n') + it->name().qstr()).toHtmlEscaped());
      continue;
    }
    if (name == QLatin1String("*")) {
      snapshots.push_back(set.GetIdArray());
      int found = 0;
      if (groups)
        for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next())
          found += set.SelectGroup(it->objectId());
      ReportSelection(set, found);
      return;
    }
    const OdDbObjectId group = groups ? groups->getAt(OdString(name)) : OdDbObjectId();
    if (group.isNull()) {
      WriteText(Tr("\nInvalid EGroup name.").toHtmlEscaped());
      continue;
    }
    snapshots.push_back(set.GetIdArray());
    ReportSelection(set, set.SelectGroup(group));
    return;
  }
}

int CFxUserIOImpl::RunSelectionLoop(const QString& prompt, const QString& removePrompt, int initialMode,
                                    CFxSelectionSet& set, std::vector<OdGePoint3d>& points, int keywordFlags,
                                    bool single, std::vector<CFxTracker*>* trackers, bool pickfirstAllowed,
                                    const OdGePoint3d* firstPoint)
{
  m_lastInput.clear();
  initialMode &= 0xff;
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
  AddTracker(&shift);
  const auto dropShift = qScopeGuard([&] { RemoveTracker(&shift); });
  bool multiple = false;
  int mode = initialMode;
  const CFxKeywordArray own = SelectionKeywords(keywordFlags);
  CFxKeywordsResolver selection;
  selection.SetKeywords(own);
  // The prompt's keywords: the selection's first, then the caller's that are not among them.
  QStringList globals, locals;
  for (int i = 0; i < own.size(); ++i) {
    globals << own.global(i);
    locals << own.local(i);
  }
  const QStringList callerGlobals = m_resolver.GetKeywords(), callerLocals = m_resolver.GetKeywordsLocal();
  for (int i = 0; i < callerGlobals.size(); ++i) {
    if (globals.contains(callerGlobals[i], Qt::CaseInsensitive))
      continue;
    globals << callerGlobals[i];
    locals << callerLocals.value(i, callerGlobals[i].mid(1));
  }
  const int flags = (GetInitFlags() & 128) ? 136 : 8;
  const std::vector<OdDbObjectId> previous = m_ids;
  std::vector<std::vector<OdDbObjectId>> snapshots;
  bool firstPass = true;

  for (;;) {
    CFxUserIOContext* frame = GetCurrentFrame();
    const bool singlePick = frame && frame->singlePick;
    const bool pickPass = mode == kSelectAuto || mode == kSelectSingle || (singlePick && mode != kSelectFence);
    if (frame)
      frame->areaMode = IsAreaSelectionMode(mode);
    const QString passPrompt = pickPass ? (set.IsRemoveMode() ? removePrompt : prompt) : QString();
    SetKeywordLists(flags, globals, locals);
    QString invalid;
    if (pickPass) {
      const CFxKeywordArray written = CFxKeywordsResolver::GetKeywordsFromPrompt(passPrompt);
      const QString keywords = KeywordsText(written.size() > 0 ? written.locals() : locals);
      const QString point = keywords.isEmpty() ? Tr("Specify a point")
                          : singlePick && mode != kSelectSingle && mode != kSelectAuto
                                          ? Tr("Specify a point or %1.").arg(keywords)
                                          : Tr("Specify a point or %1").arg(keywords);
      invalid = QLatin1Char('\n') + CFxUtils::quoteString(Tr("Invalid selection"), false) + QLatin1Char(' ') + point;
    }
    const QString shown = pickPass ? passPrompt
                        : IsAreaSelectionMode(mode) ? FormatPrompt(mode == kSelectFence ? Tr("Specify crossline start point")
                                                                               : Tr("First polygon point"))
                                           : FormatPrompt(Tr("Specify first corner"));
    CFxPickboxCursor pickbox(m_site->PickBox());
    CFxBigCrossCursor cross;
    CFxTracker* cursor = pickPass ? static_cast<CFxTracker*>(&pickbox) : &cross;
    OdGePoint3d p;
    int status = 5100;
    const bool given = firstPass && firstPoint;
    if (given)
      p = *firstPoint;
    else
      status = AcquirePoint(false, shown, nullptr, p, cursor, invalid, nullptr, &extra);
    firstPass = false;

    if (status == 5100) {
      if (pickPass && (mode == kSelectSingle || singlePick)) {
        points.push_back(p);
        int found = set.SelectByPoint(XY(p), PickAperture());
        if (found == 0 || set.GetTotal() == 0)
          ReportSelection(set, found);
        if (mode == kSelectSingle || set.GetTotal() > 0) {
          if (found > 0)
            ReportSelection(set, found);
          FireSelectionStep(&set, 0, {p});
          return 5100;
        }
        points.pop_back();  // nothing there: the point starts an area below
      }
      snapshots.push_back(set.GetIdArray());
      int found = 0;
      const size_t before = points.size();
      const int stepMode = mode == kSelectSingle ? kSelectAuto : mode;
      SelectFromFirstPoint(p, set, stepMode, points, &extra, found);
      const std::vector<OdGePoint3d> taken(points.begin() + std::ptrdiff_t(std::min(before, points.size())), points.end());
      FireSelectionStep(&set, SelectionStepMode(stepMode, taken.size()), taken);
      mode = initialMode;
      ReportSelection(set, found);
      if (given) {
        // The caller gave the first point of one area: that area is the selection.
        m_lastInput.clear();
        return -5005;
      }
      if (single) {
        if (found == 0)
          return 5000;
        m_lastInput.clear();
        return -5005;
      }
      continue;
    }
    if (status == -5002) {
      set.Clear();
      FireSelectionAnswer(-5002, QString());
      return -5002;
    }
    if (status == -5001) {
      FireSelectionAnswer(-5001, QString());
      return -5001;
    }
    if (status != -5005)
      continue;
    if (m_lastInput.isEmpty())
      return -5005;
    QString global;
    std::vector<int> matches;
    // A recorded crossing window is replayed as "_CWINDOW".
    if (m_lastInput.compare(QLatin1String("_CWINDOW"), Qt::CaseInsensitive) == 0) {
      global = QStringLiteral("_Crossing");
      matches.push_back(0);
    } else {
      selection.FindKeyword(m_lastInput, global, matches);
    }
    if (matches.empty()) {
      FireSelectionAnswer(-5005, m_lastInput);
      return -5005;  // a keyword of the command
    }
    if (matches.size() > 1)
      global = selection.GetKeywords()[matches.front()];
    FireSelectionAnswer(-5005, global);
    const auto is = [&global](const char* name) { return global.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    int found = 0;
    bool ends = false;  // Last, ALL and Previous end a single selection
    if (is("_WINDOW")) {
      mode = kSelectWindow;
    } else if (is("_CROSSING")) {
      mode = kSelectCrossing;
    } else if (is("_WPOLYGON")) {
      mode = kSelectWindowPolygon;
    } else if (is("_CPOLYGON")) {
      mode = kSelectCrossingPolygon;
    } else if (is("_ADD")) {
      set.SetRemoveMode(false);
    } else if (is("_REMOVE")) {
      set.SetRemoveMode(true);
    } else if (is("_LAST")) {
      snapshots.push_back(set.GetIdArray());
      ReportSelection(set, set.SelectLast());
      ends = true;
      FireSelectionStep(&set, 8, {});
    } else if (is("_BOX")) {
      mode = kSelectBox;
    } else if (is("_ALL")) {
      snapshots.push_back(set.GetIdArray());
      ReportSelection(set, set.SelectAll());
      ends = true;
      FireSelectionStep(&set, 7, {});
    } else if (is("_GROUP")) {
      SelectGroupByName(set, snapshots);
      FireSelectionStep(&set, 9, {});
    } else if (is("_MULTIPLE")) {
      multiple = true;
    } else if (is("_PREVIOUS")) {
      snapshots.push_back(set.GetIdArray());
      if (previous.empty())
        WriteText(Tr("\nNo previous selection set.").toHtmlEscaped());
      else
        ReportSelection(set, set.SelectIds(previous));
      ends = true;
      FireSelectionStep(&set, 10, {});
    } else if (is("_FENCE") || is("_CROSSLINE")) {
      mode = kSelectFence;
    } else if (is("_UNDO")) {
      if (snapshots.empty()) {
        WriteText(Tr("\nAll selections have been undone.").toHtmlEscaped());
      } else {
        const bool remove = set.IsRemoveMode();
        set.SetIdArray(snapshots.back());
        set.SetRemoveMode(remove);
        snapshots.pop_back();
      }
    } else if (is("_AUTO")) {
      mode = kSelectAuto;
    } else if (is("_SINGLE")) {
      single = true;
    } else {
      return -5001;  // SUbobject, Object: offered, not handled
    }
    (void)found;
    if (ends && single)
      return 5100;
    set.SetDisableRedraw(multiple);
  }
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
      return -5002;
  }
}

int CFxUserIOImpl::GetSelection(int modeWord, CFxSelectionSet& set, int keywordFlags, const QString& prompt,
                                const QString& removePrompt, const OdResBuf* filter, std::vector<OdGePoint3d>* points,
                                bool single, int removeFlags, std::vector<CFxTracker*>* trackers)
{
  CFxPromptFrameScope frame(*this);
  frame.Frame().selecting = true;
  frame.Frame().singlePick = false;
  frame.Frame().selectionSet = &set;
  const auto printResults = qScopeGuard([this] { m_printResults = true; });
  if (!set.Source())
    set.SetSource(m_site->PickSource());
  set.SetObjectFilter(CFxSelectionFilter(filter));
  const auto clearFilter = qScopeGuard([&set] { set.ClearObjectFilters(); });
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
  return GetSelection(kSelectAuto, set, kSelectionKeywords, FormatPrompt(prompt), QString(), nullptr, nullptr, single,
                      0, nullptr);
}
int CFxUserIOImpl::GetEntity(const QString& prompt, OdDbObjectId& id, OdGePoint3d& pickPoint)
{
  CFxPromptFrameScope frame(*this);
  frame.Frame().selecting = true;
  frame.Frame().singlePick = true;
  FireBeginPrompt(CFxInputContextReactor::kEntity, prompt);
  CFxPickboxCursor pickbox(m_site->PickBox());
  int status = -5001;
  for (;;) {
    OdGePoint3d p;
    status = AcquirePoint(false, prompt, nullptr, p, &pickbox, QString(), nullptr);
    if (status != 5100)
      break;
    CFxSelectionSet probe(m_site->PickSource());
    if (probe.SelectByPoint(XY(p), m_site->PickBox() * m_site->WorldPerPixel()) > 0) {
      id = probe.GetIdArray().front();
      pickPoint = p;
      break;
    }
    Refuse(Tr("\nNothing selected."));
  }
  if (status == 5100) {
    OdResBufPtr answer = OdResBuf::newRb(OdResBuf::kRtEntName);
    answer->setObjectId(id);
    FirePromptAnswer(CFxInputContextReactor::kEntity, answer.get());
  }
  FireEndPrompt(CFxInputContextReactor::kEntity, status);
  return status;
}
