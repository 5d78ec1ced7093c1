/*
 * Keeps the engine's reactors and sends each event to them. Adding, removing or narrowing a
 * reactor changes the lists under the lock and then builds a fresh immutable snapshot; an event
 * takes the current snapshot and walks it, so registration pays for the casts and name tables and
 * events do not. The fire_ methods differ only in the walker they use: all reactors, editor
 * reactors, hearers of one variable, or LISP reactors, whose list is copied for each event
 * instead. Command events bypass these lists and go to the command stack.
 */
#include "OdEditorImpl.h"
#include <algorithm>
#include "OdEdCommandStack.h"
#include "OdRxDictionary.h"
#include "OdRxSystemRegistry.h"
#include "OdRxRegistryEntryCache.h"
#include "OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEventReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEditorReactor, OdRxEventReactor)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdLispEngineReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEvent, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEditor, OdRxEvent)
ODRX_CONS_DEFINE_MEMBERS(OdEditorImpl, OdEditor)

OdRxEventPtr odrxEvent()
{
  OdRxObjectPtr obj = odrxSysRegistry()->getAt(ODRX_EVENT_KEY);
  // An entry that is not an OdRxEvent gives a null pointer here, so callers must test the result.
  return OdRxEventPtr(dynamic_cast<OdRxEvent*>(obj.get()));
}

OdEditor* odedEditor()
{
  // Asked for by every variable change and command event: each thread keeps what it found
  // until a dictionary changes.
  thread_local OdRxRegistryEntryCache<OdEditor> editor;
  return editor.get(ODED_EDITOR_KEY);
}

OdEditorImpl::OdEditorImpl() = default;
OdEditorImpl::~OdEditorImpl() = default;

void OdEditorImpl::addReactor(OdRxEventReactor* reactor)
{
  if (!reactor)
    return;
  QMutexLocker lock(&m_mutex);
  // Adding a registered reactor again changes nothing: it keeps its place, is called once per
  // event, and one removal is enough to drop it.
  if (!m_reactors.contains(OdRxEventReactorPtr(reactor))) {
    m_reactors.append(OdRxEventReactorPtr(reactor));
    renewSnapshot();
  }
}

void OdEditorImpl::addReactor(OdRxEventReactor* reactor, const QStringList& sysVarNames)
{
  if (!reactor)
    return;
  // Held over both steps, so no event from another thread can reach the reactor before its names
  // are set. The nested calls lock again, which the recursive mutex allows.
  QMutexLocker lock(&m_mutex);
  addReactor(reactor);
  setSysVarsHeard(reactor, sysVarNames);
}

// No value and an empty list are opposites: std::nullopt drops the restriction, so the reactor
// hears every variable, while an empty list leaves it hearing none. Other events are not affected
// by either.
void OdEditorImpl::setSysVarsHeard(OdRxEventReactor* reactor, std::optional<QStringList> sysVarNames)
{
  QMutexLocker lock(&m_mutex);
  if (!reactor || !m_reactors.contains(OdRxEventReactorPtr(reactor)))
    return;
  auto it = std::find_if(m_sysVarsHeard.begin(), m_sysVarsHeard.end(),
                         [&](const auto& entry) { return entry.first == reactor; });
  if (!sysVarNames) {
    if (it == m_sysVarsHeard.end())
      return;
    m_sysVarsHeard.erase(it);
  } else if (it == m_sysVarsHeard.end()) {
    m_sysVarsHeard.emplace_back(reactor, std::move(*sysVarNames));
  } else {
    it->second = std::move(*sysVarNames);
  }
  renewSnapshot();
}

std::optional<QStringList> OdEditorImpl::sysVarsHeard(const OdRxEventReactor* reactor) const
{
  QMutexLocker lock(&m_mutex);
  for (const auto& entry : m_sysVarsHeard)
    if (entry.first == reactor)
      return entry.second;
  return std::nullopt;
}

