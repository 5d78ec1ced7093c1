#include "CFxDocumentImpl.h"
#include "CFxLanguageChanges.h"

#include "CFxTranscriptText.h"
#include "CFxAPI.h"
#include "CFxActionRecorder.h"
#include "CFxAlloc.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxUnderlayPages.h"
#include "CFxDocumentInput.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentWindow.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxInputPointManager.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxLISPKernelImpl.h"
#include "CFxMainFrame.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxScriptEngineImpl.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxTokenUserIO.h"
#include "CFxCachedCast.h"
#include "CFxCommand.h"
#include "OdEdCommandStack.h"
#include "CFxCommandFiber.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "CFxUserIO.h"
#include "CFxSelectionSet.h"
#include "CFxViewPickSource.h"
#include "CFxWorkingSelectionSet.h"
#include "CFxLayoutControl.h"
#include "OdDbLayoutManager.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbViewport.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"
#include "RegisterDocumentImplClass.h"
#include "SaveHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QEvent>
#include <QTextDocument>
#include <QWidget>

namespace {
// DBMOD flags.
constexpr short kObjectsModified = 1;
constexpr short kHeaderModified = 4;
constexpr short kViewportModified = 8;
// Add-on database hook events and the notification of a modified entity.
constexpr int kHookAppended = 4;
constexpr int kHookModified = 1;
constexpr int kHookErased = 2;
constexpr int kEntityModified = 9;

OdRxClass* documentClass() { return CFxDocumentImplClass(); }

// The profile's log-file folder with one trailing separator; empty when none is set.
QString logFileFolder()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (!profile || !profile->GetSystemFiles())
    return QString();
  QString folder = profile->GetSystemFiles()->GetLogFilePath().toQString();
  while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
    folder.chop(1);
  return folder.isEmpty() ? folder : folder + QLatin1Char('/');
}
} // namespace

CFxDocumentImpl::CFxDocumentImpl()
    : m_workingSet(std::make_unique<CFxWorkingSelectionSet>(this)),
      m_script(std::make_unique<CFxScriptEngineImpl>(this)),
      m_lisp(std::make_unique<CFxLISPKernelImpl>(this)),
      m_transcript(std::make_unique<QTextDocument>()),
      m_api(CFxAPI::Create())
{
  m_queuedInput = CFxTokenUserIO::createForContext(this);
  CFxSystemServices* services = GetFxSystemServices();
  if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr) {
    m_window = frame->CreateDocumentWindow(this);
    m_widget = m_window ? m_window->GetWidget() : nullptr;
  }
  if (m_api)
    m_api->SetDocument(this);
  m_recorder = CFxActionRecorder::Create(this);
  m_transcript->setMaximumBlockCount(100);
  // Windows of documents closed before are deleted before a new one takes their place.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CFxDocumentImpl::~CFxDocumentImpl()
{
  CFxCommandFiber::CancelWaiting(this);
  // The recorder lets go of the input, the drawing and the managers before they go.
  m_recorder.reset();
  // The LISP engine hears first that its document goes; it is deleted with the bridge.
  m_lisp->NotifyDestroy();
  OdDbLayoutManager::instance().removeReactor(this);
  if (m_device)
    m_device->RemoveReactor(this);
  if (!m_database.isNull()) {
    m_database->RemoveFxReactor(this);
  }
  m_workingSet.reset();
  // What the document's objects held of the pools goes back.
  fxShrinkAllPools();
  m_input.reset();
  if (m_widget) {
    m_window->DetachDocument();
    m_widget->deleteLater();
  }
}

OdSmartPtr<CFxDocumentImpl> CFxDocumentImpl::Create()
{
  return OdSmartPtr<CFxDocumentImpl>(static_cast<CFxDocumentImpl*>(new OdRxObjectImpl<CFxDocumentImpl>()),
                                     kOdRxObjAttach);
}

OdRxClass* CFxDocumentImpl::isA() const
{
  OdRxClass* cls = documentClass();
  return cls ? cls : OdRxObject::desc();
}

