#include "CFxUndoSpillFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

namespace {
constexpr quint32 kRecordOverhead = 28;

QString spillTemplate(const QString& folder)
{
  return QDir(folder).filePath(QStringLiteral("XXXXXX.und"));
}
} // namespace

CFxUndoSpillFile::CFxUndoSpillFile(const QString& tempFolder)
  : m_folder(tempFolder)
{
}

CFxUndoSpillFile::~CFxUndoSpillFile() = default; // the temporary file removes itself

QString CFxUndoSpillFile::path() const
{
  return m_file ? m_file->fileName() : QString();
}

bool CFxUndoSpillFile::create()
{
  // The profile's folder first; the system's temporary folder when that is not set or
  // cannot take the file. Never a path built from an empty folder (the file-system root).
  QStringList folders;
  if (!m_folder.trimmed().isEmpty())
    folders << m_folder;
  folders << QDir::tempPath();
  for (const QString& folder : folders) {
    auto file = std::make_unique<QTemporaryFile>(spillTemplate(folder));
    file->setAutoRemove(true);
    if (file->open()) {
      file->close();
      m_file = std::move(file);
      return true;
    }
  }
  qWarning("Undo spill file could not be created in %s", qPrintable(folders.join(QStringLiteral(", "))));
  return false;
}

bool CFxUndoSpillFile::append(const QList<QByteArray>& records)
{
  if (records.isEmpty())
    return true;
  if (!m_file && !create())
    return false;
  if (!m_file->open())
    return false;
  const qint64 before = m_file->size();
  bool ok = m_file->seek(before);
  for (const QByteArray& r : records) {
    if (!ok)
      break;
    uchar len[4];
    qToLittleEndian<quint32>(quint32(r.size()), len);
    ok = m_file->write(r) == r.size() && m_file->write(reinterpret_cast<const char*>(len), 4) == 4;
  }
  ok = ok && m_file->flush();
  if (!ok) {
    qWarning("Undo spill file %s could not be written", qPrintable(m_file->fileName()));
    m_file->resize(before);
  } else {
    m_count += quint32(records.size());
  }
  m_file->close();
  return ok;
}

CFxUndoSpillFile::ReadBack CFxUndoSpillFile::takeNewest(quint32 byteLimit)
{
  ReadBack out;
  if (!m_file || m_count == 0)
    return out;
  if (!m_file->open()) {
    // Nothing can be read back: the records are lost; say so rather than pretend.
    out.lost = m_count;
    m_count = 0;
    return out;
  }
  qint64 pos = m_file->size();
  qint64 keepUpTo = 0;       // length the file keeps afterwards
  quint64 loaded = 0;
  bool damaged = false;
  while (pos > 0 && quint32(out.records.size()) < m_count) {
    uchar lenBytes[4];
    if (pos < 4 || !m_file->seek(pos - 4) || m_file->read(reinterpret_cast<char*>(lenBytes), 4) != 4) {
      damaged = true;
      break;
    }
    const quint32 len = qFromLittleEndian<quint32>(lenBytes);
    if (len == 0 || qint64(len) > pos - 4) { // a length that points outside what was written
      damaged = true;
      break;
    }
    const qint64 start = pos - 4 - qint64(len);
    const quint64 cost = quint64(len) + kRecordOverhead;
    if (!out.records.isEmpty() && loaded + cost > byteLimit) {
      keepUpTo = pos;        // this record and all older ones stay
      break;
    }
    QByteArray rec;
    if (!m_file->seek(start) || (rec = m_file->read(len)).size() != qint64(len)) {
      damaged = true;
      break;
    }
    out.records.prepend(rec);
    loaded += cost;
    pos = start;
  }
  if (!damaged && keepUpTo == 0 && quint32(out.records.size()) < m_count)
    damaged = true;          // the file ended before every record it should hold was found
  if (damaged) {
    qWarning("Undo spill file %s is damaged; older undo steps are lost", qPrintable(m_file->fileName()));
    keepUpTo = 0;
    out.lost = m_count - quint32(out.records.size());
  }
  m_count -= quint32(out.records.size()) + out.lost;
  m_file->resize(keepUpTo);
  m_file->close();
  return out;
}

void CFxUndoSpillFile::remove()
{
  m_file.reset();
  m_count = 0;
}
