#include "CFxUIImpl.h"

#include "realisation/CFxUIContextImpl.h"
#include "model/CFxUIIteratorImpl.h"
#include "model/CFxUIAcceleratorImpl.h"
#include "model/CFxUIAcceleratorsCollectionImpl.h"

#include "files/CFxProfileCustomisationImpl.h"

#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIWorkspaceImpl.h"
#include "model/CFxUIXmlFile.h"
#include "realisation/CFxMenuImpl.h"
#include "realisation/CFxUIImplEventHandlerImpl.h"
#include "realisation/CFxUIMenuBar.h"
#include "realisation/CFxToolBarImpl.h"
#include "realisation/CFxUIMenuCommand.h"
#include "CFxLanguage.h"
#include "CFxUtils.h"

#include "CFxDocumentManager.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QResource>
#include <QStatusBar>
#include <algorithm>

namespace {
// Sets a flag for its scope and gives it its earlier value back.
struct FlagScope
{
  explicit FlagScope(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
  ~FlagScope() { m_flag = m_was; }
  bool& m_flag;
  const bool m_was;
};
} // namespace

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIImpl", text); }

// An older or foreign menu file is read into a group that lives in a group file beside it.
bool IsConverted(const CFxUIGroupImpl& group, const QString& path)
{
  return QFileInfo(group.GetFileName()).absoluteFilePath() != QFileInfo(path).absoluteFilePath();
}
} // namespace

CFxUIImpl::CFxUIImpl()
    : m_inputHooks(std::make_unique<CFxUIImplEventHandlerImpl>()),
      m_profileCustomisation(std::make_unique<CFxProfileCustomisationImpl>(*this))
{
  SetProfileCustomisation(m_profileCustomisation.get());
}

CFxUIImpl::~CFxUIImpl()
{
  DropShownContextMenu();
  if (GetProfileCustomisation() == m_profileCustomisation.get())
    SetProfileCustomisation(nullptr);
  // What is still registered goes while the manager is whole: the groups delete their items
  // through the process's manager, which may be this one.
  FreeModel();
  m_inputHooks.reset();
}

void CFxUIImpl::FreeModel()
{
  m_startupWorkspace.reset();
  m_current = nullptr;
  m_removedCurrent.reset();
  m_workspaces.clear();
  // What automation took out of the groups' lists refers to their definitions: it goes first.
  m_removedMenuEntries.clear();
  m_removedToolbarItems.clear();
  m_groups.clear();
  m_startup.reset();
  m_doNotWrite.clear();
  m_popupArea = nullptr;
}

bool CFxUIImpl::LoadStartupGroup(const QString& path)
{
  auto group = std::make_unique<CFxUIGroupImpl>();
  const bool ok = group->Load(path);
  m_report << group->GetReport();
  if (group->GetFileName().isEmpty())
    return false; // nothing could be parsed
  // The start-up menu comes from the installation; it is never written back.
  group->SetTransient(true);
  DropRemovedItemsOf(m_startup.get());
  m_startup = std::move(group);
  return ok;
}

bool CFxUIImpl::LoadMainGroup(const QString& path)
{
  auto main = std::make_unique<CFxUIGroupImpl>();
  // An older or foreign menu file is converted into a group file beside it.
  const bool ok = main->LoadFile(path, this);
  m_report << main->GetReport();
  if (main->GetFileName().isEmpty())
    return false;
  main->SetMainGroup(true);
  if (IsConverted(*main, path)) {
    // From now on the profile names the converted file: the changes written back into it are
    // read at the next start, not converted away again from the older file.
    m_mainFile = main->GetFileName();
    if (CFxProfile* profile = CurrentProfile())
      if (CFxSystemFiles* files = profile->GetSystemFiles())
        files->SetMenuFile(CFxString(QDir::toNativeSeparators(m_mainFile)));
  }
  if (!ok)
    m_doNotWrite.push_back(main.get());
  const QStringList partials = main->GetPartialFiles();
  const QDir folder = QFileInfo(path).absoluteDir();
  CFxUIGroupImpl* mainPtr = main.get();
  AddGroup(main);

  for (const QString& name : partials) {
    if (name.isEmpty())
      continue;
    QString partialPath = QDir::isAbsolutePath(name) ? name : folder.filePath(name);
    // Not beside the main file: the support folders may hold it.
    if (!QFileInfo::exists(partialPath))
      if (CFxSystemServices* services = GetFxSystemServices()) {
        const QString found = services->FindSupportFile(CFxString(name), false, nullptr, 0).toQString();
        if (!found.isEmpty())
          partialPath = found;
      }
    if (QFileInfo(partialPath) == QFileInfo(path)) {
      m_report << SameAsMainReport(partialPath);
      continue;
    }
    auto partial = std::make_unique<CFxUIGroupImpl>();
    const bool partOk = partial->LoadFile(partialPath, this);
    m_report << partial->GetReport();
    if (partial->GetFileName().isEmpty())
      continue;
    CFxUIGroupImpl* partialPtr = partial.get();
    if (IsMainGroupAgain(*partialPtr)) {
      m_report << SameAsMainReport(partialPath);
      continue;
    }
    if (!AddGroup(partial, true)) {
      m_report << Tr("The partial group %1 has the name of a loaded group or the id of the main group; skipped")
                      .arg(QDir::toNativeSeparators(partialPath));
      continue;
    }
    if (!partOk)
      m_doNotWrite.push_back(partialPtr);
    // A converted partial file is listed by its group file from now on.
    if (IsConverted(*partialPtr, partialPath))
      if (const qsizetype at = mainPtr->GetPartialFiles().indexOf(name); at >= 0)
        mainPtr->GetPartialFiles()[at] = PartialFileEntry(*partialPtr);
    ReportTakenKeys(*partialPtr);
  }
  return ok;
}

bool CFxUIImpl::AddGroup(std::unique_ptr<CFxUIGroupImpl>& group, bool listed)
{
  if (!RegisterGroup(group.get(), listed))
    return false;
  group.release();
  return true;
}

bool CFxUIImpl::RegisterGroup(CFxUIGroupImpl* group, bool listed)
{
  if (!group || group == m_startup.get() || FindGroupByName(group->GetName()))
    return false;
  if (!group->IsMainGroup()) {
    if (CFxUIGroupImpl* main = GetMainGroup())
      if ((!group->GetName().isEmpty() && group->GetName() == main->GetName()) ||
          (!group->GetId().isEmpty() && group->GetId() == main->GetId()))
        return false;
    if (CFxUIGroupImpl* main = GetMainGroup(); main && !group->IsTransient() && !listed)
      main->AddPartialFile(PartialFileEntry(*group));
  }
  m_groups.emplace_back(group);
  return true;
}

QString CFxUIImpl::PartialFileEntry(const CFxUIGroupImpl& group) const
{
  // A file beside the main file is listed by its name, as the shipped files list theirs; one
  // from anywhere else by its whole path, so that the next start finds it again.
  const QFileInfo file(group.GetFileName());
  const CFxUIGroupImpl* main = GetMainGroup();
  if (!main || file.absolutePath() == QFileInfo(main->GetFileName()).absolutePath())
    return file.fileName();
  return QDir::toNativeSeparators(file.absoluteFilePath());
}

