#pragma once
// CFxDefinitionAction: the action of a menu entry or accelerator made from a command
// definition. It keeps what it runs (a copy of the definition's identifier and macro), so it
// never refers to a definition that a reload has freed, and it runs it when triggered.
#include "CFxUIContextImpl.h"

#include <QAction>

class CFxUIItemDefinitionImpl;

class CFxDefinitionAction : public QAction
{
  Q_OBJECT
public:
  // The action shows the definition's small (else large) icon, its name as tool tip and its
  // description as status tip, and follows the enable rules of undo and redo.
  CFxDefinitionAction(const CFxUIItemDefinitionImpl& definition, QObject* parent);
  // Runs command in place of the definition's macro (the repeat entry's last command).
  void SetCommand(const QString& command) { m_request.command = command; }
  const CFxUIContextImpl::Request& GetRequest() const { return m_request; }
  // A queued action runs its macro once control is back in the event loop, not inside the
  // trigger: a context menu is deleted once it closes, and a command that waits for input
  // inside the trigger would return into the deleted menu.
  void SetQueued(bool queued) { m_queued = queued; }

  // Undo and redo need a drawing with undo (redo) records in which no command runs.
  static bool IsEnabledByRule(const QString& id);

private:
  void OnTriggered();

  CFxUIContextImpl::Request m_request;
  bool m_queued = false;
};
