// CFxUIImpl: the tool bars as add-on programs drive them: found by name or UID in every group,
// shown and hidden as the user's own toggle does, placed on the main window or in the tool
// matrix, and customisation files loaded and unloaded as groups of tool bars.
#include "CFxUIImpl.h"

#include "model/CFxUIWorkspaceImpl.h"
#include "realisation/CFxToolBarImpl.h"
#include "realisation/matrix/CFxMatrixToolbar.h"
#include "realisation/matrix/CFxMatrixToolbarWidget.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

#include <QDockWidget>
#include <QMainWindow>

namespace {

// Results of the methods here that return an int: kDone once at least one tool bar matched or the
// request was met, kFailed when the name matched nothing usable or the main window or matrix is
// not there.
constexpr int kDone = 5100;
constexpr int kFailed = -5001;

// Matches on name or UID without regard to case. A null item or an empty name never matches, so
// callers can pass the result of a failed lookup straight in, and an unnamed tool bar is not
// picked up by an empty name.
bool Named(const CFxUIToolbarItemImpl* item, const QString& name)
{
  return item && !name.isEmpty()
         && (item->GetName().compare(name, Qt::CaseInsensitive) == 0
             || item->GetUID().compare(name, Qt::CaseInsensitive) == 0);
}

// Nothing at all left in the group.
bool IsWhollyEmpty(CFxUIGroupImpl& group)
{
  // A group that still holds as little as one accelerator counts as in use. UnloadToolbarGroup
  // relies on this before it removes a group that merely lost a tool bar, so a new kind of group
  // content has to be added here too.
  return group.GetToolbars().GetCount() == 0 && group.GetDefinitions().GetCount() == 0
         && group.GetMenus().GetCount() == 0 && group.GetContextMenus().GetCount() == 0
         && group.GetButtons().GetCount() == 0 && group.GetMouseShiftClicks().GetCount() == 0
         && group.GetMouseCtrlClicks().GetCount() == 0 && group.GetMouseCtrlShiftClicks().GetCount() == 0
         && group.GetTabletClicks().GetCount() == 0 && group.GetTabletShiftClicks().GetCount() == 0
         && group.GetTabletCtrlClicks().GetCount() == 0 && group.GetTabletCtrlShiftClicks().GetCount() == 0
         && group.GetAccelerators().GetCount() == 0 && group.GetTabletMenus().GetCount() == 0
         && group.GetDoubleClickActions().GetCount() == 0 && group.GetTempOverrideKeys().GetCount() == 0;
}

// GetMatrixDockState returns this code as its state. An area other than the four sides gives 0,
// the same value as floating.
int DockCode(Qt::DockWidgetArea area)
{
  switch (area) {
  case Qt::LeftDockWidgetArea: return 1;
  case Qt::RightDockWidgetArea: return 2;
  case Qt::TopDockWidgetArea: return 3;
  case Qt::BottomDockWidgetArea: return 4;
  default: return 0;
  }
}

// These codes must stay in step with the areas table in PlaceToolbar, which turns 1 to 4 back into
// the same sides.
int ToolBarCode(Qt::ToolBarArea area)
{
  switch (area) {
  case Qt::LeftToolBarArea: return 1;
  case Qt::RightToolBarArea: return 2;
  case Qt::TopToolBarArea: return 3;
  case Qt::BottomToolBarArea: return 4;
  default: return 0;
  }
}

CFxMainFrame* MainFrame()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

// Both tests are needed: isFloating covers a bar the main window floated, isWindow one that
// PlaceToolbar turned into a window of its own with Qt::Tool.
bool Floats(const QToolBar* bar)
{
  return bar->isFloating() || bar->isWindow();
}

} // namespace

