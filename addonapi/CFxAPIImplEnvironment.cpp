// CFxAPIImpl: environment names (the folders and paths of the current profile under fixed
// names), configuration values (an ini file's value, an environment name's or the process
// environment's), the process environment, and the application's own ini file in the
// "Support" folder of the per-user data folder.
#include "CFxAPIImpl.h"

#include "CFxCurrentProfile.h"
#include "CFxProfile.h"
#include "CFxString.h"
#include "CFxSystemFiles.h"
#include "CFxUtils.h"
#include "CFxUtilsBase.h"
#include "KVTText.h"
#include "OdError.h"
#include "WinPrivateProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace {

using KVTText::Wide;

// The look-up buffer of configuration values, in characters with the terminator.
constexpr int kLookupBuffer = 1040;
// The longest value a wide twin hands back to an 8-bit operation.
constexpr int kMaxValue = 1 << 16;
// ERRNO: the buffer is too small for the value.
constexpr int kErrnoBufferTooSmall = 99;

CFxSystemFiles* ProfileFiles()
{
  CFxProfile* profile = CFxCurrentProfile::Profile();
  return profile ? profile->GetSystemFiles() : nullptr;
}

QString Joined(const std::vector<CFxString>& folders)
{
  return CFxUtils::ConvertFromArray(folders).toQString();
}

QString SingleSeparators(QString path)
{
  const QString doubled = QString(QDir::separator()) + QDir::separator();
  while (path.contains(doubled))
    path.replace(doubled, QString(QDir::separator()));
  return path;
}

enum class Source { Program, Drivers, Fonts, MenuFolder, Support, Temp, Help, Drawings, Aliases };

struct EnvironmentName
{
  const char* name; // the CAD form; the ORNT form has the same ending
  Source source;
};

// In look-up order; the first match decides.
const EnvironmentName kNames[] = {
  {"SYS", Source::Program},      {"CFG", Source::Drivers}, {"DEV", Source::Program},
  {"FONT", Source::Fonts},       {"MNU", Source::MenuFolder}, {"SUP", Source::Support},
  {"TMP", Source::Temp},         {"HLP", Source::Help},    {"DWG", Source::Drawings},
  {"CMD", Source::Program},      {"DLG", Source::Support}, {"KEY", Source::Aliases},
};

// The value of an environment name; false when the text is none, or the profile that would
// give its value is missing.
bool EnvironmentValue(const QString& name, QString& value)
{
  const QString upper = name.toUpper();
  const EnvironmentName* match = nullptr;
  for (const EnvironmentName& entry : kNames) {
    const QString ending = QLatin1String(entry.name);
    if (upper == QLatin1String("CAD") + ending || upper == QLatin1String("ORNT") + ending) {
      match = &entry;
      break;
    }
  }
  if (!match)
    return false;
  CFxSystemFiles* files = ProfileFiles();
  if (match->source != Source::Program && !files)
    return false;
  switch (match->source) {
  case Source::Program:
    value = CFxUtils::applicationDirPath().toQString();
    break;
  case Source::Drivers:
    value = Joined(files->GetDriversPaths());
    break;
  case Source::Fonts:
    value = Joined(files->GetFontsPaths());
    break;
  case Source::MenuFolder: {
    const QString menu = files->GetMenuFile().toQString();
    value = menu.isEmpty() ? QString() : SingleSeparators(QDir::toNativeSeparators(QFileInfo(menu).absolutePath() + QLatin1Char('/')));
    break;
  }
  case Source::Support:
    value = Joined(files->GetSupportPaths());
    break;
  case Source::Temp:
    value = files->GetTempPath().toQString();
    break;
  case Source::Help:
    value = files->GetHelpFile().toQString();
    break;
  case Source::Drawings:
    value = Joined(files->GetDrawingsPaths());
    break;
  case Source::Aliases:
    value = SingleSeparators(QDir::toNativeSeparators(files->GetAliasPath().toQString() + QStringLiteral("/alias.xml")));
    break;
  }
  // Native separators, none at the end and none directly before a ";".
  value = QDir::toNativeSeparators(value);
  const QChar separator = QDir::separator();
  value.replace(QRegularExpression(QStringLiteral("[%1]+;").arg(QRegularExpression::escape(QString(separator)))),
                QStringLiteral(";"));
  while (value.size() > 1 && value.endsWith(separator))
    value.chop(1);
  return true;
}

