#include "CFxDatabaseImpl.h"
#include "CFxCachedCast.h"

#include "CFxLayoutControl.h"

#include "ComputeCMDACTIVE.h"

#include "CFxActiveDatabaseProvider.h"
#include "CFxDatabaseHistoryImpl.h"
#include "CFxDbExtension.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxCommandContext.h"
#include "CFxCommandHistoryProvider.h"
#include "CFxCommandToken.h"
#include "CFxDocument.h"
#include "CFxCurrentProfile.h"
#include "CFxProfile.h"
#include "CFxSystemFiles.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentInput.h"
#include "CFxDrawingView.h"
#include "CFxDrawingSaver.h"
#include "CFxTTFDatabase.h"
#include "CFxTTFStyleCollector.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdError.h"
#include "OdFileBuf.h"
#include "OdResBuf.h"
#include "CFxFileData.h"
#include "CFxGsModel.h"
#include "CFxRecentlyErasedImpl.h"
#include "CFxSystemServices.h"
#include "CFxUndoReplayTable.h"
#include "DrawingVariableAccess.h"
#include "OdRxClass.h"
#include "OdDbHeaderVarDesc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QVarLengthArray>

#include <array>
#include <cmath>
#include <utility>

#if __has_include("OdEditorImpl.h")
#include "OdEditorImpl.h"
#define VX_HAVE_EDITOR 1
#endif

// ---- Run-time class ------------------------------------------------------------------------

OdRxClass* CFxDatabaseImpl::g_pDesc = nullptr;

OdRxClass* CFxDatabaseImpl::desc()
{
  return g_pDesc;
}

OdRxClass* CFxDatabaseImpl::isA() const
{
  return g_pDesc;
}

OdRxObjectPtr CFxDatabaseImpl::pseudoConstructor()
{
  // An engine object counts its own references, starting at one.
  return OdRxObjectPtr(static_cast<OdRxObject*>(new CFxDatabaseImpl()), kOdRxObjAttach);
}

OdSmartPtr<CFxDatabaseImpl> CFxDatabaseImpl::createObject()
{
  return OdSmartPtr<CFxDatabaseImpl>(::odrxCreateInstance(g_pDesc));
}

namespace {
bool g_registeredInterface = false;   // CFxDatabase was registered by rxInit below
}

void CFxDatabaseImpl::rxInit()
{
  // The kernel's interface class is the parent; it is registered with the database class when
  // nobody registered it before.
  if (!CFxDatabase::desc()) {
    CFxDatabase::rxInit();
    g_registeredInterface = true;
  }
  g_pDesc = ::odrxRegisterClass("CFxDatabaseImpl", CFxDatabase::desc(), &CFxDatabaseImpl::pseudoConstructor,
                                0, 0, 0, "", "");
}

void CFxDatabaseImpl::rxUninit()
{
  ::odrxUnregisterClass(g_pDesc);   // eNotInitializedYet when not registered
  g_pDesc = nullptr;
  if (g_registeredInterface) {
    g_registeredInterface = false;
    CFxDatabase::rxUninit();
  }
}

OdRxObject* CFxDatabaseImpl::queryX(const OdRxClass* cls) const
{
  if (!cls)
    return nullptr;
  if (cls == g_pDesc) {
    CFxDatabaseImpl* self = const_cast<CFxDatabaseImpl*>(this);
    self->addRef();
    return self;
  }
  if (g_pDesc) {
    OdRxObjectPtr x = g_pDesc->getX(cls);
    if (!x.isNull())
      return x.detach();
  }
  return CFxDatabase::queryX(cls);
}

// ---- Construction ----------------------------------------------------------------------------

CFxDatabaseImpl::CFxDatabaseImpl()
  : m_fileData(CFxFileData::Create(CFxString()))
{
  m_recentlyErased = std::make_unique<CFxRecentlyErasedImpl>();
  m_recentlyErased->Attach(this);
  m_history = std::make_unique<CFxDatabaseHistoryImpl>(this);

  // The per-drawing defaults, stored directly: no record, no notification.
#define VX_SYSVAR(Id, Cpp, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  m_##Cpp.m_value = static_cast<Type>(Default);
#include "DrawingVariables.def"
#undef VX_SYSVAR

  const OdDbDate start = now();
  odDbSetTDUSRTIMER(this, start);
  m_userTimerStart = start;
  m_userTimerElapsed.setToZero();
}

CFxDatabaseImpl::~CFxDatabaseImpl()
{
  if (m_fileData && m_fileData->IsLocked() && !m_fileData->IsReadOnly())
    m_fileData->SetLocked(false);
  m_recentlyErased.reset();
  m_history.reset();
}

// ---- Saving -------------------------------------------------------------------------------------

bool CFxDatabaseImpl::Save(const CFxFileData* target, bool noBackup)
{
  CFxDrawingSaver saver(*this);
  const bool ok = saver.save(target, noBackup);
  m_lastSaveError = saver.error();
  return ok;
}