std::unique_ptr<CFxUIGroupImpl> CFxUIImpl::TakeGroup(CFxUIGroupImpl* group)
{
  auto it = std::find_if(m_groups.begin(), m_groups.end(), [group](const auto& g) { return g.get() == group; });
  if (it == m_groups.end())
    return nullptr;
  DropRemovedItemsOf(group);
  std::unique_ptr<CFxUIGroupImpl> out = std::move(*it);
  m_groups.erase(it);
  std::erase(m_doNotWrite, static_cast<const void*>(group));
  if (CFxUIGroupImpl* main = GetMainGroup(); main && !out->IsMainGroup()) {
    // Listed as it was added, or by its bare name when the main file listed it so (one the
    // support folders gave).
    const qsizetype count = main->GetPartialFiles().size();
    main->RemovePartialFile(PartialFileEntry(*out));
    if (main->GetPartialFiles().size() == count)
      main->RemovePartialFile(QFileInfo(out->GetFileName()).fileName());
  }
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

bool CFxUIImpl::IsUserWorkspaceFile(const QString& path)
{
  CFxProfile* profile = CurrentProfile();
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (!files)
    return false;
  const QString folder = QFileInfo(path).absolutePath();
  for (const CFxString& workspaces : files->GetWorkspacePaths())
    if (!workspaces.isEmpty() && QFileInfo(workspaces.toQString()).absoluteFilePath() == folder)
      return true;
  return false;
}

CFxUIWorkspaceImpl* CFxUIImpl::LoadWorkspace(const QString& path)
{
  auto ws = std::make_unique<CFxUIWorkspaceImpl>();
  const bool ok = ws->Load(path);
  m_report << ws->GetReport();
  if (!ok)
    return nullptr; // an unreadable file is neither registered nor written over
  if (ws->GetName().isEmpty())
    ws->SetName(Tr("Classic Default"));
  if (FindWorkspace(ws->GetName())) {
    m_report << Tr("%1: a workspace named \"%2\" is loaded already; skipped")
                    .arg(QDir::toNativeSeparators(path), ws->GetName());
    return nullptr;
  }
  if (!ws->LoadedCleanly())
    m_doNotWrite.push_back(ws.get());
  else if (IsUserWorkspaceFile(path))
    ws->MakeBackup();
  return AddWorkspace(std::move(ws));
}

CFxUIWorkspaceImpl* CFxUIImpl::AddWorkspace(std::unique_ptr<CFxUIWorkspaceImpl> workspace)
{
  if (!AddWorkspace(static_cast<CFxUIWorkspace*>(workspace.get())))
    return nullptr;
  return workspace.release();
}

bool CFxUIImpl::AddWorkspace(CFxUIWorkspace* handle)
{
  auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(handle);
  if (!workspace || workspace == m_startupWorkspace.get() || FindWorkspace(workspace->GetName()))
    return false;
  // The removed current workspace registered again: the manager held it already.
  if (workspace == m_removedCurrent.get())
    (void)m_removedCurrent.release();
  workspace->GetRootMenuList(this);
  workspace->GetRootToolbarList(this);
  m_workspaces.emplace_back(workspace);
  if (!m_current)
    m_current = workspace;
  return true;
}

bool CFxUIImpl::RemoveWorkspace(CFxUIWorkspace* handle)
{
  auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(handle);
  if (!workspace)
    return false;
  auto it = std::find_if(m_workspaces.begin(), m_workspaces.end(),
                         [workspace](const auto& w) { return w.get() == workspace; });
  if (it == m_workspaces.end())
    return false;
  std::unique_ptr<CFxUIWorkspaceImpl> out = std::move(*it);
  m_workspaces.erase(it);
  std::erase(m_doNotWrite, static_cast<const void*>(workspace));
  if (!out->RemoveFile())
    m_report << Tr("The file %1 of the removed workspace could not be deleted").arg(QDir::toNativeSeparators(out->GetPath()));
  if (m_current == workspace)
    m_removedCurrent = std::move(out); // stays shown until another workspace is made current
  else
    (void)out.release(); // the caller's again
  return true;
}

CFxUIWorkspaceImpl* CFxUIImpl::CreateWorkspace(const CFxString& name, const CFxString& path) const
{
  auto* workspace = new CFxUIWorkspaceImpl(name, path);
  // Its lists resolve against this manager's groups.
  workspace->GetRootMenuList(const_cast<CFxUIImpl*>(this));
  workspace->GetRootToolbarList(const_cast<CFxUIImpl*>(this));
  return workspace;
}

CFxUIWorkspaceImpl* CFxUIImpl::FindWorkspace(const CFxString& name) const
{
  for (const auto& w : m_workspaces)
    if (w->GetName() == name.toQString())
      return w.get();
  return nullptr;
}

void CFxUIImpl::SetCurrentWorkspace(CFxUIWorkspace* handle)
{
  auto* ws = dynamic_cast<CFxUIWorkspaceImpl*>(handle);
  const auto registered = [this](const CFxUIWorkspaceImpl* w) {
    return std::any_of(m_workspaces.begin(), m_workspaces.end(), [w](const auto& held) { return held.get() == w; });
  };
  if (handle && (!ws || !registered(ws)))
    return;
  m_current = ws;
  if (m_removedCurrent && m_removedCurrent.get() != ws)
    m_removedCurrent.reset();
  if (CFxProfile* profile = ws ? CurrentProfile() : nullptr)
    profile->SetCurrentWorkspaceName(CFxString(ws->GetName()));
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
  // What the user did to the tool bars goes into their items first.
  StoreToolbarPlaces();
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
    if (!mayWrite(w.get())) {
      m_report << Tr("%1 did not load whole and is not written back").arg(QDir::toNativeSeparators(w->GetPath()));
      continue;
    }
    // Menus and tool bars made for this run only (by automation) are never written, and
    // neither are their places on the menu bar and among the tool bars: a later run would find
    // a reference to nothing, or to another item that happens to get the same identifier.
    std::vector<CFxUIWorkspaceImpl::Reference>& menus = w->GetRootMenuReferences();
    std::vector<CFxUIWorkspaceImpl::Reference>& toolbars = w->GetRootToolbarReferences();
    const std::vector<CFxUIWorkspaceImpl::Reference> keptMenus = menus, keptToolbars = toolbars;
    std::erase_if(menus, [this](const CFxUIWorkspaceImpl::Reference& r) {
      CFxUIGroupImpl* group = FindGroupById(r.first);
      const CFxUIMenuItemImpl* item = group ? group->GetMenus().FindByUID(r.second) : nullptr;
      return group && (group->IsTransient() || (item && item->IsTransient()));
    });
    std::erase_if(toolbars, [this](const CFxUIWorkspaceImpl::Reference& r) {
      CFxUIGroupImpl* group = FindGroupById(r.first);
      const CFxUIToolbarItemImpl* item = group ? group->GetToolbars().FindByUID(r.second) : nullptr;
      return group && (group->IsTransient() || (item && item->IsTransient()));
    });
    QString error;
    const bool stored = w->Store(error);
    menus = keptMenus;
    toolbars = keptToolbars;
    if (!stored) {
      m_report << error;
      ok = false;
    }
  }
  return ok;
}

