#include "CFxSysVarChange.h"
#include "CFxSysVarReplayScope.h"

#include "CFxActiveDatabaseProvider.h"
#include "CFxCachedCast.h"
#include "CFxResBufVariant.h"
#include "CFxString.h"
#include "OdDbDatabase.h"
#include "OdDbMemoryFiler.h"
#include "OdError.h"
#include "OdStaticRxObject.h"

#include "OdEditorImpl.h"

CFxSysVarChange::CFxSysVarChange(const CFxString& name)
  : m_name(name)
{
  // Without an editor there is nobody to tell: the change goes ahead unannounced.
  if (OdEditor* editor = odedEditor())
  {
    m_editor = CFxCachedCast<OdEditorImpl>(editor);
    if (!m_editor)
      throw OdError_NotThatKindOfClass(editor->isA(), OdEditorImpl::desc());
    m_hold = m_editor;
    // Application-level variables belong to no drawing: the database is null.
    m_editor->fire_sysVarWillChange(nullptr, m_name.toOdString());
  }
}

CFxSysVarChange::~CFxSysVarChange() = default;

void CFxSysVarChange::changed()
{
  if (m_editor)
    m_editor->fire_sysVarChanged(nullptr, m_name.toOdString());
}

OdDbDatabase* CFxSysVarChange::activeDatabase()
{
  return GetFxActiveDatabase();
}

bool CFxSysVarReplayScope::activeDrawingReplays()
{
  OdDbDatabase* db = GetFxActiveDatabase();
  return db && db->isUndoing();
}

namespace
{
// Writes [OdDbDatabase::desc(), id, old value] into the database's undo filer. The identifier
// and value are filed into a buffer first, so a failure while filing the value leaves no part
// of a record behind.
void writeRecord(short undoId, const CFxResBufVariant& oldValue)
{
  OdDbDatabase* db = CFxSysVarChange::activeDatabase();
  if (!db)
    return;  // no drawing is active: the change is kept but cannot be undone
  db->assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = db->undoFiler();
  if (!filer)
    return;
  OdStaticRxObject<OdDbMemoryFiler> payload;
  payload.setDatabase(db);
  payload.setFilerType(OdDbDwgFiler::kUndoFiler);
  payload.wrInt16(undoId);
  oldValue.Write(&payload);
  filer->wrAddress(OdDbDatabase::desc());
  filer->wrBytes(payload.data().constData(), static_cast<OdUInt32>(payload.data().size()));
}
} // namespace

template <class T>
void CFxSysVarChange::record(short undoId, const T& oldValue)
{
  writeRecord(undoId, CFxResBufVariant(oldValue));
}

template <>
void CFxSysVarChange::record<OdInt32>(short undoId, const OdInt32& oldValue)
{
  writeRecord(undoId, CFxResBufVariant(static_cast<long>(oldValue)));
}

template <>
void CFxSysVarChange::record<OdUInt32>(short undoId, const OdUInt32& oldValue)
{
  writeRecord(undoId, CFxResBufVariant(static_cast<unsigned long>(oldValue)));
}

// The value types of the application-level variables.
template void CFxSysVarChange::record<short>(short, const short&);
template void CFxSysVarChange::record<bool>(short, const bool&);
template void CFxSysVarChange::record<double>(short, const double&);
template void CFxSysVarChange::record<OdString>(short, const OdString&);
template void CFxSysVarChange::record<OdGePoint2d>(short, const OdGePoint2d&);
template void CFxSysVarChange::record<OdDb::LineWeight>(short, const OdDb::LineWeight&);
template void CFxSysVarChange::record<OdDb::ProxyImage>(short, const OdDb::ProxyImage&);