// The application's ini file: "Support" in the versioned per-user data folder, named after the
// application; empty when there is no profile to give the folder.
QString ApplicationIniFile()
{
  CFxSystemFiles* files = ProfileFiles();
  const QString root = files ? files->GetUserDataRoot().toQString() : QString();
  if (root.isEmpty())
    return QString();
  return QDir::cleanPath(root + QStringLiteral("/Support/") + QCoreApplication::applicationName() + QStringLiteral(".ini"));
}

// A wide buffer for an 8-bit operation's wide twin.
std::vector<char16_t> WideBuffer(int size)
{
  return std::vector<char16_t>(std::size_t(qBound(1, size, kMaxValue)), u'\0');
}

} // namespace

// --- Environment names and configuration values ---------------------------------------------

int CFxAPIImpl::GetEnvironmentNameA(const char* name, char* buffer, int size)
{
  if (!buffer || size < 1)
    return GetEnvironmentNameW(Wide(name).get(), nullptr, size);
  std::vector<char16_t> wide = WideBuffer(size);
  const int result = GetEnvironmentNameW(Wide(name).get(), wide.data(), int(wide.size()));
  if (result == KVT_RESULT_OK)
    KVTText::CopyOutA(KVTText::FromW(wide.data()), buffer, size);
  return result;
}

int CFxAPIImpl::GetEnvironmentNameW(const char16_t* name, char16_t* buffer, int size)
{
  OnApiCall();
  QString value;
  if (!buffer || size < 1 || !EnvironmentValue(KVTText::FromW(name), value))
    return KVT_RESULT_ERROR;
  if (value.size() >= size) {
    SetErrno(kErrnoBufferTooSmall);
    return KVT_RESULT_ERROR;
  }
  KVTText::CopyOutW(value, buffer, size);
  return KVT_RESULT_OK;
}

