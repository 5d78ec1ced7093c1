/*
 * Carries a workspace between its XML file and memory, and resolves its stored references to live
 * menus and tool bars. Load parses the file through CFxUIXmlFile and hands the root to ReadXml;
 * Save builds a fresh document with WriteXml and writes it the same way. The reference lists hold
 * id pairs, not pointers: each query looks them up again in the manager's groups, and a pair that
 * does not resolve is left out of the answer but stays in the list and is saved again.
 */
#include "CFxUIWorkspaceImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUIXmlFile.h"
#include "realisation/CFxUIContextImpl.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
using Xml = CFxUIXmlFile;

void ReadReferences(const QDomElement& list, const QString& tag, std::vector<CFxUIWorkspaceImpl::Reference>& out)
{
  // A null list, from a file without that section, has no children and so adds nothing.
  for (QDomElement e = list.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
    out.emplace_back(e.attribute(QStringLiteral("group_id")), e.attribute(QStringLiteral("uid")));
}

void WriteReferences(QDomElement& parent, const QString& listName, const QString& tag,
                     const std::vector<CFxUIWorkspaceImpl::Reference>& refs)
{
  QDomElement list = parent.ownerDocument().createElement(listName);
  parent.appendChild(list);
  // No index is written, so the order of the elements alone carries the order of the references.
  for (const auto& [group, uid] : refs) {
    QDomElement e = parent.ownerDocument().createElement(tag);
    e.setAttribute(QStringLiteral("group_id"), group);
    e.setAttribute(QStringLiteral("uid"), uid);
    list.appendChild(e);
  }
}
} // namespace

bool CFxUIWorkspaceImpl::Load(const QString& path)
{
  m_report.clear();
  // Stays false through the early return below, so a file that failed to parse never counts as
  // cleanly loaded.
  m_loadedCleanly = false;
  m_path = path;
  QDomDocument doc;
  QString error;
  if (!CFxUIXmlFile::Read(path, doc, error)) {
    m_report << error;
    return false;
  }
  ReadXml(doc.documentElement());
  // A workspace of which something was skipped is kept from replacing its file.
  m_loadedCleanly = m_report.isEmpty();
  return true;
}

void CFxUIWorkspaceImpl::ReadXml(const QDomElement& root)
{
  // FirstBelow searches at any depth, which this relies on: Save puts the "workspace" element of
  // WriteXml inside a root of the same name, so the sections are grandchildren of the root.
  m_name = Xml::FirstBelow(root, QStringLiteral("name")).attribute(QStringLiteral("workspace_name"));
  m_description = Xml::FirstBelow(root, QStringLiteral("description")).attribute(QStringLiteral("description"));
  const QDomElement status = Xml::FirstBelow(root, QStringLiteral("status_bar_visible"));
  const QString attr = QStringLiteral("status_bar_visible");
  // Without the attribute the bar is shown; "1" shows it, while "0" or text that is not a number
  // (toInt gives 0) hides it.
  m_statusBar = !status.hasAttribute(attr) || status.attribute(attr).toInt() != 0;
  ReadReferences(Xml::FirstBelow(root, QStringLiteral("root_menu_items")), QStringLiteral("menu"), m_rootMenus);
  ReadReferences(Xml::FirstBelow(root, QStringLiteral("root_toolbar_items")), QStringLiteral("toolbar"), m_rootToolbars);
  // Only this section is given m_report, so absent names or reference lists do not make a load
  // unclean.
  m_dockableWindows.ReadXml(Xml::FirstBelow(root, QStringLiteral("dockable_windows")), m_report);
}

void CFxUIWorkspaceImpl::WriteXml(QDomElement& parent) const
{
  QDomDocument doc = parent.ownerDocument();
  QDomElement ws = doc.createElement(QStringLiteral("workspace"));
  parent.appendChild(ws);
  QDomElement name = doc.createElement(QStringLiteral("name"));
  name.setAttribute(QStringLiteral("workspace_name"), m_name);
  ws.appendChild(name);
  QDomElement description = doc.createElement(QStringLiteral("description"));
  description.setAttribute(QStringLiteral("description"), m_description);
  ws.appendChild(description);
  QDomElement status = doc.createElement(QStringLiteral("status_bar_visible"));
  status.setAttribute(QStringLiteral("status_bar_visible"), m_statusBar ? 1 : 0);
  ws.appendChild(status);
  ws.appendChild(doc.createElement(QStringLiteral("groups")));
  WriteReferences(ws, QStringLiteral("root_menu_items"), QStringLiteral("menu"), m_rootMenus);
  WriteReferences(ws, QStringLiteral("root_toolbar_items"), QStringLiteral("toolbar"), m_rootToolbars);
  QDomElement docks = doc.createElement(QStringLiteral("dockable_windows"));
  ws.appendChild(docks);
  m_dockableWindows.WriteXml(docks);
}

bool CFxUIWorkspaceImpl::Save(const QString& path, QString& error) const
{
  QDomDocument doc;
  QDomElement root = doc.createElement(QStringLiteral("workspace"));
  doc.appendChild(root);
  WriteXml(root);
  return CFxUIXmlFile::Write(path, doc, error);
}

void CFxUIWorkspaceImpl::MakeBackup() const
{
  // Save writes the state in memory, so this must run after Load and before any edit for the copy
  // to match the file as read.
  const QString backup = CFxUIGroupImpl::BackupPath(m_path);
  QString error;
  if (!m_path.isEmpty() && QFileInfo(backup).absoluteFilePath() != QFileInfo(m_path).absoluteFilePath() &&
      !QFile::exists(backup))
    Save(backup, error);
}

std::vector<CFxUIMenuItemImpl*> CFxUIWorkspaceImpl::GetRootMenus(const CFxUIImpl& manager) const
{
  std::vector<CFxUIMenuItemImpl*> out;
  for (const auto& [groupId, uid] : m_rootMenus) {
    CFxUIGroupImpl* group = manager.FindGroupById(groupId);
    CFxUIMenuItemImpl* item = group ? group->GetMenus().FindByUID(uid) : nullptr;
    // Duplicates are judged by the item found, not by the pair: references resolving to A, B, A
    // give A, B.
    if (item && std::find(out.begin(), out.end(), item) == out.end())
      out.push_back(item);
  }
  return out;
}

std::vector<CFxUIToolbarItemImpl*> CFxUIWorkspaceImpl::GetRootToolbars(const CFxUIImpl& manager) const
{
  std::vector<CFxUIToolbarItemImpl*> out;
  for (const auto& [groupId, uid] : m_rootToolbars) {
    CFxUIGroupImpl* group = manager.FindGroupById(groupId);
    CFxUIToolbarItemImpl* item = group ? group->GetToolbars().FindByUID(uid) : nullptr;
    // The VSTA tool bar needs the VSTA integration's component; its reference stays.
    if (item && uid.compare(QLatin1String("ID_TbVSTA"), Qt::CaseInsensitive) == 0
        && !CFxUIContextImpl::IsVSTAComponentLoaded())
      continue;
    if (item && std::find(out.begin(), out.end(), item) == out.end())
      out.push_back(item);
  }
  return out;
}

CFxUIDockableWindowCollectionImpl& CFxUIWorkspaceImpl::GetDockableWindows()
{
  m_dockableWindows.SyncWithDockWidgets();
  return m_dockableWindows;
}

bool CFxUIWorkspaceImpl::RemoveFile() const
{
  // With no file to delete the goal is already met, which counts as success.
  if (m_path.isEmpty() || !QFileInfo::exists(m_path))
    return true;
  return QFile::remove(m_path);
}
