#pragma once
// CFxIOImpl: reads and writes the drawing formats kept in libraries of their own (the legacy
// native format, DWF, SHP). Each library is loaded on its first use and stays loaded until
// UnloadLibraries; a library or entry point that cannot be found gives a null database or false.
#include "CFxFileData.h"
#include "CFxIO.h"
#include "CFxString.h"
#include "OdDbDatabase.h"

#include <QString>
#include <memory>

class QLibrary;

class CFxIOImpl : public CFxIO
{
public:
  // The libraries are looked for in folder; by default the program's own folder.
  explicit CFxIOImpl(const QString& folder = QString());
  ~CFxIOImpl() override;
  CFxIOImpl(const CFxIOImpl&) = delete;
  CFxIOImpl& operator=(const CFxIOImpl&) = delete;

  OdDbDatabasePtr ReadLegacyFile(const CFxString& fileName, CFxFileData::FlxVersion& version) override;
  bool WriteLegacyFile(OdDbDatabasePtr database, const CFxString& fileName, CFxFileData::FlxVersion version) override;
  OdDbDatabasePtr ReadDwfFile(const CFxString& fileName) override;
  bool WriteDwfFile(OdDbDatabasePtr database, const CFxString& fileName) override;
  OdDbDatabasePtr ReadShpFile(const CFxString& fileName) override;
  bool WriteShpFile(OdDbDatabasePtr database, const CFxString& fileName) override;

  void UnloadLibraries();
  // The same, by the name the shutdown sequence uses.
  void FreeLibraries() { UnloadLibraries(); }
  // Whether a format's library is loaded now (0 legacy, 1 DWF, 2 SHP).
  bool IsLoaded(int format) const;

  enum Format { kLegacy = 0, kDwf = 1, kShp = 2 };
  static const char* LibraryName(Format format);

private:
  void* entry(Format format, const char* name);

  QString m_folder;
  std::unique_ptr<QLibrary> m_libraries[3];
};
