#pragma once
// ChangeWatcher: notes whether a drawing changed while it lives (an object appended, changed
// or erased, a header value set), so that a command can mark the drawing as changed (DBMOD)
// for the question whether to save it.
#include <QString>

#include "OdDbDatabaseReactor.h"
#include "OdString.h"

class ChangeWatcher
{
public:
  explicit ChangeWatcher(OdDbDatabase* db);
  ~ChangeWatcher();
  ChangeWatcher(const ChangeWatcher&) = delete;
  ChangeWatcher& operator=(const ChangeWatcher&) = delete;

  bool changed() const { return m_reactor.changed; }
  // The drawing was destroyed meanwhile (its document closed while the command waited at a
  // prompt): nothing may touch it any more.
  bool gone() const { return m_reactor.gone; }
  // Marks the drawing changed when it changed and is still there.
  void markIfChanged() const;

  // Sets bit 1 of DBMOD (the drawing's objects changed) of a program drawing.
  static void markChanged(OdDbDatabase* db);
  // Clears DBMOD after the drawing was saved.
  static void markSaved(OdDbDatabase* db);

private:
  class Reactor : public OdDbDatabaseReactor
  {
  public:
    bool changed = false;
    bool gone = false;
    void goodbye(const OdDbDatabase*) override { gone = true; }
    void objectAppended(const OdDbDatabase*, const OdDbObject*) override { changed = true; }
    void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override { changed = true; }
    void objectReAppended(const OdDbDatabase*, const OdDbObject*) override { changed = true; }
    void objectModified(const OdDbDatabase*, const OdDbObject*) override { changed = true; }
    void objectErased(const OdDbDatabase*, const OdDbObject*, bool) override { changed = true; }
    // LASTPOINT follows every answered point and is no change of the drawing.
    void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override
    {
      if (name.qstr().compare(QLatin1String("LASTPOINT"), Qt::CaseInsensitive) != 0)
        changed = true;
    }
    void addRef() override {}
    void release() override {}
  };

  OdDbDatabase* m_db;
  Reactor m_reactor;
};
