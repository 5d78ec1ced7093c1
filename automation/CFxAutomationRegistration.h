#pragma once
// CFxAutomationRegistration: the files through which the session bus finds the program: the
// activation file dbus-1/services/org.vexil.Vexil.service, whose Exec line starts the program
// with "-embedding", and the interface files dbus-1/interfaces/org.vexil.Vexil.*.xml. Written
// below a data folder: the user's ($XDG_DATA_HOME, else ~/.local/share) for the per-user
// switches, the installation's share folder (beside the program's bin folder) otherwise.
#include <QString>
#include <QStringList>

class CFxAutomationRegistration
{
public:
  // The data folder of a per-user or an installation-wide registration of the program.
  static QString DataFolder(bool perUser, const QString& programPath);
  // The Exec line's program, quoted as the bus reads Exec lines (single quotes, a quote
  // written '\'').
  static QString QuoteForExec(const QString& path);
  // The activation file's text for the program.
  static QString ServiceFileText(const QString& programPath);
  // Every file the registration writes below the data folder (relative paths).
  static QStringList RegisteredFiles();

  // Writes the files (each through a temporary file); false with the reason on failure.
  static bool Register(const QString& dataFolder, const QString& programPath, QString* error);
  // Removes exactly the files the registration writes; false with the reason when one of them
  // exists and cannot be removed.
  static bool Unregister(const QString& dataFolder, QString* error);
};
