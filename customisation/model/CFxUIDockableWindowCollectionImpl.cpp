/*
 * Keeps a workspace's window entries in step with three things: the docks that exist in the main
 * window, the workspace file and the override records. Entries come from XML or from docks met in
 * SyncWithDockWidgets, and ApplyPlacement then carries the stored state to the docks.
 * UpdateVisibility runs the opposite way, so calling it before ApplyPlacement replaces the stored
 * visibility of bound entries with that of the docks.
 */
#include "CFxUIDockableWindowCollectionImpl.h"
#include "CFxUIXmlFile.h"

#include "../files/CFxUIChangeRecords.h"

#include <QCoreApplication>
#include <algorithm>

CFxUIDockableWindowImpl* CFxUIDockableWindowCollectionImpl::GetAt(int index) const
{
  return index >= 0 && index < GetCount() ? m_items[size_t(index)].get() : nullptr;
}

CFxUIDockableWindowImpl* CFxUIDockableWindowCollectionImpl::FindByObjectName(const QString& name) const
{
  for (const auto& entry : m_items)
    if (entry->GetObjectName() == name)
      return entry.get();
  return nullptr;
}

void CFxUIDockableWindowCollectionImpl::UpdateVisibility()
{
  for (const auto& entry : m_items)
    entry->UpdateVisibility();
}

void CFxUIDockableWindowCollectionImpl::SyncWithDockWidgets()
{
  for (QWidget* dock : CFxUIDockableWindowImpl::MainWindowDocks()) {
    // A known entry only gets its dock pointer; its stored name, areas and visibility stay as they
    // were. An unknown dock gets a new entry, which Add takes over.
    if (CFxUIDockableWindowImpl* entry = FindByObjectName(dock->objectName()))
      entry->SetDockWidget(dock);
    else
      Add(CFxUIDockableWindowImpl::FromDock(dock));
  }
}

void CFxUIDockableWindowCollectionImpl::ApplyPlacement() const
{
  for (const auto& entry : m_items)
    entry->ApplyPlacement();
}

void CFxUIDockableWindowCollectionImpl::ReadXml(const QDomElement& section, QStringList& skipped)
{
  for (QDomElement e = section.firstChildElement(QStringLiteral("window")); !e.isNull();
       e = e.nextSiblingElement(QStringLiteral("window"))) {
    // Entries already held count towards the limit. Starting empty, the 1025th "window" child ends
    // the reading with a single report for all that remain.
    if (GetCount() >= MaxEntries) {
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: more than %2 dockable windows; the rest is skipped")
                     .arg(CFxUIXmlFile::LineOf(e))
                     .arg(MaxEntries);
      return;
    }
    // The constructor already looks for the dock and takes its title as name; ReadXml comes after
    // it so that a "name" in the file wins.
    auto entry = std::make_unique<CFxUIDockableWindowImpl>(e.attribute(QStringLiteral("object_name")));
    entry->ReadXml(e);
    m_items.push_back(std::move(entry));
  }
}

void CFxUIDockableWindowCollectionImpl::WriteXml(QDomElement& section) const
{
  for (const auto& entry : m_items)
    entry->WriteXml(section);
}

bool CFxUIDockableWindowCollectionImpl::Remove(CFxUIDockableWindowImpl* entry)
{
  auto it = std::find_if(m_items.begin(), m_items.end(), [entry](const auto& p) { return p.get() == entry; });
  if (it == m_items.end())
    return false;
  // Released first, since erasing an owning pointer would delete the entry handed back.
  it->release();
  m_items.erase(it);
  return true;
}

namespace {
QString ObjectName(const CFxUIDockableWindowImpl* entry) { return entry->GetObjectName(); }
} // namespace

bool CFxUIDockableWindowCollectionImpl::WriteOverrides(QDomElement& section, const CFxUIDockableWindowCollectionImpl& base) const
{
  return CFxUIChangeRecords::WriteKeyedRecords(section, *this, base, "objectname", ObjectName, true);
}

void CFxUIDockableWindowCollectionImpl::ApplyOverrides(const QDomElement& section)
{
  CFxUIChangeRecords::ApplyKeyedRecords(section, *this, "objectname", ObjectName, [](const QDomElement& r) {
    const QDomElement window = r.firstChildElement(QStringLiteral("window"));
    // The record's key is spelled "objectname", the attribute of the "window" child "object_name".
    // The child's is used only when the record has no key of its own.
    QString name = r.attribute(QStringLiteral("objectname"));
    if (name.isEmpty())
      name = window.attribute(QStringLiteral("object_name"));
    auto entry = std::make_unique<CFxUIDockableWindowImpl>(name);
    entry->ReadXml(window);
    return entry;
  });
}
