#pragma once
// CFxAcadApplicationEvents: the application object's events. Saves and opens of every drawing,
// the commands and the LISP runs of every document reach the application's listeners as
// signals of its interface; a command that begins is always closed by EndCommand,
// CommandCancelled or CommandFailed.
#include "CFxAutomationEventsReactor.h"

class CFxAutomationObject;

// The firing functions, one per event the application raises.
class CProxy_DAcadApplicationEvents
{
public:
  explicit CProxy_DAcadApplicationEvents(CFxAutomationObject& source) : m_source(source) {}
  void Fire(CFxAutomationEventsReactor::Kind kind, const OdString& text);

private:
  CFxAutomationObject& m_source;
};

class CFxAcadApplicationEvents
{
public:
  explicit CFxAcadApplicationEvents(CFxAutomationObject& source);
  void Attach() { m_reactor.Attach(); }
  void Detach() { m_reactor.Detach(); }
  bool IsAttached() const { return m_reactor.IsAttached(); }

private:
  CProxy_DAcadApplicationEvents m_proxy;
  CFxAutomationEventsReactor m_reactor;
};
