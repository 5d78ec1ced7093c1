#pragma once
// CFxAutomationEventsReactor: the engine-side half of an event source of the automation model.
// It hears the editor (drawings saved and opened), the command stack and the LISP engine, and
// hands each notification to its owner through the callbacks the owner sets. Attached to the
// editor, its LISP reactors and the command stack while Attach holds.
#include "CFxEditorReactor.h"
#include "OdStaticRxObject.h"

#include <functional>

class CFxAutomationEventsReactor : public OdStaticRxObject<CFxEditorReactor>
{
public:
  enum Kind { BeginSave, EndSave, BeginOpen, EndOpen, BeginCommand, EndCommand, CommandCancelled, CommandFailed,
              BeginLisp, EndLisp, LispCancelled };
  // The kind, the text argument (file name, command name, first line; empty when none) and
  // the command context (null for the editor's notifications).
  using Listener = std::function<void(Kind, const OdString&, OdEdCommandContext*)>;

  explicit CFxAutomationEventsReactor(Listener listener) : m_listener(std::move(listener)) {}
  ~CFxAutomationEventsReactor() override { Detach(); }

  void Attach();
  void Detach();
  bool IsAttached() const { return m_attached; }

  void beginSave(OdDbDatabase*, const OdString& name) override { m_listener(BeginSave, name, nullptr); }
  void saveComplete(OdDbDatabase*, const OdString& name) override { m_listener(EndSave, name, nullptr); }
  void beginDwgOpen(const OdString& name) override { m_listener(BeginOpen, name, nullptr); }
  void endDwgOpen(const OdString& name) override { m_listener(EndOpen, name, nullptr); }
  void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;
  void lispWillStart(OdEdCommandContext* context, const OdString& firstLine) override
  {
    m_listener(BeginLisp, firstLine, context);
  }
  void lispEnded(OdEdCommandContext* context) override { m_listener(EndLisp, OdString(), context); }
  void lispCancelled(OdEdCommandContext* context) override { m_listener(LispCancelled, OdString(), context); }

private:
  Listener m_listener;
  bool m_attached = false;
};
