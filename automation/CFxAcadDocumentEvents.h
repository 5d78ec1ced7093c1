#pragma once
// CFxAcadDocumentEvents: a document object's events. Commands that run in the document's own
// drawing reach its listeners as BeginCommand and one of EndCommand, CommandCancelled and
// CommandFailed; BeginSave and EndSave come from the document's SaveAs only.
#include "CFxAutomationEventsReactor.h"

#include <functional>

class CFxAutomationObject;
class CFxDocument;

// The firing functions of the document's events.
class CProxy_DAcadDocumentEvents
{
public:
  explicit CProxy_DAcadDocumentEvents(CFxAutomationObject& source) : m_source(source) {}
  void Fire_BeginSave(const QString& fileName);
  void Fire_EndSave(const QString& fileName);
  void Fire_BeginCommand(const QString& commandName);
  void Fire_EndCommand(const QString& commandName);
  void Fire_CommandCancelled(const QString& commandName);
  void Fire_CommandFailed(const QString& commandName);

private:
  CFxAutomationObject& m_source;
};

class CFxAcadDocumentEvents
{
public:
  // document gives the document the object stands for now (null while detached).
  CFxAcadDocumentEvents(CFxAutomationObject& source, std::function<CFxDocument*()> document);
  void Attach() { m_reactor.Attach(); }
  void Detach() { m_reactor.Detach(); }
  CProxy_DAcadDocumentEvents& Proxy() { return m_proxy; }

private:
  CProxy_DAcadDocumentEvents m_proxy;
  std::function<CFxDocument*()> m_document;
  // Commands begun and announced, not yet ended: an end is announced only for a begin that
  // was (the object may be made while a command runs).
  int m_open = 0;
  CFxAutomationEventsReactor m_reactor;
};
