#pragma once
// DialogFolder: the folders the file commands' dialogs start in, by kind (0 open, 4 script, 6
// save, as the service object keeps them): the folder remembered for that kind
// (LASTOPENFOLDER, LASTSCRIPTFOLDER), or the profile's default for it; and the file the user
// picked, remembered for the next dialog of the kind.
#include <QString>

class OdDbDatabase;
class OdEdCommandContext;

class DialogFolder
{
public:
  enum Kind { kOpen = 0, kScript = 4, kSave = 6 };
  // Where the dialog of the kind starts; empty when the name is asked on the command line
  // (FILEDIA 0, a script or a LISP program running), where a folder would be the default
  // answer.
  static QString start(OdEdCommandContext* context, Kind kind);
  // Remembers the file the user picked (its folder, and for a save its name too) as where the
  // next dialog of the kind starts; nothing for an empty name.
  static void remember(Kind kind, const QString& file);
  // Whether the file commands ask for names on the command line rather than in a dialog:
  // FILEDIA 0, a script or a LISP program running, or no window for a dialog.
  static bool namesOnCommandLine(OdDbDatabase* db);
  // The drawing's integer system variable; the fallback when it has none or cannot be read.
  static int intVariable(OdDbDatabase* db, const char* name, int fallback);
};
