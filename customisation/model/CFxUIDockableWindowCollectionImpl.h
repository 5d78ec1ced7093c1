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
  bool Add(CFxUIDockableWindowImpl* entry)
  {
    if (!entry)
      return false;
    m_items.emplace_back(entry);
    return true;
  }
  // Hands the entry back to the caller; false when it is not held.
  bool Remove(CFxUIDockableWindowImpl* entry);
  // Each entry takes its dock's visibility.
  void UpdateVisibility();
  // Binds entries to the main window's docks, adding one for a dock the workspace did not
  // know; entries whose dock is missing stay.
  void SyncWithDockWidgets();
  void ApplyPlacement() const;

  // One entry per "window" child, in order; skipped children are described in skipped.
  void ReadXml(const QDomElement& section, QStringList& skipped);
  void WriteXml(QDomElement& section) const;
  // Change records of a workspace override document's "windows" element, keyed by
  // "objectname"; true when it wrote any.
  bool WriteOverrides(QDomElement& section, const CFxUIDockableWindowCollectionImpl& base) const;
  void ApplyOverrides(const QDomElement& section);

  // Largest number of entries read from one file.
  static constexpr int MaxEntries = 1024;

private:
  std::vector<std::unique_ptr<CFxUIDockableWindowImpl>> m_items;
};
