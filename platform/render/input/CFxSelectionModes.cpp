/*
 * Carries on the dialogue by which a user builds a selection set. Run loops over prompts: an
 * answered point goes to a direct pick or to FromFirstPoint, which asks for the rest of the area,
 * and a typed keyword changes the mode, selects at once or returns to the caller. The selection
 * set and the list of picked points belong to the caller and are changed in place. A status of
 * 5100 brings a point, -5005 typed input or a bare Enter, and -5002 a cancel. Snapshots of the set
 * taken before changes serve Undo.
 */
#include "CFxSelectionModes.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <algorithm>

#include "CFxKeywordsResolver.h"
#include "CFxPickShape.h"
#include "CFxSelectionSet.h"
#include "CFxString.h"
#include "CFxUtils.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdError.h"

namespace {
// The prompts and messages keep the input engine's translation context: one text, one place.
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
  // The bit tested against the caller's flags. Fence and CRossline share 0x20, so that bit offers
  // both.
  int flag;
  struct
  {
    const char* source;
    const char* comment;
  } local;
  const char* global;
};
// QT_TRANSLATE_NOOP3 only marks the text for the translation tools and leaves a braced pair of
// source and comment, which fills the local member. The translation itself happens in Keywords,
// when the prompt is built.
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

// The keywords as the invalid-answer text names them: "[Window/Last/...]" (not HTML).
QString KeywordsText(const QStringList& locals)
{
  QStringList shown;
  for (const QString& l : locals)
    shown << CFxKeywordsResolver::DisplayName(l);
  return shown.isEmpty() ? QString() : QLatin1Char('[') + shown.join(QLatin1Char('/')) + QLatin1Char(']');
}
}  // namespace

CFxKeywordArray CFxSelectionModes::Keywords(int flags)
{
  CFxKeywordArray k;
  for (const SelectionKeyword& s : kSelectionKeywordTable)
    if (flags & s.flag)
      k.push_back(QString::fromLatin1(s.global), Tr(s.local.source, s.local.comment));
  return k;
}