void CFxUIImpl::ClearCustomization()
{
  DropShownContextMenu();
  // Nothing realised may outlive the items it shows.
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
    CFxUIMenuBar::Clear(frame->GetMenuBar());
  m_shortcuts.Clear();
  // The realised tool bars and the tool bars shown are items of the groups about to go.
  std::vector<CFxUIGroupImpl*> groups = GetGroups();
  groups.push_back(m_startup.get());
  for (CFxUIGroupImpl* group : groups)
    for (int i = 0; group && i < group->GetToolbars().GetCount(); ++i)
      DeleteRealisedToolbar(group->GetToolbars().ItemAt(i));
  m_shownToolbars.clear();
  FreeModel();
  UnregisterResourceFiles();
}

// ---- popup area of menu macros

namespace {
bool HoldsMenu(const CFxUIMenuItemCollectionImpl& items, const CFxUIMenuItemImpl* menu, int depth)
{
  // Menus nest no deeper than a group file's elements; the bound keeps a damaged model harmless.
  if (depth > CFxUIXmlFile::MaxDepth)
    return false;
  for (int i = 0; i < items.GetCount(); ++i) {
    const CFxUIMenuItemImpl* item = items.ItemAt(i);
    if (item == menu || (item && HoldsMenu(item->GetItems(), menu, depth + 1)))
      return true;
  }
  return false;
}
} // namespace

void CFxUIImpl::SetPopupAreaMenu(int area, CFxUIMenuItemImpl* menu)
{
  if (area == 0)
    m_popupArea = menu;
}

CFxUIMenuItemImpl* CFxUIImpl::GetPopupAreaMenu(int area) const
{
  if (area != 0 || !m_popupArea)
    return nullptr;
  // The menu may have gone with its group since it was assigned. Context menus register
  // their aliases too (the object-snap menu of Shift+right is one), so they are looked in.
  if (m_startup && HoldsMenu(m_startup->GetMenus(), m_popupArea, 0))
    return m_popupArea;
  for (const auto& g : m_groups)
    if (HoldsMenu(g->GetMenus(), m_popupArea, 0) || HoldsMenu(g->GetContextMenus(), m_popupArea, 0))
      return m_popupArea;
  return nullptr;
}

void CFxUIImpl::AssignPopupArea(int area, const CFxString& alias)
{
  // The groups are asked in the manager's order, by name, as its group iterator walks them.
  CFxUIMenuItemImpl* found = nullptr;
  for (CFxUIGroupImpl* g : GetGroupsByName())
    if ((found = g->FindMenuByAlias(alias.toQString())))
      break;
  SetPopupAreaMenu(area, found);
}

bool CFxUIImpl::ShowPopupArea(int area)
{
  CFxUIMenuItemImpl* menu = GetPopupAreaMenu(area);
  QMainWindow* window = MainWindow();
  if (!menu || !window)
    return false;
  auto* popup = new CFxMenuImpl(this, menu, window);
  // The popup goes when it closes; the entry it triggers runs after it has closed.
  popup->SetDeletedWhenClosed();
  popup->popup(QCursor::pos());
  return true;
}

// ---- loading and switching

QMainWindow* CFxUIImpl::MainWindow()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? qobject_cast<QMainWindow*>(frame->GetMainWindow()) : nullptr;
}

CFxProfile* CFxUIImpl::CurrentProfile()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

std::vector<CFxString> CFxUIImpl::GetGroupFilePaths() const
{
  std::vector<CFxString> out;
  for (const auto& g : m_groups)
    out.emplace_back(g->GetFileName());
  return out;
}

CFxUIImpl::StartupFiles CFxUIImpl::FindStartupFiles() const
{
  StartupFiles found;
  const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("/../Default Files/StartupMenu");
  // The language LANGUAGE names (0: the system's), as the program's texts follow it.
  const int language = CFxUtils::GetAppVariableInt("LANGUAGE", 0);
  found.startupMenu = QDir::cleanPath(base + GetLanguageFolderName(language) + QStringLiteral("menu.xml"));
  if (!QFileInfo::exists(found.startupMenu))
    found.startupMenu = QDir::cleanPath(base + QStringLiteral("/english/menu.xml"));
  if (CFxProfile* profile = CurrentProfile()) {
    if (CFxSystemFiles* files = profile->GetSystemFiles()) {
      found.mainFile = files->GetMenuFile().toQString();
      for (const CFxString& folder : files->GetWorkspacePaths())
        found.workspaceFolders << folder.toQString();
    }
    found.workspaceName = profile->GetCurrentWorkspaceName().toQString();
  }
  return found;
}

void CFxUIImpl::PrefetchStartupMenu()
{
  // The files LoadCustomization reads first: the start-up menu, the main group, the workspaces.
  const StartupFiles files = FindStartupFiles();
  QStringList paths{ files.startupMenu };
  // Group files are streamed by their reader: read ahead as text, never as a document.
  QStringList groups{ files.startupMenu };
  if (!files.mainFile.isEmpty()) {
    paths << files.mainFile;
    groups << files.mainFile;
    for (const QString& folder : files.workspaceFolders) {
      if (folder.isEmpty())
        continue;
      const QDir dir(folder);
      for (const QString& entry : dir.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name | QDir::IgnoreCase))
        paths << QDir::toNativeSeparators(dir.filePath(entry));
    }
  }
  CFxUIXmlFile::Prefetch(paths, groups);
}

void CFxUIImpl::LoadStartupMenu()
{
  const StartupFiles files = FindStartupFiles();
  LoadCustomization(files.startupMenu, files.mainFile, files.workspaceFolders, files.workspaceName);
  // A file read ahead and not asked for is not kept for a later load.
  CFxUIXmlFile::DropPrefetched();
}

void CFxUIImpl::LoadCustomization(const QString& startupMenu, const QString& mainFile,
                                  const QStringList& workspaceFolders, const QString& workspaceName)
{
  m_startupMenu = startupMenu;
  m_mainFile = mainFile;
  m_workspaceFolders = workspaceFolders;
  if (LoadStartupGroup(startupMenu) || m_startup) {
    m_startupWorkspace = std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("StartUP"));
    m_startupWorkspace->GetRootMenuList(this);
    m_startupWorkspace->GetRootToolbarList(this);
    CFxUIMenuItemCollectionImpl& menus = m_startup->GetMenus();
    for (int i = 0; i < menus.GetCount(); ++i)
      m_startupWorkspace->GetRootMenuReferences().emplace_back(m_startup->GetId(), menus.ItemAt(i)->GetUID());
    // Its tool bars are what the frame shows while no drawing is open.
    CFxUIToolbarItemCollectionImpl& toolbars = m_startup->GetToolbars();
    for (int i = 0; i < toolbars.GetCount(); ++i)
      m_startupWorkspace->GetRootToolbarReferences().emplace_back(m_startup->GetId(), toolbars.ItemAt(i)->GetUID());
  }
  if (!mainFile.isEmpty()) {
    LoadMainGroup(mainFile);
    for (const QString& folder : workspaceFolders) {
      if (folder.isEmpty())
        continue;
      const QDir dir(folder);
      for (const QString& entry : dir.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name | QDir::IgnoreCase))
        LoadWorkspace(QDir::toNativeSeparators(dir.filePath(entry)));
    }
    const QString wanted = workspaceName.isEmpty() ? Tr("Classic Default") : workspaceName;
    if (CFxUIWorkspaceImpl* found = FindWorkspace(wanted)) {
      SetCurrentWorkspace(found);
    } else {
      std::vector<CFxUIWorkspaceImpl*> all = GetWorkspaces();
      std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->GetName() < b->GetName(); });
      SetCurrentWorkspace(all.empty() ? AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("Classic Default")))
                                      : all.front());
    }
  }
  // The user reads what did not load on the command line (through the sink), each on a line of
  // its own; without a sink the log has it.
  for (const QString& line : std::as_const(m_report)) {
    if (m_reportSink)
      m_reportSink(line.simplified());
    else
      qWarning("%s", qPrintable(line));
  }
  RealiseShortcuts();
}

