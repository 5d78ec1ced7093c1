// The entity-selection prompts of the input engine.
#include <QCoreApplication>
#include <QScopeGuard>
#include "CFxCursor.h"
#include "CFxFrameTracker.h"
#include "CFxPromptFrameScope.h"
#include "CFxSelectionSet.h"
#include "CFxShiftTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"

namespace {
QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxUserIOImpl", text);
}

QPointF XY(const OdGePoint3d& p)
{
  return QPointF(p.x, p.y);
}

// The selection keywords (local names translated). Only keywords this prompt handles are
// offered.
CFxKeywordArray SelectionKeywords()
{
  CFxKeywordArray k;
  const char* names[][2] = {
    { "_Window", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Window") },
    { "_Last", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Last") },
    { "_Crossing", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Crossing") },
    { "_BOX", QT_TRANSLATE_NOOP("CFxUserIOImpl", "BOX") },
    { "_ALL", QT_TRANSLATE_NOOP("CFxUserIOImpl", "ALL") },
    { "_Fence", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Fence") },
    { "_WPolygon", QT_TRANSLATE_NOOP("CFxUserIOImpl", "WPolygon") },
    { "_CPolygon", QT_TRANSLATE_NOOP("CFxUserIOImpl", "CPolygon") },
    { "_Add", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Add") },
    { "_Remove", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Remove") },
    { "_Previous", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Previous") },
    { "_Undo", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Undo") },
  };
  for (const auto& n : names)
    k.push_back(QString::fromLatin1(n[0]), Tr(n[1]));
  return k;
}
}  // namespace

void CFxUserIOImpl::SelectFromFirstPoint(CFxSelectionSet& set, const OdGePoint3d& first, int& found)
{
  const double aperture = m_site->PickBox() * m_site->WorldPerPixel();
  const bool shift = CFxShiftTracker::IsShiftDown();
  const bool replace = m_site->PickAdd() == 0 && !set.IsRemoveMode() && !shift;
  // A pick first: a hit takes that entity.
  CFxSelectionSet probe(set.Source());
  if (probe.SelectByPoint(XY(first), aperture) > 0) {
    if (replace)
      set.Clear();
    const bool remove = set.IsRemoveMode();
    if (shift)
      set.SetRemoveMode(true);
    found = set.SelectIds(probe.GetIdArray());
    set.SetRemoveMode(remove);
    return;
  }
  // Nothing there: the point is the first corner of an implied window.
  OdGePoint3d corner;
  const int status = GetCorner(FormatPrompt(Tr("Specify opposite corner")), nullptr, first, corner);
  if (status != 5100)
    return;  // the set keeps what it has: only a given corner changes it
  if (replace)
    set.Clear();
  found = corner.isEqualTo(first) ? set.SelectByPoint(XY(first), aperture) : set.SelectByBox(XY(first), XY(corner));
}

int CFxUserIOImpl::GetPolygonPoints(const QString& prompt, bool fence, std::vector<OdGePoint3d>& points)
{
  CFxKeywordArray undo;
  undo.push_back(QStringLiteral("_Undo"), Tr("Undo"));
  for (;;) {
    const bool first = points.empty();
    SetKeywords(first ? 0 : 0, points.size() > 0 ? undo : CFxKeywordArray());
    OdGePoint3d p;
    const QString text = first ? FormatPrompt(prompt) : FormatPrompt(Tr("Specify endpoint of line"));
    const int status = first ? GetPoint(text, nullptr, nullptr, p) : GetPoint(text, nullptr, &points.back(), p);
    if (status == 5100) {
      points.push_back(p);
      continue;
    }
    if (status == -5005 && m_lastInput.compare(QStringLiteral("_Undo"), Qt::CaseInsensitive) == 0) {
      if (!points.empty())
        points.pop_back();
      continue;
    }
    if (status == -5005 && m_lastInput.isEmpty())
      return int(points.size()) >= (fence ? 2 : 3) ? 5100 : 5000;  // Enter ends the outline
    return status;
  }
}

int CFxUserIOImpl::GetSelection(const QString& prompt, CFxSelectionSet& set, bool singlePick)
{
  CFxPromptFrameScope frame(*this);
  frame.Frame().selecting = true;
  frame.Frame().singlePick = singlePick;
  frame.Frame().selectionSet = &set;
  FireBeginPrompt(CFxInputContextReactor::kSelection, prompt);
  const auto printResults = qScopeGuard([this] { m_printResults = true; });
  if (!set.Source())
    set.SetSource(m_site->PickSource());

  // Entities selected before the command started are taken at once.
  if (CFxSelectionSet* pickfirst = m_site->PickfirstSet(); m_site->PickFirst() && pickfirst && !pickfirst->IsEmpty()) {
    set.SelectIds(pickfirst->GetIdArray());
    pickfirst->Clear();
    pickfirst->OnSelectionEnded();
    m_site->MarkPickfirstUsed();
    FireEndPrompt(CFxInputContextReactor::kSelection, 5100);
    return 5100;
  }

  // The caller's keywords come first; a match ends the prompt with -5005. A caller keyword that
  // names one of the selection's own modes ("Last", "All") asks for that mode: it is left to the
  // selection, so that it selects instead of ending the prompt, and is offered once.
  const QStringList callerGlobals = m_resolver.GetKeywords(), callerLocals = m_resolver.GetKeywordsLocal();
  const CFxKeywordArray own = SelectionKeywords();
  QStringList globals, locals;
  for (int i = 0; i < callerGlobals.size(); ++i) {
    if (own.indexOfGlobal(callerGlobals[i]) >= 0)
      continue;
    globals << callerGlobals[i];
    locals << callerLocals.value(i, callerGlobals[i].mid(1));
  }
  const QStringList commandKeywords = globals;
  for (int i = 0; i < own.size(); ++i) {
    globals << own.global(i);
    locals << own.local(i);
  }
  const int flags = GetInitFlags();
  CFxPickboxCursor pickbox(m_site->PickBox());
  CFxShiftTracker shift;
  std::vector<std::vector<OdDbObjectId>> snapshots;
  const std::vector<OdDbObjectId> previous = m_ids;
  int status = 5000;
  const auto report = [&](int found) {
    if (m_printResults)
      WriteText(Tr("\n%1 found, %2 total").arg(found).arg(set.GetLength()).toHtmlEscaped());
  };
  for (;;) {
    SetKeywordLists(flags, globals, locals);
    m_prompt = FormatPrompt(set.IsRemoveMode() ? Tr("Remove entities") : prompt);
    Pass pass;
    pass.acceptPress = true;
    pass.trackers = { &pickbox, &shift };
    CFxInputAnswer a = GatherAnswer(pass);
    if (a.type == CFxInputAnswer::kText) {
      a = ProcessInputModifier(Trimmed(a.text));
      EchoAnswer(a);
    }
    if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError) {
      EchoAnswer(a);
      status = a.type;  // the set keeps what was selected
      break;
    }
    if (a.type == CFxInputAnswer::kText) {
      OdGePoint3d p;
      if (a.text.isEmpty()) {
        status = set.IsEmpty() ? 5000 : 5100;
        break;
      }
      if (GetUnitsFormatter().StringToPoint(a.text, nullptr, m_site->LastPoint(), p) != 5100) {
        Refuse(Tr("\nInvalid selection.\nExpects a point or Window/Last/Crossing/BOX/ALL/Fence/WPolygon/"
                  "CPolygon/Add/Remove/Previous/Undo"));
        continue;
      }
      a = CFxInputAnswer::Point(p);
    }
    int found = 0;
    if (a.type == CFxInputAnswer::kPoint) {
      snapshots.push_back(set.GetIdArray());
      SelectFromFirstPoint(set, a.point, found);
      report(found);
      if (singlePick && !set.IsEmpty()) {
        status = 5100;
        break;
      }
      continue;
    }
    if (a.type != CFxInputAnswer::kKeyword)
      continue;
    const QString k = a.text;
    if (commandKeywords.contains(k, Qt::CaseInsensitive)) {
      status = -5005;
      break;
    }
    const auto is = [&k](const char* name) { return k.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("_Add") || is("_Remove")) {
      set.SetRemoveMode(is("_Remove"));
      continue;
    }
    if (is("_Undo")) {
      if (snapshots.empty()) {
        Refuse(Tr("\nAll selections have been undone."));
      } else {
        const bool remove = set.IsRemoveMode();
        set.SetIdArray(snapshots.back());
        set.SetRemoveMode(remove);
        snapshots.pop_back();
      }
      continue;
    }
    snapshots.push_back(set.GetIdArray());
    if (is("_ALL")) {
      found = set.SelectAll();
    } else if (is("_Last")) {
      found = set.SelectLast();
    } else if (is("_Previous")) {
      if (previous.empty())
        Refuse(Tr("\nNo previous selection set."));
      found = set.SelectIds(previous);
    } else if (is("_Window") || is("_Crossing") || is("_BOX")) {
      OdGePoint3d a1, a2;
      SetInitFlags(0);
      if (GetPoint(FormatPrompt(Tr("Specify first corner")), nullptr, nullptr, a1) != 5100
          || GetCorner(FormatPrompt(Tr("Specify opposite corner")), nullptr, a1, a2) != 5100) {
        snapshots.pop_back();
        continue;
      }
      found = is("_Window") ? set.SelectByWindow(XY(a1), XY(a2))
            : is("_Crossing") ? set.SelectByCrossingWindow(XY(a1), XY(a2))
                              : set.SelectByBox(XY(a1), XY(a2));
    } else if (is("_Fence") || is("_WPolygon") || is("_CPolygon")) {
      const bool fence = is("_Fence");
      std::vector<OdGePoint3d> points;
      const int st = GetPolygonPoints(fence ? Tr("Specify first fence point") : Tr("First polygon point"), fence, points);
      if (st != 5100) {
        snapshots.pop_back();
        continue;  // Esc at a polygon point selects nothing and keeps the set
      }
      QPolygonF outline;
      for (const OdGePoint3d& p : points)
        outline << XY(p);
      found = fence ? set.SelectByFence(outline)
            : is("_WPolygon") ? set.SelectByPolygon(outline) : set.SelectByCrossingPolygon(outline);
    }
    report(found);
  }
  if (!set.IsEmpty() && status != -5002)
    SetIdArray(set.GetIdArray());
  FireEndPrompt(CFxInputContextReactor::kSelection, status);
  return status;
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
  FireEndPrompt(CFxInputContextReactor::kEntity, status);
  return status;
}
