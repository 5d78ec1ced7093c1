/*
 * Answers a point prompt indirectly: a keyword typed at it starts further questions whose answers
 * are combined into the point, by coordinate filters, an offset, a midpoint, tracking or a
 * one-time object snap. The tables give the keywords by language and length, and MayBeModifier and
 * ModifierResolver cache what is derived from them until the language changes. Each operation
 * calls PushState, asks its questions through Ask and calls PopState, so the interrupted prompt
 * gets back its keywords, snap settings and text. The stack of active modifiers lives in the
 * CFxUserIOImpl, so a modifier started during another's question can see the outer one. Status
 * 5100 means that a question was answered; other values are passed back to the caller.
 */
#include "CFxGetPointModifier.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <QScopeGuard>
#include <iterator>
#include "CFxInferencePointManager.h"
#include "CFxLanguageChanges.h"
#include "CFxSystemServices.h"
#include "CFxUserIOExtendedIntersectionTracker.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOLineTracker.h"
#include "CFxUserIOSite.h"
#include "CFxUtils.h"

namespace {

// Looks up the text in this class's translation context. The names in kSnapRows are marked for the
// same context, so GetOsnapModeName can pass them here.
QString Tr(const char* text)
{
  return QCoreApplication::translate("CFxGetPointModifier", text);
}

// The modifier rows: local and global keyword, the least answer length (without underscores)
// at which the row is offered.
struct ModifierRow
{
  const char* local;
  // A leading underscore marks the global form. A comma separates the keyword from its alias, and
  // FilterMaskOf and ModifierInitials both split there.
  const char* global;
  // Keeps short answers from matching long names: an answer of length 2 is offered only .X, .Y,
  // .Z, TT and TK, and .XYZ needs 4.
  int minimum;
};

const ModifierRow kModifierRows[] = {
  //: [PROCESS MODIFIER] Command Option: Upper- and Lowercase letters are relevant.
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", ".X,.X"), "_.X,.X", 2 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", ".Y,.Y"), "_.Y,.Y", 2 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", ".Z,.Z"), "_.Z,.Z", 2 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "TT"), "_TT", 2 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "TK"), "_TK", 2 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", ".XY,.XY"), "_.XY,.XY", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", ".XZ,.XZ"), "_.XZ,.XZ", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", ".YZ,.YZ"), "_.YZ,.YZ", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "FROm"), "_FROm", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "MTP"), "_MTP", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "M2P,M2P"), "_M2P,M2P", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "TRAcking"), "_TRAcking", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "ENDpoint"), "_ENDpoint", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "MIDpoint"), "_MIDpoint", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "INTersection"), "_INTersection", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "EXTension"), "_EXTension", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "APPint"), "_APPint", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "CENter"), "_CENter", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "NODe"), "_NODe", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "QUAdrant"), "_QUAdrant", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "INSert"), "_INSert", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "PERpend"), "_PERpend", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "TANgent"), "_TANgent", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "NEArest"), "_NEArest", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "PARallel"), "_PARallel", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", "NONe"), "_NONe", 3 },
  { QT_TRANSLATE_NOOP("CFxUserIOImpl", ".XYZ,.XYZ"), "_.XYZ,.XYZ", 4 },
};

// The object-snap modes by keyword, in the order the keywords are tested.
struct SnapRow
{
  const char* global;
  // Must agree with the CFxOsnapFinder constants, since GetSnapPoint and GetOsnapOverridePoint
  // compare it with them. 0 is a real mode (None), so a search needs another value for "not
  // found".
  int mode;
  const char* name;
};

