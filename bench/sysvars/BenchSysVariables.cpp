// Getting and setting application-level variables: the plain read of the member, the set
// operation with an unchanged value, and the full change (notifications to one reactor, the
// undo record into an open undo step of the active drawing, the store).
#include "EngineTestServices.h"
#include "CFxActiveDatabaseProvider.h"
#include "CFxString.h"
#include "CFxSysVariable.h"
#include "OdDbDatabase.h"
#include "OdDbUndoController.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"

#include <benchmark/benchmark.h>

namespace
{
class CountingReactor : public OdEditorReactor
{
public:
  void sysVarWillChange(OdDbDatabase*, const OdString&) override { ++count; }
  void sysVarChanged(OdDbDatabase*, const OdString&) override { ++count; }
  long count = 0;
};

struct World : CFxActiveDatabaseProvider
{
  World()
  {
    odInitialize(&services);
    db = OdRxObjectImpl<OdDbDatabase>::createObject();
    editor = OdRxObjectImpl<OdEditorImpl>::createObject();
    odrxSysRegistry()->putAt(ODED_EDITOR_KEY, editor.get());
    reactor = OdRxObjectImpl<CountingReactor>::createObject();
    editor->addReactor(reactor.get());
    SetFxActiveDatabaseProvider(this);
  }
  OdDbDatabase* GetActiveDatabase() override { return db.get(); }

  OdStaticRxObject<EngineTestServices> services;
  OdSmartPtr<OdDbDatabase> db;
  OdSmartPtr<OdEditorImpl> editor;
  OdSmartPtr<CountingReactor> reactor;
};

// Made once and kept to the end of the process: the engine's own statics outlive it.
World& world()
{
  static World* w = new World;
  return *w;
}

OdStaticRxObject<CFxSysVariable<4514, short>> g_pickbox;
short g_pickboxMirror = 0;
OdStaticRxObject<CFxSysVariable<4142, OdString>> g_autoName;
const CFxString kPickbox("PICKBOX");
const CFxString kAutoName("AUTONEWNAME");

void BM_GetShort(benchmark::State& state)
{
  g_pickbox.m_value = 3;
  for (auto _ : state)
  {
    short v = g_pickbox.m_value;
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetShort);

void BM_GetString(benchmark::State& state)
{
  g_autoName.m_value = OdString(u"NONAME_");
  for (auto _ : state)
  {
    OdString v = g_autoName.m_value;  // the getter returns a copy
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString);

void BM_SetUnchangedShort(benchmark::State& state)
{
  world();
  g_pickbox.m_value = 3;
  for (auto _ : state)
  {
    bool ok = CFxSysVariable<4514, short>::SetWithUndo(g_pickbox, 3, kPickbox, true, &g_pickboxMirror);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetUnchangedShort);

// Closes the undo step and begins a new one at every 4096th set, as commands do; the finished
// steps are dropped so that memory stays flat. Not timed.
void nextUndoStepEvery4096(benchmark::State& state, World& w, long sets)
{
  if ((sets & 4095) != 0)
    return;
  state.PauseTiming();
  w.db->startUndoRecord();
  w.db->undoController()->clearData();
  state.ResumeTiming();
}

// Every set changes the value: two notifications, one undo record, mirror and store, in undo
// steps of 4096 sets.
void BM_SetWithUndoShort(benchmark::State& state)
{
  World& w = world();
  w.db->startUndoRecord();
  short next = 0;
  long n = 0;
  for (auto _ : state)
  {
    next = short(next == 0 ? 1 : 0);
    CFxSysVariable<4514, short>::SetWithUndo(g_pickbox, next, kPickbox, true, &g_pickboxMirror);
    nextUndoStepEvery4096(state, w, ++n);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetWithUndoShort);

void BM_SetWithUndoString(benchmark::State& state)
{
  World& w = world();
  w.db->startUndoRecord();
  const OdString a(u"NONAME_"), b(u"DRAWING_");
  bool flip = false;
  long n = 0;
  for (auto _ : state)
  {
    flip = !flip;
    CFxSysVariable<4142, OdString>::Set(g_autoName, flip ? a : b, kAutoName, true, nullptr);
    nextUndoStepEvery4096(state, w, ++n);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetWithUndoString);

// Without an active drawing: notifications and store only.
void BM_SetWithoutDrawingShort(benchmark::State& state)
{
  world();
  SetFxActiveDatabaseProvider(nullptr);
  short next = 0;
  for (auto _ : state)
  {
    next = short(next == 0 ? 1 : 0);
    CFxSysVariable<4514, short>::SetWithUndo(g_pickbox, next, kPickbox, true, &g_pickboxMirror);
  }
  SetFxActiveDatabaseProvider(&world());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetWithoutDrawingShort);
} // namespace
