#pragma once
// A TrueType collection (".ttc") made of whole font files, face i being file i: the collection
// header, then each file with its table offsets counted from the start of the collection.
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace testsupport {

// Empty when a file cannot be read or is not a TrueType font.
inline QByteArray fontCollection(const QStringList& fontFiles)
{
  QByteArray out("ttcf", 4);
  auto put32 = [](QByteArray& to, quint32 value) {
    const quint32 be = qToBigEndian(value);
    to.append(reinterpret_cast<const char*>(&be), 4);
  };
  put32(out, 0x00010000u);
  put32(out, quint32(fontFiles.size()));
  const qsizetype offsets = out.size();
  out.append(QByteArray(4 * fontFiles.size(), '\0'));
  for (int i = 0; i < fontFiles.size(); ++i) {
    QFile file(fontFiles[i]);
    if (!file.open(QIODevice::ReadOnly))
      return QByteArray();
    QByteArray font = file.readAll();
    if (font.size() < 12)
      return QByteArray();
    while (out.size() % 4)
      out.append('\0');
    const quint32 at = quint32(out.size());
    qToBigEndian(at, out.data() + offsets + 4 * i);
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    if (font.size() < 12 + 16 * tables)
      return QByteArray();
    for (int t = 0; t < tables; ++t) {
      char* offset = font.data() + 12 + 16 * t + 8;
      qToBigEndian(qFromBigEndian<quint32>(offset) + at, offset);
    }
    out.append(font);
  }
  return out;
}

} // namespace testsupport