// Appends the first point and the further points of this area to points and puts the selection's
// count in found. Run goes by these two and ignores the return value. A point already hit ends an
// automatic pick at once; otherwise one more corner is asked for, or vertices until Enter. A
// corner or outline that is cancelled leaves the set as it was, with found at 0.
int CFxSelectionModes::FromFirstPoint(Prompt& prompt, const OdGePoint3d& first, CFxSelectionSet& set, int mode,
                                      std::vector<OdGePoint3d>& points, int& found)
{
  using Answer = Prompt::Answer;
  found = 0;
  points.push_back(first);
  prompt.AreaBegins();
  // The guard pairs AreaEnds with AreaBegins on each return below, and when an exception leaves
  // the method.
  const auto areaEnds = qScopeGuard([&prompt] { prompt.AreaEnds(); });
  const double aperture = prompt.Aperture();

  if (mode == kAuto || mode == kBox) {
    const bool merge = prompt.MergesPicks(set);
    if (mode == kAuto) {
      // The hit test runs on a separate set with the same source, filter and nested setting. The
      // real set must stay untouched until it is known whether this is a pick or the first corner
      // of a box.
      CFxSelectionSet probe(set.Source());
      probe.SetObjectFilter(set.ObjectFilter());
      probe.SetNestedEntSelect(set.IsNestedEntSelect());
      if (probe.SelectByPoint(XY(first), aperture) > 0) {
        // A hit takes the entity; a removing pick takes it out of the set.
        if (!merge)
          set.Clear();
        // The mode is saved and put back after the selection, so that one removing pick does not
        // leave the set in Remove mode.
        const bool remove = set.IsRemoveMode();
        if (prompt.RemovesPicks())
          set.SetRemoveMode(true);
        set.NoteWay(kSingle, { OdGePoint3d(first.x, first.y, 0.0) });
        found = set.SelectIds(probe.GetIdArray());
        set.SetRemoveMode(remove);
        return 5100;
      }
    }
    // Nothing there (or a box): the point is the first corner of a rubber band.
    const QString question = mode == kBox ? prompt.Format(Tr("Specify opposite corner")) : QString();
    Answer corner;
    const int status = prompt.AskPoint(question, QString(), Prompt::kRubberBand, { first }, false, corner);
    // Only a window actually given replaces what was selected: Esc at its corner keeps the set.
    if (status != 5100)
      return status;
    if (!merge)
      set.Clear();
    points.push_back(corner.point);
    // Two equal corners make a box of no size, so the point is picked with the aperture instead.
    found = corner.point.isEqualTo(first) ? set.SelectByPoint(XY(first), aperture)
                                          : set.SelectByBox(XY(first), XY(corner.point));
    return 5100;
  }

  if (mode == kWindow || mode == kCrossing) {
    const bool crossing = mode == kCrossing;
    Answer corner;
    const int status = prompt.AskPoint(prompt.Format(Tr("Specify opposite corner")), Tr("\nInvalid response."),
                                       crossing ? Prompt::kCrossingFrame : Prompt::kWindowFrame, { first }, false, corner);
    if (status != 5100)
      return 5100;
    points.push_back(corner.point);
    if (corner.point.isEqualTo(first))
      found = set.SelectByPoint(XY(first), aperture);
    else
      found = crossing ? set.SelectByCrossingWindow(XY(first), XY(corner.point))
                       : set.SelectByWindow(XY(first), XY(corner.point));
    return 5100;
  }

  // Window polygon, crossing polygon, fence: points until Enter, with Undo.
  const bool fence = mode == kFence;
  const Prompt::Feedback outline = fence ? Prompt::kFenceLine
                                 : mode == kCrossingPolygon ? Prompt::kCrossingOutline : Prompt::kWindowOutline;
  // Only this area's points, while points may also hold those of earlier areas. Both grow and
  // shrink together, so Undo must pop from both.
  std::vector<OdGePoint3d> vertices{ first };
  bool cancelled = false;
  for (bool finished = false; !finished;) {
    Answer a;
    // Undo can take back even the first point. The list is then empty, and the other branch asks
    // for a new start without offering Undo.
    if (!vertices.empty()) {
      const QString question = prompt.Format(fence ? Tr("Specify next crossline point") : Tr("Specify next point"));
      const int status = prompt.AskPoint(question, Tr("\nInvalid response."), outline, vertices, true, a);
      if (status == 5100) {
        points.push_back(a.point);
        vertices.push_back(a.point);
      } else if (status == -5005 && a.input.compare(QStringLiteral("_UNDO"), Qt::CaseInsensitive) == 0) {
        if (!points.empty())
          points.pop_back();
        vertices.pop_back();
      } else if (status == -5005 || status == -5002) {
        // Enter, or typed input other than Undo, finishes the outline; -5002 finishes it and
        // discards it. Other statuses change nothing and the question is asked again.
        cancelled = status == -5002;
        finished = true;
      }
    } else {
      const QString question =
          prompt.Format(fence ? Tr("Specify crossline start point") : Tr("Specify polygon start point"));
      const int status = prompt.AskPoint(question, QString(), outline, vertices, false, a);
      if (status == 5100) {
        points.push_back(a.point);
        vertices.push_back(a.point);
      } else if (status == -5005 || status == -5002) {
        cancelled = status == -5002;
        finished = true;
      }
    }
  }
  if (cancelled)
    return 5100;
  const QPolygonF area = Outline(vertices);
  // A mode not matched so far is treated as a crossing polygon, so kSingle must not be passed to
  // this method.
  found = fence ? set.SelectByFence(area)
        : mode == kWindowPolygon ? set.SelectByPolygon(area) : set.SelectByCrossingPolygon(area);
  return 5100;
}

// Asks until a group is taken, the answer is empty or the prompt is cancelled. A cancel ends only
// the question about the name: the set keeps its entities and Run goes on. A wrong name and the
// "?" listing both ask again.
void CFxSelectionModes::SelectGroupByName(Prompt& prompt, CFxSelectionSet& set,
                                          std::vector<std::vector<OdDbObjectId>>& snapshots)
{
  for (;;) {
    QString name;
    const int status = prompt.AskText(prompt.Format(Tr("Specify EGroup name")), name);
    if (status == -5002) {
      prompt.Report(set, 0);
      return;
    }
    name = name.trimmed();
    if (status != 5100 || name.isEmpty())
      return;
    OdDbDatabase* db = prompt.Database();
    OdDbDictionaryPtr groups;
    if (db) {
      const OdDbObjectId dictionary = db->getGroupDictionaryId(true);
      OdDbObjectPtr object = dictionary.openObject();
      // The assignment inside the condition is intended. An object that cannot be opened leaves
      // groups null, which the code below treats as a drawing without groups; one that opens but
      // is no dictionary throws.
      if (!object.isNull() && !(groups = OdDbDictionary::cast(object)))
        throw OdError(eNotThatKindOfClass);
    }
    if (name == QLatin1String("?")) {
      if (groups)
        for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next())
          prompt.Tell(QLatin1Char('\n') + it->name().qstr());
      continue;
    }
    if (name == QLatin1String("*")) {
      // One snapshot covers all the groups, so a single Undo takes them back together.
      snapshots.push_back(set.GetIdArray());
      int found = 0;
      if (groups)
        for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next())
          found += set.SelectGroup(it->objectId());
      prompt.Report(set, found);
      return;
    }
    const OdDbObjectId group = groups ? groups->getAt(OdString(name)) : OdDbObjectId();
    if (group.isNull()) {
      prompt.Tell(Tr("\nInvalid EGroup name."));
      continue;
    }
    // Taken only once the name is resolved, so that a wrong name leaves no empty step for Undo.
    snapshots.push_back(set.GetIdArray());
    prompt.Report(set, set.SelectGroup(group));
    return;
  }
}

