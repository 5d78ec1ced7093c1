#include "CFxUIShortcutTable.h"

#include "CFxShortcut.h"
#include "CFxUIContextImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIAcceleratorImpl.h"

#include <QCoreApplication>
#include <QShortcut>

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
  // The last accelerator of a key holds it, so only the holders get shortcuts: reading a
  // group never makes and deletes shortcuts that another accelerator takes over later.
  QHash<QString, CFxUIAcceleratorImpl*> holders;
  for (CFxUIAcceleratorImpl* accelerator : accelerators) {
    if (!accelerator)
      continue;
    m_shortcuts[accelerator]; // tracked, also without a key, so that a key set later is realised
    if (IsRealised(accelerator))
      holders.insert(accelerator->GetKeySequence().toString(QKeySequence::PortableText), accelerator);
  }
  std::vector<std::pair<QKeySequence, CFxUIAcceleratorImpl*>> keys;
  keys.reserve(size_t(holders.size()));
  for (auto it = holders.cbegin(); it != holders.cend(); ++it)
    keys.emplace_back(it.value()->GetKeySequence(), it.value());
  // Qt keeps a window's shortcuts sorted by key: made in that order, each is appended rather
  // than inserted into the middle, and the cost stays in proportion to their number.
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (keys.size() > size_t(kMaxKeys)) {
    qWarning("%s", qPrintable(QCoreApplication::translate(
                       "CFxUIShortcutTable", "%1 keyboard shortcuts are defined; only the first %2 keys are used.")
                       .arg(keys.size()).arg(kMaxKeys)));
    keys.resize(size_t(kMaxKeys));
  }
  for (const QPointer<QWidget>& host : m_hosts)
    if (host)
      for (const auto& [key, accelerator] : keys)
        Make(accelerator, host.data(), key.toString(QKeySequence::PortableText));
  SyncBuiltInKeys();
}

bool CFxUIShortcutTable::IsRealised(const CFxUIAcceleratorImpl* accelerator)
{
  // A key whose command is not registered is left to the windows rather than swallowed.
  const CFxUIItemDefinitionImpl* definition = accelerator->GetDefinition();
  return !accelerator->IsObsolete() && !accelerator->GetKeySequence().isEmpty() && definition
         && CFxUIContextImpl::CommandExists(definition->GetMacro());
}

void CFxUIShortcutTable::Make(CFxUIAcceleratorImpl* accelerator, QWidget* host, const QString& name)
{
  // The key moves to this accelerator: another accelerator's shortcut of it goes. Found by
  // key in the host's index, not among all the host's children, so that loading many
  // shortcuts costs time in proportion to their number.
  QPointer<CFxShortcut>& holder = m_byKey[host][name];
  delete holder.data();
  holder = new CFxShortcut(accelerator, host);
  m_shortcuts[accelerator].emplace_back(holder);
  // Keys changed one by one leave deleted entries behind: dropped whenever they could make up
  // half of the list, so the list stays in proportion to the live shortcuts.
  if (m_made.size() >= m_pruneAt) {
    std::erase_if(m_made, [](const QPointer<CFxShortcut>& s) { return s.isNull(); });
    m_pruneAt = 2 * m_made.size() + 64;
  }
  m_made.emplace_back(holder);
}

void CFxUIShortcutTable::Install(CFxUIAcceleratorImpl* accelerator)
{
  if (!accelerator)
    return;
  Remove(accelerator);
  m_shortcuts[accelerator]; // tracked from now on, also without a key
  if (!IsRealised(accelerator))
    return;
  const QString name = accelerator->GetKeySequence().toString(QKeySequence::PortableText);
  for (const QPointer<QWidget>& host : m_hosts)
    if (host)
      Make(accelerator, host.data(), name);
  SyncBuiltInKeys();
}

void CFxUIShortcutTable::Remove(CFxUIAcceleratorImpl* accelerator)
{
  auto it = m_shortcuts.find(accelerator);
  if (it == m_shortcuts.end())
    return;
  for (QPointer<CFxShortcut>& shortcut : it->second)
    delete shortcut.data();
  m_shortcuts.erase(it);
  SyncBuiltInKeys();
}

void CFxUIShortcutTable::Clear()
{
  // Newest first: Qt finds a shortcut to forget by searching its registry from the end.
  for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
    delete it->data();
  m_made.clear();
  m_pruneAt = 64;
  m_shortcuts.clear();
  m_byKey.clear();
  SyncBuiltInKeys();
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

void CFxUIShortcutTable::SyncBuiltInKeys()
{
  for (const QPointer<QWidget>& host : m_hosts) {
    if (!host)
      continue;
    const auto keys = m_byKey.find(host.data());
    for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key) {
      const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
      const bool held = keys != m_byKey.end() && !keys->second.value(name).isNull();
      for (QShortcut* builtIn : host->findChildren<QShortcut*>(name, Qt::FindDirectChildrenOnly))
        if (!qobject_cast<CFxShortcut*>(builtIn))
          builtIn->setEnabled(!held);
    }
  }
}
