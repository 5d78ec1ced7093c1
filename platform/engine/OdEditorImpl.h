#pragma once
// The engine's editor. Every fire_ operation calls the event on each registered reactor
// that is still registered when its turn comes: it walks a counted copy of the reactor
// list taken when it starts, under a re-entrant lock, so a handler may add or remove
// reactors (one added is not called for that event, one removed before its turn is skipped)
// and may fire further events. An exception from a reactor ends the fan-out and passes on.
#include <QRecursiveMutex>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>
#include "OdArray.h"
#include "OdEditor.h"
#include "OdString.h"

class OdEdCommand;
class OdEdCommandContext;

class OdEditorImpl : public OdEditor
{
public:
  ODRX_DECLARE_MEMBERS(OdEditorImpl);
  OdEditorImpl();
  ~OdEditorImpl() override;

  void addReactor(OdRxEventReactor* reactor) override;
  void removeReactor(OdRxEventReactor* reactor) override;
  // Registers a reactor (as addReactor) that hears sysVarWillChange and sysVarChanged only for
  // the variables named, compared without regard to case; every other event reaches it as any
  // reactor. A reactor registered already keeps its place and hears these variables from now on.
  void addReactor(OdRxEventReactor* reactor, const QStringList& sysVarNames);
  // The variables a registered reactor hears of: the names given, or none (every variable).
  // Unregistered reactors are left alone.
  void setSysVarsHeard(OdRxEventReactor* reactor, std::optional<QStringList> sysVarNames);
  std::optional<QStringList> sysVarsHeard(const OdRxEventReactor* reactor) const;
  void addLispEngineReactor(OdEdLispEngineReactor* reactor) override;
  void removeLispEngineReactor(OdEdLispEngineReactor* reactor) override;

  // The registered reactors, oldest first.
  OdArray<OdRxEventReactorPtr> reactors() const;
  OdArray<OdEdLispEngineReactorPtr> lispEngineReactors() const;
  // Takes the reactors of another editor (when one editor replaces another), with the
  // variables each hears of.
  void copyReactorsFrom(const OdEditorImpl* other);
  void removeAllReactors();

  // OdRxEventReactor events (every reactor).
  virtual void fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName);
  virtual void fire_initialDwgFileOpenComplete(OdDbDatabase* db);
  virtual void fire_databaseConstructed(OdDbDatabase* db);
  virtual void fire_databaseToBeDestroyed(OdDbDatabase* db);
  virtual void fire_beginSave(OdDbDatabase* db, const OdString& intendedName);
  virtual void fire_saveComplete(OdDbDatabase* db, const OdString& actualName);
  virtual void fire_abortSave(OdDbDatabase* db);
  virtual void fire_beginDxfIn(OdDbDatabase* db);
  virtual void fire_abortDxfIn(OdDbDatabase* db);
  virtual void fire_dxfInComplete(OdDbDatabase* db);
  virtual void fire_beginDxfOut(OdDbDatabase* db);
  virtual void fire_abortDxfOut(OdDbDatabase* db);
  virtual void fire_dxfOutComplete(OdDbDatabase* db);
  virtual void fire_beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb);
  virtual void fire_endInsert(OdDbDatabase* toDb);
  virtual void fire_abortInsert(OdDbDatabase* toDb);
  virtual void fire_beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap);
  virtual void fire_endDeepClone(OdDbIdMapping& idMap);
  virtual void fire_abortDeepClone(OdDbIdMapping& idMap);

  // OdEditorReactor events (only the reactors that are editor reactors).
  virtual void fire_beginDwgOpen(const OdString& fileName);
  virtual void fire_endDwgOpen(const OdString& fileName);
  virtual void fire_beginClose(OdDbDatabase* db);
  virtual void fire_beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb);
  virtual void fire_otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb);
  virtual void fire_abortAttach(OdDbDatabase* fromDb);
  virtual void fire_endAttach(OdDbDatabase* toDb);
  virtual void fire_redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId);
  virtual void fire_sysVarWillChange(OdDbDatabase* db, const OdString& name);
  virtual void fire_sysVarChanged(OdDbDatabase* db, const OdString& name);
  virtual void fire_pickfirstModified();
  virtual void fire_layoutSwitched(const OdString& newLayoutName);
  virtual void fire_modelessOperationWillStart(const OdString& contextStr);
  virtual void fire_modelessOperationEnded(const OdString& contextStr);

  // LISP events.
  virtual void fire_lispWillStart(OdEdCommandContext* context, const OdString& firstLine);
  virtual void fire_lispEnded(OdEdCommandContext* context);
  virtual void fire_lispCancelled(OdEdCommandContext* context);

  // Command events, passed to the reactors of the command stack (odedRegCmds()).
  void fire_commandWillStart(OdEdCommand* command, OdEdCommandContext* context);
  void fire_commandEnded(OdEdCommand* command, OdEdCommandContext* context);
  void fire_commandCancelled(OdEdCommand* command, OdEdCommandContext* context);
  void fire_commandFailed(OdEdCommand* command, OdEdCommandContext* context);

protected:
  // Calls f on each reactor of the snapshot that is still registered.
  template <class F>
  void fireEvent(F f);
  template <class F>
  void fireEditorEvent(F f);
  template <class F>
  void fireLispEvent(F f);

  mutable QRecursiveMutex m_mutex;
  OdArray<OdRxEventReactorPtr> m_reactors;
  OdArray<OdEdLispEngineReactorPtr> m_lispReactors;

private:
  // What an event is sent to, made again only when a reactor comes or goes: every event of a
  // long script would otherwise copy the list and cast each reactor anew. A list being sent
  // to keeps its reactors alive; the editor's side of each is found once, when it is added.
  struct Registered
  {
    OdRxEventReactorPtr reactor;
    OdEditorReactor* editor = nullptr;
    // The variables it hears of; none: every variable.
    std::optional<QStringList> sysVars;
    // Bit n: a name of n characters is among them (the last bit: any longer name).
    quint64 lengths = 0;
    bool named(const OdString& name) const;
  };
  // Variable notices are the most frequent events (a script's every shown line changes
  // LASTPROMPT): they walk a dense list of the editor reactors alone, in their order, each
  // with the name lengths it hears (all bits: every variable) and its names.
  struct SysVarHearer
  {
    OdEditorReactor* editor;
    const Registered* entry;
    quint64 lengths;
  };
  struct Lists
  {
    std::vector<Registered> all;
    std::vector<SysVarHearer> sysVars;
  };
  using Snapshot = std::shared_ptr<const Lists>;
  void renewSnapshot();
  // Calls f with each entry of the snapshot that is still registered.
  template <class F>
  void fireRegistered(F f);
  template <class F>
  void fireSysVar(const OdString& name, F f);
  // A reactor of the snapshot taken is still registered when its turn comes.
  bool stillRegistered(const Snapshot& taken, const OdRxEventReactor* reactor) const;
  Snapshot m_snapshot;
  // The reactors that hear of some variables only, with those variables.
  std::vector<std::pair<OdRxEventReactor*, QStringList>> m_sysVarsHeard;
};

typedef OdSmartPtr<OdEditorImpl> OdEditorImplPtr;
