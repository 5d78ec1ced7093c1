/*
 * Makes a checkable entry that, when triggered, walks the start-up group's tool bars and gives
 * each realised one and its item the same state.
 */
#include "CFxToolbarAction.h"

#include "CFxToolBarImpl.h"
#include "CFxUIImpl.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIToolbarItemImpl.h"

CFxToolbarAction::CFxToolbarAction(CFxUIImpl* manager, const QString& text, const QString& toolTip, QObject* parent)
  : QAction(text, parent), m_manager(manager)
{
  setToolTip(toolTip);
  setCheckable(true);
}

void CFxToolbarAction::OnTriggered(bool checked)
{
  CFxUIGroupImpl* startup = m_manager ? m_manager->GetStartupGroup() : nullptr;
  if (!startup)
    return;  // without a main window no tool bar is realised: nothing is found below
  CFxUIToolbarItemCollectionImpl& toolbars = startup->GetToolbars();
  for (int i = 0; i < toolbars.GetCount(); ++i) {
    CFxUIToolbarItemImpl* item = toolbars.ItemAt(i);
    if (CFxToolBarImpl* bar = item ? m_manager->FindRealisedToolbar(item->GetObjectName()) : nullptr) {
      // Written here too, as the tool bar's setVisible returns before reaching its item while the
      // main window is not yet shown.
      item->SetVisible(checked);
      bar->setVisible(checked);
    }
  }
}