// Names need not be unique, so several groups, or one group more than once, may contribute. The
// pointers are gathered before the caller changes anything, which lets the callers show, hide or
// move tool bars while they go through the list.
std::vector<CFxUIToolbarItemImpl*> CFxUIImpl::FindToolbarsByName(const QString& name) const
{
  std::vector<CFxUIToolbarItemImpl*> found;
  for (CFxUIGroupImpl* group : GetGroupsByName()) {
    const CFxUIToolbarItemCollectionImpl& toolbars = group->GetToolbars();
    for (int i = 0; i < toolbars.GetCount(); ++i)
      if (Named(toolbars.ItemAt(i), name))
        found.push_back(toolbars.ItemAt(i));
  }
  return found;
}

// With matrixOnly set, the tool bars flagged for the matrix are listed whether or not they are
// visible at the moment.
std::vector<CFxUIToolbarEntry> CFxUIImpl::ListToolbars(bool matrixOnly) const
{
  std::vector<CFxUIToolbarEntry> list;
  for (CFxUIGroupImpl* group : GetGroupsByName()) {
    const CFxUIToolbarItemCollectionImpl& toolbars = group->GetToolbars();
    for (int i = 0; i < toolbars.GetCount(); ++i) {
      const CFxUIToolbarItemImpl* item = toolbars.ItemAt(i);
      if (!matrixOnly || item->IsInMatrixToolbar())
        list.push_back({ item->GetUID(), item->GetName(), group->GetName() });
    }
  }
  return list;
}

bool CFxUIImpl::LoadToolbarGroup(const QString& path, QStringList& report)
{
  const qsizetype before = m_report.size();
  CFxUIGroup* handle = nullptr;
  const bool ok = LoadGroup(path, &handle);
  CFxUIGroupImpl* loaded = GroupImplOf(handle);
  // Filled before the outcome is tested, so a failed load still tells the caller why.
  report = m_report.mid(before);
  if (!ok || !loaded)
    return false;
  // The new group's tool bars join the current workspace, then show once the customisation
  // is realised again (which makes their tool bars); what changed is written back.
  CFxUIToolbarItemCollectionImpl& toolbars = loaded->GetToolbars();
  if (m_current) {
    std::vector<CFxUIWorkspaceImpl::Reference>& roots = m_current->GetRootToolbarReferences();
    for (int i = 0; i < toolbars.GetCount(); ++i) {
      const CFxUIWorkspaceImpl::Reference reference{ loaded->GetId(), toolbars.ItemAt(i)->GetUID() };
      // A reference the workspace already has is not added twice, so loading a group whose tool
      // bars it listed before leaves their order alone.
      if (std::find(roots.begin(), roots.end(), reference) == roots.end())
        roots.push_back(reference);
    }
  }
  ApplyCustomization(false);
  for (int i = 0; i < toolbars.GetCount(); ++i)
    SetToolbarVisible(toolbars.ItemAt(i), true);
  // A failed save does not undo the load: the lines reported since the first copy are appended,
  // and the result stays true.
  if (!SaveCustomization())
    report << m_report.mid(before + report.size());
  return true;
}

