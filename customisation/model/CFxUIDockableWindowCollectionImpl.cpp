#include "CFxUIDockableWindowCollectionImpl.h"

#include <QCoreApplication>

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
    if (GetCount() >= MaxEntries) {
      skipped << QCoreApplication::translate("CFxUIImpl", "line %1: more than %2 dockable windows; the rest is skipped")
                     .arg(e.lineNumber())
                     .arg(MaxEntries);
      return;
    }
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