OdStreamBufPtr CFxDatabaseImpl::openSaveStream(const OdString& path)
{
  // Share mode 0x40, write access, created anew.
  OdSmartPtr<OdWrFileBuf> file = OdWrFileBuf::createObject(path);
  return OdStreamBufPtr(file.get());
}

// ---- Small accessors ---------------------------------------------------------------------------

CFxGsModel* CFxDatabaseImpl::GetGsModel()
{
  return CFxGsModel::get();
}

CFxRecentlyErased* CFxDatabaseImpl::GetRecentlyErased()
{
  return m_recentlyErased.get();
}

CFxDatabaseHistory* CFxDatabaseImpl::GetHistory()
{
  return m_history.get();
}

void CFxDatabaseImpl::SetFileLocked(bool locked)
{
  m_fileData->SetLocked(locked);
}

OdString CFxDatabaseImpl::getFilename() const
{
  const CFxString path = m_fileData->GetPath();
  if (!path.isEmpty())
    return path.toOdString();
  return OdDbDatabase::getFilename();
}

bool CFxDatabaseImpl::SetLastPointNoUndo(const OdGePoint3d& point)
{
  m_LASTPOINT.m_value = point;
  return true;
}

int CFxDatabaseImpl::SetObjectMarked(const OdDbObjectId& id, bool mark)
{
  if (mark)
    m_markedObjects.insert(id);
  else
    m_markedObjects.erase(id);
  return 5100;
}

OdDbDate CFxDatabaseImpl::now() const
{
  return OdDbDate::universalNow();
}

bool CFxDatabaseImpl::isActiveDocumentDatabase() const
{
  return GetFxActiveDatabase() == static_cast<const OdDbDatabase*>(this);
}

// ---- User timer and editing time ---------------------------------------------------------------

OdDbDate CFxDatabaseImpl::getTDUSRTIMER() const
{
  // The stored value for every drawing; only the active one's timer runs on.
  return OdDbDatabase::getTDUSRTIMER();
}

void CFxDatabaseImpl::ResetUserTimer()
{
  if (!isActiveDocumentDatabase())
    return;
  const OdDbDate t = now();
  odDbSetTDUSRTIMER(this, t);
  m_userTimerStart = t;
  m_userTimerElapsed.setToZero();
}

const OdDbDate& CFxDatabaseImpl::GetUserElapsedTime()
{
  if (getUSRTIMER())
    m_userTimerElapsed = now() - m_userTimerStart;
  return m_userTimerElapsed;
}

void CFxDatabaseImpl::setUSRTIMER(bool on)
{
  const bool wasOn = getUSRTIMER();
  OdDbDatabase::setUSRTIMER(on);
  if (wasOn == on)
    return;   // switching to the current state would lose the time counted since it was on
  const OdDbDate t = now();
  if (on) {
    odDbSetTDUSRTIMER(this, t);
    m_userTimerStart = t - m_userTimerElapsed;
  } else {
    m_userTimerElapsed = t - m_userTimerStart;
  }
}

OdDbDate CFxDatabaseImpl::getTDINDWG() const
{
  const OdDbDate stored = OdDbDatabase::getTDINDWG();
  // A drawing that is not the active one keeps its stored editing time: saving it in the
  // background must not wipe it.
  if (!isActiveDocumentDatabase())
    return stored;
  const OdDbDate updated = getTDUUPDATE();
  const OdDbDate base = updated > m_userTimerStart ? updated : m_userTimerStart;
  return stored + (now() - base);
}

// ---- Paper limits, current layer, tile mode ---------------------------------------------------

namespace {
// The corners of the paper of a page setup, as the drafter reads the sheet, in the setup's paper
// units, the printable area starting at (0,0): the lower-left corner lies the left and bottom
// margins below and to the left of it. False for a page with no paper, or a paper in pixels.
bool paperCornersOf(const OdDbPlotSettings& setup, OdGePoint2d& low, OdGePoint2d& high)
{
  double width = 0, height = 0;
  setup.getPlotPaperSize(width, height);
  if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
    return false;
  double unit = 1.0;
  if (setup.plotPaperUnits() == OdDbPlotSettings::kInches)
    unit = 1.0 / 25.4;
  else if (setup.plotPaperUnits() != OdDbPlotSettings::kMillimeters)
    return false;
  // Left, bottom, right, top as the paper lies in the device. A quarter turn of the plot is the
  // sheet turned clockwise: its left margin is the device's bottom one, and so on round.
  double device[4] = {0, 0, 0, 0};
  setup.getPlotPaperMargins(device[0], device[1], device[2], device[3]);
  const int turns = ((int(setup.plotRotation()) % 4) + 4) % 4;
  double margin[4];
  for (int i = 0; i < 4; ++i)
    margin[i] = device[(i + turns) % 4];
  if (turns % 2 == 1)
    std::swap(width, height);
  low = OdGePoint2d(-margin[0] * unit, -margin[1] * unit);
  high = OdGePoint2d((width - margin[0]) * unit, (height - margin[1]) * unit);
  return true;
}

// The paper limits of the drawing's sheet layout (the paper-space block's layout), from its page
// setup; false when the block or the layout does not open or the setup has no paper: the stored
// limits answer then.
bool sheetPaperLimits(const CFxDatabaseImpl& db, OdGePoint2d& low, OdGePoint2d& high)
{
  OdDbObjectPtr obj = db.getPaperSpaceId().openObject();
  if (obj.isNull())
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(obj);
  if (block.isNull())
    throw OdError_NotThatKindOfClass(obj->isA(), OdDbBlockTableRecord::desc());
  OdDbLayoutPtr layout = OdDbLayout::cast(block->getLayoutId().openObject());
  return !layout.isNull() && paperCornersOf(*layout, low, high);
}
} // namespace

