#pragma once
// CFxUIControl: the base of panels and controls that show and change the properties of a set of
// entities (the properties palette, its combo boxes). It listens to the document manager, the
// active drawing, the editor and the command stack, and keeps the control up to date lazily: a
// change only invalidates the control (and asks its widget for a repaint); the control brings
// itself up to date when it is painted (Update). A control "disabled on command" is disabled
// while a command runs in the active document (SetEnabled), and UpdateInternal runs when a
// command or a change made outside commands (a palette edit) ends, or another document becomes
// active.
//
// The entities a control shows are the active document's pickfirst set, or the ids given with
// SetIdsOverride. Every notification arrives on the GUI thread.
#include <QPointer>
#include <QObject>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

#include "CFxDocumentManagerReactor.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbObjectId.h"
#include "OdEdCommandStack.h"
#include "OdEditorReactor.h"
#include "OdSmartPtr.h"

class CFxDatabase;
class CFxDocument;
class QKeyEvent;
class QWidget;

class CFxUIControl : public CFxDocumentManagerReactor
{
public:
  // db: the drawing the control always works on; null: the active document's.
  CFxUIControl(CFxDatabase* db, bool watchIds);
  ~CFxUIControl() override;
  CFxUIControl(const CFxUIControl&) = delete;
  CFxUIControl& operator=(const CFxUIControl&) = delete;

  // The entities shown: the ids given with SetIdsOverride, else the pickfirst set's.
  virtual std::vector<OdDbObjectId> GetIdArray() const;
  // The drawing the control works on, or null.
  virtual CFxDatabase* GetFxDatabase() const;
  virtual void SetEnabled(bool enabled) = 0;
  // The control's widget (repainted when the control is invalidated).
  virtual QObject* GetQObject() = 0;
  // Brings the control up to date; called when it is painted while not valid.
  virtual void Update() = 0;
  // Marks the control out of date and asks its widget for a repaint.
  virtual void Invalidate();
  // The enabled state follows the active document: disabled without one, and while a command
  // runs when the control is disabled on command.
  virtual void UpdateInternal();
  // A value is about to be applied through the control: the shown entities on locked layers
  // are dropped first (RemoveOnLockedLayer); the command window says how many.
  virtual void ValueModified();

  bool IsValid() const { return m_valid; }
  void SetValid(bool valid)
  {
    m_valid = valid;
    if (valid)
      m_updateAsked = false;
  }
  void SetDisabledOnCommand(bool disabled);
  bool IsDisabledOnCommand() const { return m_disabledOnCommand; }
  // The control shows these entities instead of the pickfirst set; an empty override is an
  // override too (ClearIdsOverride goes back to the pickfirst set).
  void SetIdsOverride(const std::vector<OdDbObjectId>& ids);
  void ClearIdsOverride();
  bool HasIdsOverride() const { return m_hasOverride; }
  // The ids whose change invalidates the control (filled when it watches ids).
  const std::set<OdDbStub*>& WatchedIds() const { return m_watched; }
  // Drops the ids on locked layers; the number dropped.
  static int RemoveOnLockedLayer(std::vector<OdDbObjectId>& ids);
  // A key pressed in the control goes to the command line (target) when it types a character
  // and no text field of the control has the focus, and Escape always (a field passes it on
  // when it has nothing typed to drop); true when it went there.
  static bool KeyPressEvent(QWidget* control, QWidget* target, QKeyEvent* event);
  // A command runs in the active document.
  bool IsCommandRunning() const;
  static CFxDocument* ActiveDocument();

  // Notifications (overridable).
  virtual void objectModified(const OdDbDatabase* db, const OdDbObject* object);
  // An object was added to the drawing, or a variable of the drawing's header changed (those
  // the engine keeps itself, such as CLAYER, are told only here, not to the editor).
  virtual void objectAppended(const OdDbDatabase* db, const OdDbObject* object);
  virtual void headerSysVarChanged(const OdDbDatabase* db, const OdString& name);

  void DocumentActivated(CFxDocument* document) override;
  void DocumentToBeDestroyed(CFxDocument* document) override;
  void DatabaseAttached(CFxDocument* document) override;
  void DatabaseDetached(CFxDocument* document) override;

protected:
  // Connects the listeners that could not be connected at construction (no document manager,
  // editor or command stack yet); nothing once connected.
  void EnsureListening();
  // The variables whose change invalidates the control: every one (none given, the default),
  // or those named alone. A control whose state comes from no variable names none: the
  // editor then spares it every variable's notice (a script's every shown line is one).
  void HearSysVars(std::optional<QStringList> names);

private:
  // The listeners live on the heap and point back at the control until it goes: a control may be
  // destroyed while the editor, the command stack or the drawing is telling its listeners of
  // something (the palette rebuilds its rows when a command takes the selection away), and the
  // teller may still hold a reference to them then.
  class EditorListener : public OdEditorReactor
  {
  public:
    void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
    void pickfirstModified() override;
    // A change made outside any command (the palette's) ends as a command does.
    void modelessOperationEnded(const OdString& contextStr) override;
    CFxUIControl* m_owner = nullptr;
  };
  class CommandListener : public OdEdCommandStackReactor
  {
  public:
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;
    CFxUIControl* m_owner = nullptr;
  };
  class DatabaseListener : public OdDbDatabaseReactor
  {
  public:
    void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override;
    void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
    void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override;
    void goodbye(const OdDbDatabase* db) override;
    CFxUIControl* m_owner = nullptr;
  };
  void CommandOver();
  void WatchDatabase(OdDbDatabase* db);

  CFxDatabase* m_fixedDb;
  bool m_watchIds;
  bool m_valid = false;
  bool m_updateAsked = false; // an update() was asked for since the control was last valid
  bool m_disabledOnCommand = false;
  bool m_hasOverride = false;
  QPointer<QObject> m_updateQueuedOn;  // the object whose event queue holds an update after a command's end
  std::vector<OdDbObjectId> m_override;
  std::set<OdDbStub*> m_watched;
  OdDbDatabase* m_watchedDb = nullptr;
  bool m_managerListening = false;
  bool m_editorListening = false;
  bool m_commandsListening = false;
  std::optional<QStringList> m_sysVarsHeard;
  OdSmartPtr<EditorListener> m_editorListener;
  OdSmartPtr<CommandListener> m_commandListener;
  OdSmartPtr<DatabaseListener> m_databaseListener;
};
