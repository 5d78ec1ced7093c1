#pragma once
// The spill file of an undo controller: undo records that no longer fit in memory, appended
// as [record bytes][32-bit little-endian length] and read back from the end.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QTemporaryFile;

class CFxUndoSpillFile
{
public:
  // tempFolder: where the file is made ("XXXXXX.und"); when it is empty or unusable the
  // system's temporary folder is used instead.
  explicit CFxUndoSpillFile(const QString& tempFolder = QString());
  ~CFxUndoSpillFile();
  CFxUndoSpillFile(const CFxUndoSpillFile&) = delete;
  CFxUndoSpillFile& operator=(const CFxUndoSpillFile&) = delete;

  // Appends the records, oldest first. Either all of them are in the file afterwards and the
  // result is true, or the file is as it was before and the result is false.
  bool append(const QList<QByteArray>& records);

  struct ReadBack
  {
    QList<QByteArray> records;   // oldest first
    quint32 lost = 0;            // records that could not be read (damaged file); gone now
  };
  // Takes the newest records out of the file, as many as fit within byteLimit (each costs
  // its length plus 28), and at least one while the file holds any. The file is shortened
  // in place to what stays in it.
  ReadBack takeNewest(quint32 byteLimit);

  quint32 recordCount() const { return m_count; }
  bool exists() const { return m_file != nullptr; }
  QString path() const;
  // Removes the file from disk; the next append makes a new one.
  void remove();

private:
  bool create();

  QString m_folder;
  std::unique_ptr<QTemporaryFile> m_file;
  quint32 m_count = 0;
};