OdRxObject* CFxDocumentImpl::queryX(const OdRxClass* cls) const
{
  if (!cls)
    return nullptr;
  OdRxClass* own = documentClass();
  if ((own && cls == own) || cls == OdRxObject::desc()) {
    const CFxDocument* self = this;
    const_cast<CFxDocument*>(self)->addRef();
    return const_cast<CFxDocument*>(self);
  }
  if (OdRxObject* context = OdDbCommandContext::queryX(cls))
    return context;
  // The histories (the input-context reactor) and the layout-manager reactor are bases of the
  // document that are no engine objects of their own: asked for by their registered classes,
  // the document answers as itself, for the caller to take that base of.
  const auto asBase = [this, cls](const char16_t* name) -> OdRxObject* {
    OdRxClass* base = odrxGetClass(OdString(name));
    if (!base || cls != base)
      return nullptr;
    const CFxDocument* self = this;
    const_cast<CFxDocument*>(self)->addRef();
    return const_cast<CFxDocument*>(self);
  };
  if (OdRxObject* histories = asBase(u"CFxInputContextReactor"))
    return histories;
  if (OdRxObject* reactor = CFxDatabaseReactor::queryX(cls))
    return reactor;
  return asBase(u"CFxLayoutManagerReactor");
}

QWidget* CFxDocumentImpl::GetViewWidget()
{
  return m_widget && m_window ? m_window->GetViewWidget() : nullptr;
}

CFxString CFxDocumentImpl::GetCommandLineText()
{
  return CFxString(CFxTranscriptText::PlainText(m_transcript.get()));
}

OdRxObject* CFxDocumentImpl::baseDatabase()
{
  return m_database.get();
}

CFxLISPKernel* CFxDocumentImpl::GetLISPKernel()
{
  return m_lisp.get();
}

CFxScriptEngine* CFxDocumentImpl::GetScriptEngine()
{
  return m_script.get();
}

void CFxDocumentImpl::Initialize()
{
  // The interactive input (prompts answered in the view and the command line, the idle
  // selection into the pickfirst set) when the program installed it; the layout manager's
  // reactor comes with the view subsystem.
  m_input = CFxDocumentInput::Create(this);
  // The host services' layout manager tells the document when its drawing changes layout.
  OdDbLayoutManager::instance().addReactor(this);
}

OdEdUserIO* CFxDocumentImpl::userIO()
{
  // A script's answers go through the same prompts as typed ones (a bad answer asks again and
  // the next line answers); a script's commands never wait for the user (the input engine).
  if (m_input)
    if (OdEdUserIO* interactive = m_input->UserIO())
      return interactive;
  return m_queuedInput.get();
}

CFxInputPointManager* CFxDocumentImpl::GetInputPointManager()
{
  return m_input ? dynamic_cast<CFxInputPointManager*>(m_input->UserIO()) : nullptr;
}

bool CFxDocumentImpl::IsPromptPending() const
{
  if (CFxCommandContextImpl::IsPromptPending())
    return true;
  auto* interactive = m_input ? CFxCachedCast<CFxUserIO>(m_input->UserIO()) : nullptr;
  return interactive && interactive->IsPending();
}

void CFxDocumentImpl::AttachDatabase(CFxDatabase* database)
{
  // Measured when the program's timing is on.
  CFxIncrementalTimerHelper timer(CFxString("Attach database"));
  DetachDatabase();
  if (!database)
    return;
  m_database = database;
  m_database->AddFxReactor(this);
  if (m_api)
    m_api->SetDocument(this);
  // The prompts' accepted answers are remembered while a drawing is attached.
  if (m_input)
    m_input->AddInputContextReactor(static_cast<CFxCommandsHistoryImpl*>(this));
  if (m_recorder && m_recorder->IsRecording())
    m_recorder->Resume();
  if (CFxDocumentWindow* window = GetFxDocumentWindow())
    window->RefreshFromDatabase();
  MakeDisplayDevice();
  m_database->setDBMOD(0);
  // The first drawing makes the document's LISP engine (later drawings keep it); the kernel
  // hands the engine the document's add-on object.
  m_lisp->Attach(m_api.get());
  if (m_manager)
    m_manager->Notify(&CFxDocumentManagerReactor::DatabaseAttached, static_cast<CFxDocument*>(this));
}

CFxDrawingView* CFxDocumentImpl::GetDrawingView()
{
  return m_device.get();
}

bool CFxDocumentImpl::RecallInput(bool previous, CFxString& text)
{
  text = CFxString();
  if (!m_database)
    return false;
  const OdResBufPtr value = previous ? GetPreviousInput(true) : GetNextInput(true);
  // A recalled point shows in the view as the last point while the prompt waits (its tracker
  // is one of the input's while there is a point to show).
  ShowRecalledPoint();
  if (value.isNull())
    return true;
  text = AnswerText(value.get(), m_database->GetUnitsFormatter());
  return true;
}

