#pragma once
// CFxUIDockableWindowCollectionImpl: a workspace's dockable-window entries, in file order; it
// owns them. Lookups by object name take the first entry of that name.
#include "CFxUIItems.h"
#include "CFxUIDockableWindowImpl.h"

#include <memory>
#include <vector>

class CFxUIDockableWindowCollectionImpl : public CFxUIDockableWindowCollection
{
public:
  int GetCount() const { return int(m_items.size()); }
  // Null for an index out of range.
  CFxUIDockableWindowImpl* GetAt(int index) const;
  CFxUIDockableWindowImpl* FindByObjectName(const QString& name) const;
  void Add(CFxUIDockableWindowImpl* entry) { m_items.emplace_back(entry); }
  // Each entry takes its dock's visibility.
  void UpdateVisibility();
  // Binds entries to the main window's docks, adding one for a dock the workspace did not
  // know; entries whose dock is missing stay.
  void SyncWithDockWidgets();
  void ApplyPlacement() const;

  // One entry per "window" child, in order; skipped children are described in skipped.
  void ReadXml(const QDomElement& section, QStringList& skipped);
  void WriteXml(QDomElement& section) const;

  // Largest number of entries read from one file.
  static constexpr int MaxEntries = 1024;

private:
  std::vector<std::unique_ptr<CFxUIDockableWindowImpl>> m_items;
};
