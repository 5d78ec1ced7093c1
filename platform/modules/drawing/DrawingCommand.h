#pragma once
// DrawingCommand: the base of the drawing-commands module's commands. A command has a local
// name (the one typed, "LINE"), a global name (the same with a leading underscore) and its
// flags. Unless it says otherwise it runs as one undo step of its own, labelled with its local
// name, and it opens that step itself (its flags carry kNoUndoMarker so that nobody opens a
// second one around it). A change of the drawing while it runs marks the drawing as changed
// (DBMOD). It asks the user only through the command context's user input.
#include "OdEdCommand.h"
#include "OdResult.h"
#include "OdString.h"

#include <QString>

class OdDbDatabase;
class OdDbEntity;
class OdDbObjectId;
class OdGePoint3d;
class OdDbUserIO;
class OdEdUserIO;

class DrawingCommand : public OdEdCommand
{
public:
  // Flags of the command parser that the engine's command flags do not name.
  enum ParserFlags : OdInt32 {
    kViewCommand = 0x08000000,       // replaces another view command waiting at a prompt
    kNoDocumentNeeded = 0x40000000,  // may run without a document
    kLoadsStartupFiles = static_cast<OdInt32>(0x80000000u),  // the document's start-up files load after it
  };

  static const OdString& moduleGroupName(); // "FXDRAWINGCOMMANDS"

  const OdString groupName() const override { return moduleGroupName(); }
  const OdString globalName() const override { return m_globalName; }
  const OdString localName() const override { return m_localName; }
  OdInt32 flags() const override;
  void execute(OdEdCommandContext* context) override;

  // QCoreApplication::translate(context, text) for a text a command asks with every run (a
  // script runs LINE thousands of times): translated once and kept until the language
  // changes. Both are string literals: they are told apart by address.
  static QString keptTranslation(const char* context, const char* text);

protected:
  // ownUndoStep false: the command makes no undo step (undo itself, view changes, files).
  DrawingCommand(const QString& localName, OdInt32 flags, bool ownUndoStep = true);

  // The command's work; the undo step, when it has one, is open.
  virtual void run(OdEdCommandContext* context) = 0;
  // Whether a change of the drawing while the command runs marks the drawing as changed
  // (DBMOD); false for the commands that save it or leave it.
  virtual bool marksChanges() const { return true; }

  // The context's drawing; OdError(eNoDatabase) when it has none.
  static OdDbDatabase* database(OdEdCommandContext* context);
  // The context's user input; OdError(eNotApplicable) when there is none.
  static OdEdUserIO* userIO(OdEdCommandContext* context);
  // The same as the drawing prompts; OdError(eNotApplicable) when it has none.
  static OdDbUserIO* dbUserIO(OdEdCommandContext* context);
  // Appends a new entity to the drawing's current space with the drawing's current layer,
  // colour, linetype and the like; returns its id.
  static OdDbObjectId appendEntity(OdDbDatabase* db, OdDbEntity* entity);
  // Sets LASTPOINT, from which typed relative points start (nothing when the drawing has
  // no such variable).
  static void setLastPoint(OdEdCommandContext* context, const OdGePoint3d& point);
  // Ends the command as failed with a message that says why (the command line shows it).
  [[noreturn]] static void fail(const QString& message, OdResult code = eInvalidInput);
  // A message on the command line of the context (nothing without user input).
  static void message(OdEdCommandContext* context, const QString& text);
  // Whether the entity's layer is locked (such entities are left as they are and counted).
  static bool onLockedLayer(const OdDbEntity* entity);

private:
  OdString m_localName;
  OdString m_globalName;
  OdInt32 m_flags;
  bool m_ownUndoStep;
};