void CFxUIImpl::RealiseShortcuts()
{
  QMainWindow* window = MainWindow();
  if (!window)
    return;
  m_shortcuts.AddHost(window);
  std::vector<CFxUIAcceleratorImpl*> all;
  auto take = [&all](CFxUIGroupImpl* group) {
    CFxUIAcceleratorsCollectionImpl& keys = group->GetAccelerators();
    for (int i = 0; i < keys.GetCount(); ++i)
      all.push_back(keys.GetAt(i));
  };
  if (m_startup)
    take(m_startup.get());
  for (const auto& g : m_groups)
    take(g.get());
  m_shortcuts.Rebuild(all);
}

void CFxUIImpl::InstallShortcuts(QWidget* host)
{
  m_shortcuts.AddHost(host);
  RealiseShortcuts();
}

CFxUIWorkspaceImpl* CFxUIImpl::GetMenuBarWorkspace() const
{
  CFxUIWorkspaceImpl* ws = m_state == DrawingState && m_current ? m_current : m_startupWorkspace.get();
  return ws ? ws : m_current; // without a start-up menu the workspace stays shown
}

std::vector<CFxUIMenuItemImpl*> CFxUIImpl::ShownRootMenus() const
{
  CFxUIWorkspaceImpl* ws = GetMenuBarWorkspace();
  return ws ? ws->GetRootMenus(*this) : std::vector<CFxUIMenuItemImpl*>();
}

CFxUIMenuItemCollection* CFxUIImpl::GetRootMenus()
{
  CFxUIWorkspaceImpl* ws = GetMenuBarWorkspace();
  return ws ? &ws->GetRootMenuList(this) : nullptr;
}

void CFxUIImpl::RebuildMenuBarOf(const CFxUIWorkspaceImpl& workspace)
{
  if (GetMenuBarWorkspace() == &workspace)
    RebuildMenuBar();
}

bool CFxUIImpl::FillMenuBar(QMenuBar* bar)
{
  return CFxUIMenuBar::Fill(this, bar, ShownRootMenus());
}

void CFxUIImpl::RebuildMenuBar()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (!bar)
    return;
  CFxUIMenuBar::Clear(bar);
  FillMenuBar(bar);
  // With drawings in frames of their own the bar keeps the size its menus give it.
  CFxDocumentWindowManager* windows = frame->GetDocumentWindowManager();
  if (windows && windows->IsTopLevelMode())
    bar->setMinimumSize(bar->size());
}

void CFxUIImpl::SwitchStartupMode(bool startup)
{
  if (!MainWindow() || (startup && m_state == StartupState) || (!startup && m_state == DrawingState))
    return;
  m_state = startup ? StartupState : DrawingState;
  if (startup && m_startup)
    StartupSteps();
  else
    DrawingSteps();
}

namespace {
// The status bar shows its drafting toggles only while drawings are open.
void showStatusBarToggles(QMainWindow* window, bool show)
{
  if (QStatusBar* bar = window ? window->findChild<QStatusBar*>(QStringLiteral("statusBar")) : nullptr)
    QMetaObject::invokeMethod(bar, "ShowToggleButtons", Q_ARG(bool, show));
}
} // namespace

void CFxUIImpl::StartupSteps()
{
  QMainWindow* window = MainWindow();
  showStatusBarToggles(window, false);
  if (!m_cleanScreen)
    m_layout.StoreDockLayout(window);
  // The start-up menu's tool bars take the place of the workspace's.
  ShowRootToolbars();
  if (CFxMainFrame* frame = GetFxSystemServices()->GetMainFrame())
    frame->ShowTextWindow(false);
  // The command window stays: with no drawing open its line still takes NEW, OPEN and QUIT.
  for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!dock->isHidden() && dock->objectName() != QLatin1String("CommandWindow")) {
      m_hiddenDocks.emplace_back(dock);
      dock->setVisible(false);
    }
  HideNonStartupToolbars();
  RebuildMenuBar();
}

void CFxUIImpl::DrawingSteps()
{
  QMainWindow* window = MainWindow();
  for (const QPointer<QWidget>& dock : m_hiddenDocks)
    CFxUIDockableWindowImpl::SetDockVisible(dock, true);
  m_hiddenDocks.clear();
  if (!m_cleanScreen) {
    const FlagScope restoring(m_restoring);
    m_layout.RestoreDockLayout(window);
  }
  ShowRootToolbars();
  ApplyWorkspace();
  showStatusBarToggles(window, true);
  RebuildMenuBar();
}

void CFxUIImpl::ApplyWorkspace()
{
  QMainWindow* window = MainWindow();
  if (!window || !m_current)
    return;
  ShowWorkspaceToolbars();
  if (QStatusBar* bar = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
    bar->setVisible(m_current->IsStatusBarVisible());
}

void CFxUIImpl::ApplyCustomization(bool reload)
{
  if (!MainWindow())
    return;
  if (reload) {
    Notify([](CFxUIEventHandler* h) { h->OnCustomizationReloading(); });
    StoreWindowLayout();
    SaveCustomization();
    const QString workspace = m_current ? m_current->GetName() : QString();
    const QString startupMenu = m_startupMenu, mainFile = m_mainFile;
    const QStringList folders = m_workspaceFolders;
    ClearCustomization();
    CFxProfile* profile = CurrentProfile();
    if (profile && profile->GetSystemFiles())
      LoadStartupMenu();
    else
      LoadCustomization(startupMenu, mainFile, folders, workspace);
  }
  // Icons are read again from their files: an icon changed on disk shows.
  auto forgetIcons = [](CFxUIGroupImpl* group) {
    for (CFxUIItemDefinitionImpl* definition : group->GetDefinitions().Items())
      definition->ForgetIcons();
  };
  if (m_startup)
    forgetIcons(m_startup.get());
  for (const auto& g : m_groups)
    forgetIcons(g.get());
  RealiseShortcuts();
  RebuildMenuBar();
  RefreshToolbars();
  if (m_state != StartupState)
    ApplyWorkspace();
  else
    HideNonStartupToolbars();
  if (reload) {
    // The tool bars made again take the places the (new) main file's layout gives them, and
    // the docks theirs; then the tool bars shown are the current model's again.
    RestoreWindowLayout();
    if (m_state != StartupState)
      ShowWorkspaceToolbars();
    else
      HideNonStartupToolbars();
    Notify([](CFxUIEventHandler* h) { h->OnCustomizationReloaded(); });
  }
}

bool CFxUIImpl::SwitchWorkspace(const QString& name)
{
  if (!FindWorkspace(name))
    return false;
  // The workspace left keeps what its docks showed.
  if (m_state == DrawingState && m_current)
    m_current->GetDockableWindows().UpdateVisibility();
  SetCurrentWorkspace(FindWorkspace(name));
  if (m_state == DrawingState) {
    ApplyWorkspace();
    RebuildMenuBar();
  }
  return true;
}

static bool HasOtherDocument(CFxDocument* document)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!documents)
    return false;
  for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i)
    if (documents->GetDocument(i) && documents->GetDocument(i) != document)
      return true;
  return false;
}