OdGePoint2d CFxDatabaseImpl::getPLIMMIN() const
{
  OdGePoint2d low, high;
  return sheetPaperLimits(*this, low, high) ? low : OdDbDatabase::getPLIMMIN();
}

OdGePoint2d CFxDatabaseImpl::getPLIMMAX() const
{
  OdGePoint2d low, high;
  return sheetPaperLimits(*this, low, high) ? high : OdDbDatabase::getPLIMMAX();
}

namespace {
// The layer a drawing without a current layer takes: the first one that is not frozen, else
// the first one, thawed.
OdDbObjectId chooseLayer(const CFxDatabaseImpl& db)
{
  OdDbObjectPtr obj = db.getLayerTableId().openObject();
  if (obj.isNull())
    return OdDbObjectId();
  OdDbLayerTablePtr table = OdDbLayerTable::cast(obj);
  if (table.isNull())
    throw OdError_NotThatKindOfClass(obj->isA(), OdDbLayerTable::desc());
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForWrite));
    if (!rec.isNull() && !rec->isFrozen())
      return it->getRecordId();
  }
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbLayerTableRecordPtr rec = OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForWrite));
    if (!rec.isNull()) {
      rec->setIsFrozen(false);
      return it->getRecordId();
    }
  }
  return OdDbObjectId();
}
// The global name of the command on top of the active document's command stack; empty when
// no command runs.
QString currentCommandName()
{
  CFxCommandContext* context = CFxCommandContext::Of(ACTIVE_DOCUMENT());
  const CFxCommandToken* top = context ? context->GetTopCommand() : nullptr;
  OdEdCommand* command = top ? top->GetCommand() : nullptr;
  return command ? command->globalName().qstr() : QString();
}

// The command that brings isolated layers back, by its global name (case-sensitive), with or
// without the "_" a command line gives it.
bool isUnisolateCommand(const QString& name)
{
  return name == QLatin1String("_UNISOLATELAYER") || name == QLatin1String("UNISOLATELAYER");
}
} // namespace

void CFxDatabaseImpl::setCLAYER(OdDbObjectId layer)
{
  const OdDbObjectId current = getCLAYER();
  OdDbLayerTableRecordPtr record;
  if (OdDbObjectPtr obj = layer.openObject(OdDb::kForWrite); !obj.isNull()) {
    record = OdDbLayerTableRecord::cast(obj);
    if (record.isNull())
      throw OdError_NotThatKindOfClass(obj->isA(), OdDbLayerTableRecord::desc());
  }
  if (record.isNull()) {
    // Not a layer that opens: the engine's own checks apply, unless the drawing has no
    // current layer yet and one must be chosen.
    if (current.isNull())
      layer = chooseLayer(*this);
  } else if (record->isFrozen() && GetFxActiveDatabase()) {
    // A frozen layer becomes current only for the command that brings isolated layers back
    // (the running command's name comes from the active document's command context; without
    // one no command runs).
    if (!current.isNull() && !isUnisolateCommand(currentCommandName())) {
      if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString(QCoreApplication::translate("CFxDatabase", "Cannot set CLAYER to that value.")), nullptr);
      return;
    }
    record->setIsFrozen(false);
  }
  record = OdDbLayerTableRecordPtr();
  OdDbDatabase::setCLAYER(layer);
}

void CFxDatabaseImpl::setTILEMODE(bool tileMode)
{
  if (getTILEMODE() == tileMode)
    return;
  // The tile mode follows from the layout that becomes current: model space or the paper
  // layout.
  OdDbObjectPtr obj = (tileMode ? getModelSpaceId() : getPaperSpaceId()).openObject();
  if (obj.isNull())
    return;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(obj);
  if (block.isNull())
    throw OdError_NotThatKindOfClass(obj->isA(), OdDbBlockTableRecord::desc());
  OdDbObjectPtr layoutObj = block->getLayoutId().openObject();
  if (layoutObj.isNull())
    return;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutObj);
  if (layout.isNull())
    throw OdError_NotThatKindOfClass(layoutObj->isA(), OdDbLayout::desc());
  CFxLayoutControl::DoActivate(nullptr, this, CFxString(layout->getLayoutName()), false);
}

