// CKVTWrapper: file operations for add-ons: delete, copy or append, rename, size, time,
// directory test and listing, parts of a path and unique file names. Every name comes from an
// add-on: a bare file name is looked up the way support files are, a name with a folder names
// that file alone; an output text is cut to the caller's buffer.
#include "CKVTWrapper.h"

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "KVTChains.h"
#include "KVTText.h"
#include "OdDbHostAppServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace {

using KVTText::Wide;

// The longest text a wide twin hands back to an 8-bit operation.
constexpr int kMaxText = 1 << 16;
// The candidates a unique name tries before giving up.
constexpr int kMaxUniqueTries = 1000000;
// The chunk an append copies at a time.
constexpr qint64 kCopyChunk = qint64(1) << 20;

// Raised for every candidate name tried, never reset.
int g_uniqueCounter = 1;

QString Native(const QString& path)
{
  return QDir::toNativeSeparators(path);
}

// The file an add-on names: a name with a folder part as it stands, a bare name through the
// support search (then as it stands, relative to the current folder). Empty when not found.
QString Resolve(const QString& name)
{
  if (name.trimmed().isEmpty())
    return QString();
  const QFileInfo info(name);
  if (!name.contains(QLatin1Char('/'))) {
    CFxSystemServices* services = GetFxSystemServices();
    OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
    const QString found = host ? host->findFile(OdString(name)).qstr() : QString();
    if (!found.isEmpty() && QFileInfo::exists(found))
      return Native(QFileInfo(found).absoluteFilePath());
  }
  return info.exists() ? Native(info.absoluteFilePath()) : QString();
}

// A destination as given, or, when it is relative, below the folder that the open dialog
// starts in (LASTOPENFOLDER, else the first drawings folder of the profile).
QString Destination(const QString& name)
{
  if (QFileInfo(name).isAbsolute())
    return Native(name);
  CFxString folder;
  if (CFxSystemServices* services = GetFxSystemServices())
    services->GetDialogFolder(0, folder);
  const QString base = folder.toQString();
  return Native(base.isEmpty() ? QFileInfo(name).absoluteFilePath() : QDir(base).absoluteFilePath(name));
}

// Appends the source to the destination: the destination is made anew, old text then the
// source's, and replaces the old one only when whole.
bool Append(const QString& source, const QString& destination)
{
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  QSaveFile out(destination);
  if (!out.open(QIODevice::WriteOnly))
    return false;
  const auto pour = [&out](QFile& from) {
    while (!from.atEnd()) {
      const QByteArray chunk = from.read(kCopyChunk);
      if (chunk.isEmpty() || out.write(chunk) != chunk.size())
        return false;
    }
    return true;
  };
  if (QFileInfo::exists(destination)) {
    QFile old(destination);
    if (!QFileInfo(destination).isFile() || !old.open(QIODevice::ReadOnly) || !pour(old))
      return false;
  }
  if (!pour(in))
    return false;
  return out.commit();
}

std::int32_t Size32(qint64 size)
{
  return std::int32_t(std::uint32_t(quint64(size)));
}

// The file name of a path as written (after its last "/").
QString FileNameOf(const QString& path)
{
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString TextW(const char16_t* text)
{
  return KVTText::FromW(text);
}

// A wide buffer for an 8-bit operation's wide twin.
std::vector<char16_t> WideBuffer(int size)
{
  return std::vector<char16_t>(std::size_t(qBound(1, size, kMaxText)), u'\0');
}

// An 8-bit operation with an output text: the wide twin into a wide buffer, then the text cut
// to the caller's buffer.
template <class Call>
int ThroughWide(char* buffer, int size, Call call)
{
  if (!buffer || size < 1)
    return call(nullptr, 0);
  std::vector<char16_t> wide = WideBuffer(size);
  const int result = call(wide.data(), int(wide.size()));
  if (result == KVT_RESULT_OK)
    KVTText::CopyOutA(KVTText::FromW(wide.data()), buffer, size);
  return result;
}

int PathPart(const char16_t* path, char16_t* buffer, int size, QString (*part)(const QString&))
{
  if (!path || !buffer || size < 1)
    return KVT_RESULT_ERROR;
  KVTText::CopyOutW(part(TextW(path)), buffer, size);
  return KVT_RESULT_OK;
}

} // namespace

int CKVTWrapper::DeleteFileA(const char* name)
{
  return name ? DeleteFileW(Wide(name).get()) : (OnApiCall(), KVT_RESULT_ERROR);
}

