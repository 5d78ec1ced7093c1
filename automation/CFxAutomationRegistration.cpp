/*
 * Writes and removes the D-Bus activation file and the interface descriptions below a data folder.
 * DataFolder chooses that folder, Register writes the activation file first and then copies each
 * XML file out of the contract's resource folder, and Unregister walks the list from
 * RegisteredFiles. Both directions build their names from serviceFile and interfaceFiles, so a
 * change there keeps writing and removing in step. The error pointers may be null.
 */
#include "CFxAutomationRegistration.h"

#include "CFxAutomationContract.h"
#include "CFxDBusServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAutomationRegistration", text);
}

QString serviceFile()
{
  return QStringLiteral("dbus-1/services/%1.service").arg(QString::fromLatin1(CFxDBusServer::kService));
}

QStringList interfaceFiles()
{
  return QDir(CFxAutomationContract::ResourceFolder()).entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name);
}

bool writeFile(const QString& path, const QByteArray& content, QString* error)
{
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    if (error)
      *error = tr("The folder of %1 cannot be made.").arg(path);
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed write
  // leaves an earlier file at the path as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    if (error)
      *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

} // namespace

QString CFxAutomationRegistration::DataFolder(bool perUser, const QString& programPath)
{
  if (perUser) {
    // A relative or empty XDG_DATA_HOME counts as unset, and the default below the home folder is
    // used.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
      return QDir::cleanPath(dataHome);
    return QDir::homePath() + QStringLiteral("/.local/share");
  }
  // The installation mirrors bin/ and share/ side by side.
  return QDir::cleanPath(QFileInfo(programPath).absolutePath() + QStringLiteral("/../share"));
}

QString CFxAutomationRegistration::QuoteForExec(const QString& path)
{
  // In single quotes for the bus's command-line splitting, a quote as '"'"'. The file itself
  // is a key file whose values take backslash escapes, so a backslash is written doubled.
  QString quoted = path;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  // No escape works inside single quotes, so the quoting is closed, a quote is put in double
  // quotes, and the quoting is opened again: /opt/it's becomes '/opt/it'"'"'s'.
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\"'\"'"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString CFxAutomationRegistration::ServiceFileText(const QString& programPath)
{
  return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 -embedding\n")
      .arg(QString::fromLatin1(CFxDBusServer::kService), QuoteForExec(QFileInfo(programPath).absoluteFilePath()));
}

QStringList CFxAutomationRegistration::RegisteredFiles()
{
  QStringList files{ serviceFile() };
  for (const QString& name : interfaceFiles())
    files << QStringLiteral("dbus-1/interfaces/") + name;
  return files;
}

bool CFxAutomationRegistration::Register(const QString& dataFolder, const QString& programPath, QString* error)
{
  // A line break in the path would end the Exec line: such a path cannot be registered.
  if (programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r'))) {
    if (error)
      *error = tr("The program's path holds a line break and cannot be registered.");
    return false;
  }
  const QDir folder(dataFolder);
  // A failure part-way returns at once and leaves the files already written in place; Unregister
  // copes with such a partial set.
  if (!writeFile(folder.filePath(serviceFile()), ServiceFileText(programPath).toUtf8(), error))
    return false;
  for (const QString& name : interfaceFiles()) {
    QFile source(QDir(CFxAutomationContract::ResourceFolder()).filePath(name));
    if (!source.open(QIODevice::ReadOnly)) {
      if (error)
        *error = tr("The interface file %1 is missing from the program.").arg(name);
      return false;
    }
    if (!writeFile(folder.filePath(QStringLiteral("dbus-1/interfaces/") + name), source.readAll(), error))
      return false;
  }
  return true;
}

bool CFxAutomationRegistration::Unregister(const QString& dataFolder, QString* error)
{
  const QDir folder(dataFolder);
  bool ok = true;
  // A file that is already absent counts as removed, and a failure does not stop the loop, so as
  // much as possible goes; error then names the last file that stayed.
  for (const QString& relative : RegisteredFiles()) {
    const QString path = folder.filePath(relative);
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
      if (error)
        *error = tr("%1 cannot be removed.").arg(path);
      ok = false;
    }
  }
  return ok;
}