// ---- Header values with undo ----------------------------------------------------------------

OdDbDwgFiler* CFxDatabaseImpl::beginProgramRecord(short undoId)
{
  assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = undoFiler();
  if (filer) {
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(undoId);
  }
  return filer;
}

template <class T>
bool CFxDatabaseImpl::SetHeaderValueWithUndo(short undoId, const T& oldValue, void (*store)(OdDbDatabase*, T), T value)
{
  if (OdDbDwgFiler* filer = beginProgramRecord(undoId))
    CFxResBufVariant(oldValue).Write(filer);
  store(this, value);
  return true;
}

bool CFxDatabaseImpl::SetCVPORT(int number)
{
  if (number < 1 || number > 32767)
    return false;
  try {
    // Through the variable, so that its listeners (the status bar, the prompts' frames, the
    // view) hear it and the change is undone with the command.
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(number));
    setSysVar(OdString(u"CVPORT"), value.get());
  } catch (const OdError&) {
    return false;
  }
  return getCVPORT() == number;
}

bool CFxDatabaseImpl::SetDWGCODEPAGEWithUndo(OdCodePageId v) { return SetHeaderValueWithUndo<OdCodePageId>(4555, getDWGCODEPAGE(), &odDbSetDWGCODEPAGE, v); }
bool CFxDatabaseImpl::SetTDUCREATEWithUndo(OdDbDate v) { return SetHeaderValueWithUndo<OdDbDate>(4556, getTDUCREATE(), &odDbSetTDUCREATE, v); }
bool CFxDatabaseImpl::SetTDUUPDATEWithUndo(OdDbDate v) { return SetHeaderValueWithUndo<OdDbDate>(4557, getTDUUPDATE(), &odDbSetTDUUPDATE, v); }
bool CFxDatabaseImpl::SetTDINDWGWithUndo(OdDbDate v) { return SetHeaderValueWithUndo<OdDbDate>(4558, getTDINDWG(), &odDbSetTDINDWG, v); }
bool CFxDatabaseImpl::SetTDUSRTIMERWithUndo(OdDbDate v)
{
  SetHeaderValueWithUndo<OdDbDate>(4559, getTDUSRTIMER(), &odDbSetTDUSRTIMER, v);
  m_userTimerStart = v;
  m_userTimerElapsed.setToZero();
  return true;
}
bool CFxDatabaseImpl::SetPSTYLEMODEWithUndo(bool v) { return SetHeaderValueWithUndo<bool>(4560, getPSTYLEMODE(), &odDbSetPSTYLEMODE, v); }
bool CFxDatabaseImpl::SetPUCSORGWithUndo(OdGePoint3d v) { return SetHeaderValueWithUndo<OdGePoint3d>(4561, getPUCSORG(), &odDbSetPUCSORG, v); }
bool CFxDatabaseImpl::SetPUCSXDIRWithUndo(OdGeVector3d v) { return SetHeaderValueWithUndo<OdGeVector3d>(4562, getPUCSXDIR(), &odDbSetPUCSXDIR, v); }
bool CFxDatabaseImpl::SetPUCSYDIRWithUndo(OdGeVector3d v) { return SetHeaderValueWithUndo<OdGeVector3d>(4563, getPUCSYDIR(), &odDbSetPUCSYDIR, v); }
bool CFxDatabaseImpl::SetUCSORGWithUndo(OdGePoint3d v) { return SetHeaderValueWithUndo<OdGePoint3d>(4483, getUCSORG(), &odDbSetUCSORG, v); }
bool CFxDatabaseImpl::SetUCSXDIRWithUndo(OdGeVector3d v) { return SetHeaderValueWithUndo<OdGeVector3d>(4484, getUCSXDIR(), &odDbSetUCSXDIR, v); }
bool CFxDatabaseImpl::SetUCSYDIRWithUndo(OdGeVector3d v) { return SetHeaderValueWithUndo<OdGeVector3d>(4485, getUCSYDIR(), &odDbSetUCSYDIR, v); }

// ---- Per-drawing variables ---------------------------------------------------------------------

// Setters of every row; getters of the rows whose value is not worked out elsewhere.
#define VX_DB_GETTER_false(Cpp, Type) \
  Type CFxDatabaseImpl::get##Cpp() const { return VxDrawingVariable::get(this, m_##Cpp); }
