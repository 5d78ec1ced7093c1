// The customisation manager's tool bars: realising the tool-bar items of the groups on the
// main window, showing the current workspace's, and LOCKUI.
#include "CFxUIImpl.h"

#include "model/CFxUIWorkspaceImpl.h"
#include "realisation/CFxDefinitionAction.h"
#include "realisation/CFxFlyoutToolButton.h"
#include "realisation/CFxMenuImpl.h"
#include "realisation/CFxToolBarImpl.h"
#include "realisation/matrix/CFxMatrixToolbar.h"
#include "realisation/matrix/CFxMatrixToolbarWidget.h"

#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxPreferences.h"
#include "CFxPreferencesDisplay.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"

#include <QAction>
#include <algorithm>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSize>

namespace {
// Counts one pass for its scope.
struct CountScope
{
  explicit CountScope(int& count) : m_count(count) { ++m_count; }
  ~CountScope() { --m_count; }
  int& m_count;
};

CFxPreferencesDisplay* DisplayOptions()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxPreferences* prefs = profile ? profile->GetPreferences() : nullptr;
  return prefs ? prefs->GetDisplay() : nullptr;
}

CFxMainFrame* MainFrame()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

// The group's id, "_" and the UID.
QString ObjectNameOf(CFxUIGroupImpl* group, const CFxUIToolbarItemImpl* item)
{
  return (group ? group->GetId() : QString()) + QLatin1Char('_') + item->GetUID();
}
} // namespace

QSize CFxUIImpl::GetToolbarIconSize()
{
  const CFxPreferencesDisplay* display = DisplayOptions();
  if (!display)
    return QSize(20, 20);
  const int edge = display->GetUseLargeToolbarsButtons() ? display->GetLargeToolbarsIconSize()
                                                          : display->GetSmallToolbarsIconSize();
  const int bounded = edge >= 8 && edge <= 128 ? edge : 20;
  return QSize(bounded, bounded);
}

bool CFxUIImpl::UsesLargeButtons()
{
  const CFxPreferencesDisplay* display = DisplayOptions();
  return display && display->GetUseLargeToolbarsButtons();
}

QWidget* CFxUIImpl::CreateMatrixToolbar(QWidget* parent) { return new CFxMatrixToolbar(parent); }

CFxUIToolbarItemImpl* CFxUIImpl::CreateToolbarItem(int type, const CFxString& uid)
{
  auto* item = new CFxUIToolbarItemImpl(type, uid);
  Notify([item](CFxUIEventHandler* h) { h->OnToolbarItemCreated(item); });
  return item;
}

CFxUIToolbarItemImpl* CFxUIImpl::CreateTransientToolbarItem(int type)
{
  CFxUIToolbarItemImpl* item = CreateToolbarItem(type, QString());
  item->SetTransient(true);
  return item;
}

void CFxUIImpl::DeleteToolbarItem(CFxUIToolbarItem* handle)
{
  auto* item = dynamic_cast<CFxUIToolbarItemImpl*>(handle);
  if (!item)
    return;
  Notify([item](CFxUIEventHandler* h) { h->OnToolbarItemDeleting(item); });
  m_shownToolbars.erase(item);
  CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName());
  if (bar && bar->GetItem() == item)
    DeleteRealisedToolbar(item);
  if (CFxUIToolbarItemImpl* parent = item->GetParent())
    parent->GetItems().Remove(item);
  else if (CFxUIGroupImpl* group = item->GetGroup(); group && group->GetToolbars().Remove(item))
    ForgetRootReference(group, item->GetUID(), false);
  item->SetDefinition(nullptr);
  delete item;
}

void CFxUIImpl::DeleteToolbarByObjectName(const CFxString& objectName)
{
  CFxToolBarImpl* bar = FindRealisedToolbar(objectName.toQString());
  CFxUIToolbarItemImpl* item = bar ? bar->GetItem() : nullptr;
  if (!item)
    return;
  if (CFxUIGroupImpl* main = GetMainGroup(); main && main->GetToolbars().Remove(item))
    ForgetRootReference(main, item->GetUID(), false);
  DeleteToolbarItem(item);
}

