#include "SniffDocumentFileType.h"

#include <QFile>

namespace {
constexpr int kSniffBytes = 100;

bool isDwg(const QByteArray& bytes)
{
  if (bytes.size() < 6 || !bytes.startsWith("AC"))
    return false;
  for (int i = 2; i < 6; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9')
      return false;
  }
  return true;
}

// ASCII DXF: group code and value lines; comments (999) may come first. The first real group
// must open a section.
bool isAsciiDxf(const QByteArray& bytes)
{
  QList<QByteArray> lines = bytes.split('\n');
  // The last line may be cut by the 100-byte limit; it is only used when it is complete.
  const bool lastComplete = bytes.endsWith('\n');
  int i = 0;
  while (i + 1 < lines.size()) {
    const QByteArray code = lines[i].trimmed();
    const bool valueComplete = i + 1 < lines.size() - 1 || lastComplete;
    const QByteArray value = lines[i + 1].trimmed();
    if (code == "999") {
      i += 2;
      continue;
    }
    return code == "0" && valueComplete && value == "SECTION";
  }
  return false;
}

bool isBinaryDxf(const QByteArray& bytes)
{
  static const QByteArray sentinel("AutoCAD Binary DXF\r\n\x1a", 21);
  return bytes.startsWith(sentinel);
}

// Letters and digits of the bytes (as Latin-1), upper case.
QString lettersAndDigits(const QByteArray& bytes)
{
  QString kept;
  for (char c : bytes) {
    const QChar ch = QChar::fromLatin1(c);
    if (ch.isLetterOrNumber())
      kept += ch;
  }
  return kept.toUpper();
}
} // namespace

QString SniffDocumentBytes(const QByteArray& all)
{
  const QByteArray bytes = all.left(kSniffBytes);
  if (bytes.isEmpty())
    return QString();
  if (isDwg(bytes))
    return QStringLiteral("dwg");
  if (isBinaryDxf(bytes) || isAsciiDxf(bytes))
    return QStringLiteral("dxf");
  const QString kept = lettersAndDigits(bytes);
  if (kept.startsWith(QLatin1String("DWF")))
    return QStringLiteral("dwf");
  if (kept.contains(QLatin1String("TMAK")))
    return QStringLiteral("flx");
  return QString();
}

bool SniffDocumentFileType(const QString& path, QString& type)
{
  type.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  type = SniffDocumentBytes(file.read(kSniffBytes));
  return !type.isEmpty();
}
