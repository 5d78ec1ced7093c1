#pragma once
// The environment of a program started by a test in a home of its own: HOME and the XDG
// configuration, data and cache folders below it, so that nothing the program writes reaches
// the user's files and nothing of theirs is read.
#include <QProcessEnvironment>
#include <QString>

namespace vxtest {

inline QProcessEnvironment FreshHome(const QString& home)
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  return env;
}

} // namespace vxtest
