/*
 * Writes copies of changed drawings on a minute timer and removes a copy once its drawing has been
 * saved or closed. Database events only mark a drawing as changed and note the current minute;
 * Check, driven by the timer, decides what is due and writes it. Both sides meet in m_drawings,
 * keyed by database: Watch creates an entry and Gone erases it when the database says goodbye. A
 * second reactor reports leftover copies when a document is created.
 */
#include "CFxAutoSave.h"

#include "CFxDatabase.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxDrawingSaver.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "OdDbDatabaseReactor.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <cerrno>
#include <csignal>

// One reactor object serves all watched drawings; the database passed to a callback selects the
// entry.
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
  // Counting does nothing because the unique_ptr in CFxAutoSave owns the reactor, so a smart
  // pointer letting go of it must not delete it.
  void addRef() override {}
  void release() override {}

private:
  CFxAutoSave& m_owner;
};

class CFxAutoSave::DocumentsReactor : public CFxDocumentManagerReactor
{
public:
  explicit DocumentsReactor(CFxAutoSave& owner) : m_owner(owner) {}
  void DocumentCreated(CFxDocument* document) override { m_owner.TellLeftCopies(document); }

private:
  CFxAutoSave& m_owner;
};

namespace {

// Both a null result and an OdError give the fallback, so callers need no error handling of their
// own.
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

// The program's own documents, when it has them.
CFxDocumentManager* documentManager()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}

