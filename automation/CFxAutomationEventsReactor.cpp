/*
 * Registers one reactor with the editor, its LISP engine and the command stack, and passes what it
 * hears to a single listener as a kind, a text and a context. Attach and Detach are paired through
 * m_attached. The listener is called without a test, so it must hold a callable function.
 */
#include "CFxAutomationEventsReactor.h"

#include "OdEdCommandStack.h"
#include "OdEditor.h"
#include "OdEditorImpl.h"

void CFxAutomationEventsReactor::Attach()
{
  // Keeps a repeated call from registering the reactor again.
  if (m_attached)
    return;
  if (OdEditor* editor = odedEditor()) {
    // The clients are told of no variable's change: the reactor hears of none.
    if (OdEditorImpl* impl = dynamic_cast<OdEditorImpl*>(editor))
      impl->addReactor(static_cast<OdEditorReactor*>(this), QStringList());
    else
      editor->addReactor(static_cast<OdEditorReactor*>(this));
    editor->addLispEngineReactor(this);
  }
  if (OdEdCommandStack* commands = odedRegCmds())
    commands->addReactor(this);
  m_attached = true;
}

void CFxAutomationEventsReactor::Detach()
{
  // The destructor calls Detach as well, so a call after an earlier Detach must do nothing.
  if (!m_attached)
    return;
  if (OdEditor* editor = odedEditor()) {
    editor->removeReactor(static_cast<OdEditorReactor*>(this));
    editor->removeLispEngineReactor(this);
  }
  if (OdEdCommandStack* commands = odedRegCmds())
    commands->removeReactor(this);
  m_attached = false;
}

void CFxAutomationEventsReactor::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  // A null command still reaches the listener, with an empty name.
  m_listener(BeginCommand, command ? command->localName() : OdString(), context);
}

void CFxAutomationEventsReactor::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  m_listener(EndCommand, command ? command->localName() : OdString(), context);
}

void CFxAutomationEventsReactor::commandCancelled(OdEdCommand* command, OdEdCommandContext* context)
{
  m_listener(CommandCancelled, command ? command->localName() : OdString(), context);
}

void CFxAutomationEventsReactor::commandFailed(OdEdCommand* command, OdEdCommandContext* context)
{
  m_listener(CommandFailed, command ? command->localName() : OdString(), context);
}
