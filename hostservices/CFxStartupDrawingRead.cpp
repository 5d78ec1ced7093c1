#include "CFxStartupDrawingRead.h"

#include "CFxDatabaseImpl.h"
#include "CFxDrawingFixUps.h"
#include "CFxDrawingOpener.h"
#include "CFxHostAppServicesImpl.h"
#include "OdError.h"
#include "OdFileBuf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Which file a path names and what it held: a file replaced, rewritten or touched differs.
struct FileIdentity
{
  QString canonical;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec modified = {};

  static std::optional<FileIdentity> Of(const QString& path)
  {
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
      return std::nullopt;
    FileIdentity identity;
    identity.canonical = QFileInfo(path).canonicalFilePath();
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modified = st.st_mtim;
    return identity;
  }

  bool operator==(const FileIdentity& other) const
  {
    return canonical == other.canonical && device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// One read: the GUI thread owns everything; the worker fills the drawing and sets `read` and
// nothing else, and the GUI thread looks at either only after joining it.
struct Job
{
  OdDbDatabasePtr database;
  OdString fileName;
  FileIdentity file;
  std::thread worker;
  // Set by the worker as it ends, the only member the GUI thread reads while it runs.
  std::atomic<bool> finished{ false };
  // The file's type by its name, as the open tells it: a DXF drawing's texts are aligned
  // after the read.
  CFxFileData::FileType type = CFxFileData::kUnknown;
  bool read = false;

  void Wait()
  {
    if (worker.joinable())
      worker.join();
  }
};

void ReadOnWorker(Job* job)
{
  try {
    // The engine's read of a stream alone (not the program's override: its part of a read,
    // the TrueType styles, follows on the GUI thread when the drawing is taken). The file is
    // copied in, not mapped: a file cut short by another program while it is read must fail
    // the read, not end the process.
    OdStreamBufPtr stream = OdRdFileBuf::createObject(job->fileName);
    job->database->OdDbDatabase::readFile(stream.get(), false);
    // What the open does next to a DXF drawing, and touches the drawing alone (no undo step
    // is open in a drawing just read).
    if (job->type == CFxFileData::kDxf)
      CFxDrawingFixUps::AlignTexts(job->database.get());
    job->read = true;
  } catch (...) {
    // Whatever failed is told by the usual read of the file, at the open.
    job->read = false;
  }
  job->finished.store(true, std::memory_order_release);
}

struct State
{
  std::unique_ptr<Job> job;
  int scopes = 0;
  // The outermost scope's use of a wait for the worker.
  std::function<void()> whileReading;
  // The scope's first engine read asked already.
  bool asked = false;
  // The drawing taken last, until the open asks whether its texts are aligned.
  const OdDbDatabase* aligned = nullptr;
  CFxStartupDrawingRead::Counts counts;
};

CFxFileData::FileType TypeOf(const QString& fileName)
{
  const QString suffix = QFileInfo(fileName).suffix().toUpper();
  CFxFileData::FileType type = CFxFileData::kUnknown;
  if (suffix.isEmpty() || !CFxDrawingOpener::FileTypeOf(QLatin1Char('.') + suffix, type))
    return CFxFileData::kUnknown;
  return type;
}

State& TheState()
{
  // Never destroyed: a read left at the process's end is not waited for by a static's end.
  static State* state = new State();
  return *state;
}

} // namespace

bool CFxStartupDrawingRead::Start(CFxHostAppServicesImpl* host, const QString& path)
{
  State& state = TheState();
  if (state.job || !host || path.isEmpty())
    return false;
  const QString absolute = QFileInfo(QDir::current(), path).absoluteFilePath();
  std::optional<FileIdentity> file = FileIdentity::Of(absolute);
  if (!file)
    return false;
  auto job = std::make_unique<Job>();
  try {
    // Made here as the engine's read makes it: the drawing's constructor registers with the
    // program (the command stack's reactors), which the worker must not do.
    job->database = host->createDatabase(false);
  } catch (const OdError&) {
    return false;
  }
  if (job->database.isNull())
    return false;
  job->fileName = OdString(absolute);
  job->file = *file;
  job->type = TypeOf(absolute);
  try {
    job->worker = std::thread(ReadOnWorker, job.get());
  } catch (const std::system_error&) {
    return false;
  }
  state.job = std::move(job);
  ++state.counts.started;
  return true;
}

CFxStartupDrawingRead::TakeScope::TakeScope(std::function<void()> whileReading)
{
  State& state = TheState();
  if (state.scopes++ == 0)
  {
    state.asked = false;
    state.whileReading = std::move(whileReading);
  }
}

CFxStartupDrawingRead::TakeScope::~TakeScope()
{
  State& state = TheState();
  if (--state.scopes == 0)
  {
    state.whileReading = nullptr;
    Drop();
  }
}

OdDbDatabasePtr CFxStartupDrawingRead::Take(OdStreamBuf* stream, bool partialLoad, const OdString& password)
{
  State& state = TheState();
  state.aligned = nullptr;
  if (!state.job || state.scopes == 0 || state.asked)
    return OdDbDatabasePtr();
  state.asked = true;
  Job& job = *state.job;
  const bool same = stream && !partialLoad && password.isEmpty() && stream->tell() == 0
      && TypeOf(stream->fileName().qstr()) == job.type
      && FileIdentity::Of(stream->fileName().qstr()) == std::optional<FileIdentity>(job.file);
  if (!same) {
    Drop();
    return OdDbDatabasePtr();
  }
  if (state.whileReading && IsReading())
  {
    // Once: a scope's first read is the only one that takes.
    const std::function<void()> use = std::move(state.whileReading);
    state.whileReading = nullptr;
    use();
  }
  job.Wait();
  // The file may have changed while the worker read it.
  if (!job.read || !(FileIdentity::Of(stream->fileName().qstr()) == std::optional<FileIdentity>(job.file))) {
    Drop();
    return OdDbDatabasePtr();
  }
  OdDbDatabasePtr database = job.database;
  const bool aligned = job.type == CFxFileData::kDxf;
  job.database.release();
  state.job.reset();
  ++state.counts.taken;
  if (aligned)
    state.aligned = database.get();
  // As the stream's read would have left it.
  database->setFilename(stream->fileName());
  if (auto* drawing = dynamic_cast<CFxDatabaseImpl*>(database.get()))
    drawing->AddTrueTypeStyles();
  return database;
}

bool CFxStartupDrawingRead::TakeTextsAligned(const OdDbDatabase* database)
{
  State& state = TheState();
  const bool aligned = database && state.aligned == database;
  state.aligned = nullptr;
  return aligned;
}

bool CFxStartupDrawingRead::IsReading()
{
  const State& state = TheState();
  return state.job && state.job->worker.joinable() && !state.job->finished.load(std::memory_order_acquire);
}

void CFxStartupDrawingRead::Drop()
{
  State& state = TheState();
  if (!state.job)
    return;
  state.job->Wait();
  // The drawing goes on the GUI thread, which made it.
  state.job->database.release();
  state.job.reset();
  ++state.counts.dropped;
}

CFxStartupDrawingRead::Counts CFxStartupDrawingRead::GetCounts() { return TheState().counts; }
