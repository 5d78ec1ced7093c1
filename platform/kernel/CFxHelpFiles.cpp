#include "CFxHelpFiles.h"

#include "CFxCurrentProfile.h"
#include "CFxProfile.h"
#include "CFxSystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace CFxHelpFiles {
QString Installed()
{
  CFxProfile* profile = CFxCurrentProfile::Profile();
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  const QString help = files ? files->GetHelpFile().toQString() : QString();
  if (help.isEmpty())
    return QString();
  const QFileInfo info(help);
  return info.isFile() ? info.absoluteFilePath() : QString();
}

QString Readme()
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
}  // namespace CFxHelpFiles