int CKVTWrapper::DeleteFileW(const char16_t* name)
{
  OnApiCall();
  const QString path = name ? Resolve(TextW(name)) : QString();
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return KVT_RESULT_ERROR;
  return QFile::remove(path) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CKVTWrapper::CopyFileA(const char* source, const char* destination, int append, std::int32_t* size)
{
  if (!source || !destination) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return CopyFileW(Wide(source).get(), Wide(destination).get(), append, size);
}

int CKVTWrapper::CopyFileW(const char16_t* source, const char16_t* destination, int append, std::int32_t* size)
{
  OnApiCall();
  if (!source || !destination)
    return KVT_RESULT_ERROR;
  const QString from = Resolve(TextW(source));
  const QString target = TextW(destination);
  if (from.isEmpty() || !QFileInfo(from).isFile() || target.isEmpty())
    return KVT_RESULT_ERROR;
  const QString to = Destination(target);
  if (append) {
    if (!Append(from, to))
      return KVT_RESULT_ERROR;
    if (size)
      *size = Size32(QFileInfo(from).size());
    return KVT_RESULT_OK;
  }
  // An existing destination is never replaced by a copy.
  if (QFileInfo::exists(to) || !QFile::copy(from, to))
    return KVT_RESULT_ERROR;
  if (size)
    *size = Size32(QFileInfo(to).size());
  return KVT_RESULT_OK;
}

int CKVTWrapper::RenameFileA(const char* source, const char* destination)
{
  if (!source || !destination) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return RenameFileW(Wide(source).get(), Wide(destination).get());
}

int CKVTWrapper::RenameFileW(const char16_t* source, const char16_t* destination)
{
  OnApiCall();
  if (!source || !destination)
    return KVT_RESULT_ERROR;
  const QString from = Resolve(TextW(source));
  const QString target = TextW(destination);
  if (from.isEmpty() || target.isEmpty())
    return KVT_RESULT_ERROR;
  const QString to = Destination(target);
  // Nothing is renamed over an existing file.
  if (QFileInfo::exists(to))
    return KVT_RESULT_ERROR;
  return QFile::rename(from, to) ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CKVTWrapper::GetFileSizeA(const char* name, std::int32_t* size)
{
  if (!name) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return GetFileSizeW(Wide(name).get(), size);
}

int CKVTWrapper::GetFileSizeW(const char16_t* name, std::int32_t* size)
{
  OnApiCall();
  if (!name || !size)
    return KVT_RESULT_ERROR;
  const QString path = Resolve(TextW(name));
  // A missing file has no size: 0 and a failure, not the size of an empty file.
  *size = 0;
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return KVT_RESULT_ERROR;
  *size = Size32(QFileInfo(path).size());
  return KVT_RESULT_OK;
}

int CKVTWrapper::GetFileTimeA(const char* name, int* year, int* month, int* dayOfWeek, int* day, int* hour,
                              int* minute, int* second, int* millisecond)
{
  if (!name) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return GetFileTimeW(Wide(name).get(), year, month, dayOfWeek, day, hour, minute, second, millisecond);
}

int CKVTWrapper::GetFileTimeW(const char16_t* name, int* year, int* month, int* dayOfWeek, int* day, int* hour,
                              int* minute, int* second, int* millisecond)
{
  OnApiCall();
  const QString path = name ? Resolve(TextW(name)) : QString();
  if (path.isEmpty())
    return KVT_RESULT_ERROR;
  const QDateTime modified = QFileInfo(path).lastModified().toLocalTime();
  if (!modified.isValid())
    return KVT_RESULT_ERROR;
  const auto put = [](int* out, int value) {
    if (out)
      *out = value;
  };
  const QDate date = modified.date();
  const QTime time = modified.time();
  put(year, date.year());
  put(month, date.month());
  put(dayOfWeek, date.dayOfWeek() % 7); // Sunday 0 to Saturday 6
  put(day, date.day());
  put(hour, time.hour());
  put(minute, time.minute());
  put(second, time.second());
  put(millisecond, time.msec());
  return KVT_RESULT_OK;
}

int CKVTWrapper::IsDirectoryA(const char* name)
{
  if (!name) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return IsDirectoryW(Wide(name).get());
}

int CKVTWrapper::IsDirectoryW(const char16_t* name)
{
  OnApiCall();
  const QString path = name ? Resolve(TextW(name)) : QString();
  return !path.isEmpty() && QFileInfo(path).isDir() ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

int CKVTWrapper::ListDirectoryA(const char* folder, const char* pattern, int mode, kvt_resbufA** list)
{
  if (!list) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  // A null folder or pattern stays null: the wide operation gives it its default.
  const QString folderText = KVTText::FromA(folder);
  const QString patternText = KVTText::FromA(pattern);
  kvt_resbufW* wide = nullptr;
  const int result = ListDirectoryW(folder ? reinterpret_cast<const char16_t*>(folderText.utf16()) : nullptr,
                                    pattern ? reinterpret_cast<const char16_t*>(patternText.utf16()) : nullptr,
                                    mode, &wide);
  *list = nullptr;
  if (wide) {
    *list = KVTChain::ToNarrow(wide);
    KVTChain::Free(wide);
    if (!*list)
      return KVT_RESULT_ERROR;
  }
  return result;
}

int CKVTWrapper::ListDirectoryW(const char16_t* folder, const char16_t* pattern, int mode, kvt_resbufW** list)
{
  OnApiCall();
  if (!list)
    return KVT_RESULT_ERROR;
  QDir::Filters filters;
  switch (mode) {
  case -1:
    filters = QDir::Dirs;
    break;
  case 0:
    filters = QDir::Dirs | QDir::Files;
    break;
  case 1:
    filters = QDir::Files;
    break;
  default:
    return KVT_RESULT_OK;
  }
  filters |= QDir::Hidden | QDir::System | QDir::NoSymLinks;
  const QString where = folder ? TextW(folder) : QDir::currentPath();
  const QString filter = pattern ? TextW(pattern) : QStringLiteral("*");
  const QDir dir(where, filter, QDir::Unsorted, filters);
  KVTChain::Builder<kvt_resbufW> chain;
  for (const QString& entry : dir.entryList()) {
    kvt_resbufW* node = KVTChain::NewW(5005);
    if (!node || !KVTChain::SetText(node, entry)) {
      KVTChain::Free(node);
      KVTChain::Free(chain.Take());
      return KVT_RESULT_ERROR;
    }
    chain.Link(node);
  }
  if (chain.head)
    *list = chain.Take();
  return KVT_RESULT_OK;
}

int CKVTWrapper::GetPathFolderA(const char* path, char* buffer, int size)
{
  if (!path) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return ThroughWide(buffer, size, [&](char16_t* wide, int count) { return GetPathFolderW(Wide(path).get(), wide, count); });
}

int CKVTWrapper::GetPathFolderW(const char16_t* path, char16_t* buffer, int size)
{
  OnApiCall();
  return PathPart(path, buffer, size, [](const QString& text) {
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : text.left(slash == 0 ? 1 : slash);
  });
}

int CKVTWrapper::GetPathBaseNameA(const char* path, char* buffer, int size)
{
  if (!path) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return ThroughWide(buffer, size, [&](char16_t* wide, int count) { return GetPathBaseNameW(Wide(path).get(), wide, count); });
}

int CKVTWrapper::GetPathBaseNameW(const char16_t* path, char16_t* buffer, int size)
{
  OnApiCall();
  return PathPart(path, buffer, size, [](const QString& text) { return FileNameOf(text).section(QLatin1Char('.'), 0, 0); });
}

int CKVTWrapper::GetPathSuffixA(const char* path, char* buffer, int size)
{
  if (!path) {
    OnApiCall();
    return KVT_RESULT_ERROR;
  }
  return ThroughWide(buffer, size, [&](char16_t* wide, int count) { return GetPathSuffixW(Wide(path).get(), wide, count); });
}

int CKVTWrapper::GetPathSuffixW(const char16_t* path, char16_t* buffer, int size)
{
  OnApiCall();
  return PathPart(path, buffer, size, [](const QString& text) {
    const QString file = FileNameOf(text);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : file.mid(dot + 1);
  });
}

int CKVTWrapper::MakeUniqueFileNameA(const char* name, const char* folder, const char* extension, char* buffer, int size)
{
  const QString nameText = KVTText::FromA(name);
  const QString folderText = KVTText::FromA(folder);
  const QString extensionText = KVTText::FromA(extension);
  const auto wideOf = [](const char* given, const QString& text) {
    return given ? reinterpret_cast<const char16_t*>(text.utf16()) : nullptr;
  };
  return ThroughWide(buffer, size, [&](char16_t* wide, int count) {
    return MakeUniqueFileNameW(wideOf(name, nameText), wideOf(folder, folderText), wideOf(extension, extensionText), wide, count);
  });
}

int CKVTWrapper::MakeUniqueFileNameW(const char16_t* name, const char16_t* folder, const char16_t* extension,
                                     char16_t* buffer, int size)
{
  OnApiCall();
  if (!buffer || size < 1)
    return KVT_RESULT_ERROR;
  // The name is the stem, the number (three digits at least) and the tail; the add-on's texts
  // are never read as a format.
  QString stem;
  QString tail;
  const QString given = TextW(name);
  if (name && !given.isEmpty()) {
    const QString base = FileNameOf(given).section(QLatin1Char('.'), 0, 0);
    const QString suffix = [&] {
      const QString file = FileNameOf(given);
      const int dot = file.lastIndexOf(QLatin1Char('.'));
      return dot < 0 ? QString() : file.mid(dot + 1);
    }();
    QString where;
    if (QFileInfo(given).isAbsolute())
      where = QFileInfo(given).path();
    else
      where = folder && !TextW(folder).isEmpty() ? TextW(folder) : QDir::tempPath();
    stem = where + QLatin1Char('/') + base;
    if (!suffix.isEmpty())
      tail = QLatin1Char('.') + suffix;
    else if (extension)
      tail = TextW(extension);
  } else {
    stem = QDir::tempPath() + QStringLiteral("/$VL~~");
  }
  for (int tries = 0; tries < kMaxUniqueTries; ++tries) {
    const QString candidate = stem + QStringLiteral("%1").arg(g_uniqueCounter++, 3, 10, QLatin1Char('0')) + tail;
    if (!QFileInfo::exists(candidate)) {
      KVTText::CopyOutW(Native(QFileInfo(candidate).absoluteFilePath()), buffer, size);
      return KVT_RESULT_OK;
    }
  }
  return KVT_RESULT_ERROR;
}