// Call only on an entry whose sysVars holds a value, since it is dereferenced unchecked. The size
// test comes first to spare the costlier case-blind comparison.
bool OdEditorImpl::Registered::named(const OdString& name) const
{
  const QString& text = name.qstr();
  for (const QString& heard : *sysVars)
    if (heard.size() == text.size() && heard.compare(text, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The caller must hold m_mutex and call this after every change to m_reactors or m_sysVarsHeard;
// until then events go by the old lists. New lists are built rather than the old ones edited,
// because an event further up the call stack may be walking them.
void OdEditorImpl::renewSnapshot()
{
  auto lists = std::make_shared<Lists>();
  std::vector<Registered>& list = lists->all;
  list.reserve(m_reactors.size());
  for (const OdRxEventReactorPtr& r : m_reactors) {
    // The cast is done once here; a reactor that is no OdEditorReactor gets a null editor and is
    // passed over by editor events.
    Registered entry{ r, dynamic_cast<OdEditorReactor*>(r.get()), std::nullopt };
    for (const auto& heard : m_sysVarsHeard)
      if (heard.first == r.get()) {
        entry.sysVars = heard.second;
        // A name of 10 characters such as LASTPROMPT sets bit 10. Names of 63 characters or more
        // share bit 63, which keeps the shift within the 64 bits. An empty list leaves lengths at
        // 0, and the reactor is then left out of the variable hearers below.
        for (const QString& name : heard.second)
          entry.lengths |= quint64(1) << qMin<qsizetype>(name.size(), 63);
      }
    list.push_back(std::move(entry));
  }
  // Made once the entries stand: each hearer points at its entry.
  for (const Registered& entry : list)
    if (entry.editor && (!entry.sysVars || entry.lengths))
      lists->sysVars.push_back({ entry.editor, &entry, entry.sysVars ? entry.lengths : ~quint64(0) });
  // Events under way hold their own reference to the old lists, which live until the last of them
  // ends. The changed pointer also tells those events that they must look each remaining reactor
  // up again.
  m_snapshot = std::move(lists);
}

void OdEditorImpl::removeReactor(OdRxEventReactor* reactor)
{
  OdRxEventReactorPtr keep; // released after the lock is left
  QMutexLocker lock(&m_mutex);
  for (unsigned i = 0; i < m_reactors.size(); ++i) {
    if (m_reactors[i].get() == reactor) {
      // The list may hold the last counted reference, and renewSnapshot drops the old snapshot's
      // one too. This copy keeps the reactor alive past both, so its destructor does not run in
      // the middle of the update.
      keep = m_reactors[i];
      m_reactors.removeAt(i);
      // These entries hold plain pointers. One left behind could match a later reactor created at
      // the same address and restrict it to the wrong variables.
      std::erase_if(m_sysVarsHeard, [&](const auto& entry) { return entry.first == reactor; });
      renewSnapshot();
      break;
    }
  }
}

void OdEditorImpl::addLispEngineReactor(OdEdLispEngineReactor* reactor)
{
  if (!reactor)
    return;
  QMutexLocker lock(&m_mutex);
  if (!m_lispReactors.contains(OdEdLispEngineReactorPtr(reactor)))
    m_lispReactors.append(OdEdLispEngineReactorPtr(reactor));
}

void OdEditorImpl::removeLispEngineReactor(OdEdLispEngineReactor* reactor)
{
  // Declared before the lock, so it is destroyed after it: a last release happens once the list is
  // consistent and this call's lock is given up.
  OdEdLispEngineReactorPtr keep;
  QMutexLocker lock(&m_mutex);
  for (unsigned i = 0; i < m_lispReactors.size(); ++i) {
    if (m_lispReactors[i].get() == reactor) {
      keep = m_lispReactors[i];
      m_lispReactors.removeAt(i);
      break;
    }
  }
}

OdArray<OdRxEventReactorPtr> OdEditorImpl::reactors() const
{
  QMutexLocker lock(&m_mutex);
  return m_reactors;
}

OdArray<OdEdLispEngineReactorPtr> OdEditorImpl::lispEngineReactors() const
{
  QMutexLocker lock(&m_mutex);
  return m_lispReactors;
}

void OdEditorImpl::copyReactorsFrom(const OdEditorImpl* other)
{
  if (!other || other == this)
    return;
  // Both lists are copied out first, so the other editor's lock is free again before this one's is
  // taken and the two are not held together here.
  const OdArray<OdRxEventReactorPtr> r = other->reactors();
  const OdArray<OdEdLispEngineReactorPtr> l = other->lispEngineReactors();
  for (const auto& p : r) {
    addReactor(p.get());
    if (std::optional<QStringList> names = other->sysVarsHeard(p.get()))
      setSysVarsHeard(p.get(), std::move(names));
  }
  for (const auto& p : l)
    addLispEngineReactor(p.get());
}

void OdEditorImpl::removeAllReactors()
{
  // Declared ahead of the lock so that the swapped-out reactors are released after it. A
  // destructor that calls back into the editor then finds the lists already empty.
  OdArray<OdRxEventReactorPtr> r;
  OdArray<OdEdLispEngineReactorPtr> l;
  QMutexLocker lock(&m_mutex);
  std::swap(r, m_reactors);
  std::swap(l, m_lispReactors);
  m_sysVarsHeard.clear();
  renewSnapshot();
}

bool OdEditorImpl::stillRegistered(const Snapshot& taken, const OdRxEventReactor* reactor) const
{
  // A reactor removed by an earlier one of this event hears no more of it. While the list
  // taken is the current one, every reactor on it is registered: callers ask that first.
  if (m_snapshot == taken)
    return true;
  // Reached only when the lists changed during the event. The search is by address in the current
  // list, so a reactor removed and added again before its turn still counts as registered.
  for (unsigned i = 0; i < m_reactors.size(); ++i)
    if (m_reactors[i].get() == reactor)
      return true;
  return false;
}

template <class F>
void OdEditorImpl::fireRegistered(F f)
{
  // Held for the whole fan-out: other threads wait to register or fire until the last handler
  // returns, while handlers on this thread can re-enter.
  QMutexLocker lock(&m_mutex);
  // The counted copy keeps the lists and their reactors alive even if a handler removes them. It
  // is null until the first registration.
  const Snapshot snapshot = m_snapshot;
  if (!snapshot)
    return;
  // With A, B and C registered, if A's handler removes B and adds D, the pointers differ from then
  // on: B is not found and is skipped, C is found and called, and D is not in this snapshot.
  for (const Registered& r : snapshot->all)
    if (m_snapshot == snapshot || stillRegistered(snapshot, r.reactor.get()))
      f(r);
}

template <class F>
void OdEditorImpl::fireSysVar(const OdString& name, F f)
{
  QMutexLocker lock(&m_mutex);
  const Snapshot snapshot = m_snapshot;
  if (!snapshot)
    return;
  // The same mapping as in renewSnapshot, and the two must stay alike or hearers would be missed.
  // LASTPROMPT gives bit 10; a reactor that named only CLAYER has bit 6, so the AND is 0 and it is
  // skipped without comparing text. A shared bit is only a hint, and named() decides.
  const quint64 length = quint64(1) << qMin<qsizetype>(name.getLength(), 63);
  for (const SysVarHearer& h : snapshot->sysVars) {
    // Most reactors hear every variable, and most names differ in length from those a
    // reactor asks for: neither compares a text.
    if (!(h.lengths & length) || (h.entry->sysVars && !h.entry->named(name)))
      continue;
    if (m_snapshot == snapshot || stillRegistered(snapshot, h.entry->reactor.get()))
      f(h.editor);
  }
}

template <class F>
void OdEditorImpl::fireEvent(F f)
{
  fireRegistered([&](const Registered& r) { f(r.reactor.get()); });
}

template <class F>
void OdEditorImpl::fireEditorEvent(F f)
{
  fireRegistered([&](const Registered& r) {
    if (r.editor)
      f(r.editor);
  });
}

// LISP reactors have no prepared snapshot: the list is copied, and each reactor is looked up in
// the current list just before its call, so removals made by earlier handlers count.
template <class F>
void OdEditorImpl::fireLispEvent(F f)
{
  QMutexLocker lock(&m_mutex);
  const OdArray<OdEdLispEngineReactorPtr> snapshot = m_lispReactors;
  for (const OdEdLispEngineReactorPtr& r : snapshot) {
    bool registered = false;
    for (const OdEdLispEngineReactorPtr& cur : m_lispReactors)
      if (cur.get() == r.get()) {
        registered = true;
        break;
      }
    if (registered)
      f(r.get());
  }
}

void OdEditorImpl::fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName)
{
  // Capturing by reference is sound throughout these methods, because the walker runs the lambda
  // before it returns and does not store it.
  fireEvent([&](OdRxEventReactor* r) { r->dwgFileOpened(db, fileName); });
}
void OdEditorImpl::fire_initialDwgFileOpenComplete(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->initialDwgFileOpenComplete(db); });
}
void OdEditorImpl::fire_databaseConstructed(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->databaseConstructed(db); });
}
void OdEditorImpl::fire_databaseToBeDestroyed(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->databaseToBeDestroyed(db); });
}
void OdEditorImpl::fire_beginSave(OdDbDatabase* db, const OdString& intendedName)
{
  fireEvent([&](OdRxEventReactor* r) { r->beginSave(db, intendedName); });
}
void OdEditorImpl::fire_saveComplete(OdDbDatabase* db, const OdString& actualName)
{
  fireEvent([&](OdRxEventReactor* r) { r->saveComplete(db, actualName); });
}
void OdEditorImpl::fire_abortSave(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->abortSave(db); });
}
void OdEditorImpl::fire_beginDxfIn(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->beginDxfIn(db); });
}
void OdEditorImpl::fire_abortDxfIn(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->abortDxfIn(db); });
}
void OdEditorImpl::fire_dxfInComplete(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->dxfInComplete(db); });
}
void OdEditorImpl::fire_beginDxfOut(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->beginDxfOut(db); });
}
void OdEditorImpl::fire_abortDxfOut(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->abortDxfOut(db); });
}
void OdEditorImpl::fire_dxfOutComplete(OdDbDatabase* db)
{
  fireEvent([&](OdRxEventReactor* r) { r->dxfOutComplete(db); });
}
void OdEditorImpl::fire_beginInsert(OdDbDatabase* toDb, const OdString& blockName, OdDbDatabase* fromDb)
{
  fireEvent([&](OdRxEventReactor* r) { r->beginInsert(toDb, blockName, fromDb); });
}
void OdEditorImpl::fire_endInsert(OdDbDatabase* toDb)
{
  fireEvent([&](OdRxEventReactor* r) { r->endInsert(toDb); });
}
void OdEditorImpl::fire_abortInsert(OdDbDatabase* toDb)
{
  fireEvent([&](OdRxEventReactor* r) { r->abortInsert(toDb); });
}
void OdEditorImpl::fire_beginDeepClone(OdDbDatabase* toDb, OdDbIdMapping& idMap)
{
  fireEvent([&](OdRxEventReactor* r) { r->beginDeepClone(toDb, idMap); });
}
void OdEditorImpl::fire_endDeepClone(OdDbIdMapping& idMap)
{
  fireEvent([&](OdRxEventReactor* r) { r->endDeepClone(idMap); });
}
void OdEditorImpl::fire_abortDeepClone(OdDbIdMapping& idMap)
{
  fireEvent([&](OdRxEventReactor* r) { r->abortDeepClone(idMap); });
}