void CFxUIImpl::DocumentCreateStarted(CFxDocument*)
{
  if (m_state == StartupState && MainWindow()) {
    m_state = DrawingState;
    DrawingSteps();
  }
}

static CFxDocumentWindowManager* DocumentWindows()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetDocumentWindowManager() : nullptr;
}

void CFxUIImpl::DocumentDestroyed(CFxDocument* document, const CFxString&)
{
  if (HasOtherDocument(document))
    return;
  // The next drawing's window starts the cascade again at the top left of the area.
  if (CFxDocumentWindowManager* windows = MainWindow() ? DocumentWindows() : nullptr; windows && !windows->IsTopLevelMode())
    windows->ResetCascade();
  if (m_state == DrawingState && m_current)
    m_current->GetDockableWindows().UpdateVisibility();
  if (m_state != DrawingState || !MainWindow())
    return;
  SwitchStartupMode(true);
}

void CFxUIImpl::DocumentCreateCanceled(CFxDocument* document)
{
  if (m_state == DrawingState && !HasOtherDocument(document) && MainWindow()) {
    if (CFxDocumentWindowManager* windows = DocumentWindows())
      windows->ResetCascade();
    SwitchStartupMode(true);
  }
}

// ---- window layout

static QString MenuFileOf(CFxProfile* profile)
{
  CFxSystemFiles* files = profile->GetSystemFiles();
  return files ? files->GetMenuFile().toQString() : QString();
}

void CFxUIImpl::SetCleanScreen(bool on)
{
  QMainWindow* window = MainWindow();
  if (!window || on == m_cleanScreen)
    return;
  Qt::WindowStates state = window->windowState();
  if (on) {
    state |= Qt::WindowFullScreen;
    m_layout.StoreDockLayout(window);
    // Put away, not taken off: the tool bars shown and the workspace keep them.
    const FlagScope restoring(m_restoring);
    for (CFxToolBarImpl* bar : window->findChildren<CFxToolBarImpl*>(QString(), Qt::FindDirectChildrenOnly))
      bar->setVisible(false);
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (dock->objectName() != QLatin1String("CommandWindow"))
        dock->setVisible(false);
    m_cleanScreen = true;
  } else {
    state &= ~Qt::WindowFullScreen;
    m_cleanScreen = false;
    const FlagScope restoring(m_restoring);
    m_layout.RestoreDockLayout(window);
  }
  window->setWindowState(state);
}

void CFxUIImpl::StoreWindowLayout()
{
  QMainWindow* window = MainWindow();
  if (!window || m_cleanScreen)
    return;
  m_layout.StoreWindowLayout(window, m_state == DrawingState);
  if (CFxProfile* profile = CurrentProfile())
    StoreLayoutSettings(profile->GetSettings());
}

void CFxUIImpl::StoreLayoutBytes(CFxSettings* settings, const QString& menuFile)
{
  CFxProfile* profile = CurrentProfile();
  const QString file = !menuFile.isEmpty() ? menuFile : profile ? MenuFileOf(profile) : QString();
  m_layout.StoreBytes(settings, file);
}

void CFxUIImpl::LoadLayoutBytes(const CFxSettings* settings, const QString& menuFile)
{
  CFxProfile* profile = CurrentProfile();
  const QString file = !menuFile.isEmpty() ? menuFile : profile ? MenuFileOf(profile) : QString();
  m_layout.LoadBytes(settings, file);
}

void CFxUIImpl::StoreLayoutSettings(CFxSettings* settings)
{
  CFxProfile* profile = CurrentProfile();
  m_layout.StoreSettings(settings, profile ? MenuFileOf(profile) : QString());
}

void CFxUIImpl::LoadLayoutSettings(const CFxSettings* settings)
{
  CFxProfile* profile = CurrentProfile();
  m_layout.LoadSettings(settings, profile ? MenuFileOf(profile) : QString());
}

void CFxUIImpl::RestoreWindowLayout()
{
  if (CFxProfile* profile = CurrentProfile())
    LoadLayoutSettings(profile->GetSettings());
  ApplyWindowLayout();
}

void CFxUIImpl::RestoreWindowLayoutFrom(const CFxSettings* settings, const QString& menuFile)
{
  CFxProfile* profile = CurrentProfile();
  m_layout.LoadSettings(settings, !menuFile.isEmpty() ? menuFile : profile ? MenuFileOf(profile) : QString());
  ApplyWindowLayout();
}

void CFxUIImpl::ApplyWindowLayout()
{
  QMainWindow* window = MainWindow();
  if (!window)
    return;
  // The start-up state keeps its docks hidden: the dock layout waits for the first drawing.
  if (m_state == StartupState) {
    if (!m_layout.IsGeometryEmpty())
      window->restoreGeometry(m_layout.GetGeometry());
    return;
  }
  const FlagScope restoring(m_restoring);
  m_layout.RestoreWindowLayout(window);
}

bool CFxUIImpl::RestoreDockWidgetState(QWidget* dock)
{
  QMainWindow* window = MainWindow();
  if (!dock || !window || dock->objectName().isEmpty())
    return false;
  // The window's stored state names its docks: a dock made after the state was given back
  // takes its own part of it, when there is one.
  auto* qdock = qobject_cast<QDockWidget*>(dock);
  bool restored = qdock && !m_layout.GetState().isEmpty() && window->restoreDockWidget(qdock);
  // The dock's own state waits for the drawing state while no drawing is open (the start-up
  // menu shows no docks): the dock layout gives it back then.
  if (m_state != DrawingState)
    return restored || m_layout.HasDockState(dock->objectName());
  return m_layout.RestoreDockState(dock) || restored;
}

void CFxUIImpl::StoreDockableWindowVisibility(const CFxString& objectName, bool visible)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (m_state != DrawingState || !m_current || objectName.isEmpty() || !documents
      || documents->GetDocumentCount() == 0)
    return;
  if (CFxUIDockableWindowImpl* entry = m_current->GetDockableWindows().FindByObjectName(objectName.toQString()))
    entry->SetVisible(visible);
}

int CFxUIImpl::MenuCommand(const CFxString& command, CFxString& result)
{
  QString text = result.toQString();
  const int status = CFxUIMenuCommand::Run(*this, command.toQString(), text);
  result = CFxString(text);
  return status;
}

// ---- groups by name, iterators

namespace {
template <class Impl>
std::vector<Impl*> SortedByName(std::vector<Impl*> entries)
{
  std::stable_sort(entries.begin(), entries.end(), [](const Impl* a, const Impl* b) { return a->GetName() < b->GetName(); });
  return entries;
}

} // namespace