CFxToolBarImpl* CFxUIImpl::FindRealisedToolbar(const QString& objectName) const
{
  QMainWindow* window = MainWindow();
  if (!window || objectName.isEmpty())
    return nullptr;
  return window->findChild<CFxToolBarImpl*>(objectName);
}

bool CFxUIImpl::CreateAllToolbars()
{
  if (!MainWindow())
    return false;
  m_shownToolbars.clear();
  for (const auto& group : m_groups)
    for (int i = 0; i < group->GetToolbars().GetCount(); ++i)
      CreateToolbar(group.get(), group->GetToolbars().ItemAt(i));
  if (m_startup)
    for (int i = 0; i < m_startup->GetToolbars().GetCount(); ++i)
      CreateToolbar(m_startup.get(), m_startup->GetToolbars().ItemAt(i));
  return true;
}

CFxToolBarImpl* CFxUIImpl::CreateToolbar(CFxUIGroupImpl* group, CFxUIToolbarItemImpl* item)
{
  QMainWindow* window = MainWindow();
  CFxMainFrame* frame = MainFrame();
  if (!window || !frame || !item)
    return nullptr;
  // A tool bar made hidden, or replaced, is no choice of the user's: the workspace keeps its
  // root tool bars.
  const CountScope keepRoots(m_keepRootToolbars);
  item->SetObjectName(ObjectNameOf(group, item));
  // A tool bar realised again replaces the earlier one.
  if (CFxToolBarImpl* old = FindRealisedToolbar(item->GetObjectName())) {
    window->removeToolBar(old);
    old->ForgetItem();
    old->deleteLater();
  }
  auto* bar = new CFxToolBarImpl(window, item);
  item->SetRealisedToolBar(bar);
  bar->setIconSize(GetToolbarIconSize());
  bar->setFloatable(true);
  bar->setObjectName(item->GetObjectName());
  bar->setWindowTitle(item->GetName());
  bar->setVisible(false);
  CFxMainFrame::ToolBarPlace place;
  place.orientation = item->GetOrientation();
  place.row = item->GetDockRow();
  place.column = item->GetDockColumn();
  place.x = item->GetDefaultX();
  place.y = item->GetDefaultY();
  place.startup = group && group == m_startup.get();
  frame->PlaceToolBar(place, bar);
  if (!item->IsMovable() || (CFxUIContextImpl::ApplicationInt(u"LOCKUI") & 1))
    bar->setMovable(false);
  // Dock area or tool matrix: with documents in frames of their own every tool bar that did not
  // float goes into the matrix; otherwise the item's own choice holds.
  CFxDocumentWindowManager* windows = frame->GetDocumentWindowManager();
  if (windows && windows->IsTopLevelMode() && !IsFloatingInStoredLayout(item->GetObjectName()))
    item->SetInMatrixToolbar(true);
  FillToolBar(bar, item->GetItems());
  bar->hide();
  // The block shares the tool bar's actions, so it is made once they exist.
  if (item->IsInMatrixToolbar())
    if (CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow())
      matrix->AddToolbar(item, item->GetMatrixIndex());
  Notify([item, bar](CFxUIEventHandler* h) { h->OnToolbarCreated(item, bar); });
  return bar;
}

CFxString CFxUIImpl::RealiseTransientToolbar(const CFxString& name)
{
  CFxUIToolbarItemImpl* item = CreateTransientToolbarItem(0);
  item->SetName(name);
  // The first loaded group that is the main group takes it; later ones are not asked.
  CFxUIGroupImpl* main = nullptr;
  for (const auto& group : m_groups)
    if (group->IsMainGroup()) {
      main = group.get();
      break;
    }
  if (main)
    main->GetToolbars().Add(item);
  CFxToolBarImpl* bar = CreateToolbar(main, item);
  return bar ? bar->objectName() : item->GetObjectName();
}

