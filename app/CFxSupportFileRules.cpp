/*
 * Holds stateless rules for the support-file search, working on names and on the file system. Two
 * of them touch the disk: CheckFileAccess may briefly create a file, and NewDownloadTarget leaves
 * one behind for the caller.
 */
#include "CFxSupportFileRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

bool CFxSupportFileRules::ShouldReportMissingFile(const CFxString& name)
{
  static const char* const kQuiet[] = { "ACAD.RX", "STARTUP.RX", "ACAD.PAT", "ACADISO.PAT",
                                        "TXT.SHX" };
  // Only the file part is compared, in capitals, so entries of the list must be written in
  // capitals.
  const QString file = QFileInfo(name.toQString()).fileName().toUpper();
  for (const char* q : kQuiet)
    if (file == QLatin1String(q))
      return false;
  return true;
}

int CFxSupportFileRules::CheckFileAccess(const CFxString& path)
{
  const QString p = path.toQString();
  if (QFileInfo::exists(p))
    return 0;
  // Opening for writing creates the missing file, which fails when its folder does not exist; the
  // probe is removed again.
  QFile file(p);
  if (!file.open(QIODevice::ReadWrite))
    return 5;
  file.close();
  file.remove();
  return 0;
}

bool CFxSupportFileRules::IsRemoteName(const CFxString& name)
{
  const QUrl url(name.toQString(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
         && !url.host().isEmpty();
}

CFxString CFxSupportFileRules::NewDownloadTarget(const CFxString& name, const CFxString& folder)
{
  // Taking the path of the address first drops any query. A path ending in "plan.dwg" leads to the
  // pattern "plan-XXXXXX.dwg".
  QString base = QFileInfo(QUrl(name.toQString()).path()).fileName();
  if (base.isEmpty())
    base = QStringLiteral("download");
  // The unique part goes before the extension so the file keeps its kind.
  const QFileInfo info(base);
  const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  QTemporaryFile file(QDir(folder.toQString()).filePath(info.completeBaseName()
                                                        + QStringLiteral("-XXXXXX") + suffix));
  // The file must outlive this local object, so deleting it is up to the caller.
  file.setAutoRemove(false);
  if (!file.open())
    return CFxString();
  return CFxString(file.fileName());
}
