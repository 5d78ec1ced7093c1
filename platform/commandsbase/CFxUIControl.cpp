/*
 * Turns notices from the document manager, editor, command stack and drawing into two reactions:
 * Invalidate, which clears the valid flag and requests a repaint, and UpdateInternal, which sets
 * the enabled state and, with a document active, invalidates too. Three listener objects forward
 * to the control through a back pointer that the destructor clears. Drawing changes are filtered
 * by the ids shown, while command ends go through CommandOver, which queues the refresh. The
 * drawing listener sits on one database at a time, and WatchDatabase moves it as documents and
 * databases come and go.
 */
#include "CFxUIControl.h"
#include "OdRxObjectImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdEditor.h"
#include "OdEditorImpl.h"
#include "OdRxInit.h"

namespace {
CFxDocumentManager* Manager()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}
}  // namespace

CFxUIControl::CFxUIControl(CFxDatabase* db, bool watchIds)
  : m_fixedDb(db)
  , m_watchIds(watchIds)
  , m_editorListener(OdRxObjectImpl<EditorListener>::createObject())
  , m_commandListener(OdRxObjectImpl<CommandListener>::createObject())
  , m_databaseListener(OdRxObjectImpl<DatabaseListener>::createObject())
{
  m_editorListener->m_owner = this;
  m_commandListener->m_owner = this;
  m_databaseListener->m_owner = this;
  // Runs last because the listeners need their owner set before they can pass anything on. During
  // construction the virtual GetFxDatabase resolves to this class's version, so a derived override
  // is not consulted here.
  EnsureListening();
}

CFxUIControl::~CFxUIControl()
{
  // A listener still referenced by a notification under way hears nothing more.
  m_editorListener->m_owner = nullptr;
  m_commandListener->m_owner = nullptr;
  m_databaseListener->m_owner = nullptr;
  // A drawing that has gone already reset m_watchedDb through goodbye, so this does not touch a
  // dead pointer.
  WatchDatabase(nullptr);
  // The engine's registry is gone once the engine has stopped; its editor and command stack
  // went with it.
  const bool engine = odIsInitialized();
  if (m_commandsListening && engine)
    if (OdEdCommandStack* stack = odedRegCmds())
      stack->removeReactor(m_commandListener.get());
  if (m_editorListening && engine)
    if (OdEditor* editor = odedEditor())
      editor->removeReactor(m_editorListener.get());
  if (m_managerListening)
    if (CFxDocumentManager* manager = Manager())
      manager->RemoveReactor(this);
}

// Each source has its own flag, so a repeated call connects only what was missing and registers no
// listener twice. The drawing has no flag: WatchDatabase compares pointers instead.
void CFxUIControl::EnsureListening()
{
  if (!odIsInitialized())
    return;
  if (!m_managerListening)
    if (CFxDocumentManager* manager = Manager()) {
      manager->AddReactor(this);
      m_managerListening = true;
    }
  if (!m_editorListening)
    if (OdEditor* editor = odedEditor()) {
      // The list of names can be handed over only if one was set and the editor is an
      // OdEditorImpl; otherwise the listener is registered without it.
      auto* impl = m_sysVarsHeard ? dynamic_cast<OdEditorImpl*>(editor) : nullptr;
      if (impl)
        impl->addReactor(m_editorListener.get(), *m_sysVarsHeard);
      else
        editor->addReactor(m_editorListener.get());
      m_editorListening = true;
    }
  if (!m_commandsListening)
    if (OdEdCommandStack* stack = odedRegCmds()) {
      stack->addReactor(m_commandListener.get());
      m_commandsListening = true;
    }
  WatchDatabase(GetFxDatabase());
}

void CFxUIControl::HearSysVars(std::optional<QStringList> names)
{
  m_sysVarsHeard = std::move(names);
  // Before the editor is connected the list is only stored, and EnsureListening passes it on when
  // it registers the listener.
  if (m_editorListening && odIsInitialized())
    if (auto* editor = dynamic_cast<OdEditorImpl*>(odedEditor()))
      editor->setSysVarsHeard(m_editorListener.get(), m_sysVarsHeard);
}

CFxDocument* CFxUIControl::ActiveDocument()
{
  CFxDocumentManager* manager = Manager();
  return manager ? manager->GetActiveDocument() : nullptr;
}

CFxDatabase* CFxUIControl::GetFxDatabase() const
{
  if (m_fixedDb)
    return m_fixedDb;
  CFxDocument* document = ActiveDocument();
  return document ? document->GetFxDatabase() : nullptr;
}

