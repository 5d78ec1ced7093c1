/*
 * Splits the profile's template path into folder and file name.
 */
#include "GetLastNewFileTemplatePath.h"

#include "CFxProfile.h"
#include "CFxSystemFiles.h"

#include <QDir>
#include <QFileInfo>

void GetLastNewFileTemplatePath(CFxProfile* profile, CFxString& folder, CFxString& fileName)
{
  // Cleared first, so that each early return leaves both empty.
  folder = CFxString();
  fileName = CFxString();
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (!files)
    return;
  const QString path = files->GetSmartNewTemplateFile().toQString();
  if (path.isEmpty())
    return;
  const QFileInfo info(QDir::fromNativeSeparators(path));
  fileName = CFxString(info.fileName());
  // QFileInfo gives "." as the path of a bare name: "a.dwt" leaves the folder empty, while
  // "./a.dwt" keeps "./".
  if (info.path() != QStringLiteral(".") || path.contains(u'/') || path.contains(QDir::separator()))
    folder = CFxString(QDir::toNativeSeparators(info.path() + u'/'));
}
