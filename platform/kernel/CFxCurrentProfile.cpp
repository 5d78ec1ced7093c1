#include "CFxCurrentProfile.h"

#include "CFxPreferences.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace CFxCurrentProfile {
CFxProfile* Profile()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

CFxPreferences* Preferences()
{
  CFxProfile* profile = Profile();
  return profile ? profile->GetPreferences() : nullptr;
}

CFxPreferencesDisplay* Display()
{
  CFxPreferences* preferences = Preferences();
  return preferences ? preferences->GetDisplay() : nullptr;
}

CFxSettings* Settings()
{
  CFxProfile* profile = Profile();
  return profile ? profile->GetSettings() : nullptr;
}

QString InstalledHelpFile()
{
  CFxProfile* profile = Profile();
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  const QString help = files ? files->GetHelpFile().toQString() : QString();
  if (help.isEmpty())
    return QString();
  const QFileInfo info(help);
  return info.isFile() ? info.absoluteFilePath() : QString();
}

QString ReadmeFile()
{
  if (!QCoreApplication::instance())
    return QString();
  // Installed, the README is among the shared documents; in a build tree it is in the source
  // folder above the build folder.
  const QDir program(QCoreApplication::applicationDirPath());
  for (const char* relative : { "README.md", "../README.md", "../share/doc/vexil/README.md", "../../README.md" }) {
    const QFileInfo info(program.filePath(QString::fromLatin1(relative)));
    if (info.isFile())
      return QDir::cleanPath(info.absoluteFilePath());
  }
  return QString();
}
}  // namespace CFxCurrentProfile
