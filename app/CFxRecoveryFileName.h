#pragma once
// CFxRecoveryFileName: the name under which the crash-time save writes a drawing. The folder is
// the drawing's own when it exists and can be written, else the first such folder of the
// profile's drawing folders, else the system's temporary folder. The name is the drawing's name
// up to its last dot, "_recover_", the ISO date and the drawing's last suffix ("plan.dxf" on
// 10 December 2026 gives "plan_recover_2026-12-10.dxf"); when that file exists, "_recover_N_"
// before the date with the first free N from 0. A drawing never saved is written as DXF, since
// this build writes no DWG, so its suffix becomes "dxf"; it has no folder of its own either.
#include <QDate>
#include <QString>
#include <QStringList>

class CFxRecoveryFileName
{
public:
  static QString Build(const QString& drawingPath, bool neverSaved, const QStringList& drawingFolders,
                       const QDate& date);
  // The folder to write into (with a trailing separator, native separators).
  static QString Folder(const QString& drawingPath, const QStringList& drawingFolders);
};