void OdEditorImpl::fire_beginDwgOpen(const OdString& fileName)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->beginDwgOpen(fileName); });
}
void OdEditorImpl::fire_endDwgOpen(const OdString& fileName)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->endDwgOpen(fileName); });
}
void OdEditorImpl::fire_beginClose(OdDbDatabase* db)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->beginClose(db); });
}
void OdEditorImpl::fire_beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->beginAttach(toDb, fileName, fromDb); });
}
void OdEditorImpl::fire_otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->otherAttach(toDb, fromDb); });
}
void OdEditorImpl::fire_abortAttach(OdDbDatabase* fromDb)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->abortAttach(fromDb); });
}
void OdEditorImpl::fire_endAttach(OdDbDatabase* toDb)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->endAttach(toDb); });
}
void OdEditorImpl::fire_redirected(const OdDbObjectId& newId, const OdDbObjectId& oldId)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->redirected(newId, oldId); });
}
void OdEditorImpl::fire_sysVarWillChange(OdDbDatabase* db, const OdString& name)
{
  // Both variable notices go through the name filter, so a reactor with a name list gets the two
  // for the same variables.
  fireSysVar(name, [&](OdEditorReactor* r) { r->sysVarWillChange(db, name); });
}
void OdEditorImpl::fire_sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  fireSysVar(name, [&](OdEditorReactor* r) { r->sysVarChanged(db, name); });
}
void OdEditorImpl::fire_pickfirstModified()
{
  fireEditorEvent([&](OdEditorReactor* r) { r->pickfirstModified(); });
}
void OdEditorImpl::fire_layoutSwitched(const OdString& newLayoutName)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->layoutSwitched(newLayoutName); });
}

