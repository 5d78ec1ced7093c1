// What the next start-up reads of what a run that crashed left behind, fed the input:
// - the graphics-information file the crash report completes, which the driver check reads
//   before any view exists: whatever it holds, the driver it names is three single-line texts
//   taken from the file;
// - the drawing the crash-time save wrote, which the crash may have cut anywhere: read as an
//   open reads it and, when the read refuses it, recovered; what either kept goes through the
//   rest of the engine.
#include "CFxDriverBlacklist.h"
#include "FuzzEngine.h"
#include "OdDbAuditInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString& infoPath()
{
  static const QString path = [] {
    const QString p = QDir::temp().filePath(QStringLiteral("fuzz_crashsave_%1.txt").arg(::getpid()));
    CFxDriverBlacklist::SetGLInfoFilePath(p);
    return p;
  }();
  return path;
}

void readInfo(const QByteArray& bytes)
{
  QFile file(infoPath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return;
  file.write(bytes);
  file.close();
  const CFxDriverBlacklist driver;
  for (const QString* part : { &driver.Vendor(), &driver.Renderer(), &driver.Version() })
    if (part->contains(QLatin1Char('\n')) || part->size() > bytes.size())
      std::abort();
  (void)driver.IsDriverBlackListed();
  (void)driver.IsBackBufferProblem();
  (void)driver.IsIntelProblem();
  if (driver.GetBlackListedDriverInfo().contains(QLatin1Char('\n')))
    std::abort();
}

void readDrawing(const QByteArray& bytes)
{
  try {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readDxf(bytes.constData(), std::size_t(bytes.size()));
    fuzzUseDrawing(db);
    return;
  } catch (const OdError&) {
  }
  try {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbAuditInfo audit;
    OdMemoryStreamPtr in = OdMemoryStream::createNew(bytes);
    db->recoverFile(in, &audit);
    fuzzUseDrawing(db);
  } catch (const OdError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  readInfo(bytes);
  readDrawing(bytes);
  return 0;
}