CFxUIToolbarItemImpl* CFxUIImpl::AddTransientToolbar(const CFxString& name, const CFxString& groupName)
{
  CFxUIGroupImpl* group = FindGroupByName(groupName);
  if (!group && m_startup && m_startup->GetName() == groupName.toQString())
    group = m_startup.get();
  if (!group)
    return nullptr;
  CFxUIToolbarItemImpl* item = CreateTransientToolbarItem(0);
  item->SetName(name);
  group->GetToolbars().Add(item);
  return item;
}

bool CFxUIImpl::IsFloatingInStoredLayout(const QString& objectName) const
{
  return m_layout.GetFloatingToolbars().contains(objectName);
}

bool CFxUIImpl::FillToolBar(QToolBar* bar, CFxUIToolbarItemCollectionImpl& buttons)
{
  if (!bar)
    return false;
  const bool large = UsesLargeButtons();
  for (int i = 0; i < buttons.GetCount(); ++i) {
    CFxUIToolbarItemImpl* button = buttons.ItemAt(i);
    if (!button)
      continue;
    switch (button->GetType()) {
    case CFxUIToolbarItemImpl::Button: {
      if (button->IsSeparator()) {
        bar->addSeparator();
        break;
      }
      // The VSTA manager's button needs the macro component.
      if (!CFxUIContextImpl::IsOfferedDefinition(button->GetDefinition()))
        break;
      QAction* action = button->UpdateAction(large);
      if (!action)
        action = button->GetDefinition() ? button->GetDefinition()->CreateControl(large) : nullptr;
      if (!action)
        break;
      button->SetAction(action);
      action->setParent(bar);
      if (button->IsTransient()) {
        // A button made at run time may name itself in DIESEL, like a menu entry.
        bool disabled = false;
        const QString label = CFxMenuImpl::LabelOf(button->GetName(), &disabled, nullptr);
        action->setIconText(label);
        action->setEnabled(!disabled);
      }
      bar->addAction(action);
      if (!button->GetName().isEmpty())
        action->setText(button->GetName());
      break;
    }
    case CFxUIToolbarItemImpl::Control:
      if (bar->orientation() == Qt::Horizontal && button->GetDefinition())
        if (QWidget* box = button->GetDefinition()->CreateComboBox(bar)) {
          button->SetWidget(box);
          bar->addWidget(box);
        }
      break;
    case CFxUIToolbarItemImpl::Flyout:
      bar->addWidget(new CFxFlyoutToolButton(this, button, large, bar));
      break;
    default:
      break;
    }
  }
  bar->resize(bar->sizeHint());
  return true;
}

void CFxUIImpl::RefreshToolbars()
{
  if (!MainWindow())
    return;
  std::vector<CFxUIGroupImpl*> groups = GetGroups();
  if (m_startup)
    groups.push_back(m_startup.get());
  for (CFxUIGroupImpl* group : groups)
    for (int i = 0; i < group->GetToolbars().GetCount(); ++i) {
      CFxUIToolbarItemImpl* item = group->GetToolbars().ItemAt(i);
      if (item->IsObsolete())
        continue;
      if (item->GetObjectName().isEmpty())
        item->SetObjectName(ObjectNameOf(group, item));
      CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName());
      // Refilled in place: the tool bar keeps its place in the window layout.
      if (bar && bar->GetItem() == item)
        RefillRealisedToolbar(item);
      else
        bar = CreateToolbar(group, item);
      if (bar)
        bar->setIconSize(GetToolbarIconSize());
      if (item->IsInMatrixToolbar())
        if (CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow())
          matrix->SyncToolbar(item->GetUID());
    }
}

void CFxUIImpl::ShowWorkspaceToolbars()
{
  QMainWindow* window = MainWindow();
  if (!window || !m_current)
    return;
  const std::vector<CFxUIToolbarItemImpl*> roots = m_current->GetRootToolbars(*this);
  const CountScope keepRoots(m_keepRootToolbars);
  for (CFxToolBarImpl* bar : window->findChildren<CFxToolBarImpl*>(QString(), Qt::FindDirectChildrenOnly))
    if (bar->GetItem() && std::find(roots.begin(), roots.end(), bar->GetItem()) == roots.end())
      ShowToolbar(bar->GetItem(), false);
  for (CFxUIToolbarItemImpl* item : roots)
    ShowToolbar(item, true);
  // The docks take the places this workspace gives them, also after a restored layout moved them.
  m_current->GetDockableWindows().ApplyPlacement();
}