int CFxAPIImpl::GetConfigValueA(const char* name, const char* section, const char* iniFile, int size, char* buffer)
{
  OnApiCall();
  if (!buffer || size < 1 || !name || !*name)
    return KVT_RESULT_ERROR;
  try {
    const QString key = KVTText::FromA(name);
    if (section && iniFile) {
      if (!*section || !*iniFile)
        return KVT_RESULT_ERROR;
      const QString value = WinPrivateProfile::ReadString(KVTText::FromA(iniFile), KVTText::FromA(section), key, QString());
      if (value.isEmpty())
        return KVT_RESULT_ERROR;
      KVTText::CopyOutA(value, buffer, size);
      return KVT_RESULT_OK;
    }
    QString value;
    if (EnvironmentValue(key, value)) {
      const QByteArray bytes = KVTText::ToA(value);
      if (bytes.size() >= qMin(size, kLookupBuffer)) {
        SetErrno(kErrnoBufferTooSmall);
        return KVT_RESULT_ERROR;
      }
      KVTText::CopyOutA(value, buffer, size);
      return KVT_RESULT_OK;
    }
    bool exists = false;
    // The name as the add-on's bytes, read no further than any text of the interface.
    const QByteArray variableName(name, int(qstrnlen(name, KVTText::kMaxLength)));
    const QByteArray variable = CFxUtilsBase::getenvA(variableName.constData(), &exists);
    if (!exists)
      return KVT_RESULT_ERROR;
    const int count = qMin(int(variable.size()), size - 1);
    std::copy_n(variable.constData(), count, buffer);
    buffer[count] = '\0';
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

int CFxAPIImpl::GetConfigValueW(const char16_t* name, const char16_t* section, const char16_t* iniFile, int size,
                                char16_t* buffer)
{
  OnApiCall();
  const QString key = KVTText::FromW(name);
  if (!buffer || size < 1 || key.isEmpty())
    return KVT_RESULT_ERROR;
  try {
    if (section && iniFile) {
      const QString file = KVTText::FromW(iniFile);
      const QString group = KVTText::FromW(section);
      if (group.isEmpty() || file.isEmpty())
        return KVT_RESULT_ERROR;
      const QString value = WinPrivateProfile::ReadString(file, group, key, QString());
      if (value.isEmpty())
        return KVT_RESULT_ERROR;
      KVTText::CopyOutW(value, buffer, size);
      return KVT_RESULT_OK;
    }
    QString value;
    if (EnvironmentValue(key, value)) {
      if (value.size() >= qMin(size, kLookupBuffer)) {
        SetErrno(kErrnoBufferTooSmall);
        return KVT_RESULT_ERROR;
      }
      KVTText::CopyOutW(value, buffer, size);
      return KVT_RESULT_OK;
    }
    bool exists = false;
    const QString variable = CFxUtilsBase::getenvW(reinterpret_cast<const char16_t*>(key.utf16()), &exists).toQString();
    if (!exists)
      return KVT_RESULT_ERROR;
    KVTText::CopyOutW(variable, buffer, size);
    return KVT_RESULT_OK;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

int CFxAPIImpl::SetEnvironmentValueA(const char* name, const char* value)
{
  return SetEnvironmentValueW(Wide(name).get(), Wide(value).get());
}

int CFxAPIImpl::SetEnvironmentValueW(const char16_t* name, const char16_t* value)
{
  OnApiCall();
  const QString variable = KVTText::FromW(name);
  // A name holding "=" or a terminator would set another variable than the one named.
  if (variable.isEmpty() || !value || variable.contains(QLatin1Char('=')) || variable.contains(QChar(0)))
    return KVT_RESULT_ERROR;
  try {
    return qputenv(variable.toLocal8Bit().constData(), KVTText::FromW(value).toLocal8Bit()) ? KVT_RESULT_OK
                                                                                           : KVT_RESULT_ERROR;
  } catch (const OdError&) {
    return KVT_RESULT_ERROR;
  }
}

// --- The application's ini file -------------------------------------------------------------

int CFxAPIImpl::GetIniStringA(const char* section, const char* key, const char* defaultValue, char* buffer, int size)
{
  OnApiCall();
  if (!buffer || size < 1)
    return KVT_RESULT_ERROR;
  const QString value = WinPrivateProfile::ReadString(ApplicationIniFile(), KVTText::FromA(section), KVTText::FromA(key),
                                                      KVTText::FromA(defaultValue));
  KVTText::CopyOutA(value, buffer, size);
  return value.isEmpty() ? KVT_RESULT_ERROR : KVT_RESULT_OK;
}

int CFxAPIImpl::GetIniStringW(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                              char16_t* buffer, int size)
{
  OnApiCall();
  if (!buffer || size < 1)
    return KVT_RESULT_ERROR;
  const QString value = WinPrivateProfile::ReadString(ApplicationIniFile(), KVTText::FromW(section), KVTText::FromW(key),
                                                      KVTText::FromW(defaultValue));
  KVTText::CopyOutW(value, buffer, size);
  return value.isEmpty() ? KVT_RESULT_ERROR : KVT_RESULT_OK;
}

int CFxAPIImpl::GetIniIntA(const char* section, const char* key, int defaultValue)
{
  return GetIniIntW(Wide(section).get(), Wide(key).get(), defaultValue);
}

int CFxAPIImpl::GetIniIntW(const char16_t* section, const char16_t* key, int defaultValue)
{
  OnApiCall();
  return WinPrivateProfile::ReadInt(ApplicationIniFile(), KVTText::FromW(section), KVTText::FromW(key), defaultValue);
}

int CFxAPIImpl::SetIniStringA(const char* section, const char* key, const char* value)
{
  return SetIniStringW(Wide(section).get(), Wide(key).get(), Wide(value).get());
}

int CFxAPIImpl::SetIniStringW(const char16_t* section, const char16_t* key, const char16_t* value)
{
  OnApiCall();
  const QString file = ApplicationIniFile();
  if (file.isEmpty())
    return KVT_RESULT_ERROR;
  // The Support folder is the program's own: it is made at the first value written.
  QDir().mkpath(QFileInfo(file).absolutePath());
  return WinPrivateProfile::WriteString(file, KVTText::FromW(section), KVTText::FromW(key), KVTText::FromW(value))
             ? KVT_RESULT_OK
             : KVT_RESULT_ERROR;
}

int CFxAPIImpl::SetIniIntA(const char* section, const char* key, int value)
{
  return SetIniIntW(Wide(section).get(), Wide(key).get(), value);
}

int CFxAPIImpl::SetIniIntW(const char16_t* section, const char16_t* key, int value)
{
  const QString text = QString::number(value, 10);
  return SetIniStringW(section, key, reinterpret_cast<const char16_t*>(text.utf16()));
}
