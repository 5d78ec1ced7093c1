// Object-snap overrides typed at a point prompt ("END", "MID", "CEN", ...): the next point is
// taken from the entity under the pick.
#include <QCoreApplication>
#include "CFxOsnapFinder.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"

namespace {
// Lets a snap name typed at a point prompt decide how the next point is taken. OsnapOverrideOf
// matches the text against kOverrides and gives an index or -1; RunOsnapOverride takes that index,
// gathers one more answer and looks for a snap point near it. A kNone result, after an unreadable
// point or a search without success, makes the calling point loops ask again.
struct Override
{
  const char* global;        // the keyword without its underscore; capitals: the least typed
  const char* display;       // the name in messages
  int mode;                  // CFxOsnapFinder::Mode, -1 for NONe (the point as picked)
  bool to;                   // asks "to" rather than "of"
};

// The position in this table is the index the two methods exchange. Display names are only marked
// for translation here and translated when a message is built.
const Override kOverrides[] = {
  { "ENDpoint", QT_TRANSLATE_NOOP("CFxUserIOImpl", "End point"), CFxOsnapFinder::kEnd, false },
  { "MIDpoint", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Midpoint"), CFxOsnapFinder::kMid, false },
  { "INTersection", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Intersection"), CFxOsnapFinder::kIntersection, false },
  { "CENter", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Center"), CFxOsnapFinder::kCenter, false },
  { "NODe", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Node"), CFxOsnapFinder::kNode, false },
  { "QUAdrant", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Quadrant"), CFxOsnapFinder::kQuadrant, false },
  { "PERpend", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Perpendicular"), CFxOsnapFinder::kPerpendicular, true },
  { "NEArest", QT_TRANSLATE_NOOP("CFxUserIOImpl", "Nearest"), CFxOsnapFinder::kNearest, true },
  { "NONe", QT_TRANSLATE_NOOP("CFxUserIOImpl", "None"), -1, false },
};
}  // namespace

int CFxUserIOImpl::OsnapOverrideOf(const QString& text)
{
  QString t = text.trimmed();
  t.remove(QLatin1Char('_'));
  // Counted after the underscores are gone: "_mi" is two letters and refused, "_mid" matches
  // MIDpoint.
  if (t.size() < 3)
    return -1;  // one or two letters are keywords of the prompt
  int found = -1;
  for (int i = 0; i < int(std::size(kOverrides)); ++i)
    if (QString::fromLatin1(kOverrides[i].global).startsWith(t, Qt::CaseInsensitive)) {
      // The present names all differ within three letters, so this guards against an added name
      // that begins like another.
      if (found >= 0)
        return -1;  // ambiguous
      found = i;
    }
  return found;
}

CFxInputAnswer CFxUserIOImpl::RunOsnapOverride(int override, const Pass& pointPass)
{
  // There is no range check: the index must come from OsnapOverrideOf and must not be -1.
  const Override& o = kOverrides[override];
  const QString saved = m_prompt;
  m_prompt = QLatin1Char('\n') + QCoreApplication::translate("CFxUserIOImpl", o.to ? "to " : "of ");
  CFxInputAnswer a = GatherAnswer(pointPass);
  m_prompt = saved;
  OdGePoint3d picked;
  if (a.type == CFxInputAnswer::kText) {
    EchoAnswer(a);
    if (GetUnitsFormatter().StringToPoint(Trimmed(a.text), nullptr, m_site->LastPoint(), picked) != 5100) {
      Refuse(QCoreApplication::translate("CFxUserIOImpl", "\nInvalid point."));
      return CFxInputAnswer::Status(CFxInputAnswer::kNone);
    }
  } else if (a.type == CFxInputAnswer::kPoint) {
    picked = a.point;
  } else {
    if (a.type == CFxInputAnswer::kCancel || a.type == CFxInputAnswer::kError)
      EchoAnswer(a);
    return a;
  }
  if (o.mode < 0)
    return CFxInputAnswer::Point(picked);
  const CFxPickSource* source = m_site->PickSource();
  // Turns the aperture into drawing units: 10 pixels at 0.5 units each search within 5 units.
  const double aperture = m_site->Aperture() * m_site->WorldPerPixel();
  std::optional<OdGePoint3d> snapped;
  // Without a pick source the search is skipped and reported as nothing found. The last point
  // serves as base where the prompt has none.
  if (source)
    snapped = CFxOsnapFinder::Find(*source, CFxOsnapFinder::Mode(o.mode), QPointF(picked.x, picked.y), aperture,
                                   GetBasePoint() ? GetBasePoint() : std::optional<OdGePoint3d>(m_site->LastPoint()));
  if (!snapped) {
    Refuse(QCoreApplication::translate("CFxUserIOImpl", "\nNo %1 found for specified point.")
               .arg(QCoreApplication::translate("CFxUserIOImpl", o.display)));
    return CFxInputAnswer::Status(CFxInputAnswer::kNone);
  }
  return CFxInputAnswer::Point(*snapped);
}
