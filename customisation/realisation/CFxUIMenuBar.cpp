#include "CFxUIMenuBar.h"

#include "CFxMenuImpl.h"
#include "model/CFxUIMenuItemImpl.h"

#include "CFxCurrentProfile.h"
#include "CFxPreferences.h"

#include <QMenuBar>
#include <QSet>

namespace {
// The 3D mouse's menu is offered unless the current profile's system options say that no 3D
// mouse is plugged in; without a profile or its options it is offered.
bool IsThreeDMouseMenuOffered()
{
  CFxPreferences* preferences = CFxCurrentProfile::Preferences();
  const CFxPreferencesSystem* system = preferences ? preferences->GetSystem() : nullptr;
  return !system || system->Get3DMousePlugged();
}
} // namespace

bool CFxUIMenuBar::Fill(CFxUIImpl* manager, QMenuBar* bar, const std::vector<CFxUIMenuItemImpl*>& roots)
{
  if (!bar)
    return false;
  QSet<QString> names;
  for (QAction* action : bar->actions())
    if (action->menu())
      names.insert(action->menu()->objectName());
  for (CFxUIMenuItemImpl* root : roots) {
    if (root && root->GetUID().compare(QLatin1String("ID_MN3DMOUSE"), Qt::CaseInsensitive) == 0
        && !IsThreeDMouseMenuOffered())
      continue;
    if (!root || root->IsObsolete() || names.contains(root->GetName()) || !CFxMenuImpl::IsOffered(root))
      continue;
    names.insert(root->GetName());
    auto* popup = new CFxMenuImpl(manager, root, bar);
    bool disabled = false;
    popup->setTitle(CFxMenuImpl::Label(root, &disabled, nullptr));
    popup->setEnabled(!disabled);
    bar->addMenu(popup);
  }
  return true;
}

void CFxUIMenuBar::Clear(QMenuBar* bar)
{
  if (!bar)
    return;
  bar->clear();
  // The bar keeps its popups as children after clear: they go, with what they made. A rebuild
  // may come from an entry of one of them while it is being triggered, so they go once control
  // is back in the event loop.
  for (CFxMenuImpl* popup : bar->findChildren<CFxMenuImpl*>(QString(), Qt::FindDirectChildrenOnly)) {
    popup->hide();
    popup->deleteLater();
  }
}
