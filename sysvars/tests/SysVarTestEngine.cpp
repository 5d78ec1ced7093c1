#include "SysVarTestEngine.h"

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
class MinimalSystemServices : public OdRxSystemServices
{
public:
  OdStreamBufPtr createFile(const OdString&, Oda::FileAccessMode, Oda::FileShareMode,
                            Oda::FileCreationDisposition) override
  {
    throw OdError(eCantOpenFile);
  }
  bool accessFile(const OdString&, int) override { return false; }
  OdInt64 getFileCTime(const OdString&) override { return -1; }
  OdInt64 getFileMTime(const OdString&) override { return -1; }
  OdInt64 getFileSize(const OdString&) override { return -1; }
  OdString formatMessage(unsigned int id, va_list*) override { return OdString(QString::number(id)); }
  OdCodePageId systemCodePage() const override { return CP_ANSI_1252; }
  int numThreads() const override { return 1; }
  int numLoadThreads() const override { return 1; }
};

void ensureEngine()
{
  static OdStaticRxObject<MinimalSystemServices>* services = nullptr;
  if (!odIsInitialized())
  {
    services = new OdStaticRxObject<MinimalSystemServices>();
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
    std::memcpy(&id, bytes.constData() + r.payloadStart, 2);
    result.append({id, bytes.mid(qsizetype(r.payloadStart + 2), qsizetype(r.end - r.payloadStart - 2))});
  }
  return result;
}
} // namespace vxsysvartest
