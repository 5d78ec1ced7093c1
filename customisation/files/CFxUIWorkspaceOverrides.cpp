// Workspace override documents: how a user's workspace differs from the one it started from,
// replayed onto the new version's workspace of the same name. Document element "ovverides".
#include "CFxUIChangeRecords.h"

#include "../model/CFxUIWorkspaceImpl.h"
#include "../model/CFxUIXmlFile.h"

#include <map>

namespace {
void SetPair(QDomElement& e, const CFxUIWorkspaceImpl::Reference& pair)
{
  e.setAttribute(QStringLiteral("group_id"), pair.first);
  e.setAttribute(QStringLiteral("item_id"), pair.second);
}
// The inverse of SetPair; a missing attribute gives an empty string.
CFxUIWorkspaceImpl::Reference Pair(const QDomElement& e)
{
  return {e.attribute(QStringLiteral("group_id")), e.attribute(QStringLiteral("item_id"))};
}
} // namespace

// Compares plain positions and does not look for the shortest edit: putting X before A and B
// writes X as added at 0, A as moved to 1 and B as moved to 2. The indexes are those of the
// finished list. Removed pairs come last and carry no index.
bool CFxUIWorkspaceImpl::WriteReferenceChanges(QDomElement& section, const std::vector<Reference>& list,
                                               const std::vector<Reference>& base)
{
  QDomDocument doc = section.ownerDocument();
  // A copy of the base from which pairs still in use are struck; what is left at the end was
  // removed by the user.
  std::vector<Reference> left = base;
  bool wrote = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto found = std::find(base.begin(), base.end(), list[i]);
    QDomElement record;
    if (found != base.end()) {
      // Struck before the position test below, or a pair that stayed in its place would be written
      // as removed.
      if (auto l = std::find(left.begin(), left.end(), list[i]); l != left.end())
        left.erase(l);
      if (size_t(found - base.begin()) == i)
        continue;
      record = doc.createElement(QStringLiteral("moved"));
      record.setAttribute(QStringLiteral("new_index"), qulonglong(i));
    } else {
      record = doc.createElement(QStringLiteral("added"));
      record.setAttribute(QStringLiteral("index"), qulonglong(i));
    }
    SetPair(record, list[i]);
    section.appendChild(record);
    wrote = true;
  }
  for (const Reference& gone : left) {
    QDomElement record = doc.createElement(QStringLiteral("removed"));
    SetPair(record, gone);
    section.appendChild(record);
    wrote = true;
  }
  return wrote;
}

// Removes first, then gathers the target positions, then places pairs from the lowest position up.
// With A, B, C in the list, C moved to 0 and X added at 0, C lands at 0 and X, finding that place
// taken, at 1: C, X, A, B.
void CFxUIWorkspaceImpl::ApplyReferenceChanges(const QDomElement& section, std::vector<Reference>& list)
{
  using CFxUIChangeRecords::ForEachChild;
  if (section.isNull())
    return;
  ForEachChild(section, "removed", [&](const QDomElement& r) {
    if (auto it = std::find(list.begin(), list.end(), Pair(r)); it != list.end())
      list.erase(it);
  });
  // Positions in record order; of an added and a moved pair for one position the moved one
  // takes it and the added one follows (none is dropped). An unknown position goes last.
  std::multimap<std::pair<long long, int>, Reference> places;
  // Keys sort by position, then by rank. 1LL << 40 lies above every int, so a negative position
  // sorts behind all real ones.
  const auto place = [&](int position, int rank, const Reference& pair) {
    places.emplace(std::pair{position < 0 ? (1LL << 40) : position, rank}, pair);
  };
  ForEachChild(section, "added", [&](const QDomElement& r) { place(CFxUIChangeRecords::Position(r, "index"), 1, Pair(r)); });
  // A moved pair that the new version no longer lists is left out, not brought back.
  ForEachChild(section, "moved", [&](const QDomElement& r) {
    if (std::find(list.begin(), list.end(), Pair(r)) != list.end())
      place(CFxUIChangeRecords::Position(r, "new_index"), 0, Pair(r));
  });
  long long last = -1;
  for (const auto& [key, pair] : places) {
    const long long position = key.first;
    // Taken out before it is placed, so that no second copy arises. This also covers an added pair
    // that the new version lists by now.
    if (auto it = std::find(list.begin(), list.end(), pair); it != list.end())
      list.erase(it);
    // Position 9 in a list of 3 becomes 3, the end. The index must also lie beyond the last one
    // placed, so that pairs keep their order among themselves.
    long long index = std::min<long long>(position, (long long)list.size());
    if (index <= last)
      index = std::min<long long>(last + 1, (long long)list.size());
    list.insert(list.begin() + index, pair);
    last = index;
  }
}

bool CFxUIWorkspaceImpl::WriteOverrides(CFxUIWorkspaceImpl& base, const QString& path, QString& error) const
{
  QDomDocument doc;
  QDomElement root = doc.createElement(QStringLiteral("ovverides"));
  doc.appendChild(root);
  if (m_name != base.m_name)
    root.setAttribute(QStringLiteral("name"), m_name);
  if (m_description != base.m_description)
    root.setAttribute(QStringLiteral("description"), m_description);
  if (m_statusBar != base.m_statusBar)
    root.setAttribute(QStringLiteral("status_bar"), m_statusBar ? 1 : 0);
  // Each section is filled while detached and joins the document only if something was written to
  // it.
  QDomElement windows = doc.createElement(QStringLiteral("windows"));
  if (m_dockableWindows.WriteOverrides(windows, base.m_dockableWindows))
    root.appendChild(windows);
  QDomElement menus = doc.createElement(QStringLiteral("menus"));
  if (WriteReferenceChanges(menus, m_rootMenus, base.m_rootMenus))
    root.appendChild(menus);
  QDomElement toolbars = doc.createElement(QStringLiteral("toolbars"));
  if (WriteReferenceChanges(toolbars, m_rootToolbars, base.m_rootToolbars))
    root.appendChild(toolbars);
  return CFxUIXmlFile::Write(path, doc, error);
}

bool CFxUIWorkspaceImpl::ApplyOverrides(const QString& path, QString& error)
{
  QDomDocument doc;
  if (!CFxUIXmlFile::Read(path, doc, error))
    return false;
  const QDomElement root = doc.documentElement();
  // The attribute's presence is what counts: an empty description means the user cleared it, a
  // missing one that it was not changed.
  if (root.hasAttribute(QStringLiteral("name")))
    m_name = root.attribute(QStringLiteral("name"));
  if (root.hasAttribute(QStringLiteral("description")))
    m_description = root.attribute(QStringLiteral("description"));
  if (root.hasAttribute(QStringLiteral("status_bar")))
    m_statusBar = root.attribute(QStringLiteral("status_bar")).toInt() != 0;
  const QDomElement windows = CFxUIXmlFile::FirstBelow(root, QStringLiteral("windows"));
  if (!windows.isNull())
    m_dockableWindows.ApplyOverrides(windows);
  // No null test is needed for these two, as ApplyReferenceChanges returns at once for a missing
  // section.
  ApplyReferenceChanges(CFxUIXmlFile::FirstBelow(root, QStringLiteral("menus")), m_rootMenus);
  ApplyReferenceChanges(CFxUIXmlFile::FirstBelow(root, QStringLiteral("toolbars")), m_rootToolbars);
  return true;
}
