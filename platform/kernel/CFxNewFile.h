#pragma once
// CFxNewFile: files made where nothing was yet (default files copied into the user's folders,
// pristine copies kept beside them). Such a file appears under its name whole or not at all and
// never takes the place of a file or link already there. Unlike QFile::copy and QSaveFile it
// does not wait for the disk before going on: a worker thread writes each new file through, so
// that a first start does not wait on the disk once per file. A file that replaces another one
// is still written through QSaveFile.
#include <QByteArray>
#include <QString>

class CFxNewFile
{
public:
  // Copies from to the new name to, with the source's permissions.
  static bool copy(const QString& from, const QString& to);
  // Writes bytes to the new name path (permissions as QFile gives a new file).
  static bool write(const QString& path, const QByteArray& bytes);
  // Waits until every file made so far is written through to the disk.
  static void waitUntilWritten();
};