std::vector<CFxUIGroupImpl*> CFxUIImpl::GetGroupsByName() const { return SortedByName(GetGroups()); }

CFxUIIterator<CFxUIGroup>* CFxUIImpl::GetGroupIterator() const
{
  return new CFxUIIteratorImpl<CFxUIGroup, CFxUIGroupImpl>(GetGroupsByName());
}

CFxUIIterator<CFxUIWorkspace>* CFxUIImpl::GetWorkspaceIterator() const
{
  return new CFxUIIteratorImpl<CFxUIWorkspace, CFxUIWorkspaceImpl>(SortedByName(GetWorkspaces()));
}

CFxUIGroupImpl* CFxUIImpl::FindGroup(const CFxString& name) const
{
  return FindGroupByName(name.toQString());
}

CFxString CFxUIImpl::NewUID() const { return CFxString(CFxUIGroupImpl::NewGlobalUID()); }

CFxUIGroupImpl* CFxUIImpl::CreateGroup(const CFxString& name, const CFxString& path) const
{
  return new CFxUIGroupImpl(name, path);
}

CFxUIGroupImpl* CFxUIImpl::CreateTransientGroup(const CFxString& name) const
{
  auto* group = new CFxUIGroupImpl(name, QString());
  group->SetTransient(true);
  return group;
}

QString CFxUIImpl::ResolveGroupFile(const QString& path) const
{
  // As given; else where the support-file search finds it; else beside the main file. A file
  // found nowhere is taken as given, so that its reader says that it is missing.
  if (path.isEmpty() || QFileInfo::exists(path))
    return path;
  if (CFxSystemServices* services = GetFxSystemServices()) {
    const QString found = services->FindSupportFile(CFxString(path), false, nullptr, 0).toQString();
    if (!found.isEmpty() && QFileInfo::exists(found))
      return QDir::toNativeSeparators(found);
  }
  CFxProfile* profile = CurrentProfile();
  const QString mainFile = !m_mainFile.isEmpty() ? m_mainFile : profile ? MenuFileOf(profile) : QString();
  if (!mainFile.isEmpty() && !QDir::isAbsolutePath(path)) {
    const QString beside = QDir::cleanPath(QFileInfo(mainFile).absolutePath() + QLatin1Char('/') + path);
    if (QFileInfo::exists(beside))
      return QDir::toNativeSeparators(beside);
  }
  return path;
}

bool CFxUIImpl::IsMainGroupAgain(const CFxUIGroupImpl& group) const
{
  const CFxUIGroupImpl* main = GetMainGroup();
  return main && &group != main
         && ((!group.GetName().isEmpty() && group.GetName() == main->GetName())
             || (!group.GetId().isEmpty() && group.GetId() == main->GetId()));
}

QString CFxUIImpl::SameAsMainReport(const QString& path)
{
  return Tr("%1: %2").arg(QDir::toNativeSeparators(path),
                          Tr("Partial customization file cannot be the same as the main customization file"));
}

bool CFxUIImpl::LoadGroup(const CFxString& path, CFxUIGroup** loaded)
{
  if (loaded)
    *loaded = nullptr;
  auto group = std::make_unique<CFxUIGroupImpl>();
  const QString found = ResolveGroupFile(path);
  const bool ok = group->LoadFile(found, this);
  m_report << group->GetReport();
  if (group->GetFileName().isEmpty())
    return false; // nothing could be parsed or imported
  CFxUIGroupImpl* added = group.get();
  if (IsMainGroupAgain(*added)) {
    m_report << SameAsMainReport(found);
    return false;
  }
  if (!AddGroup(group)) {
    m_report << Tr("%1: a group named \"%2\" is loaded already; skipped")
                    .arg(QDir::toNativeSeparators(found), added->GetName());
    return false;
  }
  if (!ok)
    m_doNotWrite.push_back(added);
  if (loaded)
    *loaded = added;
  ReportTakenKeys(*added);
  RealiseShortcuts();
  return true;
}

void CFxUIImpl::ReportTakenKeys(CFxUIGroupImpl& group)
{
  // The group read last holds the key (see RealiseShortcuts): the user learns which shortcut
  // of an earlier group no longer runs.
  CFxUIAcceleratorsCollectionImpl& mine = group.GetAccelerators();
  for (int i = 0; i < mine.GetCount(); ++i) {
    const CFxUIAcceleratorImpl* taker = mine.GetAt(i);
    const QKeySequence& key = taker->GetKeySequence();
    if (key.isEmpty())
      continue;
    for (const auto& other : m_groups) {
      if (other.get() == &group)
        continue;
      CFxUIAcceleratorsCollectionImpl& theirs = other->GetAccelerators();
      for (int j = 0; j < theirs.GetCount(); ++j) {
        const CFxUIAcceleratorImpl* holder = theirs.GetAt(j);
        if (holder->GetKeySequence() == key)
          m_report << Tr("The shortcut %1 of \"%2\" (%3) takes the key from \"%4\" (%5).")
                          .arg(key.toString(QKeySequence::NativeText), taker->GetName(), group.GetName(),
                               holder->GetName(), other->GetName());
      }
    }
  }
}

bool CFxUIImpl::LoadGroupFile(const CFxString& path, QStringList& report)
{
  const qsizetype before = m_report.size();
  const bool ok = LoadGroup(path);
  report = m_report.mid(before);
  return ok;
}

bool CFxUIImpl::LoadMenuGroup(const CFxString& path, QStringList& report)
{
  const qsizetype before = m_report.size();
  CFxUIGroup* handle = nullptr;
  const bool ok = LoadGroup(path, &handle);
  CFxUIGroupImpl* loaded = GroupImplOf(handle);
  report = m_report.mid(before);
  if (!ok || !loaded)
    return false;
  FillWorkspace(loaded, m_current);
  RebuildMenuBar();
  // Its tool bars are made as the start-up makes every group's, so that the tool bars' menu
  // offers them; those on by default are shown, and so kept by the workspace as its menus are.
  if (MainWindow()) {
    CFxUIToolbarItemCollectionImpl& toolbars = loaded->GetToolbars();
    for (int i = 0; i < toolbars.GetCount(); ++i) {
      CFxUIToolbarItemImpl* item = toolbars.ItemAt(i);
      if (CreateToolbar(loaded, item) && item->IsOnByDefault() && m_state == DrawingState)
        ShowToolbar(item, true);
    }
  }
  return true;
}

