#pragma once
// CFxLayoutManagerReactor: the kernel's layout-manager reactor. It hears the engine's layout
// manager (OdDbHostAppServices::layoutManager) and names the layout a drawing leaves
// OnLayoutLeaving; layoutToBeActivated names the layout about to become current (the engine
// tells it through the program's database hook), layoutSwitched the one that became current.
#include "OdDbLayoutManager.h"

class CFxLayoutManagerReactor : public OdDbLayoutManagerReactor
{
public:
  void layoutToBeSwitched(const OdString& oldLayoutName, const OdDbObjectId& oldLayoutId) override
  {
    OnLayoutLeaving(oldLayoutName, oldLayoutId);
  }
  // The layout of that name and id is about to become its drawing's current layout.
  virtual void layoutToBeActivated(const OdString& layoutName, const OdDbObjectId& layoutId)
  {
    (void)layoutName;
    (void)layoutId;
  }
  // The layout of that name and id is about to stop being its drawing's current layout.
  virtual void OnLayoutLeaving(const OdString& layoutName, const OdDbObjectId& layoutId)
  {
    (void)layoutName;
    (void)layoutId;
  }
};
