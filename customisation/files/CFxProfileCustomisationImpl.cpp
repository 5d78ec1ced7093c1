#include "CFxProfileCustomisationImpl.h"

#include "../CFxUIImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QToolBar>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CFxUIImpl", text); }

// Why a file could not be read whole: the reader's first complaint, or the file's name.
QString Unreadable(const QString& path, const QStringList& report)
{
  return report.isEmpty() ? Tr("%1 could not be read").arg(QDir::toNativeSeparators(path)) : report.first();
}
} // namespace

void CFxProfileCustomisationImpl::ReadWindowLayouts(const CFxSettings* settings, const QString& menuFile)
{
  m_manager.RestoreWindowLayoutFrom(settings, menuFile);
}

void CFxProfileCustomisationImpl::WriteWindowLayouts(CFxSettings* settings, const QString& menuFile)
{
  m_manager.StoreWindowLayout();
  m_manager.StoreLayoutBytes(settings, menuFile);
}

void CFxProfileCustomisationImpl::SetPanelsHidden(bool hidden) { m_manager.SetCleanScreen(hidden); }

void CFxProfileCustomisationImpl::ApplyCustomization(bool reload) { m_manager.ApplyCustomization(reload); }

bool CFxProfileCustomisationImpl::MigrateFile(const QString& userFile, const QString& pristineFile,
                                              const QString& runningFile, const QString& patchFile, bool workspace,
                                              QString& error)
{
  return workspace ? MigrateWorkspaceFile(userFile, pristineFile, runningFile, patchFile, error)
                   : MigrateGroupFile(userFile, pristineFile, runningFile, patchFile, error);
}

bool CFxProfileCustomisationImpl::MigrateGroupFile(const QString& userFile, const QString& pristineFile,
                                                   const QString& runningFile, const QString& patchFile, QString& error)
{
  CFxUIGroupImpl user, base, target;
  for (auto [group, path] : {std::pair{&user, userFile}, {&base, pristineFile}, {&target, runningFile}})
    if (!group->Load(path)) {
      error = Unreadable(path, group->GetReport());
      return false;
    }
  // The new default keeps its own pristine copy, so the next version starts from it.
  CFxUIGroupImpl::MakeBackup(runningFile);
  bool done = user.WriteOverrides(base, patchFile, error) && target.ApplyOverrides(patchFile, error) &&
              target.Save(runningFile, error);
  QFile::remove(patchFile);
  return done;
}

bool CFxProfileCustomisationImpl::MigrateWorkspaceFile(const QString& userFile, const QString& pristineFile,
                                                       const QString& runningFile, const QString& patchFile,
                                                       QString& error)
{
  CFxUIWorkspaceImpl user, base, target;
  for (auto [workspace, path] : {std::pair{&user, userFile}, {&base, pristineFile}, {&target, runningFile}})
    if (!workspace->Load(path) || !workspace->LoadedCleanly()) {
      error = Unreadable(path, workspace->GetReport());
      return false;
    }
  // As for groups: the new default's pristine copy is kept before the user's changes go onto it,
  // or the next version would take the changed file as its base and lose them.
  target.MakeBackup();
  bool done = user.WriteOverrides(base, patchFile, error) && target.ApplyOverrides(patchFile, error) &&
              target.Save(runningFile, error);
  QFile::remove(patchFile);
  return done;
}