std::vector<OdDbObjectId> CFxUIControl::GetIdArray() const
{
  if (m_hasOverride)
    return m_override;
  CFxDocument* document = ActiveDocument();
  CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
  return input ? input->GetPickfirstIds() : std::vector<OdDbObjectId>();
}

void CFxUIControl::SetIdsOverride(const std::vector<OdDbObjectId>& ids)
{
  m_override = ids;
  m_hasOverride = true;
  // When ids are not watched, m_watched stays empty and objectModified compares against GetIdArray
  // instead, which returns this override.
  if (m_watchIds) {
    m_watched.clear();
    for (const OdDbObjectId& id : ids)
      m_watched.insert(id.stub());
  }
  Invalidate();
}

void CFxUIControl::ClearIdsOverride()
{
  m_override.clear();
  m_hasOverride = false;
  m_watched.clear();
  Invalidate();
}

void CFxUIControl::Invalidate()
{
  // Once invalid, the paint that refreshes the control is asked for already: every variable
  // a script sets comes here.
  if (!m_valid && m_updateAsked)
    return;
  m_valid = false;
  // Without a widget m_updateAsked stays false, so the next call tries again instead of returning
  // early. SetValid(true) clears the flag, which lets the next change ask for a repaint.
  if (auto* widget = qobject_cast<QWidget*>(GetQObject())) {
    widget->update();
    m_updateAsked = true;
  }
}

bool CFxUIControl::IsCommandRunning() const
{
  CFxDocument* document = ActiveDocument();
  return document && document->IsCommandActive();
}

void CFxUIControl::UpdateInternal()
{
  if (!ActiveDocument()) {
    SetEnabled(false);
    return;
  }
  // Disabled only when both conditions hold; a control not disabled on command stays enabled while
  // one runs.
  SetEnabled(!(m_disabledOnCommand && IsCommandRunning()));
  Invalidate();
}

void CFxUIControl::SetDisabledOnCommand(bool disabled)
{
  m_disabledOnCommand = disabled;
}

void CFxUIControl::ValueModified()
{
}

int CFxUIControl::RemoveOnLockedLayer(std::vector<OdDbObjectId>& ids)
{
  const size_t before = ids.size();
  // Ids that yield no entity, or whose layer cannot be read, are kept. The order of the rest is
  // preserved: with five ids, two of them on locked layers, three remain and 2 is returned.
  ids.erase(std::remove_if(ids.begin(), ids.end(),
                           [](const OdDbObjectId& id) {
                             OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
                             if (entity.isNull())
                               return false;
                             OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject().get());
                             return !layer.isNull() && layer->isLocked();
                           }),
            ids.end());
  return int(before - ids.size());
}

bool CFxUIControl::KeyPressEvent(QWidget* control, QWidget* target, QKeyEvent* event)
{
  if (!event || !target)
    return false;
  // Escape that no field of the control took (a field takes it only to drop what was typed
  // there) cancels as it does at the command line: the command, the grips, the selection.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    target->setFocus(Qt::OtherFocusReason);
    // A copy is sent so that the original can be accepted here and go no further. sendEvent
    // delivers before it returns, so a copy on the stack is enough.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QApplication::sendEvent(target, &copy);
    event->accept();
    return true;
  }
  if (event->text().isEmpty() || !event->text().at(0).isPrint())
    return false;
  // Shift is not in the mask, so a capital letter still goes to the target, while a shortcut with
  // Ctrl, Alt or Meta stays with the control.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus && qobject_cast<QLineEdit*>(focus) && control && control->isAncestorOf(focus))
    return false;
  target->setFocus(Qt::OtherFocusReason);
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                 ushort(event->count()));
  QApplication::sendEvent(target, &copy);
  event->accept();
  return true;
}

void CFxUIControl::WatchDatabase(OdDbDatabase* db)
{
  // Returning on the same pointer keeps the listener from being added twice to one drawing.
  if (db == m_watchedDb)
    return;
  if (m_watchedDb)
    m_watchedDb->removeReactor(m_databaseListener.get());
  m_watchedDb = db;
  if (m_watchedDb)
    m_watchedDb->addReactor(m_databaseListener.get());
}

void CFxUIControl::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  // An invalid control will be refreshed anyway, so the id lookup is skipped.
  if (!m_valid || !object)
    return;
  const OdDbObjectId id = object->objectId();
  if (!m_watched.empty()) {
    if (m_watched.count(id.stub()))
      Invalidate();
    return;
  }
  for (const OdDbObjectId& shown : GetIdArray())
    if (shown == id) {
      Invalidate();
      return;
    }
}

