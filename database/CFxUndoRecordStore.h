#pragma once
// The record keeping of the undo controller, apart from the engine's stream interface:
// undo records (type byte followed by data) held in memory within a byte budget, the older
// ones spilled to a temporary file when the budget would be exceeded, and the type byte of
// every kept record.
#include "CFxUndoSpillFile.h"

#include <QByteArray>
#include <QList>
#include <optional>

class CFxUndoRecordStore
{
public:
  static constexpr quint32 kDefaultByteLimit = 0x5FFFFFF;
  static constexpr quint32 kBaseBytes = 132;
  static constexpr quint32 kRecordOverhead = 28;

  explicit CFxUndoRecordStore(const QString& tempFolder = QString(),
                              quint32 byteLimit = kDefaultByteLimit,
                              quint32 countLimit = 0xFFFFFFFFu);

  // Keeps a record (its first byte is the type). A record that could never fit in memory
  // goes straight to the spill file; when even that is impossible it stays in memory, so a
  // record the engine handed over is never dropped.
  void push(const QByteArray& record);
  bool hasRecords() const;
  // The newest record, removed from the store; nothing when no record is kept.
  std::optional<QByteArray> pop();
  void clear();

  // Type bytes of every kept record, oldest first.
  const QList<quint8>& types() const { return m_types; }
  quint32 accountedBytes() const { return m_accounted; }
  int recordsInMemory() const { return int(m_records.size()); }
  quint32 recordsInFile() const { return m_spill.recordCount(); }
  QString spillFilePath() const { return m_spill.path(); }
  quint32 byteLimit() const { return m_byteLimit; }

private:
  bool spillMemory(const QByteArray* extra);

  QList<QByteArray> m_records;   // oldest first
  quint32 m_accounted = kBaseBytes;
  quint32 m_countLimit;
  quint32 m_byteLimit;
  CFxUndoSpillFile m_spill;
  QList<quint8> m_types;         // oldest first, one per record in file and memory
};
