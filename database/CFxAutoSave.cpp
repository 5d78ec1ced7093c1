#include "CFxAutoSave.h"

#include "CFxDatabase.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingSaver.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "OdDbDatabaseReactor.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

class CFxAutoSave::Reactor : public OdDbDatabaseReactor
{
public:
  explicit Reactor(CFxAutoSave& owner) : m_owner(owner) {}
  void objectAppended(const OdDbDatabase* db, const OdDbObject*) override { m_owner.Changed(db); }
  void objectUnAppended(const OdDbDatabase* db, const OdDbObject*) override { m_owner.Changed(db); }
  void objectReAppended(const OdDbDatabase* db, const OdDbObject*) override { m_owner.Changed(db); }
  void objectModified(const OdDbDatabase* db, const OdDbObject*) override { m_owner.Changed(db); }
  void objectErased(const OdDbDatabase* db, const OdDbObject*, bool) override { m_owner.Changed(db); }
  void goodbye(const OdDbDatabase* db) override { m_owner.Gone(db); }
  void addRef() override {}
  void release() override {}

private:
  CFxAutoSave& m_owner;
};

namespace {

qint64 variable(CFxDatabase* db, const char* name, qint64 fallback)
{
  try {
    OdResBufPtr value = db->getSysVar(OdString(name));
    if (!value.isNull())
      return value->getInt64();
  } catch (const OdError&) {
  }
  return fallback;
}

// The drawings of the open documents, in the document manager's order.
std::vector<CFxDatabase*> openDrawings()
{
  std::vector<CFxDatabase*> list;
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  const unsigned short count = documents ? documents->GetDocumentCount() : 0;
  for (unsigned short i = 0; i < count; ++i) {
    CFxDocument* document = documents->GetDocument(i);
    if (CFxDatabase* db = document ? document->GetFxDatabase() : nullptr)
      list.push_back(db);
  }
  return list;
}

// The first open drawing answers for the program's variables.
CFxDatabase* anyDrawing()
{
  const std::vector<CFxDatabase*> drawings = openDrawings();
  return drawings.empty() ? nullptr : drawings.front();
}

} // namespace

CFxAutoSave::Sources CFxAutoSave::ProgramSources()
{
  Sources s;
  s.drawings = openDrawings;
  s.minutes = [] {
    CFxDatabase* db = anyDrawing();
    return db ? int(variable(db, "SAVETIME", 10)) : 0;
  };
  s.folder = [] {
    CFxDatabase* db = anyDrawing();
    if (!db)
      return QString();
    try {
      OdResBufPtr value = db->getSysVar(OdString(u"SAVEFILEPATH"));
      return value.isNull() ? QString() : value->getString().qstr();
    } catch (const OdError&) {
      return QString();
    }
  };
  s.busy = [](CFxDatabase* db) { return variable(db, "CMDACTIVE", 0) != 0; };
  s.unsaved = [](CFxDatabase* db) { return variable(db, "DBMOD", 0) != 0; };
  return s;
}

CFxAutoSave::CFxAutoSave(Sources sources, int msPerMinute, QObject* parent)
  : QObject(parent), m_sources(std::move(sources)), m_reactor(std::make_unique<Reactor>(*this))
{
  m_timer.setInterval(msPerMinute);
  connect(&m_timer, &QTimer::timeout, this, &CFxAutoSave::Check);
  m_timer.start();
}

CFxAutoSave::~CFxAutoSave()
{
  m_timer.stop();
  // The drawings still open keep their copies: only closing a drawing gives its copy up.
  for (Drawing& d : m_drawings)
    d.db->removeReactor(m_reactor.get());
}

CFxAutoSave::Drawing& CFxAutoSave::Watch(CFxDatabase* db)
{
  auto it = m_drawings.find(db);
  if (it != m_drawings.end())
    return *it;
  Drawing d;
  d.db = db;
  d.serial = ++m_serial;
  // Changes made before the drawing was first seen count from now.
  d.changed = m_sources.unsaved(db);
  d.changedAt = m_minute;
  db->addReactor(m_reactor.get());
  return *m_drawings.insert(db, d);
}

void CFxAutoSave::Changed(const OdDbDatabase* db)
{
  auto it = m_drawings.find(db);
  if (it == m_drawings.end() || it->changed)
    return;
  it->changed = true;
  it->changedAt = m_minute;
}

void CFxAutoSave::Gone(const OdDbDatabase* db)
{
  auto it = m_drawings.find(db);
  if (it == m_drawings.end())
    return;
  if (!it->copy.isEmpty())
    QFile::remove(it->copy);
  m_drawings.erase(it);
}

QString CFxAutoSave::CopyOf(const CFxDatabase* db) const
{
  auto it = m_drawings.find(db);
  return it == m_drawings.end() ? QString() : it->copy;
}

void CFxAutoSave::Check()
{
  ++m_minute;
  const std::vector<CFxDatabase*> drawings = m_sources.drawings();
  for (CFxDatabase* db : drawings)
    Watch(db);
  const int minutes = drawings.empty() ? 0 : m_sources.minutes();
  if (minutes <= 0)
    return;
  QString folder;
  bool folderRead = false;
  for (CFxDatabase* db : drawings) {
    Drawing& d = Watch(db);
    if (!d.changed)
      continue;
    if (!m_sources.unsaved(db)) {
      // Saved since it changed: the drawing's own file holds everything, the copy is older.
      d.changed = false;
      if (!d.copy.isEmpty())
        QFile::remove(d.copy);
      continue;
    }
    if (m_minute - d.changedAt < minutes || m_sources.busy(db))
      continue;
    if (!folderRead) {
      folder = m_sources.folder();
      folderRead = true;
    }
    if (Write(d, folder))
      d.changed = false;
  }
}

bool CFxAutoSave::Write(Drawing& d, const QString& folder)
{
  auto* impl = dynamic_cast<CFxDatabaseImpl*>(d.db);
  if (!impl)
    return false;
  CFxFileData* own = d.db->GetFileData();
  QString name = own ? QFileInfo(own->GetPath().toQString()).completeBaseName() : QString();
  if (name.isEmpty())
    name = QStringLiteral("Drawing");
  const QString path = QDir(folder.isEmpty() ? QDir::currentPath() : folder)
                         .filePath(QStringLiteral("%1_autosave_%2_%3.dxf")
                                     .arg(name)
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(d.serial));
  CFxDrawingSaver saver(*impl);
  if (saver.writeCopy(path)) {
    d.copy = path;
    d.failureTold = false;
    return true;
  }
  // Said once until a copy succeeds again; the drafter's work goes on.
  if (!d.failureTold) {
    d.failureTold = true;
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(tr("The automatic save of %1 failed: %2").arg(name, saver.error())), nullptr);
  }
  return false;
}