void OdEditorImpl::fire_modelessOperationWillStart(const OdString& contextStr)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->modelessOperationWillStart(contextStr); });
}
void OdEditorImpl::fire_modelessOperationEnded(const OdString& contextStr)
{
  fireEditorEvent([&](OdEditorReactor* r) { r->modelessOperationEnded(contextStr); });
}

void OdEditorImpl::fire_lispWillStart(OdEdCommandContext* context, const OdString& firstLine)
{
  fireLispEvent([&](OdEdLispEngineReactor* r) { r->lispWillStart(context, firstLine); });
}
void OdEditorImpl::fire_lispEnded(OdEdCommandContext* context)
{
  fireLispEvent([&](OdEdLispEngineReactor* r) { r->lispEnded(context); });
}
void OdEditorImpl::fire_lispCancelled(OdEdCommandContext* context)
{
  fireLispEvent([&](OdEdLispEngineReactor* r) { r->lispCancelled(context); });
}

void OdEditorImpl::fire_commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  // Reactors added to this editor are not called for command events; they must be registered with
  // the command stack, which has to exist by now.
  odedRegCmds()->fire_commandWillStart(command, context);
}
void OdEditorImpl::fire_commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  odedRegCmds()->fire_commandEnded(command, context);
}
void OdEditorImpl::fire_commandCancelled(OdEdCommand* command, OdEdCommandContext* context)
{
  odedRegCmds()->fire_commandCancelled(command, context);
}
void OdEditorImpl::fire_commandFailed(OdEdCommand* command, OdEdCommandContext* context)
{
  odedRegCmds()->fire_commandFailed(command, context);
}