CFxUIWorkspaceImpl* CFxUIImpl::GetToolbarWorkspace() const
{
  if (m_cleanScreen)
    return nullptr;
  return m_state == DrawingState && m_current ? m_current : m_startupWorkspace.get();
}

std::vector<CFxUIToolbarItemImpl*> CFxUIImpl::ShownRootToolbars() const
{
  const CFxUIWorkspaceImpl* ws = GetToolbarWorkspace();
  return ws ? ws->GetRootToolbars(*this) : std::vector<CFxUIToolbarItemImpl*>();
}

CFxUIToolbarItemCollection* CFxUIImpl::GetRootToolbars()
{
  CFxUIWorkspaceImpl* ws = GetToolbarWorkspace();
  return ws ? &ws->GetRootToolbarList(this) : nullptr;
}

void CFxUIImpl::ShowRootToolbarOf(const CFxUIWorkspaceImpl& workspace, CFxUIToolbarItemImpl* item, bool show)
{
  if (!item || GetToolbarWorkspace() != &workspace)
    return;
  // The list has changed already: showing or hiding leaves the workspaces' lists alone.
  const CountScope keepRoots(m_keepRootToolbars);
  SetToolbarVisible(item, show);
}

void CFxUIImpl::ShowRootToolbars()
{
  QMainWindow* window = MainWindow();
  if (!window)
    return;
  const QSignalBlocker quiet(window);
  // The frame changes what it shows, not the user: the root tool bars of the workspace now
  // current stay as they are while the tool bars shown before are hidden.
  {
    const CountScope keepRoots(m_keepRootToolbars);
    std::set<CFxUIToolbarItemImpl*> shown = m_shownToolbars;
    // Shown too: a realised tool bar whose item says so, or that is not hidden (while the window
    // itself is hidden no tool bar counts as visible).
    for (CFxToolBarImpl* bar : window->findChildren<CFxToolBarImpl*>(QString(), Qt::FindDirectChildrenOnly))
      if (CFxUIToolbarItemImpl* item = bar->GetItem(); item && (item->IsVisible() || !bar->isHidden()))
        shown.insert(item);
    for (CFxUIToolbarItemImpl* item : shown)
      ShowToolbar(item, false);
  }
  for (CFxUIToolbarItemImpl* item : ShownRootToolbars())
    ShowToolbar(item, true);
}

void CFxUIImpl::SetToolbarShown(CFxUIToolbarItemImpl* item, bool shown)
{
  if (!item || m_restoring)
    return;
  if (shown)
    m_shownToolbars.insert(item);
  else
    m_shownToolbars.erase(item);
  // The root tool bars live in the workspace's file: a transient tool bar is not written there.
  if (m_keepRootToolbars > 0 || m_cleanScreen || item->IsTransient() || item->GetParent())
    return;
  CFxUIWorkspaceImpl* ws = m_state == DrawingState && m_current ? m_current : m_startupWorkspace.get();
  CFxUIGroupImpl* group = item->GetGroup();
  if (!ws || !group)
    return;
  const CFxUIWorkspaceImpl::Reference reference{ group->GetId(), item->GetUID() };
  std::vector<CFxUIWorkspaceImpl::Reference>& roots = ws->GetRootToolbarReferences();
  const auto at = std::find(roots.begin(), roots.end(), reference);
  if (shown && at == roots.end())
    roots.push_back(reference);
  else if (!shown)
    roots.erase(std::remove(roots.begin(), roots.end(), reference), roots.end());
}

