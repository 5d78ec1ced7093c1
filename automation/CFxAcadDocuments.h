#pragma once
// CFxAcadDocuments: the open drawings as a collection (interface org.vexil.Vexil.Documents).
// It keeps one document object per open document: those open when it is made, then those the
// manager tells of at DocumentCreated; each is taken down (its path gone) at
// DocumentDestroyed. Item and List follow the manager's order; Add, Open and Close make and
// close drawings through the manager.
#include "CFxAutomationObject.h"
#include "CFxDocumentManagerReactor.h"

#include <map>
#include <memory>

class CFxAcadApplication;
class CFxAcadDocument;
class CFxDocument;

class CFxAcadDocuments : public CFxAutomationObject, public CFxDocumentManagerReactor
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Documents";

  CFxAcadDocuments(CFxDBusServer* server, CFxAcadApplication* application);
  ~CFxAcadDocuments() override;

  // The document object of a document, or null.
  CFxAcadDocument* WrapperOf(CFxDocument* document) const;
  // The document whose object has this path, or null.
  CFxDocument* DocumentOf(const QString& path) const;
  CFxAcadApplication* Application() const { return m_application; }

  void DocumentCreated(CFxDocument* document) override;
  void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;

private:
  CFxAcadDocument* Required(CFxDocument* document, const QString& failure) const;

  CFxAcadApplication* m_application;
  bool m_listening = false;
  std::map<CFxDocument*, std::unique_ptr<CFxAcadDocument>> m_wrappers;
};
