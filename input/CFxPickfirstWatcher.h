#pragma once
// CFxPickfirstWatcher: tells a document's pickfirst set when one of the drawing's entities was
// erased or changed (CFxSelectionSet::OnObjectRemoved, OnObjectModified), so that the set and
// its grips never show an erased entity or a stale grip. It watches the drawing the document
// has, and follows the document when it gets another one.
#include "CFxDocumentManagerReactor.h"
#include "OdDbDatabaseReactor.h"
#include "OdStaticRxObject.h"

class CFxDocument;
class CFxSelectionSet;

class CFxPickfirstWatcher : public CFxDocumentManagerReactor
{
public:
  CFxPickfirstWatcher(CFxDocument* document, CFxSelectionSet& set);
  ~CFxPickfirstWatcher() override;
  CFxPickfirstWatcher(const CFxPickfirstWatcher&) = delete;
  CFxPickfirstWatcher& operator=(const CFxPickfirstWatcher&) = delete;

  void DatabaseAttached(CFxDocument* document) override;
  void DatabaseDetached(CFxDocument* document) override;
  // The drawing watched now (null when none).
  OdDbDatabase* Watched() const { return m_db; }

private:
  class Reactor : public OdDbDatabaseReactor
  {
  public:
    explicit Reactor(CFxPickfirstWatcher& owner) : m_owner(owner) {}
    void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override;
    void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
    void goodbye(const OdDbDatabase* db) override;

  private:
    CFxPickfirstWatcher& m_owner;
  };
  void Watch(OdDbDatabase* db);

  CFxDocument* m_document;
  CFxSelectionSet& m_set;
  OdStaticRxObject<Reactor> m_reactor{ *this };
  OdDbDatabase* m_db = nullptr;
};