void CFxDocumentImpl::ShowRecalledPoint()
{
  if (!m_input)
    return;
  if (GetRecalledPoint())
    m_input->AddTracker(&GetLastPointTracker());
  else
    m_input->RemoveTracker(&GetLastPointTracker());
  m_input->RedrawTrackers();
}

void CFxDocumentImpl::endPrompt(PromptKind kind, int status)
{
  CFxCommandsHistoryImpl::endPrompt(kind, status);
  ShowRecalledPoint();
}

bool CFxDocumentImpl::AcceptKeyword(const CFxString& keyword, CFxString& local) const
{
  if (!m_input)
    return CFxCommandsHistoryImpl::AcceptKeyword(keyword, local);
  QString shown;
  if (!m_input->LocalKeyword(keyword.toQString(), shown))
    return false;
  local = CFxString(shown);
  return true;
}

void CFxDocumentImpl::MakeDisplayDevice()
{
  m_device.reset();
  m_device = std::make_unique<CFxDisplayDeviceImpl>(this);
  m_device->AddReactor(this);
  // A regeneration stops when the user acts, inside a command (REGEN, a layout switch) or at
  // the idle prompt: the input seen before it began does not count. Looking for input hands
  // the waiting events to the application, as a command's Escape poll does; a request of
  // another program that comes meanwhile waits until the work is over (the automation server
  // asks IsCollectingPendingInput), so none runs in the middle of the work.
  m_device->SetRegenAbortTest(
      [] {
        CFxSystemServices* services = GetFxSystemServices();
        if (CFxUI* ui = services ? services->GetUI() : nullptr)
          ui->ResetPendingInput();
      },
      [this] { return m_input && m_input->CheckRegenAbort(); });
  // The device is told the size as the rectangle from (0, height) to (width, 0).
  const QSize size = DeviceSize();
  m_device->onSize(QPoint(0, size.height()), QPoint(size.width(), 0));
  m_device->InitializeLayout(m_database->currentLayoutId());
  m_device->SetRegeneration(true);
  m_device->Update(size.width(), size.height(), true);
}

QSize CFxDocumentImpl::DeviceSize() const
{
  QWidget* view = m_widget && m_window ? m_window->GetViewWidget() : nullptr;
  QWidget* sized = view && view->isVisible() ? view : m_widget.data();
  return sized ? sized->size() : QSize(0, 0);
}

bool CFxDocumentImpl::IsOwnLayout(const OdDbObjectId& layoutId) const
{
  return !m_database.isNull() && !layoutId.isNull() && layoutId.database() == m_database.get();
}

void CFxDocumentImpl::layoutSwitched(const OdString& name, const OdDbObjectId& layoutId)
{
  if (!IsOwnLayout(layoutId))
    return;
  // A sheet without viewports gets those of a new sheet before it is shown.
  CFxLayoutControl::FixEmptyLayout(CFxString(name), m_database.get(), true, nullptr);
  // An id that is no layout shows the drawing's current layout.
  if (m_device)
    m_device->InitializeLayout(layoutId);
  if (m_input)
    m_input->ResetCurrentInputContext();
  if (!m_device)
    return;
  const QSize size = DeviceSize();
  m_device->SetRegeneration(true);
  m_device->Update(size.width(), size.height(), false);
  m_device->invalidate();
}

void CFxDocumentImpl::OnLayoutLeaving(const OdString&, const OdDbObjectId& layoutId)
{
  if (!IsOwnLayout(layoutId))
    return;
  // What was selected belongs to the layout left behind.
  if (m_input)
    m_input->ClearPickfirst();
  if (m_device)
    m_device->DestroyLayout();
}

CFxUserIO* CFxDocumentImpl::GetFxUserIO()
{
  return m_input ? m_input->FxUserIO() : nullptr;
}

OdDbUserIO* CFxDocumentImpl::GetUserIO()
{
  return m_input ? m_input->UserIO() : nullptr;
}

CFxSelectionSet* CFxDocumentImpl::GetMainSelectionSet()
{
  return m_input ? m_input->MainSelectionSet() : nullptr;
}

