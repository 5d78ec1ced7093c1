/*
 * Turns the reactor's notices into signals of the application object. The reactor calls back with
 * a kind and a text, the proxy maps the kind to a signal name, and the source object emits it.
 */
#include "CFxAcadApplicationEvents.h"

#include "CFxAutomationObject.h"

namespace {
// A kind without a case here yields null, so a new kind needs its own name.
const char* signalName(CFxAutomationEventsReactor::Kind kind)
{
  switch (kind) {
  case CFxAutomationEventsReactor::BeginSave: return "BeginSave";
  case CFxAutomationEventsReactor::EndSave: return "EndSave";
  case CFxAutomationEventsReactor::BeginOpen: return "BeginOpen";
  case CFxAutomationEventsReactor::EndOpen: return "EndOpen";
  case CFxAutomationEventsReactor::BeginCommand: return "BeginCommand";
  case CFxAutomationEventsReactor::EndCommand: return "EndCommand";
  case CFxAutomationEventsReactor::CommandCancelled: return "CommandCancelled";
  case CFxAutomationEventsReactor::CommandFailed: return "CommandFailed";
  case CFxAutomationEventsReactor::BeginLisp: return "BeginLisp";
  case CFxAutomationEventsReactor::EndLisp: return "EndLisp";
  case CFxAutomationEventsReactor::LispCancelled: return "LispCancelled";
  }
  return nullptr;
}
} // namespace

void CProxy_DAcadApplicationEvents::Fire(CFxAutomationEventsReactor::Kind kind, const OdString& text)
{
  const char* name = signalName(kind);
  // These two kinds go out with no argument and their text is dropped; BeginLisp, for one, carries
  // its text.
  if (kind == CFxAutomationEventsReactor::EndLisp || kind == CFxAutomationEventsReactor::LispCancelled)
    m_source.Emit(name);
  else
    m_source.Emit(name, text.qstr());
}

// The callback holds this object's address, so the object must stay in place while the reactor can
// call. The command context is not passed on.
CFxAcadApplicationEvents::CFxAcadApplicationEvents(CFxAutomationObject& source)
    : m_proxy(source)
    , m_reactor([this](CFxAutomationEventsReactor::Kind kind, const OdString& text, OdEdCommandContext*) {
      m_proxy.Fire(kind, text);
    })
{
}
