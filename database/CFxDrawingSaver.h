#pragma once
// CFxDrawingSaver: one save of a drawing database. The drawing is written to "<path>.tmp";
// only a complete file replaces the target (after the previous file was moved to its backup,
// when asked), so neither a failing write, an unwritable folder nor a veto ever loses the
// drawing that was there.
#include <QString>

class CFxDatabaseImpl;
class CFxFileData;

class CFxDrawingSaver
{
public:
  explicit CFxDrawingSaver(CFxDatabaseImpl& db) : m_db(db) {}

  // Saves to the drawing's own file (target null) or to the target's file; true when the new
  // file is in place. On failure error() tells why.
  bool save(const CFxFileData* target, bool noBackup);
  const QString& error() const { return m_error; }
  // Writes a copy of the drawing as a DXF file to path, through "<path>.tmp" as a save does;
  // the drawing keeps its name, its file, its changed state and its undo, and no reactor hears
  // of a save. True when the copy is in place; on failure error() tells why.
  bool writeCopy(const QString& path);

private:
  bool writeTemporary(const CFxFileData& saveData, const QString& tmpPath);
  // The legacy format, DWF and SHP: through the format library of the service object.
  bool writeThroughFormatLibrary(const CFxFileData& saveData, const QString& tmpPath);

  CFxDatabaseImpl& m_db;
  QString m_error;
};