void CFxUIControl::objectAppended(const OdDbDatabase*, const OdDbObject*) {}
void CFxUIControl::headerSysVarChanged(const OdDbDatabase*, const OdString&) {}

void CFxUIControl::DocumentActivated(CFxDocument*)
{
  WatchDatabase(GetFxDatabase());
  // An override survives the switch of documents, and so do the ids watched for it.
  if (!m_hasOverride)
    m_watched.clear();
  UpdateInternal();
}

void CFxUIControl::DocumentToBeDestroyed(CFxDocument* document)
{
  // The listener is taken off while the drawing can still be reached. A control watching another
  // document's drawing keeps its listener.
  if (document && document->GetFxDatabase() == m_watchedDb)
    WatchDatabase(nullptr);
  Invalidate();
}

void CFxUIControl::DatabaseAttached(CFxDocument*)
{
  WatchDatabase(GetFxDatabase());
  UpdateInternal();
}

void CFxUIControl::DatabaseDetached(CFxDocument* document)
{
  if (document && document->GetFxDatabase() == m_watchedDb)
    WatchDatabase(nullptr);
  Invalidate();
}

void CFxUIControl::CommandOver()
{
  // The command leaves its document's command stack after its end is told: the state is taken
  // once the events queued now have run. One update waits at a time: the commands of a script
  // end many times before the queue runs, and the last state is the one to show.
  QObject* object = GetQObject();
  if (!object || m_updateQueuedOn == object)
    return;
  // If three commands end before the queue runs, the first queues the update and the other two
  // return above. The QPointer becomes null when the object is destroyed, so a lost update does
  // not block later ones.
  m_updateQueuedOn = object;
  QMetaObject::invokeMethod(object, [this] {
    m_updateQueuedOn = nullptr;
    UpdateInternal();
  }, Qt::QueuedConnection);
}

void CFxUIControl::EditorListener::sysVarChanged(OdDbDatabase*, const OdString&)
{
  if (m_owner)
    m_owner->Invalidate();
}

void CFxUIControl::EditorListener::pickfirstModified()
{
  // With an override the pickfirst set is not shown, so its changes do not matter.
  if (m_owner && !m_owner->m_hasOverride)
    m_owner->Invalidate();
}

void CFxUIControl::EditorListener::modelessOperationEnded(const OdString&)
{
  // What the drawing can undo or redo changed with it, and no command end tells of that.
  if (m_owner)
    m_owner->CommandOver();
}

void CFxUIControl::CommandListener::commandWillStart(OdEdCommand*, OdEdCommandContext*)
{
  // Only disables; enabling again is left to the UpdateInternal that CommandOver queues when the
  // command ends, is cancelled or fails.
  if (m_owner && m_owner->m_disabledOnCommand)
    m_owner->SetEnabled(false);
}

void CFxUIControl::CommandListener::commandEnded(OdEdCommand*, OdEdCommandContext*)
{
  if (m_owner)
    m_owner->CommandOver();
}

void CFxUIControl::CommandListener::commandCancelled(OdEdCommand*, OdEdCommandContext*)
{
  if (m_owner)
    m_owner->CommandOver();
}

void CFxUIControl::CommandListener::commandFailed(OdEdCommand*, OdEdCommandContext*)
{
  if (m_owner)
    m_owner->CommandOver();
}

void CFxUIControl::DatabaseListener::objectModified(const OdDbDatabase* db, const OdDbObject* object)
{
  if (m_owner)
    m_owner->objectModified(db, object);
}

void CFxUIControl::DatabaseListener::objectErased(const OdDbDatabase* db, const OdDbObject* object, bool)
{
  // Erasing and unerasing both count as a modification, so the same id filter applies and the flag
  // is not needed.
  if (m_owner)
    m_owner->objectModified(db, object);
}

void CFxUIControl::DatabaseListener::objectAppended(const OdDbDatabase* db, const OdDbObject* object)
{
  if (m_owner)
    m_owner->objectAppended(db, object);
}

void CFxUIControl::DatabaseListener::headerSysVarChanged(const OdDbDatabase* db, const OdString& name)
{
  if (m_owner)
    m_owner->headerSysVarChanged(db, name);
}

void CFxUIControl::DatabaseListener::goodbye(const OdDbDatabase* db)
{
  // Only the pointer is dropped, without removeReactor, because the drawing is going away; a later
  // WatchDatabase then starts from null.
  if (m_owner && db == m_owner->m_watchedDb)
    m_owner->m_watchedDb = nullptr;
}
