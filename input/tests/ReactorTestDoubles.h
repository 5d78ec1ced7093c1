#pragma once
// Test doubles of the reactor tests: a command of a given name and flags, and system services
// whose document manager has one active document.
#include "CFxDocumentManager.h"
#include "CFxSystemServicesFake.h"
#include "OdEdCommand.h"

namespace reactortest {

// A command whose local name is the given one and whose global name has "_" in front.
class Command : public OdEdCommand
{
public:
  Command(const char* name, OdInt32 flags = 0) : m_name(QString::fromLatin1(name)), m_flags(flags) {}
  const OdString groupName() const override { return OdString(u"TEST"); }
  const OdString globalName() const override { return OdString(QLatin1Char('_') + m_name); }
  const OdString localName() const override { return OdString(m_name); }
  OdInt32 flags() const override { return m_flags; }
  void execute(OdEdCommandContext*) override {}
  void addRef() override {}
  void release() override {}

private:
  QString m_name;
  OdInt32 m_flags;
};

class Documents : public CFxDocumentManager
{
public:
  CFxDocument* GetActiveDocument() override { return active; }
  CFxDocument* active = nullptr;
};

// Installed for the object's life; the services before it come back afterwards.
class Services : public CFxSystemServicesFake
{
public:
  explicit Services(CFxDocument* activeDocument) : m_previous(GetFxSystemServices())
  {
    documents.active = activeDocument;
    SetFxSystemServices(this);
  }
  ~Services() override { SetFxSystemServices(m_previous); }
  CFxDocumentManager* GetDocumentManager() override { return &documents; }
  Documents documents;

private:
  CFxSystemServices* m_previous;
};

}  // namespace reactortest