bool CFxUIImpl::UnloadToolbarGroup(const QString& name)
{
  // Needed for the group comparison below: unlike Named, it would accept an empty name and match a
  // group without a name.
  if (name.isEmpty())
    return false;
  bool removed = false;
  // The first entry of each workspace's tool bars that names it, the start-up workspace last.
  std::vector<CFxUIWorkspaceImpl*> workspaces = GetWorkspaces();
  std::stable_sort(workspaces.begin(), workspaces.end(), [](const CFxUIWorkspaceImpl* a, const CFxUIWorkspaceImpl* b) {
    return a->GetName() < b->GetName();
  });
  workspaces.push_back(m_startupWorkspace.get());
  for (CFxUIWorkspaceImpl* ws : workspaces) {
    if (!ws)
      continue;
    std::vector<CFxUIWorkspaceImpl::Reference>& roots = ws->GetRootToolbarReferences();
    // The stored UID is compared first, which also catches a reference whose group is gone.
    // Otherwise the tool bar is looked up for its name, and for that it must still be in its
    // group, so this pass has to come before the tool bars are removed.
    const auto at = std::find_if(roots.begin(), roots.end(), [&](const CFxUIWorkspaceImpl::Reference& r) {
      if (r.second.compare(name, Qt::CaseInsensitive) == 0)
        return true;
      CFxUIGroupImpl* group = FindGroupById(r.first);
      return group && Named(group->GetToolbars().FindByUID(r.second), name);
    });
    if (at != roots.end())
      roots.erase(at);
  }
  // Then the first tool bar of that name in each group, until the group of that name, or one
  // this left with nothing at all, which goes too (the main group stays). A group that held
  // nothing before is another's business: it stays, and the walk goes on past it.
  for (CFxUIGroupImpl* group : GetGroupsByName()) {
    CFxUIToolbarItemCollectionImpl& toolbars = group->GetToolbars();
    bool tookOne = false;
    for (int i = 0; i < toolbars.GetCount(); ++i)
      if (Named(toolbars.ItemAt(i), name)) {
        // The collection changes here, so the loop over it ends at once; a second tool bar of the
        // same name in this group stays.
        RemoveToolbar(toolbars.ItemAt(i));
        removed = tookOne = true;
        break;
      }
    // Example: asked for "Draw", a group "Tools" loses its tool bar "Draw" but keeps others, so
    // the walk goes on. The group "Draw" is then unloaded, and the groups after it keep their tool
    // bars.
    if (group->GetName().compare(name, Qt::CaseInsensitive) != 0 && !(tookOne && IsWhollyEmpty(*group)))
      continue;
    if (group->IsMainGroup()) {
      // The main group is never unloaded; its tool bars leave the workspaces all the same.
      for (CFxUIWorkspaceImpl* ws : workspaces)
        if (ws)
          std::erase_if(ws->GetRootToolbarReferences(),
                        [&](const CFxUIWorkspaceImpl::Reference& r) { return r.first == group->GetId(); });
    } else if (RemoveGroup(group->GetName())) {
      removed = true;
    }
    // The walk ends whether or not the group could be removed; after RemoveGroup the group pointer
    // must not be used again.
    break;
  }
  // Realised and saved again even when no tool bar or group was removed, because a workspace may
  // have lost a reference above. That alone does not make the result true.
  ApplyCustomization(false);
  SaveCustomization();
  return removed;
}

// Succeeds if the name matches at least one tool bar; the outcome of the individual
// SetToolbarVisible calls is not passed on.
int CFxUIImpl::ShowToolbars(const QString& name, bool show)
{
  bool matched = false;
  for (CFxUIToolbarItemImpl* item : FindToolbarsByName(name)) {
    SetToolbarVisible(item, show);
    matched = true;
  }
  return matched ? kDone : kFailed;
}

void CFxUIImpl::ShowAllToolbars(bool show)
{
  for (CFxUIGroupImpl* group : GetGroupsByName()) {
    CFxUIToolbarItemCollectionImpl& toolbars = group->GetToolbars();
    for (int i = 0; i < toolbars.GetCount(); ++i)
      SetToolbarVisible(toolbars.ItemAt(i), show);
  }
  // Realised once after the whole pass, rather than once for each tool bar.
  ApplyCustomization(false);
}

// Looks in the model, so a tool bar that is hidden or not yet realised exists too; without a main
// window the answer is false whatever the model holds.
bool CFxUIImpl::ToolbarExists(const QString& name) const
{
  if (!MainWindow())
    return false;
  for (CFxUIGroupImpl* group : GetGroupsByName()) {
    const CFxUIToolbarItemCollectionImpl& toolbars = group->GetToolbars();
    for (int i = 0; i < toolbars.GetCount(); ++i)
      if (Named(toolbars.ItemAt(i), name))
        return true;
  }
  return false;
}