const SnapRow kSnapRows[] = {
  { "_ENDpoint", 1, QT_TRANSLATE_NOOP("CFxGetPointModifier", "End point") },
  { "_MIDpoint", 2, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Midpoint") },
  { "_INTersection", 6, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Intersection") },
  { "_EXTension", 13, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Extension") },
  { "_APPint", 12, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Virtual intersection") },
  { "_CENter", 3, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Center point") },
  { "_NODe", 4, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Node") },
  { "_QUAdrant", 5, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Quadrant point") },
  { "_INSert", 7, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Insert") },
  { "_PERpend", 8, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Perpendicular") },
  { "_TANgent", 9, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Tangent") },
  { "_NEArest", 10, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Nearest") },
  { "_PARallel", 14, QT_TRANSLATE_NOOP("CFxGetPointModifier", "Parallel") },
  { "_NONe", 0, QT_TRANSLATE_NOOP("CFxGetPointModifier", "None") },
};

QString LF(const QString& text)
{
  return QLatin1Char('\n') + text;
}

}  // namespace

// The tracker list is copied, so the later questions do not depend on the caller's vector. Without
// a list, m_trackers stays empty.
CFxGetPointModifier::CFxGetPointModifier(CFxUserIOImpl& io, CFxTracker* tracker,
                                         const std::vector<CFxTracker*>* trackers)
  : m_io(io), m_tracker(tracker)
{
  if (trackers)
    m_trackers = *trackers;
}

// Restores the prompt if an operation was left between PushState and PopState, for instance by an
// exception. The CFxUserIOImpl must therefore outlive this object.
CFxGetPointModifier::~CFxGetPointModifier()
{
  if (m_pushed)
    PopState();
}

// Fills both lists in step, so that the same index is the same modifier in each. The local names
// are translated at the time of the call, so the lists are out of date after a change of language.
void CFxGetPointModifier::ModifierKeywords(int length, QStringList& globals, QStringList& locals)
{
  globals.clear();
  locals.clear();
  for (const ModifierRow& row : kModifierRows)
    if (length >= row.minimum) {
      globals << QString::fromLatin1(row.global);
      locals << QCoreApplication::translate("CFxUserIOImpl", row.local);
    }
}


namespace {
// The first characters, case folded, of every modifier's names (local, global and alias).
QString ModifierInitials()
{
  QString initials;
  // Drops one leading underscore, splits at the first comma and adds the first character of each
  // part once. "_M2P,M2P" gives a single "m"; "_.X,.X" gives a single dot.
  const auto add = [&initials](QStringView name) {
    if (name.startsWith(QLatin1Char('_')))
      name = name.mid(1);
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    for (QStringView part : { comma < 0 ? name : name.left(comma), comma < 0 ? QStringView() : name.mid(comma + 1) })
      if (!part.isEmpty() && !initials.contains(part.front().toCaseFolded()))
        initials += part.front().toCaseFolded();
  };
  // Global and local names both count, since either may be typed. Untranslated, the table gives
  // ".tfmeiacnqp".
  for (const ModifierRow& row : kModifierRows) {
    add(QString::fromLatin1(row.global));
    add(QCoreApplication::translate("CFxUserIOImpl", row.local));
  }
  return initials;
}
} // namespace

// A cheap test before the keywords are resolved: false means that no modifier begins this way,
// true only that one might. "end" passes by its "e", but so does "elephant".
bool CFxGetPointModifier::MayBeModifier(const QString& answer)
{
  QStringView text = QStringView(answer).trimmed();
  if (text.startsWith(QLatin1Char('_')))
    text = text.mid(1);
  if (text.isEmpty())
    return false;
  const QChar first = text.front();
  if (first.isSurrogate())
    return true;  // not folded here: the rows judge it
  const int changes = CFxLanguageChanges::Count();
  // A negative count cannot serve as a key for the cache, so the initials are made afresh for this
  // call.
  if (changes < 0)
    return ModifierInitials().contains(first.toCaseFolded());
  static QString initials;
  // Counts that reach this point are zero or more, so -1 makes the first call fill the cache.
  static int madeAt = -1;
  if (madeAt != changes) {
    madeAt = changes;
    initials = ModifierInitials();
  }
  return initials.contains(first.toCaseFolded());
}

// Returns a resolver that is owned here. The reference must not be kept over a change of language,
// which clears the map, nor over another call made while the change count is negative, which
// refills the same object.
const CFxKeywordsResolver& CFxGetPointModifier::ModifierResolver(int length)
{
  // Lengths past the longest least length give the same rows.
  int longest = 0;
  for (const ModifierRow& row : kModifierRows)
    longest = std::max(longest, row.minimum);
  // With the present table longest is 4, so a length of 9 shares the entry for 4 and a negative
  // length that for 0. The map holds at most five resolvers.
  const int key = std::clamp(length, 0, longest);
  const int changes = CFxLanguageChanges::Count();
  if (changes < 0) {
    // One object per thread, refilled at each call. It has to be static because a reference to it
    // is returned.
    static thread_local CFxKeywordsResolver made;
    QStringList globals, locals;
    ModifierKeywords(key, globals, locals);
    made.SetKeywords(globals, locals);
    return made;
  }
  static int madeAt = -1;
  static std::map<int, CFxKeywordsResolver> resolvers;
  if (madeAt != changes) {
    madeAt = changes;
    resolvers.clear();
  }
  auto found = resolvers.find(key);
  if (found == resolvers.end()) {
    QStringList globals, locals;
    ModifierKeywords(key, globals, locals);
    // Adding to a std::map moves no existing element, so references handed out for other lengths
    // stay valid.
    found = resolvers.emplace(key, CFxKeywordsResolver()).first;
    found->second.SetKeywords(globals, locals);
  }
  return found->second;
}

// Expects the global form with its underscore and compares the whole part before the comma:
// "_.XY,.XY" gives 0x300, which is X (0x100) with Y (0x200). A keyword that is no point filter
// gives 0.
int CFxGetPointModifier::FilterMaskOf(const QString& global)
{
  static const struct { const char* name; int mask; } kMasks[] = {
    { "_.X", 0x100 }, { "_.Y", 0x200 }, { "_.Z", 0x400 }, { "_.XY", 0x300 },
    { "_.XZ", 0x500 }, { "_.YZ", 0x600 }, { "_.XYZ", 0x700 },
  };
  const QString name = global.section(QLatin1Char(','), 0, 0);
  for (const auto& m : kMasks)
    if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
      return m.mask;
  return 0;
}

// The innermost modifier, or null when none is active. The pointer goes into a vector, so a
// modifier pushed later may invalidate it; fetch it again after each question.
CFxGetPointModifier::ActiveModifier* CFxGetPointModifier::GetActiveModifier() const
{
  std::vector<ActiveModifier>& stack = m_io.m_activeModifiers;
  return stack.empty() ? nullptr : &stack.back();
}

int* CFxGetPointModifier::GetActiveFilterMask() const
{
  ActiveModifier* active = GetActiveModifier();
  return active ? &active->filterMask : nullptr;
}

// The mask is 0 for anything but a point filter, and the snap mode -1 for anything but an
// override. The saved settings have room for one state, so a second push on the same object before
// its PopState would lose the prompt's own settings.
void CFxGetPointModifier::PushState(int kind, int mask, int snapMode)
{
  m_io.m_activeModifiers.push_back({ kind, mask, snapMode });
  m_initFlags = m_io.GetInitFlags();
  m_globals = m_io.GetKeywordsResolver().GetKeywords();
  m_locals = m_io.GetKeywordsResolver().GetKeywordsLocal();
  m_otrack = m_io.IsOtrackCalculationEnabled();
  m_osnap = m_io.IsOsnapCalculationEnabled();
  m_osmode = m_io.GetCurrentOSMODE();
  m_prompt = m_io.GetPrompt();
  m_pushed = true;
}

void CFxGetPointModifier::PopState()
{
  // Cleared first, so that the destructor does not pop a second time.
  m_pushed = false;
  if (!m_io.m_activeModifiers.empty())
    m_io.m_activeModifiers.pop_back();
  // The snap is copied before the settings are put back and set again after them, so that the
  // caller still finds the snap belonging to the answer, whatever the setters do to it.
  const std::optional<CFxOsnapFinder::Snap> snap = m_io.GetOsnapPoint(false);
  m_io.SetKeywordLists(m_initFlags, m_globals, m_locals);
  m_io.SetCurrentOSMODE(m_osmode);
  m_io.EnableOtrackCalculation(m_otrack);
  m_io.EnableOsnapCalculation(m_osnap);
  m_io.SetOsnapPoint(snap);
  m_io.SetPrompt(m_prompt);
}

// Asks one question with the caller's list of trackers. The tracker for the question itself may be
// null, as for the first point of Track.
int CFxGetPointModifier::Ask(const QString& prompt, OdGePoint3d& point, CFxTracker* tracker)
{
  return m_io.AcquirePoint(false, prompt, nullptr, point, tracker, QString(), nullptr, &m_trackers);
}

void CFxGetPointModifier::Report(int mode) const
{
  // The field width of 0 adds no padding. For mode 1 the untranslated text is "No End point found
  // for specified point."
  m_io.Refuse(LF(Tr("No %1 found for specified point.").arg(GetOsnapModeName(mode), 0, QLatin1Char(' '))));
}

// ---- Point filters ---------------------------------------------------------------------------

int CFxGetPointModifier::GetFilteredPoint(int mask, OdGePoint3d& point)
{
  if (ActiveModifier* active = GetActiveModifier(); active && active->kind == PointFilter) {
    // A filter typed at a filter's question retargets that filter.
    active->filterMask = mask;
    // The point is not set here. The outer GetFilteredPoint sees that its mask has changed and
    // discards the answer.
    return 5100;
  }
  PushState(PointFilter, mask, -1);
  int missing = 0x700;
  bool first = true;
  OdGePoint3d result;
  for (;;) {
    // Remembered before the question, because a filter typed at it changes the mask on the stack.
    const int current = GetActiveModifier()->filterMask;
    QString prompt;
    if (first || missing == 0x700) {
      prompt = LF(Tr("of "));
    } else {
      QString letters;
      if (missing & 0x100)
        letters += QLatin1Char('X');
      if (missing & 0x200)
        letters += QLatin1Char('Y');
      if (missing & 0x400)
        letters += QLatin1Char('Z');
      // A prompt of its own: what was typed for the first point ended at its Enter, and
      // the rest is typed on a new line, never after it.
      prompt = LF(Tr("(need %1) ").arg(letters));
    }
    // Offers the interrupted prompt's keywords again for each question, with the init flags at 0.
    m_io.SetKeywordLists(0, m_globals, m_locals);
    OdGePoint3d picked;
    const int status = Ask(prompt, picked, m_tracker);
    if (status != 5100) {
      PopState();
      return status;
    }
    // The filter was retargeted during the question, so the answer is no pick. Coordinates already
    // taken are kept: .X answered and then .Y typed asks for the Y source next, and after it for
    // Z.
    if (GetActiveModifier()->filterMask != current) {
      first = true;
      continue;
    }
    const auto copy = [&](int which) {
      if (which & 0x100)
        result.x = picked.x;
      if (which & 0x200)
        result.y = picked.y;
      if (which & 0x400)
        result.z = picked.z;
      missing &= ~which;
    };
    if (first) {
      // Limited to what is missing, so that a retargeted filter does not overwrite a coordinate
      // taken earlier.
      copy(current & missing);
    } else {
      // With a single coordinate left, a plain number can stand for it. The value is put in all
      // three places and copy takes the one needed. Text that is no number leaves the coordinate
      // of the picked point.
      if (missing == 0x100 || missing == 0x200 || missing == 0x400) {
        double value = 0.0;
        if (m_io.GetUnitsFormatter().StringToReal(m_io.GetLastInputText().trimmed(), value, false) == 5100)
          picked = OdGePoint3d(value, value, value);
      }
      copy(missing);
    }
    if (!missing) {
      PopState();
      point = result;
      return 5100;
    }
    first = false;
  }
}

// ---- FROm, the middle of two points ------------------------------------------------------------

int CFxGetPointModifier::GetFromPoint(OdGePoint3d& point)
{
  PushState(From, 0, -1);
  // The interrupted prompt's keywords are not offered at these questions; PopState brings them
  // back.
  m_io.SetKeywords(0, CFxKeywordArray());
  OdGePoint3d base;
  int status = Ask(LF(Tr("Base point")) + QStringLiteral(": "), base, m_tracker);
  if (status != 5100) {
    PopState();
    return status;
  }
  // LASTPOINT is the base while the offset is asked (a relative offset starts there); no undo
  // step is recorded for it.
  m_io.Site()->SetLastPointNoUndo(base);
  const std::optional<OdGePoint3d> savedBase = m_io.GetBasePoint();
  m_io.SetBasePoint(base);
  // Puts the base point back even if the question is left by an exception. On the normal path it
  // repeats the call below with the same value.
  const auto restore = qScopeGuard([&] { m_io.SetBasePoint(savedBase); });
  OdGePoint3d result;
  // On a new line: a typed base point ended at its Enter, the offset is typed after it.
  status = Ask(LF(Tr("(Offset)")) + QStringLiteral(": "), result, m_tracker);
  m_io.SetBasePoint(savedBase);
  PopState();
  if (status == 5100)
    point = result;
  return status;
}

// Both questions run under one pushed state, and the second is skipped if the first gives no
// point. (0,0,0) and (4,2,6) give (2,1,3).
int CFxGetPointModifier::GetMidPoint(OdGePoint3d& point)
{
  PushState(MidBetweenPoints, 0, -1);
  m_io.SetKeywords(0x80, CFxKeywordArray());
  OdGePoint3d p1, p2;
  int status = Ask(LF(Tr("First point of mid")) + QStringLiteral(": "), p1, m_tracker);
  if (status == 5100)
    status = Ask(LF(Tr("Second point of mid")) + QStringLiteral(": "), p2, m_tracker);
  PopState();
  if (status != 5100)
    return status;
  point = OdGePoint3d((p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5, (p1.z + p2.z) * 0.5);
  return 5100;
}

// ---- Tracking ------------------------------------------------------------------------------

int CFxGetPointModifier::Track(OdGePoint3d& point)
{
  (void)point;  // tracking gives no point of its own
  PushState(Tracking, 0, -1);
  m_io.SetKeywords(0x80, CFxKeywordArray());
  m_io.EnableOtrackCalculation(false);
  OdGePoint3d p;
  int status = Ask(LF(Tr("First temporary point")) + QStringLiteral(": "), p, nullptr);
  // Each point becomes the start of the next rubber line. The loop ends at the first status other
  // than 5100, which is returned, so this method never reports 5100.
  while (status == 5100) {
    CFxUserIOLineTracker line(p);
    OdGePoint3d next;
    status = Ask(LF(Tr("Next point (Press ENTER to end inferencing) ")), next, &line);
    if (status == 5100)
      p = next;
  }
  PopState();
  return status;
}

int CFxGetPointModifier::AddTemporaryTrackingPoint(OdGePoint3d& point)
{
  // A temporary point cannot be asked for at the question for another one; nothing has been pushed
  // yet, so nothing needs restoring.
  if (const ActiveModifier* active = GetActiveModifier(); active && active->kind == TemporaryTrackingPoint)
    return -5001;
  PushState(TemporaryTrackingPoint, 0, -1);
  m_io.SetKeywordLists(0x80, m_globals, m_locals);
  OdGePoint3d p;
  const int status = Ask(LF(Tr("Specify temporary point")) + QStringLiteral(": "), p, m_tracker);
  if (status != 5100) {
    PopState();
    return status;
  }
  // The point stays in the drawing as an inference point where the program keeps them (the
  // service object gives no manager today), and is a tracking base point.
  if (CFxSystemServices* services = GetFxSystemServices())
    if (CFxInferencePointManager* inference = services->GetInferencePointManager())
      inference->AddInferencePoint(m_io.Site()->Database(), p);
  CFxOsnapFinder::Snap snap;
  snap.mode = CFxOsnapFinder::kNone;
  snap.point = p;
  m_io.AddOtrackBasePoint(snap, true);
  point = p;
  PopState();
  // Although the point is set, the status is not 5100: the point is an aid to tracking, not the
  // answer to the prompt.
  return 5000;
}

// ---- Object-snap overrides -----------------------------------------------------------------

int CFxGetPointModifier::OsnapModeFromKeyword(const QString& keyword, int& mode)
{
  QString typed = keyword.trimmed().toUpper();
  if (!typed.startsWith(QLatin1Char('_')))
    typed.prepend(QLatin1Char('_'));
  int found = -1;
  for (const SnapRow& row : kSnapRows)
    if (QString::fromLatin1(row.global).toUpper().startsWith(typed)) {
      if (found >= 0)
        return -5001;
      found = row.mode;
    }
  if (found < 0)
    return -5001;
  mode = found;
  return 5100;
}

bool CFxGetPointModifier::IsOsnapKeyword(const QString& keyword, int& mode)
{
  return OsnapModeFromKeyword(keyword, mode) == 5100;
}

QString CFxGetPointModifier::GetOsnapModeName(int mode)
{
  for (const SnapRow& row : kSnapRows)
    if (row.mode == mode)
      return Tr(row.name);
  // The general name for a mode that has no row in the table.
  return Tr("ESnaps");
}

int CFxGetPointModifier::GetOsnapOverridePoint(const QString& keyword, OdGePoint3d& point)
{
  // Only the innermost modifier is looked at, so an override is still possible at a question of
  // another kind, such as a filter's, inside an override.
  if (const ActiveModifier* active = GetActiveModifier(); active && active->kind == OsnapOverride)
    return 5000;  // an override inside an override is ignored
  int mode = 0;
  if (const int status = OsnapModeFromKeyword(keyword, mode); status != 5100)
    return status;
  PushState(OsnapOverride, 0, mode);
  m_io.SetKeywordLists(0x80, m_globals, m_locals);
  m_io.EnableOtrackCalculation(false);
  // The override works even where the prompt has object snaps switched off; PopState restores that
  // setting.
  m_io.EnableOsnapCalculation(true);
  const int status = (mode == CFxOsnapFinder::kIntersection || mode == CFxOsnapFinder::kApparent)
                         ? GetIntersectionSnapPoint(mode, point)
                         : GetSnapPoint(mode, point);
  PopState();
  return status;
}

// Changes the snap mode without restoring it, so it must run between the PushState and PopState of
// GetOsnapOverridePoint.
int CFxGetPointModifier::GetSnapPoint(int mode, OdGePoint3d& point)
{
  m_io.SetCurrentOSMODE(CFxUtils::ConvertToOSMODE(mode));
  QString prompt = QStringLiteral("\n");
  if (mode == CFxOsnapFinder::kPerpendicular || mode == CFxOsnapFinder::kTangent || mode == CFxOsnapFinder::kNearest
      || mode == CFxOsnapFinder::kParallel)
    prompt = LF(Tr("to "));
  else if (mode != CFxOsnapFinder::kNone)
    prompt = LF(Tr("of "));
  OdGePoint3d picked;
  const int status = Ask(prompt, picked, m_tracker);
  if (status != 5100)
    return status;
  // With None the point is taken exactly as given, without a search for a snap.
  if (mode == CFxOsnapFinder::kNone) {
    point = picked;
    return 5100;
  }
  // A click took the snap the cursor showed; a typed point (or a click the snap does not
  // stand for) is looked at where it was given.
  if (const std::optional<CFxOsnapFinder::Snap>& shown = m_io.GetOsnapPoint(false); shown && shown->point.isEqualTo(picked)) {
    point = shown->point;
    return 5100;
  }
  // Moves the search to the given point before a fresh snap is asked for there.
  m_io.SetPrimaryPoint(picked);
  if (const std::optional<CFxOsnapFinder::Snap>& snap = m_io.GetOsnapPoint(true)) {
    point = snap->point;
    return 5100;
  }
  Report(mode);
  return 5000;
}

int CFxGetPointModifier::GetIntersectionSnapPoint(int mode, OdGePoint3d& point)
{
  // Wraps the prompt's own tracker and carries what the first pick found over to the second
  // question, so one object must serve both.
  CFxUserIOExtendedIntersectionTracker tracker(m_io, m_tracker, mode);
  // A pick: the snap the cursor showed there, or for a typed point the snap found where it was
  // given; then the tracker's search at that point.
  const auto evaluate = [&](const OdGePoint3d& picked) {
    const std::optional<CFxOsnapFinder::Snap>& shown = m_io.GetOsnapPoint(false);
    // Decided before SetPrimaryPoint and a new search can change the snap being compared.
    const bool clicked = shown && shown->point.isEqualTo(picked);
    m_io.SetPrimaryPoint(picked);
    if (!clicked && !tracker.IsFound())
      m_io.GetOsnapPoint(true);
    tracker.Track();
  };
  m_io.SetCurrentOSMODE(CFxUtils::ConvertToOSMODE(mode));
  OdGePoint3d picked;
  int status = Ask(LF(Tr("of ")), picked, &tracker);
  if (status != 5100)
    return status;
  evaluate(picked);
  // Skipped when the first pick already gave an intersection. If it hit no curve either, there is
  // nothing to extend, and the method goes on to the report.
  if (!tracker.IsFound() && !tracker.GetFirstPath().isNull()) {
    // One curve was picked: the second, where the two would meet.
    m_io.SetCurrentOSMODE(CFxUtils::ConvertToOSMODE(mode));
    tracker.SetFirstPicked(true);
    // No line feed in front, unlike the other questions, so "and " continues the line of the
    // first.
    status = Ask(Tr("and "), picked, &tracker);
    if (status != 5100)
      return status;
    evaluate(picked);
  }
  if (tracker.IsFound()) {
    point = tracker.GetResultPoint();
    return 5100;
  }
  // Neither pick led to an intersection: the user is told, and the point stays unset.
  Report(mode);
  return 5000;
}
