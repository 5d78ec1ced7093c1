// CFxAPIImpl: converting a value between two named units, as the unit definition file
// "ornt.unt" along the support paths defines them. The file is read once per interface object,
// at the first conversion; it is a user's file, so its size, the number of its definitions and
// the walks over them are bounded, and each fault names its line.
#include "CFxAPIImpl.h"

#include "CFxBoundedFile.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "KVTText.h"
#include "KVTUnitFile.h"

#include <QFileInfo>

#include <cmath>

namespace {

using KVTText::Wide;

// A unit file is a few hundred lines; this bounds a hostile one.
constexpr qint64 kUnitFileCap = 1024 * 1024;

const QString kUnitFileName = QStringLiteral("ornt.unt");

} // namespace

void CFxAPIImpl::ShowUnitFileError(const QString& message)
{
  AlertW(reinterpret_cast<const char16_t*>(message.utf16()));
}

int CFxAPIImpl::LoadUnitFile(const QString& fileName)
{
  CFxSystemServices* services = GetFxSystemServices();
  const QString path =
    services ? services->FindSupportFile(CFxString(fileName), false, nullptr, 0).toQString() : QString();
  if (path.isEmpty())
    return KVT_RESULT_ERROR;
  QByteArray bytes;
  QString error;
  if (!CFxBoundedFile::Read(path, kUnitFileCap, bytes, &error)) {
    // A file that is there but cannot be read is said; one that is simply missing was found
    // by no search and is not.
    if (QFileInfo::exists(path))
      ShowUnitFileError(error);
    return KVT_RESULT_ERROR;
  }
  CFxUnitsFormatter units;
  Formatter(units); // without a drawing the default formatter reads the numbers alike
  return KVTUnitFile::Read(QString::fromUtf8(bytes), path, units, m_unitDefinitions,
                           [this](const QString& message) { ShowUnitFileError(message); });
}

int CFxAPIImpl::ConvertUnitsA(double value, const char* from, const char* to, double* out)
{
  return ConvertUnitsW(value, Wide(from).get(), Wide(to).get(), out);
}

int CFxAPIImpl::ConvertUnitsW(double value, const char16_t* from, const char16_t* to, double* out)
{
  OnApiCall();
  if (!out)
    return KVT_RESULT_ERROR;
  *out = 0.0;
  if (m_unitDefinitions.empty()) {
    const int loaded = LoadUnitFile(kUnitFileName);
    if (loaded != KVT_RESULT_OK)
      return loaded;
  }
  const int result = KVTUnitFile::Convert(m_unitDefinitions, value, KVTText::FromW(from), KVTText::FromW(to), *out);
  // A finite value whose conversion overflows (or a relation that divides by zero) has no
  // answer: never infinity or NaN as a success.
  if (result == KVT_RESULT_OK && std::isfinite(value) && !std::isfinite(*out)) {
    *out = 0.0;
    return KVT_RESULT_ERROR;
  }
  return result;
}
