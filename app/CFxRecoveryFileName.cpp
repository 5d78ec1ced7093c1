/*
 * Chooses the folder and name for a recovered drawing. Build splits the drawing's name, lets
 * Folder pick a folder, then tries numbered names while the candidate exists. Nothing is created
 * or reserved on disk, so a name is known to be free only at the moment of the check.
 */
#include "CFxRecoveryFileName.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool usable(const QString& folder)
{
  const QFileInfo info(folder);
  return !folder.isEmpty() && info.isDir() && info.isWritable();
}

QString withSeparator(const QString& folder)
{
  QString result = QDir::toNativeSeparators(QDir::cleanPath(folder));
  // cleanPath drops a trailing separator except at the root, where adding one would double it.
  if (!result.endsWith(QDir::separator()))
    result += QDir::separator();
  return result;
}

} // namespace

QString CFxRecoveryFileName::Folder(const QString& drawingPath, const QStringList& drawingFolders)
{
  const QString own = QFileInfo(drawingPath).absolutePath();
  if (!drawingPath.isEmpty() && usable(own))
    return withSeparator(own);
  for (const QString& folder : drawingFolders) {
    if (usable(folder))
      return withSeparator(folder);
  }
  return withSeparator(QDir::tempPath());
}

QString CFxRecoveryFileName::Build(const QString& drawingPath, bool neverSaved, const QStringList& drawingFolders,
                                   const QDate& date)
{
  const QFileInfo info(drawingPath);
  QString name = info.fileName();
  QString suffix;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // A dot in first place starts no suffix: ".plan" stays whole, while "a.b.dxf" splits into "a.b"
  // and "dxf".
  if (dot > 0) {
    suffix = name.mid(dot + 1);
    name.truncate(dot);
  }
  if (name.isEmpty())
    name = QStringLiteral("Drawing");
  if (neverSaved)
    suffix = QStringLiteral("dxf");
  // A drawing never saved has no folder of its own, whatever its provisional name says.
  const bool ownFolder = !neverSaved && !info.isRelative();
  // The empty path makes Folder skip the drawing's own folder; a relative path would otherwise
  // resolve against the current directory.
  const QString folder = Folder(ownFolder ? drawingPath : QString(), drawingFolders);
  const QString day = date.toString(Qt::ISODate);
  const QString tail = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
  QString candidate = folder + name + QStringLiteral("_recover_") + day + tail;
  // The bound ends the search: after number 999999 that last name is returned even if it is taken.
  for (int n = 0; QFileInfo::exists(candidate) && n < 1000000; ++n)
    candidate = folder + name + QStringLiteral("_recover_") + QString::number(n) + QLatin1Char('_') + day + tail;
  return candidate;
}