int CFxUIImpl::AddToolbarToMatrix(const QString& name, int index)
{
  CFxMatrixToolbar* matrix = MainWindow() ? CFxMatrixToolbar::OfMainWindow() : nullptr;
  if (!matrix)
    return kFailed;
  bool matched = false;
  for (CFxUIToolbarItemImpl* item : FindToolbarsByName(name)) {
    matched = true;
    // A block already in the matrix is taken out first, so that the tool bar is placed afresh at
    // the new index.
    if (item->IsInMatrixToolbar())
      matrix->RemoveToolbar(item->GetUID());
    // The block stands for the tool bar from now on.
    if (CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName()))
      bar->hide();
    item->SetInMatrixToolbar(true);
    // Matrix flag and index are set before SetToolbarVisible, so the item already describes its
    // new place when it is shown. If several tool bars match, they are given the same index.
    item->SetMatrixIndex(index);
    SetToolbarVisible(item, true);
  }
  return matched ? kDone : kFailed;
}

int CFxUIImpl::RemoveToolbarFromMatrix(const QString& name)
{
  CFxMatrixToolbar* matrix = MainWindow() ? CFxMatrixToolbar::OfMainWindow() : nullptr;
  if (!matrix)
    return kFailed;
  bool matched = false;
  for (CFxUIToolbarItemImpl* item : FindToolbarsByName(name)) {
    matched = true;
    // Hidden first, then the block is removed. The matrix flag is not cleared here, in contrast to
    // PlaceToolbar.
    SetToolbarVisible(item, false);
    matrix->RemoveToolbar(item->GetUID());
  }
  return matched ? kDone : kFailed;
}

int CFxUIImpl::GetMatrixToolbarExpanded(const QString& name, int& expanded) const
{
  // The value stays -1 when no match is both visible and in the matrix, although the call still
  // returns kDone for a known name. With several such matches the last one decides.
  expanded = -1;
  CFxMatrixToolbar* matrix = MainWindow() ? CFxMatrixToolbar::OfMainWindow() : nullptr;
  bool matched = false;
  for (CFxUIToolbarItemImpl* item : FindToolbarsByName(name)) {
    matched = true;
    if (!item->IsInMatrixToolbar() || !item->IsVisible())
      continue;
    CFxMatrixToolbarWidget* block = matrix ? matrix->FindToolbarWidget(item->GetUID()) : nullptr;
    // The block on screen knows the current state; the value stored in the item serves when there
    // is no block, or no matrix at all.
    expanded = (block ? block->IsExpanded() : item->IsExpandedInMatrix()) ? 1 : 0;
  }
  return matched ? kDone : kFailed;
}

int CFxUIImpl::ExpandMatrixToolbar(const QString& name, bool expand)
{
  CFxMatrixToolbar* matrix = MainWindow() ? CFxMatrixToolbar::OfMainWindow() : nullptr;
  if (!matrix)
    return kFailed;
  // The small view shows compact blocks only.
  if (matrix->IsSmallView())
    return kDone;
  bool matched = false;
  for (CFxUIToolbarItemImpl* item : FindToolbarsByName(name)) {
    matched = true;
    if (!item->IsInMatrixToolbar() || !item->IsVisible())
      continue;
    if (CFxMatrixToolbarWidget* block = matrix->FindToolbarWidget(item->GetUID()))
      block->expandToolbar(expand);
  }
  return matched ? kDone : kFailed;
}

// Position codes, shared with PlaceToolbar: -1 not shown, 0 floating, 1 left, 2 right, 3 top, 4
// bottom, 5 in the matrix. The last visible match decides.
int CFxUIImpl::GetToolbarPosition(const QString& name, int& position) const
{
  position = -1;
  QMainWindow* window = MainWindow();
  if (!window)
    return kFailed;
  bool matched = false;
  for (CFxUIToolbarItemImpl* item : FindToolbarsByName(name)) {
    matched = true;
    if (!item->IsVisible())
      continue;
    if (item->IsInMatrixToolbar()) {
      position = 5;
      continue;
    }
    CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName());
    if (bar)
      position = Floats(bar) ? 0 : ToolBarCode(window->toolBarArea(bar));
  }
  return matched ? kDone : kFailed;
}