bool CFxUIImpl::RemoveGroup(const CFxString& name)
{
  CFxUIGroupImpl* group = FindGroupByName(name);
  if (!group || group->IsMainGroup())
    return false;
  // Its menus leave every workspace's root menus before the group goes.
  CFxUIMenuItemCollectionImpl& menus = group->GetMenus();
  for (const auto& w : m_workspaces)
    std::erase_if(w->GetRootMenuReferences(), [&](const CFxUIWorkspaceImpl::Reference& r) {
      return r.first == group->GetId() && menus.FindByUID(r.second);
    });
  if (m_popupArea && HoldsMenu(menus, m_popupArea, 0))
    m_popupArea = nullptr;
  // Its tool bars leave the root tool bars of every workspace (the start-up one's too), are no
  // longer counted as shown and their realised tool bars come down: nothing is left that
  // points at an item of the group.
  CFxUIToolbarItemCollectionImpl& toolbars = group->GetToolbars();
  std::vector<CFxUIWorkspaceImpl*> workspaces = GetWorkspaces();
  workspaces.push_back(m_startupWorkspace.get());
  workspaces.push_back(m_removedCurrent.get());
  for (CFxUIWorkspaceImpl* w : workspaces)
    if (w)
      std::erase_if(w->GetRootToolbarReferences(), [&](const CFxUIWorkspaceImpl::Reference& r) {
        return r.first == group->GetId() && toolbars.FindByUID(r.second);
      });
  for (int i = 0; i < toolbars.GetCount(); ++i) {
    CFxUIToolbarItemImpl* toolbar = toolbars.ItemAt(i);
    m_shownToolbars.erase(toolbar);
    DeleteRealisedToolbar(toolbar);
  }
  DropShownContextMenu();
  std::unique_ptr<CFxUIGroupImpl> gone = TakeGroup(group);
  RebuildMenuBar();
  RealiseShortcuts();
  return true;
}

void CFxUIImpl::FillWorkspace(CFxUIGroupImpl* group, CFxUIWorkspaceImpl* workspace) const
{
  if (!group || !workspace)
    return;
  CFxUIMenuItemCollectionImpl& menus = group->GetMenus();
  auto& roots = workspace->GetRootMenuReferences();
  for (int i = 0; i < menus.GetCount(); ++i) {
    // A workspace that kept the menu from an earlier load (its file was not found at a start)
    // keeps one reference to it.
    const CFxUIWorkspaceImpl::Reference reference{group->GetId(), menus.ItemAt(i)->GetUID()};
    if (std::find(roots.begin(), roots.end(), reference) == roots.end())
      roots.push_back(reference);
  }
}

void CFxUIImpl::ForgetRootReference(CFxUIGroupImpl* group, const QString& uid, bool menu)
{
  if (!group || uid.isEmpty())
    return;
  if (menu ? group->GetMenus().FindByUID(uid) != nullptr : group->GetToolbars().FindByUID(uid) != nullptr)
    return;
  const CFxUIWorkspaceImpl::Reference reference{ group->GetId(), uid };
  std::vector<CFxUIWorkspaceImpl*> workspaces = GetWorkspaces();
  workspaces.push_back(m_startupWorkspace.get());
  workspaces.push_back(m_removedCurrent.get());
  for (CFxUIWorkspaceImpl* w : workspaces)
    if (w)
      std::erase(menu ? w->GetRootMenuReferences() : w->GetRootToolbarReferences(), reference);
}

void CFxUIImpl::ForgetRemovedRootItem(CFxUIGroupImpl* group, CFxUIMenuItemImpl* menu)
{
  if (!group || !menu)
    return;
  ForgetRootReference(group, menu->GetUID(), true);
  if (m_popupArea == menu)
    m_popupArea = nullptr;
  RebuildMenuBar();
}

void CFxUIImpl::ForgetRemovedRootItem(CFxUIGroupImpl* group, CFxUIToolbarItemImpl* toolbar)
{
  if (!group || !toolbar)
    return;
  ForgetRootReference(group, toolbar->GetUID(), false);
  m_shownToolbars.erase(toolbar);
  if (CFxToolBarImpl* bar = FindRealisedToolbar(toolbar->GetObjectName()); bar && bar->GetItem() == toolbar)
    DeleteRealisedToolbar(toolbar);
}

// ---- listeners and the items' factory

void CFxUIImpl::AddEventHandler(CFxUIEventHandler* handler)
{
  if (handler && std::find(m_listeners.begin(), m_listeners.end(), handler) == m_listeners.end())
    m_listeners.push_back(handler);
}

void CFxUIImpl::RemoveEventHandler(CFxUIEventHandler* handler)
{
  auto it = std::find(m_listeners.begin(), m_listeners.end(), handler);
  if (it != m_listeners.end())
    m_listeners.erase(it);
}

CFxUIItemDefinitionImpl* CFxUIImpl::CreateDefinition(const CFxString& id, CFxUIContext* context)
{
  auto* definition = new CFxUIItemDefinitionImpl(id);
  definition->SetContext(context ? context : &m_defaultContext);
  Notify([definition](CFxUIEventHandler* h) { h->OnDefinitionCreated(definition); });
  return definition;
}

CFxUIItemDefinitionImpl* CFxUIImpl::CreateTransientDefinition(const CFxString& id, CFxUIContext* context)
{
  CFxUIItemDefinitionImpl* definition = CreateDefinition(id, context);
  definition->SetTransient(true);
  return definition;
}

bool CFxUIImpl::DeleteDefinition(CFxUIItemDefinition* handle)
{
  if (!handle)
    return true;
  auto* definition = dynamic_cast<CFxUIItemDefinitionImpl*>(handle);
  if (!definition || definition->GetUseCount() != 0)
    return false;
  Notify([definition](CFxUIEventHandler* h) { h->OnDefinitionDeleting(definition); });
  if (CFxUIGroupImpl* group = definition->GetGroup())
    group->GetDefinitions().Remove(definition);
  delete definition;
  return true;
}

CFxUIMenuItemImpl* CFxUIImpl::CreateMenuItem(int type, const CFxString& objectClass, const CFxString& commandName,
                                             const CFxString& uid)
{
  auto* item = new CFxUIMenuItemImpl(type, objectClass, commandName, uid);
  Notify([item](CFxUIEventHandler* h) { h->OnMenuItemCreated(item); });
  return item;
}

CFxUIMenuItemImpl* CFxUIImpl::CreateTransientMenuItem(int type, const CFxString& objectClass,
                                                      const CFxString& commandName, const CFxString& uid)
{
  CFxUIMenuItemImpl* item = CreateMenuItem(type, objectClass, commandName, uid);
  item->SetTransient(true);
  return item;
}

void CFxUIImpl::DeleteMenuItem(CFxUIMenuItem* handle)
{
  auto* item = dynamic_cast<CFxUIMenuItemImpl*>(handle);
  if (!item)
    return;
  Notify([item](CFxUIEventHandler* h) { h->OnMenuItemDeleting(item); });
  // Out of the collection that holds it, so that nothing points at it afterwards.
  bool held = false;
  if (CFxUIMenuItemImpl* parent = item->GetParent())
    held = parent->GetItems().Remove(item);
  else if (CFxUIGroupImpl* group = item->GetGroup()) {
    if (group->GetMenus().Remove(item)) {
      held = true;
      ForgetRootReference(group, item->GetUID(), true);
    } else {
      held = group->GetContextMenus().Remove(item);
    }
  }
  if (m_popupArea == item)
    m_popupArea = nullptr;
  delete item;
  // The menu bar may show it: it is built again from what is left. An item that no collection
  // held (one a reader dropped, or one whose collection is being emptied) was never shown.
  if (held)
    RebuildMenuBar();
}

CFxUITempOverrideKeyImpl* CFxUIImpl::CreateTempOverrideKey(const CFxString& uid)
{
  auto* key = new CFxUITempOverrideKeyImpl();
  key->SetUID(uid);
  return key;
}

