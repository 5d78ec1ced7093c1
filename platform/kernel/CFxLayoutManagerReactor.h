#pragma once
// CFxLayoutManagerReactor: the kernel's layout-manager reactor. It hears the engine's layout
// manager (OdDbHostAppServices::layoutManager) and names the layout a drawing leaves
// OnLayoutLeaving; layoutSwitched names the layout that became current.
#include "OdDbLayoutManager.h"

class CFxLayoutManagerReactor : public OdDbLayoutManagerReactor
{
public:
  void layoutToBeSwitched(const OdString& oldLayoutName, const OdDbObjectId& oldLayoutId) override
  {
    OnLayoutLeaving(oldLayoutName, oldLayoutId);
  }
  // The layout of that name and id is about to stop being its drawing's current layout.
  virtual void OnLayoutLeaving(const OdString& layoutName, const OdDbObjectId& layoutId)
  {
    (void)layoutName;
    (void)layoutId;
  }
};
