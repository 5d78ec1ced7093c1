#include "CFxUIImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIImpl", text); }
} // namespace

CFxUIImpl::CFxUIImpl() = default;
CFxUIImpl::~CFxUIImpl() = default;

bool CFxUIImpl::LoadStartupGroup(const QString& path)
{
  auto group = std::make_unique<CFxUIGroupImpl>();
  const bool ok = group->Load(path);
  m_report << group->GetReport();
  if (group->GetFileName().isEmpty())
    return false; // nothing could be parsed
  // The start-up menu comes from the installation; it is never written back.
  group->SetTransient(true);
  m_startup = std::move(group);
  return ok;
}

bool CFxUIImpl::LoadMainGroup(const QString& path)
{
  auto main = std::make_unique<CFxUIGroupImpl>();
  const bool ok = main->Load(path);
  m_report << main->GetReport();
  if (main->GetFileName().isEmpty())
    return false;
  main->SetMainGroup(true);
  if (!ok)
    m_doNotWrite.push_back(main.get());
  const QStringList partials = main->GetPartialFiles();
  const QDir folder = QFileInfo(path).absoluteDir();
  CFxUIGroupImpl* mainPtr = main.get();
  AddGroup(main);

  for (const QString& name : partials) {
    if (name.isEmpty())
      continue;
    const QString partialPath = QDir::isAbsolutePath(name) ? name : folder.filePath(name);
    if (QFileInfo(partialPath) == QFileInfo(path)) {
      m_report << Tr("The partial file %1 is the main file itself; skipped").arg(QDir::toNativeSeparators(partialPath));
      continue;
    }
    auto partial = std::make_unique<CFxUIGroupImpl>();
    const bool partOk = partial->Load(partialPath);
    m_report << partial->GetReport();
    if (partial->GetFileName().isEmpty())
      continue;
    CFxUIGroupImpl* partialPtr = partial.get();
    if (!AddGroup(partial)) {
      m_report << Tr("The partial group %1 has the name or id of the main group; skipped")
                      .arg(QDir::toNativeSeparators(partialPath));
      continue;
    }
    if (!partOk)
      m_doNotWrite.push_back(partialPtr);
  }
  (void)mainPtr;
  return ok;
}

bool CFxUIImpl::AddGroup(std::unique_ptr<CFxUIGroupImpl>& group)
{
  if (!group)
    return false;
  if (!group->IsMainGroup()) {
    if (CFxUIGroupImpl* main = GetMainGroup())
      if ((!group->GetName().isEmpty() && group->GetName() == main->GetName()) ||
          (!group->GetId().isEmpty() && group->GetId() == main->GetId()))
        return false;
    if (CFxUIGroupImpl* main = GetMainGroup(); main && !group->IsTransient())
      main->AddPartialFile(QFileInfo(group->GetFileName()).fileName());
  }
  m_groups.push_back(std::move(group));
  return true;
}

std::unique_ptr<CFxUIGroupImpl> CFxUIImpl::RemoveGroup(CFxUIGroupImpl* group)
{
  auto it = std::find_if(m_groups.begin(), m_groups.end(), [group](const auto& g) { return g.get() == group; });
  if (it == m_groups.end())
    return nullptr;
  std::unique_ptr<CFxUIGroupImpl> out = std::move(*it);
  m_groups.erase(it);
  std::erase(m_doNotWrite, static_cast<const void*>(group));
  if (CFxUIGroupImpl* main = GetMainGroup(); main && !out->IsMainGroup())
    main->RemovePartialFile(QFileInfo(out->GetFileName()).fileName());
  return out;
}

CFxUIGroupImpl* CFxUIImpl::GetMainGroup() const
{
  for (const auto& g : m_groups)
    if (g->IsMainGroup())
      return g.get();
  return nullptr;
}

CFxUIGroupImpl* CFxUIImpl::FindGroupById(const QString& id) const
{
  if (m_startup && m_startup->GetId() == id)
    return m_startup.get();
  for (const auto& g : m_groups)
    if (g->GetId() == id)
      return g.get();
  return nullptr;
}

CFxUIGroupImpl* CFxUIImpl::FindGroupByName(const QString& name) const
{
  for (const auto& g : m_groups)
    if (g->GetName() == name)
      return g.get();
  return nullptr;
}

std::vector<CFxUIGroupImpl*> CFxUIImpl::GetGroups() const
{
  std::vector<CFxUIGroupImpl*> out;
  for (const auto& g : m_groups)
    out.push_back(g.get());
  return out;
}

CFxUIWorkspaceImpl* CFxUIImpl::LoadWorkspace(const QString& path)
{
  auto ws = std::make_unique<CFxUIWorkspaceImpl>();
  const bool ok = ws->Load(path);
  m_report << ws->GetReport();
  if (!ok)
    return nullptr; // an unreadable file is neither registered nor written over
  return AddWorkspace(std::move(ws));
}

CFxUIWorkspaceImpl* CFxUIImpl::AddWorkspace(std::unique_ptr<CFxUIWorkspaceImpl> workspace)
{
  if (!workspace)
    return nullptr;
  m_workspaces.push_back(std::move(workspace));
  if (!m_current)
    m_current = m_workspaces.back().get();
  return m_workspaces.back().get();
}

std::unique_ptr<CFxUIWorkspaceImpl> CFxUIImpl::RemoveWorkspace(CFxUIWorkspaceImpl* workspace)
{
  auto it = std::find_if(m_workspaces.begin(), m_workspaces.end(),
                         [workspace](const auto& w) { return w.get() == workspace; });
  if (it == m_workspaces.end())
    return nullptr;
  std::unique_ptr<CFxUIWorkspaceImpl> out = std::move(*it);
  m_workspaces.erase(it);
  if (m_current == workspace)
    m_current = m_workspaces.empty() ? nullptr : m_workspaces.front().get();
  return out;
}

CFxUIWorkspaceImpl* CFxUIImpl::FindWorkspace(const QString& name) const
{
  for (const auto& w : m_workspaces)
    if (w->GetName() == name)
      return w.get();
  return nullptr;
}

bool CFxUIImpl::SetCurrentWorkspace(const QString& name)
{
  CFxUIWorkspaceImpl* ws = FindWorkspace(name);
  if (!ws)
    return false;
  m_current = ws;
  return true;
}

std::vector<CFxUIWorkspaceImpl*> CFxUIImpl::GetWorkspaces() const
{
  std::vector<CFxUIWorkspaceImpl*> out;
  for (const auto& w : m_workspaces)
    out.push_back(w.get());
  return out;
}

bool CFxUIImpl::SaveCustomization()
{
  bool ok = true;
  auto mayWrite = [this](const void* p) { return std::find(m_doNotWrite.begin(), m_doNotWrite.end(), p) == m_doNotWrite.end(); };
  for (const auto& g : m_groups) {
    if (g->IsTransient() || g->GetFileName().isEmpty())
      continue;
    if (!mayWrite(g.get())) {
      m_report << Tr("%1 did not load whole and is not written back").arg(QDir::toNativeSeparators(g->GetFileName()));
      continue;
    }
    QString error;
    if (!g->Save(g->GetFileName(), error)) {
      m_report << error;
      ok = false;
    }
  }
  for (const auto& w : m_workspaces) {
    if (w->GetPath().isEmpty())
      continue;
    QString error;
    if (!w->Store(error)) {
      m_report << error;
      ok = false;
    }
  }
  return ok;
}

void CFxUIImpl::ClearCustomization()
{
  m_current = nullptr;
  m_workspaces.clear();
  m_groups.clear();
  m_startup.reset();
  m_doNotWrite.clear();
}
