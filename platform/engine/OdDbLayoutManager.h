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
  // A layout was made (new or copied).
  virtual void layoutCreated(const OdString& name, const OdDbObjectId& layoutId) { (void)name, (void)layoutId; }
  // A layout is about to go, and has gone (its id no longer opens).
  virtual void layoutToBeRemoved(const OdString& name, const OdDbObjectId& layoutId) { (void)name, (void)layoutId; }
  virtual void layoutRemoved(const OdString& name, const OdDbObjectId& layoutId) { (void)name, (void)layoutId; }
  virtual void layoutRenamed(const OdString& oldName, const OdString& newName, const OdDbObjectId& layoutId)
  {
    (void)oldName, (void)newName, (void)layoutId;
  }
  // The tab orders of the drawing's layouts changed.
  virtual void layoutsReordered() {}
};

class OdDbDatabase;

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

  // Layout operations on a drawing. Each tells the reactors; a name that is taken, a layout
  // that is not there or the model layout where a sheet is needed raise OdError (eDuplicateKey,
  // eKeyNotFound, eInvalidInput) and change nothing.
  // A new sheet with an empty paper-space block, after the last tab.
  OdDbObjectId createLayout(OdDbDatabase* db, const OdString& name);
  // A copy of a sheet (its paper-space entities and viewports with it) under a new name, at
  // that tab position (1 is the first sheet; the sheets from there on move one place right).
  OdDbObjectId cloneLayout(OdDbDatabase* db, const OdString& sourceName, const OdString& newName, int position);
  // Deletes a sheet with its block. The current sheet hands over to the next one first; the
  // last sheet of a drawing cannot be deleted (eInvalidInput).
  void deleteLayout(OdDbDatabase* db, const OdString& name);
  void renameLayout(OdDbDatabase* db, const OdString& oldName, const OdString& newName);
  // Moves a sheet to a tab position (1 is the first sheet); the sheets are numbered 1, 2, 3...
  // in their new order.
  void setTabOrder(OdDbDatabase* db, const OdString& name, int position);

  // The process's layout manager.
  static OdDbLayoutManager& instance();

private:
  template <class Call>
  void fire(Call call);
  // Numbers the sheets 1, 2, 3 in the order given.
  static void renumber(const std::vector<OdDbObjectId>& sheets);

  std::vector<OdDbLayoutManagerReactor*> m_reactors;
};
