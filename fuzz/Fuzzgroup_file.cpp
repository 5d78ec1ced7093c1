// Reads the input as a group file, as the program loads one (streamed a batch of entries at a
// time when it has the shape the program writes) and as one document: both must give the same
// answer, report, partial files and written group file.
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIXmlFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QByteArray ReadAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("group.xml"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  CFxUIGroupImpl streamed;
  const bool loaded = streamed.Load(path);
  QDomDocument doc;
  QString error;
  if (!CFxUIXmlFile::Read(path, doc, error)) {
    if (loaded || streamed.GetReport() != QStringList{ error })
      std::abort();
    return 0;
  }
  CFxUIGroupImpl whole;
  if (whole.ReadXml(doc.documentElement()) != loaded || whole.GetReport() != streamed.GetReport()
      || whole.GetPartialFiles() != streamed.GetPartialFiles())
    std::abort();
  const QString a = dir.filePath(QStringLiteral("a.xml")), b = dir.filePath(QStringLiteral("b.xml"));
  if (!streamed.Save(a, error) || !whole.Save(b, error) || ReadAll(a) != ReadAll(b))
    std::abort();
  return 0;
}
