#pragma once
// CKVTWrapper: the add-on programming interface object of one document (the least of it that
// the documents and the command parser call). Notifications go to the notification entries of
// the loaded add-on applications, database events to the add-on database hooks. This build
// loads no add-on library (their records fail to load), so only entries and hooks registered
// here (by the program's own listeners and by tests) hear anything.
#include "CFxAPI.h"
#include "CFxListenerList.h"

class CKVTWrapper : public CFxAPI
{
public:
  // An add-on application's notification entry: the code and the value chain (null for none).
  using ApplicationEntry = std::function<void(int code, const OdResBuf* value)>;
  // An add-on database hook: the event (4 appended, 1 modified, 2 erased) and the object.
  using DatabaseHook = std::function<void(int event, const OdDbObjectId& id)>;

  static int AddApplication(ApplicationEntry entry);
  static void RemoveApplication(int id);
  static int AddDatabaseHook(DatabaseHook hook);
  static void RemoveDatabaseHook(int id);
  // Installs the maker, so that every document made from now on has an object.
  static void Install();
  static void Uninstall();

  void SetDocument(CFxDocument* document) override { m_document = document; }
  CFxDocument* GetDocument() const override { return m_document; }
  int NotifyApplications(int code, const CFxString* text) override;
  int NotifyApplicationsShort(int code, OdInt16 value) override;
  // Runs the database hooks with the event and the object.
  void FireDatabaseHooks(int event, const OdDbObjectId& id) override;
  void SetLastEntity(const OdDbObjectId& id) override { m_lastEntity = id; }
  OdDbObjectId GetLastEntity() const override { return m_lastEntity; }

private:
  CFxDocument* m_document = nullptr;
  OdDbObjectId m_lastEntity;
};
