#pragma once
// OdDbLayoutManager: the engine's one layout manager, given by the host services
// (OdDbHostAppServices::layoutManager). It tells its reactors when a drawing changes its current
// layout: first which layout is left, then which became current. The notifications name the
// layouts by name and id; the id tells the drawing (OdDbObjectId::database).
#include "OdDbObjectId.h"
#include "OdString.h"

#include <vector>

class OdDbLayoutManagerReactor
{
public:
  virtual ~OdDbLayoutManagerReactor() = default;
  // The current layout of a drawing is about to be left for another.
  virtual void layoutToBeSwitched(const OdString& oldLayoutName, const OdDbObjectId& oldLayoutId)
  {
    (void)oldLayoutName;
    (void)oldLayoutId;
  }
  // The layout has become the current layout of its drawing.
  virtual void layoutSwitched(const OdString& newLayoutName, const OdDbObjectId& newLayoutId)
  {
    (void)newLayoutName;
    (void)newLayoutId;
  }
};

class OdDbLayoutManager
{
public:
  // Adds a reactor once; a reactor added during a notification hears from the next one.
  void addReactor(OdDbLayoutManagerReactor* reactor);
  // A reactor removed during a notification is not called again by it.
  void removeReactor(OdDbLayoutManagerReactor* reactor);
  bool hasReactor(const OdDbLayoutManagerReactor* reactor) const;

  void fireLayoutToBeSwitched(const OdString& oldLayoutName, const OdDbObjectId& oldLayoutId);
  void fireLayoutSwitched(const OdString& newLayoutName, const OdDbObjectId& newLayoutId);
  // The layout is about to become current: each reactor is handed to the application's
  // database hook (CFxDbExtension::notifyLayoutToBeActivated); nothing without a hook.
  void fireLayoutToBeActivated(const OdString& newLayoutName, const OdDbObjectId& newLayoutId);

  // The process's layout manager.
  static OdDbLayoutManager& instance();

private:
  template <class Call>
  void fire(Call call);

  std::vector<OdDbLayoutManagerReactor*> m_reactors;
};
