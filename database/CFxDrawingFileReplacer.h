#pragma once
// Puts a completely written temporary drawing file in place of the drawing it replaces:
// optionally moves the previous file to its backup name first, then renames the temporary
// file onto the target. At no point is the previous drawing lost: a failing step undoes the
// steps before it, and a new drawing that could not be put in place stays in the
// temporary file, whose path the message names.
#include <QString>

class CFxDrawingFileReplacer
{
public:
  struct Result
  {
    bool ok = false;
    QString message;   // translated text for the user when ok is false
  };

  // "<save path>.tmp"
  static QString temporaryPath(const QString& savePath);
  // The save path's folder, its complete base name and ".bak", in native separators.
  static QString backupPath(const QString& savePath);

  // Where a drawing saved under savePath is written, as CFxWriteTarget::Resolve finds it (the
  // link stays and its file is replaced as any other); anything else is refused before a byte
  // is written: ok false and the message names it.
  static Result writtenPath(const QString& savePath, QString& path);

  // Called after the temporary file has been written completely.
  static Result commit(const QString& savePath, bool makeBackup);
};
