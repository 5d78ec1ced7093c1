/*
 * Forwards the reading and writing of three drawing formats to shared libraries that are loaded on
 * demand. Each read or write asks entry() for a function by name, casts the address to the
 * signature expected for that format and calls it with a UTF-16 file name. The loaded libraries
 * are kept in m_libraries, indexed by Format, so later calls reuse them.
 */
#include "CFxIOImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace
{
const char kReadEntry[] = "fxReadDrawing";
const char kWriteEntry[] = "fxWriteDrawing";

// The casts from a resolved address are unchecked, so these signatures must match what the
// libraries export.
typedef OdDbDatabasePtr (*LegacyRead)(const char16_t*, int&);
typedef bool (*LegacyWrite)(OdDbDatabasePtr&, const char16_t*, int);
typedef OdDbDatabasePtr (*PlainRead)(const char16_t*);
typedef bool (*PlainWrite)(OdDbDatabase*, const char16_t*);

const char16_t* utf16(const CFxString& text)
{
  return reinterpret_cast<const char16_t*>(text.toQString().utf16());
}
} // namespace

CFxIOImpl::CFxIOImpl(const QString& folder) : m_folder(folder) {}

// Destroying a QLibrary leaves its library loaded: databases made by it may still be alive.
CFxIOImpl::~CFxIOImpl() = default;

const char* CFxIOImpl::LibraryName(Format format)
{
  // The order must follow the Format values, which index this table.
  static const char* const kNames[] = {"fxlegacyio", "fxdwfio", "fxshpio"};
  return kNames[format];
}

bool CFxIOImpl::IsLoaded(int format) const
{
  // The range test comes first because the number indexes the array: 3 or -1 gives false.
  return format >= 0 && format < 3 && m_libraries[format] && m_libraries[format]->isLoaded();
}

void* CFxIOImpl::entry(Format format, const char* name)
{
  std::unique_ptr<QLibrary>& library = m_libraries[format];
  if (!library || !library->isLoaded())
  {
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    auto candidate = std::make_unique<QLibrary>(
      QDir(folder).filePath(QString::fromLatin1(LibraryName(format)) + QLatin1String(".so")));
    // A failed load leaves the slot empty, so the next call tries again.
    if (!candidate->load())
      return nullptr;
    library = std::move(candidate);
  }
  // Null when the library lacks the name; the library stays loaded all the same.
  return reinterpret_cast<void*>(library->resolve(name));
}

OdDbDatabasePtr CFxIOImpl::ReadLegacyFile(const CFxString& fileName, CFxFileData::FlxVersion& version)
{
  auto read = reinterpret_cast<LegacyRead>(entry(kLegacy, kReadEntry));
  return read ? read(utf16(fileName), version) : OdDbDatabasePtr();
}

bool CFxIOImpl::WriteLegacyFile(OdDbDatabasePtr database, const CFxString& fileName, CFxFileData::FlxVersion version)
{
  auto write = reinterpret_cast<LegacyWrite>(entry(kLegacy, kWriteEntry));
  // The library gets a reference to this by-value parameter, so replacing the pointer there leaves
  // the caller's own unchanged.
  return write && write(database, utf16(fileName), version);
}

OdDbDatabasePtr CFxIOImpl::ReadDwfFile(const CFxString& fileName)
{
  auto read = reinterpret_cast<PlainRead>(entry(kDwf, kReadEntry));
  return read ? read(utf16(fileName)) : OdDbDatabasePtr();
}

bool CFxIOImpl::WriteDwfFile(OdDbDatabasePtr database, const CFxString& fileName)
{
  auto write = reinterpret_cast<PlainWrite>(entry(kDwf, kWriteEntry));
  return write && write(database.get(), utf16(fileName));
}

OdDbDatabasePtr CFxIOImpl::ReadShpFile(const CFxString& fileName)
{
  auto read = reinterpret_cast<PlainRead>(entry(kShp, kReadEntry));
  return read ? read(utf16(fileName)) : OdDbDatabasePtr();
}

bool CFxIOImpl::WriteShpFile(OdDbDatabasePtr database, const CFxString& fileName)
{
  auto write = reinterpret_cast<PlainWrite>(entry(kShp, kWriteEntry));
  return write && write(database.get(), utf16(fileName));
}

void CFxIOImpl::UnloadLibraries()
{
  for (auto& library : m_libraries)
  {
    // The explicit unload is needed because reset() alone would leave the library in the process.
    if (library && library->isLoaded())
      library->unload();
    library.reset();
  }
}
