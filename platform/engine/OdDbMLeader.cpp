/*
 * Interprets the kept tags of a multileader. The tags form nested blocks, a context holding
 * leaders that hold leader lines, and contents() walks them once, tracking the open block because
 * the same code means different things at different depths. The remaining accessors look only at
 * the tags after the context, for the same reason: code 290 inside it tells of text, after it of
 * the landing.
 */
#include "OdDbMLeader.h"

#include "OdDbDatabase.h"
#include "OdDbHandle.h"
#include "OdDbKeptTags.h"

#include <QString>

ODDB_DXF_DEFINE_MEMBERS(OdDbMLeader, OdDbUnknownEntity, "MULTILEADER")

namespace {
// Both code and text must match, since code 304 opens a leader line in one place and carries the
// text in another. Blanks around the text are ignored.
bool isMark(const OdDbKeptTags& t, std::size_t i, int code, const char* value)
{
  return t.code(i) == code && t.text(i).qstr().trimmed() == QLatin1String(value);
}

OdGeVector3d vec(const OdGePoint3d& p) { return OdGeVector3d(p.x, p.y, p.z); }

// The index after the context data, or the end.
std::size_t contextEnd(const OdDbKeptTags& t)
{
  for (std::size_t i = 0; i < t.size(); ++i)
    if (isMark(t, i, 301, "}"))
      return i + 1;
  // Without a closing mark the search starts at the first tag.
  return 0;
}
} // namespace

OdDbMLeader::OdDbMLeader() { setRecordName(OdString(u"MULTILEADER")); }

OdDbMLeader::Contents OdDbMLeader::contents() const
{
  const OdDbKeptTags t(dxfExtraTags());
  Contents c;
  OdDbDatabase* db = database();
  // Handles are hexadecimal text, so "1F" is 31. Text that does not parse, or a leader outside a
  // database, gives a null id.
  auto idOf = [&](std::size_t i) {
    if (!db)
      return OdDbObjectId();
    bool ok = false;
    const qulonglong h = t.text(i).qstr().trimmed().toULongLong(&ok, 16);
    return ok ? db->getOdDbObjectId(OdDbHandle(h)) : OdDbObjectId();
  };
  std::size_t i = 0;
  while (i < t.size() && !isMark(t, i, 300, "CONTEXT_DATA{"))
    ++i;
  // With no context data the caller gets the default contents.
  if (i >= t.size())
    return c;
  ++i;
  Leader* leader = nullptr;
  std::vector<OdGePoint3d>* line = nullptr;
  for (; i < t.size(); ++i)
  {
    const int code = t.code(i);
    if (isMark(t, i, 301, "}"))
      break;
    if (isMark(t, i, 302, "LEADER{"))
    {
      c.leaders.emplace_back();
      leader = &c.leaders.back();
      // Both pointers refer into vectors that may move as they grow, so they are set anew or
      // cleared whenever an element is added.
      line = nullptr;
      continue;
    }
    if (leader && isMark(t, i, 304, "LEADER_LINE{"))
    {
      leader->lines.emplace_back();
      line = &leader->lines.back();
      continue;
    }
    if (line && isMark(t, i, 305, "}"))
    {
      line = nullptr;
      continue;
    }
    // Closes the leader only when no line is open inside it.
    if (leader && !line && isMark(t, i, 303, "}"))
    {
      leader = nullptr;
      continue;
    }
    // Inside a line only its points count; other codes are dropped so that they cannot be taken
    // for the leader's fields.
    if (line)
    {
      if (code == 10)
      {
        line->push_back(t.point(i, &i));
        // Reading a point leaves the index on the tag after it; stepping back makes up for the
        // loop's increment.
        --i;
      }
      continue;
    }
    if (leader)
    {
      if (code == 10)
        leader->connection = t.point(i, &i), --i;
      else if (code == 11)
      {
        const OdGeVector3d d = vec(t.point(i, &i));
        --i;
        // A zero vector cannot be normalised, so the direction set before stays.
        if (!d.isZeroLength())
          leader->doglegDirection = d.normal();
      }
      else if (code == 40)
        leader->doglegLength = t.real(i);
      continue;
    }
    // Reached only outside the leaders: code 40 is the scale here, but the dogleg length inside a
    // leader.
    switch (code)
    {
    case 40: c.scale = t.real(i, 1.0); break;
    case 140: c.arrowSize = t.real(i); break;
    case 41: c.textHeight = t.real(i); break;
    case 290: c.hasText = t.integer(i) != 0; break;
    case 304: c.text = t.text(i); break;
    case 340: c.textStyle = idOf(i); break;
    case 12: c.textLocation = t.point(i, &i), --i; break;
    case 13:
    {
      const OdGeVector3d d = vec(t.point(i, &i));
      --i;
      if (!d.isZeroLength())
        c.textDirection = d.normal();
      break;
    }
    case 43: c.textWidth = t.real(i); break;
    case 171: c.textAttachment = t.integer(i, 1); break;
    case 296: c.hasBlock = t.integer(i) != 0; break;
    case 341: c.block = idOf(i); break;
    case 15: c.blockLocation = t.point(i, &i), --i; break;
    case 16: c.blockScale = vec(t.point(i, &i)), --i; break;
    case 46: c.blockRotation = t.real(i); break;
    default: break;
    }
  }
  // Written as a negation so that NaN is replaced by 1 as well as zero and negative scales.
  if (!(c.scale > 0))
    c.scale = 1.0;
  // Attachments run from 1 to 9; a value such as 0 or 12 becomes 1.
  if (c.textAttachment < 1 || c.textAttachment > 9)
    c.textAttachment = 1;
  return c;
}

int OdDbMLeader::leaderLineType() const
{
  const OdDbKeptTags t(dxfExtraTags());
  return t.integer(t.find(170, contextEnd(t)), 1);
}

bool OdDbMLeader::hasLanding() const
{
  const OdDbKeptTags t(dxfExtraTags());
  return t.integer(t.find(290, contextEnd(t)), 1) != 0;
}

bool OdDbMLeader::hasDogleg() const
{
  const OdDbKeptTags t(dxfExtraTags());
  return t.integer(t.find(291, contextEnd(t)), 1) != 0;
}
