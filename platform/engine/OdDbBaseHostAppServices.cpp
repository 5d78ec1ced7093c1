/*
 * Gives a host application working defaults: a file search on disk, a progress meter that draws
 * nothing, product and release texts, and warnings with their messages. A result code given as a
 * warning first becomes text through getErrorDescription and formatMessage, then goes to the text
 * form of warning. Message lookup and warning both prefer the system services; without them they
 * use the engine's result texts and Qt's log. These calls are virtual, so an override of
 * formatMessage also changes what a warning says.
 */
#include "OdDbBaseHostAppServices.h"

#include "CFxDbExtension.h"

#include "OdDbHostAppProgressMeter.h"
#include "OdRxObjectImpl.h"

#include <QDir>
#include <QFileInfo>

#include "OdRxInit.h"
#include "OdRxSystemServices.h"
#include <QCoreApplication>
#define OD_HAS_SYSTEM_SERVICES 1

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBaseHostAppServices, OdRxObject)

namespace
{
// The meter of a host that shows no progress.
class OdNullProgressMeter : public OdDbHostAppProgressMeter
{
public:
  void start(const OdString&) override {}
  void stop() override {}
  void meterProgress() override {}
  void setLimit(int) override {}
};

// One meter without state serves every caller, so it is handed out by address and must not be
// deleted.
OdNullProgressMeter g_nullMeter;

// The usual suffix of a kind of file, for a name given without one.
QString defaultSuffix(OdDbBaseHostAppServices::FindFileHint hint)
{
  switch (hint) {
  case OdDbBaseHostAppServices::kFontFile:
  case OdDbBaseHostAppServices::kCompiledShapeFile: return QStringLiteral(".shx");
  case OdDbBaseHostAppServices::kTrueTypeFontFile: return QStringLiteral(".ttf");
  case OdDbBaseHostAppServices::kPatternFile: return QStringLiteral(".pat");
  case OdDbBaseHostAppServices::kFontMapFile: return QStringLiteral(".fmp");
  case OdDbBaseHostAppServices::kXRefDrawing: return QStringLiteral(".dwg");
  default: return QString();
  }
}

QString existingFile(const QString& path)
{
  const QFileInfo info(path);
  if (info.exists() && info.isFile())
    return QDir::toNativeSeparators(info.absoluteFilePath());
  return QString();
}
} // namespace

OdDbBaseHostAppServices::OdDbBaseHostAppServices() = default;
OdDbBaseHostAppServices::~OdDbBaseHostAppServices() = default;

OdString OdDbBaseHostAppServices::findFile(const OdString& fileName, OdDbBaseDatabase*,
                                           FindFileHint hint)
{
  const QString name = fileName.qstr().trimmed();
  if (name.isEmpty())
    return OdString();
  QStringList candidates{name};
  // A name with folders also yields its last part, which is tried in the working folder and, for
  // fonts, in the fonts folder.
  const QString plain = QFileInfo(name).fileName();
  if (plain != name)
    candidates << plain;
  if (QFileInfo(name).suffix().isEmpty()) {
    const QString suffix = defaultSuffix(hint);
    if (!suffix.isEmpty()) {
      // The count is taken before anything is appended, so suffixes go only on the original names:
      // fonts/txt as a compiled shape file gives fonts/txt, txt, fonts/txt.shx and txt.shx, tried
      // in that order.
      const int count = int(candidates.size());
      for (int i = 0; i < count; ++i)
        candidates << candidates.at(i) + suffix;
    }
  }
  for (const QString& candidate : candidates) {
    const QString found = existingFile(candidate);
    if (!found.isEmpty())
      return OdString(found);
  }
  // Fonts and shape files are also looked for in the application's fonts folder, by name.
  if (hint == kFontFile || hint == kCompiledShapeFile || hint == kTrueTypeFontFile) {
    CFxDbExtension* hook = GetFxDbExtension();
    const QString folder = hook ? hook->getFontsFolder().qstr() : QString();
    if (!folder.isEmpty()) {
      const QDir fonts(folder);
      for (const QString& candidate : candidates) {
        // Only bare names are joined to the folder: QDir::filePath returns an absolute path
        // unchanged, and a relative one would lead into subfolders.
        if (QFileInfo(candidate).fileName() != candidate)
          continue;
        const QString found = existingFile(fonts.filePath(candidate));
        if (!found.isEmpty())
          return OdString(found);
      }
    }
  }
  return OdString();
}

OdDbHostAppProgressMeter* OdDbBaseHostAppServices::newProgressMeter() { return &g_nullMeter; }

// Stops the meter without deleting it, as the base meter is a shared static object; a host that
// allocates its own meters has to free them in an override.
void OdDbBaseHostAppServices::releaseProgressMeter(OdDbHostAppProgressMeter* meter)
{
  if (meter)
    meter->stop();
}

const OdString OdDbBaseHostAppServices::program() { return OdString(u"Vexil Engine"); }
const OdString OdDbBaseHostAppServices::product() { return OdString(u"Vexil Engine"); }
const OdString OdDbBaseHostAppServices::companyName() { return OdString(u"Vexil"); }

const OdString OdDbBaseHostAppServices::releaseMajorMinorString() { return OdString(u"3.05"); }
int OdDbBaseHostAppServices::releaseMajorVersion() { return 3; }
int OdDbBaseHostAppServices::releaseMinorVersion() { return 5; }
const OdString OdDbBaseHostAppServices::versionString() { return OdString(u"3.05.9"); }

void OdDbBaseHostAppServices::warning(OdResult warningCode)
{
  warning(getErrorDescription(unsigned(warningCode)));
}

void OdDbBaseHostAppServices::warning(const OdString& message)
{
#ifdef OD_HAS_SYSTEM_SERVICES
  if (OdRxSystemServices* services = odSystemServices()) {
    services->warning(message);
    return;
  }
#endif
  qWarning("%s", message.toUtf8().constData());
}

OdString OdDbBaseHostAppServices::getErrorDescription(unsigned int errorCode)
{
  return formatMessage(errorCode, nullptr);
}

OdString OdDbBaseHostAppServices::formatMessage(unsigned int errorCode, va_list* argList)
{
#ifdef OD_HAS_SYSTEM_SERVICES
  if (OdRxSystemServices* services = odSystemServices())
    return services->formatMessage(errorCode, argList);
#endif
  // A code without a text still gives a usable message, which carries the number itself.
  const char* text = odResultText(OdResult(errorCode));
  if (!text)
    return OdString(QCoreApplication::translate("OdError", "Unknown message (code: %1)").arg(errorCode));
  OdString message(text);
  if (argList) {
    // Formatting uses up a va_list, so it works on a copy and leaves the caller's list as it was.
    va_list copy;
    va_copy(copy, *argList);
    OdString filled;
    filled.formatV(message.c_str(), copy);
    va_end(copy);
    return filled;
  }
  return message;
}
