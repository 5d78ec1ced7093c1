#pragma once
// Running the system's Python with ezdxf from a test: drawings written by the engine are read
// back by an independent reader.
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vxtest {

inline const QString& Python()
{
  static const QString python = QStringLiteral("/usr/bin/python3");
  return python;
}

// Whether Python and ezdxf are there (asked once per process).
inline bool HaveEzdxf()
{
  static const bool have = [] {
    if (!QFileInfo::exists(Python()))
      return false;
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }();
  return have;
}

// The standard output of a Python script run with the arguments, trimmed; "script failed: ..."
// with its errors when it does not end well.
inline QString RunPython(const QString& script, const QStringList& arguments)
{
  QProcess p;
  p.start(Python(), QStringList{script} + arguments);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("script failed: ") + QString::fromUtf8(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace vxtest
