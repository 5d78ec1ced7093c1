/*
 * Environment brings up the engine, registers an editor that reports to a recording reactor, makes
 * a drawing the active one and opens its undo step. What the program files in that step can be
 * read back raw through openStepRecords. On undo, TestDatabase hands the program's records to the
 * test's dispatch and all others to the engine.
 */
#include "SysVarTestEngine.h"

#include "EngineTestServices.h"
#include "OdDbUndoFiler.h"
#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "OdStaticRxObject.h"

#include <cstring>

namespace vxsysvartest
{
namespace
{
void ensureEngine()
{
  // Stays null when the engine was already initialised elsewhere; once made, the object is never
  // deleted, because the engine goes on using it.
  static OdStaticRxObject<EngineTestServices>* services = nullptr;
  if (!odIsInitialized())
  {
    services = new OdStaticRxObject<EngineTestServices>();
    odInitialize(services);
  }
}

QString entry(const char* kind, OdDbDatabase* db, const OdString& name)
{
  return QString::fromLatin1(kind) + u':' + name.qstr() + (db ? QStringLiteral(":db") : QString());
}
} // namespace

void RecordingReactor::sysVarWillChange(OdDbDatabase* db, const OdString& name)
{
  log << entry("will", db, name);
  if (hook)
    hook(true);
}

void RecordingReactor::sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  log << entry("changed", db, name);
  if (hook)
    hook(false);
}

void TestDatabase::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls)
{
  const OdUInt64 start = filer->tell();
  const int id = filer->rdInt16();
  if (id < 4096 || cls != OdDbDatabase::desc() || !dispatch)
  {
    // The read above has consumed the identifier, so the filer returns to the record's start for
    // the engine to read it whole.
    filer->seek(OdInt64(start), OdDbDwgFiler::kSeekFromStart);
    OdDbDatabase::applyPartialUndo(filer, cls);
    return;
  }
  dispatch(id, filer);
}

Environment::Environment()
{
  ensureEngine();
  db = OdRxObjectImpl<TestDatabase>::createObject();
  active = db.get();
  editor = OdRxObjectImpl<OdEditorImpl>::createObject();
  odrxSysRegistry()->putAt(ODED_EDITOR_KEY, editor.get());
  reactor = OdRxObjectImpl<RecordingReactor>::createObject();
  editor->addReactor(reactor.get());
  SetFxActiveDatabaseProvider(this);
  db->startUndoRecord();
}

Environment::~Environment()
{
  SetFxActiveDatabaseProvider(nullptr);
  editor->removeReactor(reactor.get());
  odrxSysRegistry()->remove(ODED_EDITOR_KEY);
}

QList<Environment::Record> Environment::openStepRecords()
{
  QList<Record> result;
  auto* filer = dynamic_cast<OdDbUndoFiler*>(db->undoFiler());
  if (!filer)
    return result;
  filer->finish();
  const QByteArray bytes = filer->data();
  for (const OdDbUndoFiler::Record& r : OdDbUndoFiler::records(bytes))
  {
    if (r.cls != OdDbDatabase::desc() || r.handle != 0)
      continue;
    OdInt16 id = 0;
    // The payload opens with the two-byte identifier: with payloadStart 10 and end 16, bytes 10
    // and 11 become id and the four from 12 on are kept.
    std::memcpy(&id, bytes.constData() + r.payloadStart, 2);
    result.append({id, bytes.mid(qsizetype(r.payloadStart + 2), qsizetype(r.end - r.payloadStart - 2))});
  }
  return result;
}
} // namespace vxsysvartest