namespace {
// A selection set that owns the pick source over the document's display device.
class CFxDocumentSelectionSet : public CFxSelectionSet
{
public:
  explicit CFxDocumentSelectionSet(CFxDisplayDeviceImpl* device) : m_viewSource(device) { SetSource(&m_viewSource); }
  CFxDocumentSelectionSet(const CFxDocumentSelectionSet&) = delete;
  CFxDocumentSelectionSet& operator=(const CFxDocumentSelectionSet&) = delete;

private:
  CFxViewPickSource m_viewSource;
};
} // namespace

CFxSelectionSet* CFxDocumentImpl::CreateSelectionSet(bool fromView, bool nested)
{
  if (!m_device)
    return nullptr;
  CFxSelectionSet* set = fromView ? new CFxDocumentSelectionSet(m_device.get()) : new CFxSelectionSet();
  set->SetNestedEntSelect(nested);
  return set;
}

bool CFxDocumentImpl::IsSelecting()
{
  CFxUserIO* io = GetFxUserIO();
  return io && io->IsPending() && io->IsSelectionPrompt();
}

bool CFxDocumentImpl::IsOptionSelecting()
{
  CFxUserIO* io = GetFxUserIO();
  return io && io->IsPending() && io->IsOptionSelectionPrompt();
}

bool CFxDocumentImpl::IsPolygonSelecting()
{
  CFxUserIO* io = GetFxUserIO();
  return io && io->IsPending() && io->IsPolygonSelectionPrompt();
}

const CFxView* CFxDocumentImpl::GetActiveFxView()
{
  return m_device ? m_device->GetActiveView() : nullptr;
}

void CFxDocumentImpl::OnRedrawStarted()
{
  if (auto* points = dynamic_cast<CFxInputPointManagerImpl*>(GetInputPointManager()))
    points->ClearGrVecs();
}

void CFxDocumentImpl::beginQuiescentState()
{
  if (m_closing || m_database.isNull())
    return;
  if (CFxDocumentWindow* window = GetFxDocumentWindow())
    window->RefreshFromDatabase();
}

void CFxDocumentImpl::Redraw()
{
  if (m_device)
    m_device->Redraw();
}

void CFxDocumentImpl::ShrinkMemory()
{
  if (m_device)
    m_device->ShrinkMemory();
}

void CFxDocumentImpl::DetachDatabase()
{
  if (!m_database.isNull()) {
    // A recording lets go of the drawing that goes, and takes up the next one (AttachDatabase).
    if (m_recorder && m_recorder->IsRecording())
      m_recorder->Pause();
    if (m_manager)
      m_manager->Notify(&CFxDocumentManagerReactor::DatabaseDetached, static_cast<CFxDocument*>(this));
    if (m_api)
      m_api->SetDocument(nullptr);
    if (m_device) {
      m_device->DestroyLayout();
      m_device->RemoveReactor(this);
    }
    m_device.reset();
    m_database->RemoveFxReactor(this);
    if (m_input) {
      m_input->RemoveInputContextReactor(static_cast<CFxCommandsHistoryImpl*>(this));
      m_input->RemoveTracker(&GetLastPointTracker());
      m_input->ReleaseInputState();
    }
  }
  m_workingSet->Clear();
  m_database.release();
}

void CFxDocumentImpl::SaveHistoryAndClear()
{
  // A command that a program left waiting for its next call ends before its drawing goes.
  CFxCommandFiber::CancelWaiting(this);
  const QString folder = logFileFolder();
  if (!folder.isEmpty()) {
    // The history of the active document; when none is active (the first document withdrawn
    // before it ever became active), that of the closing one.
    CFxDocument* active = ACTIVE_DOCUMENT();
    SaveHistory(active ? active : this, CFxString(QDir::toNativeSeparators(folder + QStringLiteral("history.txt"))));
  }
  OdDbLayoutManager::instance().removeReactor(this);
  CFxCommandsHistoryImpl::Clear();
  SetRepeatFlag(0);
  // The commands that this document's LISP programs defined end with it, even while another
  // holder keeps the document object alive.
  try {
    odedRegCmds()->removeGroup(CFxCommand::GetLISPGroupName(this).toOdString());
  } catch (const OdError&) {
  }
  DetachDatabase();
  m_closing = true;
}

void CFxDocumentImpl::AddModifiedFlags(short flags)
{
  if (m_database.isNull())
    return;
  const short current = m_database->getDBMOD();
  if ((current & flags) != flags)
    m_database->setDBMOD(short(current | flags));
}

void CFxDocumentImpl::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
  AddModifiedFlags(kObjectsModified);
  if (m_api && object && object->isKindOf(OdDbEntity::desc())) {
    // An entity appended is the one changed last: the interface's iteration goes on from it.
    m_api->SetLastEntity(object->objectId());
    m_api->FireDatabaseHooks(kHookAppended, object->objectId());
  }
}