// Takes the codes GetToolbarPosition gives. Each match is first taken out of the matrix and
// hidden, then put in its new place and shown. A tool bar that is not realised is skipped and does
// not count as a match.
int CFxUIImpl::PlaceToolbar(const QString& name, int position, int x, int y)
{
  QMainWindow* window = MainWindow();
  if (!window)
    return kFailed;
  bool matched = false;
  for (CFxUIToolbarItemImpl* item : FindToolbarsByName(name)) {
    CFxToolBarImpl* bar = FindRealisedToolbar(item->GetObjectName());
    if (!bar)
      continue;
    matched = true;
    if (item->IsInMatrixToolbar())
      if (CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow())
        matrix->RemoveToolbar(item->GetUID());
    item->SetInMatrixToolbar(false);
    SetToolbarVisible(item, false);
    bar->hide();
    static constexpr Qt::ToolBarArea areas[] = { Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea,
                                                 Qt::BottomToolBarArea };
    switch (position) {
    case 0:
      // Floated as the main window floats the tool bars it is given.
      if (!Floats(bar)) {
        if (CFxMainFrame* frame = MainFrame()) {
          CFxMainFrame::ToolBarPlace place;
          place.orientation = CFxUIToolbarItemImpl::Floating;
          place.x = x;
          place.y = y;
          frame->PlaceToolBar(place, bar);
        }
        // Fallback when there is no main frame or it left the bar docked: Qt::Tool makes the bar a
        // window of its own. Qt hides a widget whose window flags change, so the bar depends on
        // the SetToolbarVisible call at the end.
        if (!Floats(bar))
          bar->setWindowFlags(bar->windowFlags() | Qt::Tool);
        bar->move(x, y);
      }
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      // A bar floated through Qt::Tool has to become a plain widget again, or it would stay a
      // separate window instead of docking.
      if (bar->isWindow())
        bar->setWindowFlags(Qt::Widget);
      // The codes start at 1 and the table at 0: position 3 takes areas[2], the top.
      window->addToolBar(areas[position - 1], bar);
      break;
    case 5:
      item->SetInMatrixToolbar(true);
      item->SetMatrixIndex(-1);
      break;
    default: break;
    }
    // A negative position therefore leaves the tool bar hidden and out of the matrix. A value
    // above 5 moves nothing and just shows it again.
    if (position >= 0)
      SetToolbarVisible(item, true);
  }
  return matched ? kDone : kFailed;
}

// State is -1 when the matrix is hidden, 0 when it floats or its parent is no dock widget,
// otherwise the side from DockCode. A hidden matrix is still a success.
int CFxUIImpl::GetMatrixDockState(int& state) const
{
  state = -1;
  QMainWindow* window = MainWindow();
  CFxMatrixToolbar* matrix = window ? CFxMatrixToolbar::OfMainWindow() : nullptr;
  QWidget* parent = matrix ? matrix->parentWidget() : nullptr;
  if (!parent)
    return kFailed;
  // isHidden is true for a widget that was itself hidden, not for one that is out of sight because
  // its main window is.
  if (parent->isHidden())
    return kDone;
  state = 0;
  if (auto* dock = qobject_cast<QDockWidget*>(parent); dock && !dock->isFloating() && !dock->isWindow())
    state = DockCode(window->dockWidgetArea(dock));
  return kDone;
}

int CFxUIImpl::SetMatrixDockState(int state)
{
  QMainWindow* window = MainWindow();
  CFxMatrixToolbar* matrix = window ? CFxMatrixToolbar::OfMainWindow() : nullptr;
  QWidget* parent = matrix ? matrix->parentWidget() : nullptr;
  if (!parent)
    return kFailed;
  // Hidden before it is moved, and for a negative state it stays so. Only 0, 1 and 2 move the
  // dock; another value, such as 3, brings it back where it was.
  parent->hide();
  if (state < 0)
    return kDone;
  if (auto* dock = qobject_cast<QDockWidget*>(parent)) {
    if (state == 0) {
      dock->setFloating(true);
    } else if (state == 1 || state == 2) {
      dock->setFloating(false);
      window->addDockWidget(state == 1 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, dock);
    }
  }
  parent->show();
  return kDone;
}
