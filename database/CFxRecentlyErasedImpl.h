#pragma once
// CFxRecentlyErasedImpl: remembers the objects that the last successful erasing command of
// its drawing erased, for the undelete command. It hears the editor's command notifications
// and its database's erase notifications; commands running in another drawing never touch
// its lists.
#include "CFxDatabaseReactor.h"
#include "CFxRecentlyErased.h"
#include "OdStaticRxObject.h"

#include <memory>
#include <vector>

class CFxDatabase;
class OdDbDatabase;

class CFxRecentlyErasedImpl : public CFxRecentlyErased
{
public:
  CFxRecentlyErasedImpl();
  ~CFxRecentlyErasedImpl() override;
  CFxRecentlyErasedImpl(const CFxRecentlyErasedImpl&) = delete;
  CFxRecentlyErasedImpl& operator=(const CFxRecentlyErasedImpl&) = delete;

  // Attaches to the database (its erase notifications) and to the editor (the command ones).
  void Attach(CFxDatabase* db);

  std::vector<OdDbObjectId>& GetErasedObjects() override { return m_erased; }
  void SetCollecting(bool collecting) override { m_collecting = collecting; }

  // A command notification: the command's global name and the drawing it runs in.
  void OnCommand(const OdString& globalName, const OdDbDatabase* commandDb, bool starting, bool succeeded);
  // An erase notification of a database.
  void OnObjectErased(const OdDbDatabase* db, const OdDbObjectId& id, bool erased);
  // An object of a database left it (undo of the step that made it): it leaves both lists.
  void OnObjectUnAppended(const OdDbDatabase* db, const OdDbObjectId& id);

  const std::vector<OdDbObjectId>& collected() const { return m_collected; }
  bool isCollecting() const { return m_collecting; }

private:
  struct Reactors;

  std::vector<OdDbObjectId> m_erased;
  std::vector<OdDbObjectId> m_collected;
  bool m_collecting = false;
  CFxDatabase* m_db = nullptr;
  std::unique_ptr<Reactors> m_reactors;
};