namespace {
// The picking step of an area's mode: an automatic pick that hit took one point; one that drew
// a rubber band is a box.
int StepOf(int mode, size_t points)
{
  // Run uses 7 to 10 for ALL, Last, Group and Previous, so new area steps must avoid them. An
  // automatic band whose corner was refused holds one point and counts as 0, like a hit.
  switch (mode) {
    case CFxSelectionModes::kAuto: return points <= 1 ? 0 : 1;
    case CFxSelectionModes::kBox: return 1;
    case CFxSelectionModes::kWindow: return 2;
    case CFxSelectionModes::kCrossing: return 3;
    case CFxSelectionModes::kWindowPolygon: return 4;
    case CFxSelectionModes::kCrossingPolygon: return 5;
    case CFxSelectionModes::kFence: return 6;
    default: return 0;
  }
}
} // namespace

// Moves a pick onto the outline it hit, so that the same entity is found again from that point at
// another aperture. The height stays that of p, and a point that hits nothing is returned
// unchanged.
OdGePoint3d CFxSelectionModes::PickedPoint(const CFxSelectionSet& set, const OdGePoint3d& p, double aperture)
{
  const CFxPickShape* shape = set.ShapeAt(XY(p), aperture);
  if (!shape)
    return p;
  const QPointF on = shape->PointOn(XY(p));
  return OdGePoint3d(on.x(), on.y(), p.z);
}

