#pragma once
// CFxUIShortcutTable: the keyboard shortcuts that realise the accelerators on the shortcut
// hosts (the main window and the windows added later). Shortcuts are kept per accelerator:
// a new key replaces that accelerator's old shortcuts; removing or freeing an accelerator
// deletes only its own; an accelerator whose key is empty, that is obsolete or whose command
// is not registered gets none.
// When two accelerators take one key, the one set last keeps it. A window takes at most
// kMaxKeys keys; the keys past them, in key order, are reported and left out.
#include "model/CFxUIAcceleratorObserver.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

class CFxShortcut;

class CFxUIShortcutTable : public CFxUIAcceleratorObserver
{
public:
  CFxUIShortcutTable();
  ~CFxUIShortcutTable() override;
  CFxUIShortcutTable(const CFxUIShortcutTable&) = delete;
  CFxUIShortcutTable& operator=(const CFxUIShortcutTable&) = delete;

  // A window on which the shortcuts work from now on (once per window).
  void AddHost(QWidget* host);
  // Drops every shortcut and makes them again for the accelerators, in order.
  void Rebuild(const std::vector<CFxUIAcceleratorImpl*>& accelerators);
  // Makes (again) the shortcuts of one accelerator.
  void Install(CFxUIAcceleratorImpl* accelerator);
  // Deletes the shortcuts of one accelerator, and only those.
  void Remove(CFxUIAcceleratorImpl* accelerator);
  void Clear();
  // The live shortcuts of an accelerator.
  std::vector<CFxShortcut*> GetShortcuts(const CFxUIAcceleratorImpl* accelerator) const;

  static constexpr int kMaxKeys = 20000;

  // The main window's built-in function keys F2 to F11 (plain QShortcuts of the host named by
  // their key) give way on a host where an accelerator holds their key, since two shortcuts of
  // one key on one window would both be ambiguous and neither would run; they work again when
  // the accelerator goes.
  void SyncBuiltInKeys();

  void AcceleratorKeyChanged(CFxUIAcceleratorImpl* accelerator) override;
  void AcceleratorGone(CFxUIAcceleratorImpl* accelerator) override;

private:
  static bool IsRealised(const CFxUIAcceleratorImpl* accelerator);
  void Make(CFxUIAcceleratorImpl* accelerator, QWidget* host, const QString& name);

  std::vector<QPointer<QWidget>> m_hosts;
  // Every shortcut made, in the order made (deleted ones read as null).
  std::vector<QPointer<CFxShortcut>> m_made;
  size_t m_pruneAt = 64;
  std::map<const CFxUIAcceleratorImpl*, std::vector<QPointer<CFxShortcut>>> m_shortcuts;
  // Per host, the shortcut that holds each key (portable text).
  std::map<const QWidget*, QHash<QString, QPointer<CFxShortcut>>> m_byKey;
};
