#include "CFxUndoRecordStore.h"

CFxUndoRecordStore::CFxUndoRecordStore(const QString& tempFolder, quint32 byteLimit, quint32 countLimit)
  : m_countLimit(countLimit)
  , m_byteLimit(byteLimit)
  , m_spill(tempFolder)
{
}

bool CFxUndoRecordStore::spillMemory(const QByteArray* extra)
{
  QList<QByteArray> out = m_records;
  if (extra)
    out.append(*extra);
  if (!m_spill.append(out))
    return false;
  for (const QByteArray& r : m_records)
    m_accounted -= quint32(r.size()) + kRecordOverhead;
  m_records.clear();
  return true;
}

void CFxUndoRecordStore::push(const QByteArray& record)
{
  if (record.isEmpty())
    return;
  const quint32 m = quint32(record.size());
  const quint8 type = quint8(record.at(0));
  if (m >= m_byteLimit) {
    // Larger than the whole budget: it goes to the file together with everything older,
    // and is read back alone when its turn comes.
    if (spillMemory(&record)) {
      m_types.append(type);
      return;
    }
  } else if (quint64(m_records.size()) + 1 > m_countLimit
             || quint64(m_accounted) + m > m_byteLimit) {
    spillMemory(nullptr); // when the file cannot take them the records stay in memory
  }
  m_records.append(record);
  m_accounted += m + kRecordOverhead;
  m_types.append(type);
}

bool CFxUndoRecordStore::hasRecords() const
{
  return !m_records.isEmpty() || m_spill.recordCount() > 0;
}

std::optional<QByteArray> CFxUndoRecordStore::pop()
{
  if (m_records.isEmpty() && m_spill.recordCount() > 0) {
    CFxUndoSpillFile::ReadBack back = m_spill.takeNewest(m_byteLimit);
    // Records lost to a damaged file are the oldest ones: drop their types from the front.
    m_types.remove(0, qMin<qsizetype>(back.lost, m_types.size()));
    for (const QByteArray& r : back.records) {
      m_records.append(r);
      m_accounted += quint32(r.size()) + kRecordOverhead;
    }
  }
  if (m_records.isEmpty())
    return std::nullopt;
  QByteArray rec = m_records.takeLast();
  m_accounted -= quint32(rec.size()) + kRecordOverhead;
  if (!m_types.isEmpty())
    m_types.removeLast();
  return rec;
}

void CFxUndoRecordStore::clear()
{
  m_spill.remove();
  m_types.clear();
  m_records.clear();
  m_accounted = kBaseBytes;
}
