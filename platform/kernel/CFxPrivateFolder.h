#pragma once
// CFxPrivateFolder: folders that only the user can write, for the program's temporary files,
// automatic saves, crash reports and sockets. A folder is the user's own when it is a real
// folder (not a link), owned by the user, and no one else may write in it; the shared
// temporary folder never is, so nothing is written there under a fixed name.
#include <QString>

class CFxPrivateFolder
{
public:
  // True when path is a folder (a link to one does not count) that the user owns and that
  // neither group nor others may write.
  static bool IsPrivate(const QString& path);
  // Makes the folder with mode 0700 when it is missing (parents as needed) and answers it when
  // it is the user's own; empty when it is not (another user's, a link, open to others).
  static QString Make(const QString& path);
  // The user's own folder inside the system's temporary folder ("vexil-" and the user id),
  // else inside the user's cache folder; empty when neither can be had.
  static QString UserTempFolder();
};