// Whether a process of this number runs (one of another user's counts as running).
bool processRuns(qint64 pid)
{
  // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but may
  // not be signalled. The test for pid > 0 is needed because kill takes 0 and negative numbers as
  // process groups.
  return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

CFxAutoSave::Sources CFxAutoSave::ProgramSources()
{
  Sources s;
  s.drawings = openDrawings;
  s.minutes = [] {
    CFxDatabase* db = anyDrawing();
    // Without an open drawing the interval is 0, which Check takes as switched off; a SAVETIME
    // that cannot be read counts as 10.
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
  : QObject(parent), m_sources(std::move(sources)), m_reactor(std::make_unique<Reactor>(*this)),
    m_documentsReactor(std::make_unique<DocumentsReactor>(*this))
{
  m_timer.setInterval(msPerMinute);
  connect(&m_timer, &QTimer::timeout, this, &CFxAutoSave::Check);
  m_timer.start();
  if (CFxDocumentManager* documents = documentManager())
    documents->AddReactor(m_documentsReactor.get());
}

CFxAutoSave::~CFxAutoSave()
{
  // Both reactors were registered as raw pointers, so they have to be withdrawn here, before the
  // unique_ptr members free them.
  if (CFxDocumentManager* documents = documentManager())
    documents->RemoveReactor(m_documentsReactor.get());
  m_timer.stop();
  // The drawings still open keep their copies: only closing a drawing gives its copy up.
  for (Drawing& d : m_drawings)
    d.db->removeReactor(m_reactor.get());
}

// Returns the drawing's entry, creating it and attaching the reactor at first sight. The reference
// points into the hash, so it must not be kept across a call that may insert another drawing.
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
  // Only the first change since the last copy sets the minute. If later ones moved it, steady
  // editing would put the save off again and again.
  if (it == m_drawings.end() || it->changed)
    return;
  it->changed = true;
  it->changedAt = m_minute;
}

// The entry has to go together with the database: otherwise the destructor would call
// removeReactor on a dead object, and a new database at the same address would inherit the old
// state.
void CFxAutoSave::Gone(const OdDbDatabase* db)
{
  auto it = m_drawings.find(db);
  if (it == m_drawings.end())
    return;
  if (!it->copy.isEmpty())
    QFile::remove(it->copy);
  m_drawings.erase(it);
}

QStringList CFxAutoSave::LeftCopies(const QString& folder, const QString& drawing,
                                    const std::function<bool(qint64)>& running)
{
  const QFileInfo file(drawing);
  if (folder.isEmpty() || !file.isFile())
    return {};
  const QString name = file.completeBaseName();
  // The name is escaped so that dots or parentheses in it match literally. For Plan.dwg, the file
  // Plan_autosave_4711_2.dxf matches and captures 4711 as the process number.
  const QRegularExpression pattern(QStringLiteral("^%1_autosave_(\\d+)_\\d+\\.dxf$")
                                     .arg(QRegularExpression::escape(name)),
                                   QRegularExpression::CaseInsensitiveOption);
  const QDateTime saved = file.lastModified();
  QStringList left;
  // QDir::Time sorts by modification time with the newest first, and the loop keeps that order.
  const QFileInfoList candidates = QDir(folder).entryInfoList({ name + QStringLiteral("_autosave_*.dxf") }, QDir::Files,
                                                              QDir::Time);
  for (const QFileInfo& copy : candidates) {
    const QRegularExpressionMatch match = pattern.match(copy.fileName());
    if (!match.hasMatch())
      continue;
    bool ok = false;
    const qint64 pid = match.captured(1).toLongLong(&ok);
    // Digits that overflow qint64 clear ok and the file is passed over. A copy of this process or
    // of another running one belongs to a session that still looks after it.
    if (!ok || pid == QCoreApplication::applicationPid() || running(pid))
      continue;
    if (copy.lastModified() > saved)
      left << copy.absoluteFilePath();
  }
  return left;
}

// Only reports the copies; nothing is opened or deleted here. An error while reading the folder
// variable ends it without a message.
void CFxAutoSave::TellLeftCopies(CFxDocument* document)
{
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  CFxFileData* file = db ? db->GetFileData() : nullptr;
  CFxSystemServices* services = GetFxSystemServices();
  if (!file || !services)
    return;
  QString folder;
  try {
    OdResBufPtr value = db->getSysVar(OdString(u"SAVEFILEPATH"));
    folder = value.isNull() ? QString() : value->getString().qstr();
  } catch (const OdError&) {
    return;
  }
  const QString drawing = file->GetPath().toQString();
  for (const QString& copy : LeftCopies(folder, drawing, processRuns))
    services->PrintLine(CFxString(tr("An automatic save of %1, newer than the drawing, was left by a run of the program "
                                     "that did not end normally: %2")
                                    .arg(QDir::toNativeSeparators(drawing), QDir::toNativeSeparators(copy))),
                        document);
}

QString CFxAutoSave::CopyOf(const CFxDatabase* db) const
{
  auto it = m_drawings.find(db);
  return it == m_drawings.end() ? QString() : it->copy;
}

void CFxAutoSave::Check()
{
  // Advances on each call, even when nothing gets written, because changedAt is measured against
  // this counter.
  ++m_minute;
  const std::vector<CFxDatabase*> drawings = m_sources.drawings();
  // All drawings are entered before anything else, even with saving switched off, so that their
  // changes are noted from now on. The Watch calls in the second loop then insert nothing, and the
  // reference d stays valid while later drawings are looked up.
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
    // Asked before the waiting time, so a saved drawing loses its copy at the next pass and not
    // only when a new copy would be due.
    if (!m_sources.unsaved(db)) {
      // Saved since it changed: the drawing's own file holds everything, the copy is older.
      d.changed = false;
      if (!d.copy.isEmpty())
        QFile::remove(d.copy);
      continue;
    }
    // With SAVETIME 10 and a change noted in minute 3, the copy is due from minute 13 on. A busy
    // drawing keeps its flag and its minute, so the next pass tries again.
    if (m_minute - d.changedAt < minutes || m_sources.busy(db))
      continue;
    // The folder is asked for at most once per pass, and only when some copy is due.
    if (!folderRead) {
      folder = m_sources.folder();
      folderRead = true;
    }
    // After a failure the flag and minute stay as they are, so the write is tried again at the
    // next pass. After a success the next change starts a new waiting period.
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
  // The process number keeps two runs of the program apart, and the serial two drawings of the
  // same name within one run. As long as the name stays the same, a later copy replaces the
  // earlier one.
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