void CFxUIImpl::DeleteTempOverrideKey(CFxUITempOverrideKey* handle)
{
  auto* key = dynamic_cast<CFxUITempOverrideKeyImpl*>(handle);
  if (!key)
    return;
  if (CFxUIGroupImpl* group = key->GetGroup())
    group->GetTempOverrideKeys().Remove(key);
  delete key;
}

void CFxUIImpl::DeleteButton(CFxUIButton* handle)
{
  auto* button = dynamic_cast<CFxUIButtonImpl*>(handle);
  if (!button)
    return;
  if (CFxUIGroupImpl* group = button->GetGroup())
    for (int modifiers = 0; modifiers < 4; ++modifiers)
      if (group->GetMouseButtons(modifiers)->Remove(button) || group->GetTabletButtons(modifiers)->Remove(button))
        break;
  delete button;
}

void CFxUIImpl::DeleteDoubleClickAction(CFxUIDoubleClickAction* handle)
{
  auto* action = dynamic_cast<CFxUIDoubleClickActionImpl*>(handle);
  if (!action)
    return;
  if (CFxUIGroupImpl* group = action->GetGroup())
    group->GetDoubleClickActions().Remove(action);
  delete action;
}

void CFxUIImpl::DeleteTabletMenu(CFxUITabletMenu* handle)
{
  auto* menu = dynamic_cast<CFxUITabletMenuImpl*>(handle);
  if (!menu)
    return;
  if (CFxUIGroupImpl* group = menu->GetGroup())
    group->GetTabletMenus().Remove(menu);
  delete menu;
}

CFxUIAcceleratorImpl* CFxUIImpl::CreateAccelerator(CFxUIItemDefinition* definition, const CFxString& uid)
{
  auto* accelerator = new CFxUIAcceleratorImpl(uid);
  accelerator->SetDefinition(dynamic_cast<CFxUIItemDefinitionImpl*>(definition));
  return accelerator;
}

void CFxUIImpl::DeleteAccelerator(CFxUIAccelerator* handle)
{
  auto* accelerator = dynamic_cast<CFxUIAcceleratorImpl*>(handle);
  if (!accelerator)
    return;
  if (CFxUIGroupImpl* group = accelerator->GetGroup())
    group->GetAccelerators().Remove(accelerator);
  delete accelerator;
}

bool CFxUIImpl::RunDefinition(const CFxUIItemDefinition* definition)
{
  return CFxUIContextImpl::RunThroughContext(dynamic_cast<const CFxUIItemDefinitionImpl*>(definition));
}

CFxUIItemDefinitionImpl* CFxUIImpl::FindDefinition(const CFxString& groupName, const CFxString& uid) const
{
  const QString id = uid.toQString();
  if (id.isEmpty())
    return nullptr;
  if (!groupName.isEmpty()) {
    CFxUIGroupImpl* group = FindGroup(groupName);
    return group ? group->GetDefinitions().FindById(id) : nullptr;
  }
  for (CFxUIGroupImpl* group : GetGroupsByName())
    if (CFxUIItemDefinitionImpl* found = group->GetDefinitions().FindById(id))
      return found;
  return nullptr;
}

bool CFxUIImpl::RemoveDefinition(CFxUIItemDefinition* handle)
{
  auto* definition = dynamic_cast<CFxUIItemDefinitionImpl*>(handle);
  if (!definition || definition->GetUseCount() != 0)
    return false;
  for (CFxUIGroupImpl* group : GetGroupsByName())
    if (group->GetDefinitions().Remove(definition))
      return true;
  return false;
}

// ---- context-menu extensions

void CFxUIImpl::AddContextMenuExtension(CFxUIContextMenuExtension* extension)
{
  if (extension)
    m_extensions.insert(extension);
}

int CFxUIImpl::RemoveContextMenuExtension(CFxUIContextMenuExtension* extension)
{
  return int(m_extensions.erase(extension));
}

void CFxUIImpl::AddObjectContextMenuExtension(const CFxString& className, CFxUIContextMenuExtension* extension)
{
  m_objectExtensions[className.toQString()] = extension;
}

int CFxUIImpl::RemoveObjectContextMenuExtension(const CFxString& className, CFxUIContextMenuExtension*)
{
  return int(m_objectExtensions.erase(className.toQString()));
}

void CFxUIImpl::AddCommandContextMenuExtension(const CFxString& command, CFxUIContextMenuExtension* extension)
{
  m_commandExtensions[command.toQString().toUpper()] = extension;
}

void CFxUIImpl::RemoveCommandContextMenuExtension(const CFxString& command, CFxUIContextMenuExtension*)
{
  m_commandExtensions.erase(command.toQString().toUpper());
}

CFxUIContextMenuExtension* CFxUIImpl::GetObjectContextMenuExtension(const QString& className) const
{
  auto it = m_objectExtensions.find(className);
  return it == m_objectExtensions.end() ? nullptr : it->second;
}

CFxUIContextMenuExtension* CFxUIImpl::GetCommandContextMenuExtension(const QString& command) const
{
  auto it = m_commandExtensions.find(command.toUpper());
  return it == m_commandExtensions.end() ? nullptr : it->second;
}

bool CFxUIImpl::IsContextMenuExtension(const CFxUIContextMenuExtension* extension) const
{
  if (!extension)
    return false;
  if (m_extensions.count(const_cast<CFxUIContextMenuExtension*>(extension)))
    return true;
  for (const auto* map : { &m_commandExtensions, &m_objectExtensions })
    for (const auto& entry : *map)
      if (entry.second == extension)
        return true;
  return false;
}

// ---- pending input

bool CFxUIImpl::HasPendingInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard)
{
  if (mouseButtons || mouseMove) {
    const QPoint now = QCursor::pos();
    if (now != m_lastCursor) {
      m_lastCursor = now;
      return true;
    }
  }
  return m_inputHooks && m_inputHooks->HasPendingInput(mouseButtons, wheel, mouseMove, keyboard);
}

bool CFxUIImpl::CheckUserInput(bool mouseButtons, bool wheel, bool mouseMove, bool keyboard)
{
  if (m_inputHooks)
    m_inputHooks->CollectPendingInput();
  return HasPendingInput(mouseButtons, wheel, mouseMove, keyboard);
}

void CFxUIImpl::ResetPendingInput()
{
  m_lastCursor = QCursor::pos();
  if (m_inputHooks)
    m_inputHooks->ResetPendingInput();
}

// ---- icon resource files

void CFxUIImpl::RegisterResourceFile(const QString& path)
{
  if (path.isEmpty() || m_resourceFiles.count(path))
    return;
  QString file;
  if (QFileInfo(path).isFile())
    file = path;
  else if (CFxProfile* profile = CurrentProfile())
    if (CFxSystemFiles* files = profile->GetSystemFiles()) {
      const QDir folder(files->GetCustomIconPath().toQString());
      if (!folder.path().isEmpty() && folder.exists() && QFileInfo(folder.filePath(path)).isFile())
        file = QDir::toNativeSeparators(folder.absolutePath() + QLatin1Char('/') + path);
    }
  if (!file.isEmpty() && QResource::registerResource(file, QString()))
    m_resourceFiles.emplace(path, file);
}

void CFxUIImpl::UnregisterResourceFiles()
{
  for (const auto& [path, file] : m_resourceFiles)
    QResource::unregisterResource(file, QString());
  m_resourceFiles.clear();
}