void CFxDocumentImpl::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  if (!object || object->isErased())
    return;
  short flags = kObjectsModified;
  if (object->isKindOf(OdDbViewport::desc()))
    flags |= kViewportModified;
  AddModifiedFlags(flags);
  if (m_api && object->isKindOf(OdDbEntity::desc())) {
    // The add-on interface's entity iteration goes on from the entity changed last.
    m_api->SetLastEntity(object->objectId());
    m_api->FireDatabaseHooks(kHookModified, object->objectId());
  }
  if (CFxAPI* api = FXAPI())
    api->NotifyApplications(kEntityModified, nullptr);
}

void CFxDocumentImpl::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
  AddModifiedFlags(kObjectsModified);
  if (!erased || !object || !object->isKindOf(OdDbEntity::desc()))
    return;
  if (m_api) {
    if (m_api->GetLastEntity() == object->objectId())
      m_api->SetLastEntity(OdDbObjectId());
    m_api->FireDatabaseHooks(kHookErased, object->objectId());
  }
  m_workingSet->Remove(object->objectId());
}

namespace {
// The variables of the coordinate system and of the snap orientation, which the prompts' input
// contexts depend on.
bool ChangesInputFrames(QStringView name)
{
  // Told of every variable a drawing changes: compared without making an upper-case copy.
  const auto is = [name](const char* other) {
    const QLatin1String text(other);
    return name.size() == text.size() && name.compare(text, Qt::CaseInsensitive) == 0;
  };
  return name.startsWith(QLatin1String("UCS"), Qt::CaseInsensitive)
         || name.startsWith(QLatin1String("PUCS"), Qt::CaseInsensitive) || is("ELEVATION") || is("PELEVATION")
         || is("SNAPANG") || is("SNAPSTYL") || is("SNAPISOPAIR") || is("CVPORT");
}
} // namespace

namespace {
// The message of a change of LTSCALE, which a script may make thousands of times: translated
// once and kept until the language changes.
QString rebuildText(const char* text)
{
  const int changes = CFxLanguageChanges::Count();
  if (changes < 0)
    return QCoreApplication::translate("CFxDocumentImpl", text);
  static int madeAt = -1;
  static QHash<const char*, QString> kept;
  if (madeAt != changes) {
    madeAt = changes;
    kept.clear();
  }
  auto found = kept.constFind(text);
  if (found == kept.constEnd())
    found = kept.insert(text, QCoreApplication::translate("CFxDocumentImpl", text));
  return found.value();
}
} // namespace

void CFxDocumentImpl::headerSysVarChanged(const OdDbDatabase*, const OdString& name)
{
  // DBMOD itself changing is no change of the drawing (saving clears it), nor is LASTPOINT,
  // which follows every answered point and is not saved with the drawing.
  if (name.qstr() == QLatin1String("DBMOD") ||
      (name.qstr().size() == 9 && name.qstr().compare(QLatin1String("LASTPOINT"), Qt::CaseInsensitive) == 0))
    return;
  AddModifiedFlags(kHeaderModified);
  if (m_input && ChangesInputFrames(name.qstr())) {
    m_input->InvalidateFrames();
    if (name.qstr().compare(QLatin1String("CVPORT"), Qt::CaseInsensitive) == 0)
      m_input->RestartQuiescentState();
  }
  // The frames of PDF underlays are drawn again when pages of them are held.
  if (name.qstr().compare(QLatin1String("PDFFRAME"), Qt::CaseInsensitive) == 0 && m_device && CFxUnderlayPages::HoldsPages())
    m_device->invalidate();
  if (name.qstr() == QLatin1String("LTSCALE")) {
    CFxSystemServices* services = GetFxSystemServices();
    const bool regen = !m_database.isNull() && m_database->getREGENMODE() != 0;
    if (services)
      services->PrintLine(CFxString(regen ? rebuildText(QT_TRANSLATE_NOOP("CFxDocumentImpl", "Rebuilding model."))
                                          : rebuildText(QT_TRANSLATE_NOOP("CFxDocumentImpl", "Rebuild queued."))),
                          ACTIVE_DOCUMENT());
  }
}

CFxSelectionSetImplPrivate* CFxDocumentImpl::GetWorkingSet() { return m_workingSet.get(); }