// Each pass asks for one answer and handles it by status. Returns 5100 when a pick, Last, ALL or
// Previous completes a single selection, and 5000 when a single selection found nothing. -5005
// means ended by Enter, by a caller's keyword, or by an area that completes the selection; -5002
// means cancelled, with the set emptied; -5001 is an error or a keyword that is offered but not
// handled.
int CFxSelectionModes::Run(Prompt& prompt, const Request& request, CFxSelectionSet& set,
                           std::vector<OdGePoint3d>& points)
{
  // Only the low byte is the mode. It is kept because mode falls back to it after each area:
  // Window typed once applies to one window.
  const int initialMode = request.mode & 0xff;
  bool single = request.single;
  bool multiple = false;
  int mode = initialMode;
  const CFxKeywordArray own = Keywords(request.keywordFlags);
  CFxKeywordsResolver selection;
  selection.SetKeywords(own);
  // The prompt's keywords: the selection's first, then the caller's that are not among them. An
  // answer that one of those keywords of the caller takes is the caller's, though it also
  // abbreviates one of the selection's ("L" of a caller that offers "L" is not Last).
  QStringList globals, locals;
  for (int i = 0; i < own.size(); ++i) {
    globals << own.global(i);
    locals << own.local(i);
  }
  QStringList callerGlobals, callerLocals;
  for (int i = 0; i < request.callerGlobals.size(); ++i) {
    // Compared by global name regardless of case, so a keyword that both sides offer is shown once
    // and stays the selection's.
    if (globals.contains(request.callerGlobals[i], Qt::CaseInsensitive))
      continue;
    callerGlobals << request.callerGlobals[i];
    // Without a local name the global one serves, minus its first character: "_Exit" is shown as
    // "Exit".
    callerLocals << request.callerLocals.value(i, request.callerGlobals[i].mid(1));
  }
  CFxKeywordsResolver caller;
  caller.SetKeywords(callerGlobals, callerLocals);
  globals << callerGlobals;
  locals << callerLocals;
  // A stack of the set's ids, pushed before a step that may change them and popped by Undo.
  std::vector<std::vector<OdDbObjectId>> snapshots;
  bool firstPass = true;

  for (;;) {
    const bool singlePick = prompt.SinglePick();
    // With singlePick set, even window and polygon modes first try a plain pick at the point; a
    // fence is the exception and starts directly as an area.
    const bool pickPass = mode == kAuto || mode == kSingle || (singlePick && mode != kFence);
    prompt.AreaMode(IsOutlineMode(mode));
    const QString passPrompt = pickPass ? (set.IsRemoveMode() ? request.removePrompt : request.prompt) : QString();
    QString invalid;
    if (pickPass) {
      const CFxKeywordArray written = CFxKeywordsResolver::GetKeywordsFromPrompt(passPrompt);
      const QString keywords = KeywordsText(written.size() > 0 ? written.locals() : locals);
      const QString point = keywords.isEmpty() ? Tr("Specify a point")
                          : singlePick && mode != kSingle && mode != kAuto ? Tr("Specify a point or %1.").arg(keywords)
                                                                           : Tr("Specify a point or %1").arg(keywords);
      invalid = QLatin1Char('\n') + CFxUtils::quoteString(CFxString(Tr("Invalid selection")), false).toQString()
              + QLatin1Char(' ') + point;
    }
    const QString shown = pickPass ? passPrompt
                        : IsOutlineMode(mode) ? prompt.Format(mode == kFence ? Tr("Specify crossline start point")
                                                                             : Tr("First polygon point"))
                                              : prompt.Format(Tr("Specify first corner"));
    Prompt::Answer a;
    int status = 5100;
    const bool given = firstPass && request.firstPoint;
    if (given)
      a.point = *request.firstPoint;
    else
      status = prompt.Ask(shown, invalid, pickPass ? Prompt::kPickbox : Prompt::kCross, globals, locals, a);
    firstPass = false;

    if (status == Prompt::kEntity) {
      // An entity named by the answer joins the set (or leaves it in Remove mode).
      snapshots.push_back(set.GetIdArray());
      const int found = set.SelectIds({ a.entity });
      prompt.Report(set, found);
      if (single || singlePick)
        return found > 0 ? 5100 : 5000;
      continue;
    }
    if (status == 5100) {
      const OdGePoint3d p = a.point;
      if (pickPass && (mode == kSingle || singlePick)) {
        points.push_back(p);
        int found = set.SelectByPoint(XY(p), prompt.Aperture());
        // One report of the pick: when it ends the prompt, or when it found entities and left
        // none in the set (a pick in Remove mode); a miss is reported with the area it starts.
        if (mode == kSingle || set.GetTotal() > 0) {
          prompt.Report(set, found);
          prompt.Stepped(set, 0, {PickedPoint(set, p, prompt.Aperture())});
          return 5100;
        }
        if (found > 0)
          prompt.Report(set, found);
        // FromFirstPoint appends the same point again, so leaving it here would record it twice.
        points.pop_back();  // nothing there: the point starts an area below
      }
      snapshots.push_back(set.GetIdArray());
      int found = 0;
      const size_t before = points.size();
      const int areaMode = mode == kSingle ? kAuto : mode;
      if (areaMode == kAuto && prompt.PlayedPick()) {
        // A macro's pick that finds nothing would start an area whose other corner no one
        // gives: the command it answered is cancelled instead, and says why.
        CFxSelectionSet probe(set.Source());
        probe.SetObjectFilter(set.ObjectFilter());
        if (probe.SelectByPoint(XY(p), prompt.Aperture()) == 0) {
          // The snapshot pushed above belongs to a step that will not take place.
          snapshots.pop_back();
          prompt.Tell(Tr("\nThe macro's pick at %1,%2 finds nothing: the command is cancelled.")
                        .arg(QString::number(p.x, 'g', 10), QString::number(p.y, 'g', 10)));
          set.Clear();
          prompt.DropPlayedInput();
          prompt.Answered(-5002, QString());
          return -5002;
        }
      }
      FromFirstPoint(prompt, p, set, areaMode, points, found);
      // Only the points added by this area. With 3 points from earlier areas and a window of 2
      // corners, before is 3 and taken holds the last 2.
      std::vector<OdGePoint3d> taken(points.begin() + std::ptrdiff_t(std::min(before, points.size())), points.end());
      const int step = StepOf(areaMode, taken.size());
      if (step == 0 && taken.size() == 1)
        taken.front() = PickedPoint(set, taken.front(), prompt.Aperture());
      prompt.Stepped(set, step, taken);
      mode = initialMode;
      prompt.Report(set, found);
      if (given) {
        // The caller gave the first point of one area: that area is the selection.
        prompt.ForgetInput();
        // The same status as Enter, so the caller sees a finished selection and not a point still
        // to be handled.
        return -5005;
      }
      if (single) {
        if (found == 0)
          return 5000;
        prompt.ForgetInput();
        return -5005;
      }
      continue;
    }
    if (status == -5002) {
      set.Clear();
      prompt.Answered(-5002, QString());
      return -5002;
    }
    if (status == -5001) {
      prompt.Answered(-5001, QString());
      return -5001;
    }
    if (status != -5005)
      continue;
    if (a.input.isEmpty()) {
      prompt.Answered(-5005, QString());  // Enter ends the selection
      return -5005;
    }
    QString global;
    std::vector<int> matches;
    // A crossing window as recorded action macros replay it.
    if (a.input.compare(QLatin1String("_CWINDOW"), Qt::CaseInsensitive) == 0) {
      global = QStringLiteral("_Crossing");
      // A placeholder index: it gets past the test for no match, and as a single entry it leaves
      // global as set here.
      matches.push_back(0);
    } else {
      caller.FindKeyword(a.input, global, matches);
      if (!matches.empty()) {
        prompt.Answered(-5005, a.input);
        return -5005;  // a keyword of the caller
      }
      selection.FindKeyword(a.input, global, matches);
    }
    if (matches.empty()) {
      prompt.Answered(-5005, a.input);
      return -5005;  // a keyword of the caller
    }
    // An ambiguous abbreviation is not asked about again: the first match is taken.
    if (matches.size() > 1)
      global = selection.GetKeywords()[matches.front()];
    prompt.Answered(-5005, global);
    const auto is = [&global](const char* name) { return global.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    bool ends = false;  // Last, ALL and Previous end a single selection
    // The area keywords only switch the mode; the next pass asks for the first point and takes the
    // area.
    if (is("_WINDOW")) {
      mode = kWindow;
    } else if (is("_CROSSING")) {
      mode = kCrossing;
    } else if (is("_WPOLYGON")) {
      mode = kWindowPolygon;
    } else if (is("_CPOLYGON")) {
      mode = kCrossingPolygon;
    } else if (is("_ADD")) {
      set.SetRemoveMode(false);
    } else if (is("_REMOVE")) {
      set.SetRemoveMode(true);
    } else if (is("_LAST")) {
      snapshots.push_back(set.GetIdArray());
      prompt.Report(set, set.SelectLast());
      prompt.Stepped(set, 8, {});
      ends = true;
    } else if (is("_BOX")) {
      mode = kBox;
    } else if (is("_ALL")) {
      snapshots.push_back(set.GetIdArray());
      prompt.Report(set, set.SelectAll());
      prompt.Stepped(set, 7, {});
      ends = true;
    } else if (is("_GROUP")) {
      // No snapshot is pushed here because SelectGroupByName pushes its own once it has something
      // to select.
      SelectGroupByName(prompt, set, snapshots);
      prompt.Stepped(set, 9, {});
    } else if (is("_MULTIPLE")) {
      multiple = true;
    } else if (is("_PREVIOUS")) {
      snapshots.push_back(set.GetIdArray());
      if (request.previous.empty())
        prompt.Tell(Tr("\nNo previous selection set."));
      else
      {
        set.NoteWay(8);
        prompt.Report(set, set.SelectIds(request.previous));
      }
      prompt.Stepped(set, 10, {});
      ends = true;
    } else if (is("_FENCE") || is("_CROSSLINE")) {
      mode = kFence;
    } else if (is("_UNDO")) {
      if (snapshots.empty()) {
        prompt.Tell(Tr("\nAll selections have been undone."));
      } else {
        // Undo takes back entities, not the Add or Remove mode, so the present mode is carried
        // over the restored ids.
        const bool remove = set.IsRemoveMode();
        set.SetIdArray(snapshots.back());
        set.SetRemoveMode(remove);
        snapshots.pop_back();
      }
    } else if (is("_AUTO")) {
      mode = kAuto;
    } else if (is("_SINGLE")) {
      single = true;
    } else {
      // The set keeps what was selected so far, unlike after a cancel.
      return -5001;  // SUbobject, Object: offered, not handled
    }
    if (ends && single)
      return 5100;
    // Reached only after a keyword, as the point and entity branches continue or return earlier.
    // Once Multiple is given it holds until Run ends.
    set.SetDisableRedraw(multiple);
  }
}