#define VX_DB_GETTER_true(Cpp, Type)
#define VX_SYSVAR(Id, Cpp, Name, Type, Template, Holder, Check, Default, Persist, ReadOnly, Computed) \
  VX_DB_GETTER_##Computed(Cpp, Type)                                                                \
  bool CFxDatabaseImpl::change##Cpp(Type value)                                                     \
  {                                                                                                 \
    return VxDrawingVariable::set(this, m_##Cpp, value, Name, Check,                                \
                                  &CFxDatabaseReactor::headerSysVar_##Cpp##_WillChange,             \
                                  &CFxDatabaseReactor::headerSysVar_##Cpp##_Changed);               \
  }
#include "DrawingVariables.def"
#undef VX_SYSVAR
#undef VX_DB_GETTER_false
#undef VX_DB_GETTER_true

// The setters of the interface: a refused value is false, or the engine's error for the
// engine's void setters.
#define VX_DB_KERNEL_SETTER(NAME, Type) \
  bool CFxDatabaseImpl::set##NAME(Type value) { return change##NAME(value); }
#define VX_DB_ENGINE_SETTER(NAME, Type)                  \
  void CFxDatabaseImpl::set##NAME(Type value)            \
  {                                                      \
    if (!change##NAME(value))                            \
      throw OdError_InvalidSysvarValue(OdString(#NAME)); \
  }
FX_DATABASE_VARIABLES(VX_DB_KERNEL_SETTER, VX_DB_ENGINE_SETTER)
#undef VX_DB_KERNEL_SETTER
#undef VX_DB_ENGINE_SETTER

// The pass-through pairs: by name, through the dictionary; no undo record or notification of
// the program's own.
namespace {
OdString userText(const CFxDatabaseImpl* db, const char16_t* name)
{
  OdResBufPtr rb = db->getSysVar(OdString(name));
  return rb.isNull() ? OdString() : rb->getString();
}

void setUserText(CFxDatabaseImpl* db, const char16_t* name, const OdString& value)
{
  db->setSysVar(OdString(name), OdResBuf::newRb(OdResBuf::kRtString, value).get());
}
} // namespace

OdString CFxDatabaseImpl::getUSERS1() const { return userText(this, u"USERS1"); }
void CFxDatabaseImpl::setUSERS1(OdString value) { setUserText(this, u"USERS1", value); }
OdString CFxDatabaseImpl::getUSERS2() const { return userText(this, u"USERS2"); }
void CFxDatabaseImpl::setUSERS2(OdString value) { setUserText(this, u"USERS2", value); }
OdString CFxDatabaseImpl::getUSERS3() const { return userText(this, u"USERS3"); }
void CFxDatabaseImpl::setUSERS3(OdString value) { setUserText(this, u"USERS3", value); }
OdString CFxDatabaseImpl::getUSERS4() const { return userText(this, u"USERS4"); }
void CFxDatabaseImpl::setUSERS4(OdString value) { setUserText(this, u"USERS4", value); }
OdString CFxDatabaseImpl::getUSERS5() const { return userText(this, u"USERS5"); }
void CFxDatabaseImpl::setUSERS5(OdString value) { setUserText(this, u"USERS5", value); }

OdInt16 CFxDatabaseImpl::getBINDTYPE() const
{
  OdResBufPtr rb = getSysVar(OdString(u"BINDTYPE"));
  return rb.isNull() ? OdInt16(0) : rb->getInt16();
}

void CFxDatabaseImpl::setBINDTYPE(OdInt16 value)
{
  setSysVar(OdString(u"BINDTYPE"), OdResBuf::newRb(OdResBuf::kRtInt16, value).get());
}

// The computed getters.
OdString CFxDatabaseImpl::getDWGNAME() const
{
  return OdString(QFileInfo(m_fileData->GetPath().toQString()).fileName());
}

OdString ComputeDWGPREFIX(const CFxDatabaseImpl* drawing)
{
  QString folder;
  // The folder of a titled drawing's file; nothing when the file is not there (any more).
  if (drawing && drawing->getDWGTITLED()) {
    const CFxFileData* data = const_cast<CFxDatabaseImpl*>(drawing)->GetFileData();
    const QString path = data ? data->GetPath().toQString() : QString();
    // canonicalPath of a file that is not there gives "." rather than nothing: asked only
    // when the file exists.
    const QFileInfo file(path);
    if (!path.isEmpty() && file.exists())
      folder = file.canonicalPath();
  }
  // Else the first drawings folder of the current profile, when it exists.
  if (folder.isEmpty()) {
    CFxProfile* profile = CFxCurrentProfile::Profile();
    CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    if (files) {
      const auto paths = files->GetDrawingsPaths();
      if (!paths.empty())
        folder = QFileInfo(paths.front().toQString()).canonicalFilePath();
    }
  }
  folder = QDir::toNativeSeparators(folder);
  if (!folder.isEmpty() && !folder.endsWith(QDir::separator(), Qt::CaseInsensitive))
    folder += QDir::separator();
  return OdString(folder);
}

OdString CFxDatabaseImpl::getDWGPREFIX() const
{
  return ComputeDWGPREFIX(this);
}

bool CFxDatabaseImpl::getDWGTITLED() const
{
  return m_titled;
}

namespace {
// The engine's own value of GRIDMODE or SNAPMODE; the stored copy answers when the engine has
// no such entry. An error of the engine's is the reader's to tell (a read by name says it, the
// status bar keeps its own default): it is not a switch that is off.
bool engineOnlyBool(const CFxDatabaseImpl* db, int undoId, bool stored)
{
  CFxDatabaseImpl::EngineAccessors* saved = CFxDatabaseImpl::savedEngineAccessors(undoId);
  if (!saved || !saved->get)
    return stored;
  OdResBufPtr rb = saved->get(db);
  return bool(CFxResBufVariant(rb.get()));
}
} // namespace

bool CFxDatabaseImpl::getGRIDMODE() const
{
  return engineOnlyBool(this, 4464, m_GRIDMODE.m_value);
}

bool CFxDatabaseImpl::getSNAPMODE() const
{
  return engineOnlyBool(this, 4474, m_SNAPMODE.m_value);
}

short CFxDatabaseImpl::getUNDOCTL() const
{
  short v = m_UNDOCTL.m_value;
  // Bit 8: an UNDO group (BEgin without its End yet) is open.
  v = CFxDbExtension::undoGroups(this).depth > 0 ? short(v | 8) : short(v & ~8);
  v = isUndoRecordingDisabled() ? short(v & ~1) : short(v | 1);
  return v;
}

short CFxDatabaseImpl::getCMDACTIVE() const
{
  // Worked out from the drawing's document (its running commands and dialogs) on every read.
  return ComputeCMDACTIVE(this);
}

OdString CFxDatabaseImpl::getCMDNAMES() const
{
  // Worked out from the drawing's document on every read, as CMDACTIVE.
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  const CFxCommandContext* context = document ? CFxCommandContext::Of(document) : nullptr;
  return context ? OdString(context->GetCommandNames().toQString()) : OdString();
}

short CFxDatabaseImpl::getOPENFORMATVERSION() const
{
  // The version of the file its document opened; 0 for a drawing that no document holds.
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
  const CFxFileData* data = database ? database->GetFileData() : nullptr;
  if (!data)
    return 0;
  if (data->GetFileType() == CFxFileData::kFlx)
    return short(data->GetFlxVersion());
  return short(data->GetDwgVersion());
}

OdString CFxDatabaseImpl::getPREVCMD() const
{
  // The command last run in the drawing's document, worked out on every read; empty for a
  // drawing that no document holds.
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  CFxCommandHistoryProvider* history = document ? GetFxCommandHistoryProvider() : nullptr;
  return history ? history->GetLastCommand(document).toOdString() : OdString();
}

// ---- Saved engine accessors ---------------------------------------------------------------------

CFxDatabaseImpl::EngineAccessors* CFxDatabaseImpl::savedEngineAccessors(int undoId)
{
  static std::array<EngineAccessors, 4502 - 4453 + 1> table;
  if (undoId < 4453 || undoId > 4502)
    return nullptr;
  return &table[std::size_t(undoId - 4453)];
}

// ---- Editor notifications --------------------------------------------------------------------

namespace VxDrawingVariable {

void checkEditor()
{
#ifdef VX_HAVE_EDITOR
  OdEditor* editor = odedEditor();
  if (editor && !CFxCachedCast<OdEditorImpl>(editor))
    throw OdError_NotThatKindOfClass(editor->isA(), OdEditorImpl::desc());
#endif
}

void notifyEditor(CFxDatabaseImpl* db, const OdString& name, bool willChange)
{
#ifdef VX_HAVE_EDITOR
  // Held while its reactors are told: one of them may take the editor out of the registry.
  OdSmartPtr<OdEditorImpl> impl = CFxCachedCast<OdEditorImpl>(odedEditor());
  if (impl.isNull())
    return;
  if (willChange)
    impl->fire_sysVarWillChange(db, name);
  else
    impl->fire_sysVarChanged(db, name);
#else
  (void)db;
  (void)name;
  (void)willChange;
#endif
}

bool shownWindowView(const CFxDatabaseImpl* db, OdGePoint2d& center, double& height)
{
  CFxDocument* document = DOCUMENT_OF_DATABASE(db);
  CFxDrawingView* view = document ? document->GetDrawingView() : nullptr;
  if (!view)
    return false;
  double width = 0;
  view->GetShownArea(center, width, height);
  return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(height) && height > 0;
}

bool ApplyDIASTAT(CFxDatabaseImpl* db, CFxVariable<4119, short>& var, short value, const char* name,
                  bool valid, CFxDatabaseReactorNotification willChange,
                  CFxDatabaseReactorNotification changed)
{
  const bool stored = setWithUndo(db, var, value, name, valid, willChange, changed);
  if (value == 0) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    CFxDocument* document = documents ? documents->FindDocumentOfDatabase(db) : nullptr;
    if (CFxCommandContext* context = CFxCommandContext::Of(document))
      context->SetRepeatFlag(0);
  }
  return stored;
}

bool ApplyUNDOCTL(CFxDatabaseImpl* db, CFxVariable<4115, short>& var, short value, const char* name,
                  bool valid, CFxDatabaseReactorNotification willChange,
                  CFxDatabaseReactorNotification changed)
{
  db->disableUndoRecording((value & 1) == 0);
  return setWithUndo(db, var, value, name, valid, willChange, changed);
}

} // namespace VxDrawingVariable

// ---- Undo groups and replay ------------------------------------------------------------------

namespace {
// Zoom and pan steps of the mouse join one another while UNDOCTL bit 0x10 is set. The labels
// are compared whole: a command whose name merely contains "PAN" is a command of its own.
bool isIntelliZoomLabel(const CFxString& label)
{
  return label.toQString() == QLatin1String("INTELLIZOOM") || label.toQString() == QLatin1String("INTELLI3DMOUSE");
}

bool isZoomPanLabel(const CFxString& label)
{
  return isIntelliZoomLabel(label) || label.toQString() == QLatin1String("PAN");
}
} // namespace

void CFxDatabaseImpl::BeginUndoGroup(const CFxString& label)
{
  const short undoctl = getUNDOCTL();
  const bool merge = (undoctl & 0x10) != 0 && isZoomPanLabel(label) && isZoomPanLabel(m_undoLabel);
  if (merge && isIntelliZoomLabel(label) && isIntelliZoomLabel(m_undoLabel))
    return;
  // A step begins empty. One that holds records right after startUndoRecord was joined: undo
  // recording is blocked (a playing macro, an automation client's undo mark), and the commands
  // run meanwhile are undone with it under the label it began with, printed once.
  bool joined = false;
  if (!merge) {
    // UNDO Control One (bit 2): only the newest command's step is kept.
    if ((undoctl & 2) != 0 && !isUndoRecordingBlocked() && !isUndoing())
      clearUndo();
    startUndoRecord();
    const OdDbDwgFiler* open = undoFiler();
    joined = open && open->tell() > 0;
  }
  if (!joined)
    if (OdDbDwgFiler* filer = beginProgramRecord(4097)) {
      // The label and the direction (as wrString and wrBool lay them out, which the replay
      // reads) in one write: every command's step begins so.
      const QString& text = label.toQString();
      const OdInt32 length = OdInt32(text.size());
      const OdUInt8 undoing = 1;
      QVarLengthArray<char, 64> bytes;
      bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
      bytes.append(reinterpret_cast<const char*>(text.constData()), text.size() * 2);
      bytes.append(reinterpret_cast<const char*>(&undoing), sizeof undoing);
      filer->wrBytes(bytes.constData(), OdUInt32(bytes.size()));
    }
  // A zoom or pan of the mouse changes no object: the step keeps the view it started from.
  if (isZoomPanLabel(label))
    recordShownView();
  // The selection of a press in the view changes no object: the step keeps the set before.
  if (label.toQString() == QLatin1String("MAINSELECT"))
    recordPickfirst();
  m_undoLabel = label;
}

void CFxDatabaseImpl::recordPickfirst()
{
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
  if (!input || !undoFiler())
    return;
  const std::vector<OdDbObjectId> ids = input->GetPickfirstIds();
  if (OdDbDwgFiler* filer = beginProgramRecord(kPickfirstRecord)) {
    filer->wrInt32(OdInt32(ids.size()));
    for (const OdDbObjectId& id : ids)
      filer->wrDbHandle(id.getHandle());
  }
}

void CFxDatabaseImpl::replayPickfirst(OdDbDwgFiler* filer)
{
  const OdInt32 count = filer->rdInt32();
  if (count < 0)
    throw OdError(eInvalidInput);
  // Nothing is reserved by the count: a record shorter than it says ends at its end
  // (OdError eEndOfFile), not in a large allocation.
  std::vector<OdDbObjectId> ids;
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = getOdDbObjectId(filer->rdDbHandle());
    // An entity erased since is no longer selected.
    if (!id.isNull() && !id.isErased())
      ids.push_back(id);
  }
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  CFxDocumentInput* input = document ? document->GetDocumentInput() : nullptr;
  if (!input)
    return;
  recordPickfirst();
  input->SetPickfirst(ids);
}

void CFxDatabaseImpl::recordShownView()
{
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  CFxDrawingView* view = document ? document->GetDrawingView() : nullptr;
  if (!view || !undoFiler())
    return;
  OdGePoint2d center;
  double width = 0, height = 0;
  view->GetShownArea(center, width, height);
  if (OdDbDwgFiler* filer = beginProgramRecord(kViewRecord)) {
    filer->wrBool(view->ShowsModelSpace());
    filer->wrDouble(center.x);
    filer->wrDouble(center.y);
    filer->wrDouble(height);
  }
}

void CFxDatabaseImpl::replayView(OdDbDwgFiler* filer)
{
  const bool modelSpace = filer->rdBool();
  const double x = filer->rdDouble(), y = filer->rdDouble(), height = filer->rdDouble();
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  CFxDrawingView* view = document ? document->GetDrawingView() : nullptr;
  // A view of another space than the one shown now (or a drawing without a window) is passed
  // over; the view refuses a centre or height that is not finite and positive.
  if (!view || view->ShowsModelSpace() != modelSpace)
    return;
  recordShownView();
  view->ShowArea(OdGePoint2d(x, y), height);
}

void CFxDatabaseImpl::replayLabel(OdDbDwgFiler* filer)
{
  const OdString label = filer->rdString();
  const bool undoing = filer->rdBool();
  const QString message = (undoing ? QCoreApplication::translate("CFxDatabase", "\nUndo %1")
                                   : QCoreApplication::translate("CFxDatabase", "\nRedo %1"))
                            .arg(label.qstr());
  // A block of steps undone at once shows no message per step; the record is still written.
  const CFxDbExtension* hook = GetFxDbExtension();
  if (!(hook && hook->IsUndoingBlock(this)))
    if (CFxSystemServices* services = GetFxSystemServices())
      services->Print(CFxString(message), nullptr);
  if (OdDbDwgFiler* out = beginProgramRecord(4097)) {
    out->wrString(label);
    out->wrBool(!undoing);
  }
}

void CFxDatabaseImpl::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls)
{
  m_undoLabel.empty();
  const OdUInt64 start = filer->tell();
  const short id = filer->rdInt16();
  if (id < 4096 || cls != OdDbDatabase::desc()) {
    // The engine's record of one of its header variables (kind 1, then the variable's
    // index): the engine tells the drawing's reactors of the value it puts back, the editor's
    // reactors (the status bar's toggles among them) hear of it here.
    OdString variable;
    constexpr short kEngineHeaderVariable = 1;
    if (cls == OdDbDatabase::desc() && id == kEngineHeaderVariable) {
      const int index = filer->rdInt16();
      int count = 0;
      const OdDbHeaderVarDesc* vars = odDbHeaderVars(&count);
      if (vars && index >= 0 && index < count && vars[index].name)
        variable = OdString(vars[index].name);
    }
    filer->seek(OdInt64(start), OdDbDwgFiler::kSeekFromStart);
    if (!variable.isEmpty())
      VxDrawingVariable::notifyEditor(this, variable, true);
    OdDbDatabase::applyPartialUndo(filer, cls);
    if (!variable.isEmpty())
      VxDrawingVariable::notifyEditor(this, variable, false);
    return;
  }
  if (id == 4097) {
    replayLabel(filer);
    return;
  }
  if (id == kViewRecord) {
    replayView(filer);
    return;
  }
  if (id == kPickfirstRecord) {
    replayPickfirst(filer);
    return;
  }
  if (id == CFxDbExtension::kUndoMarkRecord) {
    // A mark of UNDO Mark: counted as it is undone, kept again as it is redone.
    const bool undoing = filer->rdBool();
    CFxDbExtension::markReplayed(this, undoing);
    CFxDbExtension::writeUndoMark(this, !undoing);
    return;
  }
  if (ReplayFunc f = CFxUndoReplayTable::entry(id))
    f(this, filer);
}

CFxUnitsFormatter* CFxDatabaseImpl::GetUnitsFormatter()
{
  CFxUnitsSettings units;
  units.lunits = getLUNITS();
  units.luprec = getLUPREC();
  units.aunits = getAUNITS();
  units.auprec = getAUPREC();
  units.angbase = getANGBASE();
  units.angdir = getANGDIR();
  // Points are read and shown in the drawing's current coordinate system.
  units.ucsOrigin = getUCSORG();
  units.ucsXAxis = getUCSXDIR();
  units.ucsYAxis = getUCSYDIR();
  m_unitsFormatter.SetSettings(units);
  return &m_unitsFormatter;
}

OdSmartPtr<OdGsView> CFxDatabaseImpl::FindViewOfViewport(const OdDbObjectId& viewport) const
{
  CFxDocument* document = DOCUMENT_OF_DATABASE(this);
  CFxDisplayDeviceImpl* device = document ? document->GetFxDisplayDevice() : nullptr;
  // The device has one view, the active one.
  if (!device || viewport.isNull() || device->GetShownViewport() != viewport)
    return OdSmartPtr<OdGsView>();
  return OdSmartPtr<OdGsView>(device->GetActiveView());
}

void CFxDatabaseImpl::readFile(OdStreamBuf* stream, bool partialLoad)
{
  CFxDatabase::readFile(stream, partialLoad);
  AddTrueTypeStyles();
}

void CFxDatabaseImpl::AddTrueTypeStyles()
{
  if (CFxTTFDatabase* table = CFxTTFDatabase::instance())
    CFxTTFStyleCollector::AddStylesOf(this, *table);
}
