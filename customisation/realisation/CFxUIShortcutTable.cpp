#include "CFxUIShortcutTable.h"

#include "CFxShortcut.h"
#include "CFxUIContextImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIAcceleratorImpl.h"

#include <algorithm>

CFxUIShortcutTable::CFxUIShortcutTable()
{
  if (!CFxUIAcceleratorImpl::GetObserver())
    CFxUIAcceleratorImpl::SetObserver(this);
}

CFxUIShortcutTable::~CFxUIShortcutTable()
{
  Clear();
  if (CFxUIAcceleratorImpl::GetObserver() == this)
    CFxUIAcceleratorImpl::SetObserver(nullptr);
}

void CFxUIShortcutTable::AddHost(QWidget* host)
{
  if (!host || std::any_of(m_hosts.begin(), m_hosts.end(), [host](const auto& h) { return h == host; }))
    return;
  std::erase_if(m_hosts, [](const auto& h) { return h.isNull(); });
  for (auto it = m_byKey.begin(); it != m_byKey.end();)
    it = std::any_of(m_hosts.begin(), m_hosts.end(), [&](const auto& h) { return h.data() == it->first; })
             ? std::next(it) : m_byKey.erase(it);
  m_hosts.emplace_back(host);
}

void CFxUIShortcutTable::Rebuild(const std::vector<CFxUIAcceleratorImpl*>& accelerators)
{
  Clear();
  for (CFxUIAcceleratorImpl* accelerator : accelerators)
    Install(accelerator);
}

void CFxUIShortcutTable::Install(CFxUIAcceleratorImpl* accelerator)
{
  if (!accelerator)
    return;
  Remove(accelerator);
  // Tracked from now on, also without a key, so that a key set later is realised.
  std::vector<QPointer<CFxShortcut>>& mine = m_shortcuts[accelerator];
  const QKeySequence key = accelerator->GetKeySequence();
  // A key whose command is not registered is left to the windows rather than swallowed.
  const CFxUIItemDefinitionImpl* definition = accelerator->GetDefinition();
  if (accelerator->IsObsolete() || key.isEmpty() || !definition
      || !CFxUIContextImpl::CommandExists(definition->GetCommand()))
    return;
  const QString name = key.toString(QKeySequence::PortableText);
  for (const QPointer<QWidget>& host : m_hosts) {
    if (!host)
      continue;
    // The key moves to this accelerator: another accelerator's shortcut of it goes. Found by
    // key in the host's index, not among all the host's children, so that loading many
    // shortcuts costs time in proportion to their number.
    QPointer<CFxShortcut>& holder = m_byKey[host.data()][name];
    delete holder.data();
    holder = new CFxShortcut(accelerator, host);
    mine.emplace_back(holder);
  }
}

void CFxUIShortcutTable::Remove(CFxUIAcceleratorImpl* accelerator)
{
  auto it = m_shortcuts.find(accelerator);
  if (it == m_shortcuts.end())
    return;
  for (QPointer<CFxShortcut>& shortcut : it->second)
    delete shortcut.data();
  m_shortcuts.erase(it);
}

void CFxUIShortcutTable::Clear()
{
  for (auto& [accelerator, shortcuts] : m_shortcuts)
    for (QPointer<CFxShortcut>& shortcut : shortcuts)
      delete shortcut.data();
  m_shortcuts.clear();
  m_byKey.clear();
}

std::vector<CFxShortcut*> CFxUIShortcutTable::GetShortcuts(const CFxUIAcceleratorImpl* accelerator) const
{
  std::vector<CFxShortcut*> out;
  auto it = m_shortcuts.find(accelerator);
  if (it != m_shortcuts.end())
    for (const QPointer<CFxShortcut>& shortcut : it->second)
      if (shortcut)
        out.push_back(shortcut);
  return out;
}

void CFxUIShortcutTable::AcceleratorKeyChanged(CFxUIAcceleratorImpl* accelerator)
{
  // Only accelerators of a group are realised; one being read is realised when its group is.
  if (accelerator->GetGroup() && m_shortcuts.count(accelerator))
    Install(accelerator);
}

void CFxUIShortcutTable::AcceleratorGone(CFxUIAcceleratorImpl* accelerator)
{
  Remove(accelerator);
}
