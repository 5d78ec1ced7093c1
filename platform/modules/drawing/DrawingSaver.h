#pragma once
// DrawingSaver: what the file commands share to save a drawing: under its own name (QSAVE),
// under a name asked for (SAVEAS), and the question whether a changed drawing is to be saved
// before it closes (CLOSE, QUIT, EXIT).
//
// The file's format follows its extension (".dxf" or ".dwg"; the engine refuses DWG with its
// own message). A DXF file is written at the drawing's version unless the profile's save-as
// type names a DXF version; versions the engine cannot write are raised to the nearest one it
// can (R2000 to R2010).
#include <QString>

class CFxDatabase;
class OdDbDatabase;
class OdEdCommandContext;

class DrawingSaver
{
public:
  enum Answer { kYes, kNo, kCancel };

  // The drawing as the program's database; OdError(eNotApplicable) that says so when the
  // drawing is not one that can be saved.
  static CFxDatabase* savable(OdEdCommandContext* context);
  // The operations below save the drawing db and ask through the user input of the context
  // (the command's, which may belong to another document).
  // QSAVE: a drawing that was never saved asks for a name first. False when it was not saved
  // (the reason has been printed).
  static bool quickSave(OdEdCommandContext* context, CFxDatabase* db);
  // SAVEAS: asks "File name:" and saves there; a name chosen in the save dialog that cannot be
  // saved to is also told in a message box (the dialog was the user's way there). On the command line (FILEDIA 0, a script or a
  // LISP program running) the file format is asked first, as scripts give it: one of the DXF
  // versions written (the drawing's own the default); another version is refused and asked
  // again, and an answer that is no version at all is the file name.
  static bool saveAs(OdEdCommandContext* context, CFxDatabase* db);
  // The file a typed name is saved as: taken in the folder (when one is given), with ".dxf"
  // added to a name without an extension.
  static QString savedPath(const QString& typedPath, const QString& folder);
  // True, the user told, when the path names a folder.
  static bool refusedFolder(OdEdCommandContext* context, const QString& path);
  // Saves to that path in the format of its extension, at the version given (0: dxfVersion).
  // A relative path is taken in the folder given (the process's working folder when none).
  // When it fails, why (as printed) goes to why (may be null).
  static bool saveTo(OdEdCommandContext* context, CFxDatabase* db, const QString& path,
                     const QString& folder = QString(), int version = 0, QString* why = nullptr);
  // The engine version a typed file format names ("2004", "R2010", "_2007", "2010(LT2010)";
  // "DXF" or nothing: fallback); 0 for a version not written, -1 for no version at all.
  static int versionOfFormat(const QString& answer, int fallback);
  // The DXF versions written, oldest first, and their names ("2000" ...).
  static QString formatName(int version);
  // The engine version a DXF file of this drawing is written at.
  static int dxfVersion(CFxDatabase* db);
  // Whether the drawing has changes that are not saved (DBMOD).
  static bool isModified(OdDbDatabase* db);
  // "Save changes to %1?" with Yes, No and Cancel, asked as the document's input asks a message
  // box's question: on the command line while FILEDIA is 0 or a script runs (or there is no
  // main window), else in a message box.
  static Answer askToSave(OdEdCommandContext* context, CFxDatabase* db);
  // For a changed drawing: asks and saves when told; false when the user cancelled or the
  // save failed (the caller then keeps the drawing open). True for no drawing.
  static bool saveIfWanted(OdEdCommandContext* context, OdDbDatabase* db);
};