void CFxUIImpl::RemoveToolbar(CFxUIToolbarItem* handle)
{
  auto* item = dynamic_cast<CFxUIToolbarItemImpl*>(handle);
  if (!item)
    return;
  item->SetVisible(false);
  if (CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName()); bar && bar->GetItem() == item)
    bar->hide();
  m_shownToolbars.erase(item);
  const QString groupId = item->GetGroup() ? item->GetGroup()->GetId() : QString();
  const CFxUIWorkspaceImpl::Reference reference{ groupId, item->GetUID() };
  std::vector<CFxUIWorkspaceImpl*> workspaces = GetWorkspaces();
  if (m_startupWorkspace)
    workspaces.push_back(m_startupWorkspace.get());
  for (CFxUIWorkspaceImpl* ws : workspaces) {
    std::vector<CFxUIWorkspaceImpl::Reference>& roots = ws->GetRootToolbarReferences();
    roots.erase(std::remove(roots.begin(), roots.end(), reference), roots.end());
  }
  DeleteToolbarItem(item);
}

void CFxUIImpl::HideNonStartupToolbars()
{
  QMainWindow* window = MainWindow();
  if (!window)
    return;
  const CountScope keepRoots(m_keepRootToolbars);
  for (CFxToolBarImpl* bar : window->findChildren<CFxToolBarImpl*>(QString(), Qt::FindDirectChildrenOnly)) {
    CFxUIToolbarItemImpl* item = bar->GetItem();
    if (!m_startup || !item || !m_startup->GetToolbars().Contains(item))
      bar->setVisible(false);
  }
}

void CFxUIImpl::ShowToolbar(CFxUIToolbarItemImpl* item, bool show)
{
  if (!item)
    return;
  CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName());
  CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow();
  if (item->IsInMatrixToolbar() && matrix) {
    // The block stands for the tool bar; the tool bar itself stays as it is.
    if (matrix->HasToolbar(item->GetUID()))
      matrix->SetToolbarVisible(item->GetUID(), show);
    else if (show && matrix->AddToolbar(item, item->GetMatrixIndex()))
      matrix->SetToolbarVisible(item->GetUID(), true);
  } else if (bar) {
    bar->setVisible(show);
  }
  if (!bar)
    return;
  const QSignalBlocker block(bar->toggleViewAction());
  bar->toggleViewAction()->setChecked(show);
}

void CFxUIImpl::DeleteRealisedToolbar(CFxUIToolbarItemImpl* item)
{
  QMainWindow* window = MainWindow();
  if (!item || !window)
    return;
  if (CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName())) {
    bar->hide();
    window->removeToolBar(bar);
    bar->ForgetItem();
    // Until it is deleted nothing may find it by its name: a new tool bar of that name (the
    // customisation read again) is the one shown and refilled.
    bar->setObjectName(QString());
    item->SetRealisedToolBar(nullptr);
    bar->deleteLater();
  }
  // The block goes too, but the item keeps saying that it lives in the matrix.
  if (CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow()) {
    const bool inMatrix = item->IsInMatrixToolbar();
    matrix->RemoveToolbar(item->GetUID());
    item->SetInMatrixToolbar(inMatrix);
  }
}

void CFxUIImpl::ApplyToolbarLocks()
{
  QMainWindow* window = MainWindow();
  if (!window)
    return;
  const int lockui = CFxUIContextImpl::ApplicationInt(u"LOCKUI");
  for (const auto& group : m_groups)
    for (int i = 0; i < group->GetToolbars().GetCount(); ++i) {
      CFxUIToolbarItemImpl* item = group->GetToolbars().ItemAt(i);
      CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName());
      if (!bar)
        continue;
      const bool floating = bar->isFloating() || bar->isWindow();
      // A tool bar its file makes unmovable stays so whatever LOCKUI says.
      if (!floating || item->IsInMatrixToolbar()) {
        bar->setMovable(item->IsMovable() && !(lockui & 1));
      } else {
        bar->setMovable(item->IsMovable() && !(lockui & 4));
        bar->setAllowedAreas((lockui & 1) ? Qt::NoToolBarArea : Qt::AllToolBarAreas);
      }
    }
}

void CFxUIImpl::StoreToolbarPlaces()
{
  QMainWindow* window = MainWindow();
  if (!window)
    return;
  for (CFxToolBarImpl* bar : window->findChildren<CFxToolBarImpl*>(QString(), Qt::FindDirectChildrenOnly))
    bar->StorePlace();
}
