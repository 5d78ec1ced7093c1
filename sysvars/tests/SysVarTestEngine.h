#pragma once
// What the variable tests need of the engine: the engine initialised with minimal system
// services, an editor with a recording reactor, and a drawing whose replay hands the program's
// records to a test dispatch. The drawing is made the active one.
#include "CFxActiveDatabaseProvider.h"
#include "OdError.h"
#include "OdDbDatabase.h"
#include "OdEditorImpl.h"

#include <QStringList>
#include <functional>

namespace vxsysvartest
{
// Records every notification as "will:NAME" / "changed:NAME" (with ":db" when a database was
// given), and calls the hook, if any, at each.
class RecordingReactor : public OdEditorReactor
{
public:
  void sysVarWillChange(OdDbDatabase* db, const OdString& name) override;
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;

  QStringList log;
  std::function<void(bool willChange)> hook;
};

// A drawing whose replay of records of the database class with an identifier from 4096 on goes
// to `dispatch`; other records go to the engine.
class TestDatabase : public OdDbDatabase
{
public:
  void applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) override;
  std::function<void(int id, OdDbDwgFiler* filer)> dispatch;
};

// Sets the engine up once per process; installs a fresh editor, reactor and active drawing.
class Environment : public CFxActiveDatabaseProvider
{
public:
  Environment();
  ~Environment() override;

  OdDbDatabase* GetActiveDatabase() override { return active; }

  // The records of the drawing's open undo step, as [identifier, bytes of the payload].
  struct Record
  {
    int id;
    QByteArray payload;
  };
  QList<Record> openStepRecords();

  OdSmartPtr<TestDatabase> db;
  OdDbDatabase* active = nullptr;
  OdSmartPtr<OdEditorImpl> editor;
  OdSmartPtr<RecordingReactor> reactor;
};
} // namespace vxsysvartest
