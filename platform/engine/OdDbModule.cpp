/*
 * Registers the database's run-time classes from one ordered list, which is expanded forwards to
 * set them up and walked backwards to take them down. The header's system variables come after the
 * classes on the way in and go before them on the way out. A static object hands both functions to
 * the engine's initialisation while the program's static objects are constructed, so no other code
 * here calls them. A class added to the list has to stand behind its parent, as both directions
 * rely on that order.
 */
#include "OdDbModule.h"

#include "OdDbBlockBegin.h"
#include "OdDbBlockEnd.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDatabaseReactor.h"
#include "OdDbObjectReactor.h"
#include "OdDbDictionary.h"
#include "OdDbDimStyleTable.h"
#include "OdDbDimStyleTableRecord.h"
#include "OdDbDxfFiler.h"
#include "OdDbEntities.h"
#include "OdDbGroup.h"
#include "OdDbHeaderVarDesc.h"
#include "OdDbLayerTable.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdDbLinetypeTable.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbMemoryFiler.h"
#include "OdDbMemoryUndoController.h"
#include "OdDbRegAppTable.h"
#include "OdDbRegAppTableRecord.h"
#include "OdDbSequenceEnd.h"
#include "OdDbTableStyle.h"
#include "OdPwdCache.h"
#include "OdDbTextStyleTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTable.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbUndoFiler.h"
#include "OdDbUnknownEntity.h"
#include "OdDbUnknownObject.h"
#include "OdDbViewTable.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdDbXrecord.h"
#include "OdRxInit.h"

// Every class, parents before children.
#define ODDB_MODULE_CLASSES(X)                                                                   \
  X(OdDbDwgFiler) X(OdDbMemoryFiler) X(OdDbUndoFiler) X(OdDbDxfFiler) X(OdDbUndoController)      \
  X(OdDbUndoControllerRecord) X(OdDbMemoryUndoController) X(OdDbDatabaseReactor) X(OdDbObjectReactor) X(OdDbObject)   \
  X(OdDbDatabase) X(OdDbDictionary) X(OdDbDictionaryIterator) X(OdDbSymbolTable)                 \
  X(OdDbBlockTable) X(OdDbLayerTable) X(OdDbLinetypeTable) X(OdDbTextStyleTable)                 \
  X(OdDbDimStyleTable) X(OdDbUCSTable) X(OdDbViewTable) X(OdDbViewportTable) X(OdDbRegAppTable)  \
  X(OdDbSymbolTableIterator) X(OdDbSymbolTableRecord) X(OdDbBlockTableRecord)                    \
  X(OdDbLayerTableRecord) X(OdDbLinetypeTableRecord) X(OdDbTextStyleTableRecord)                 \
  X(OdDbDimStyleTableRecord) X(OdDbUCSTableRecord) X(OdDbViewTableRecord)                        \
  X(OdDbViewportTableRecord) X(OdDbRegAppTableRecord) X(OdDbBlockTableRecordIterator)            \
  X(OdDbPlotSettings) X(OdDbPlotSettingsValidator) X(OdDbPlotSettingsValidatorEx) X(OdDbLayout) X(OdDbUnknownObject) X(OdDbGroup) X(OdDbXrecord) X(OdDbEntity) X(OdDbBlockBegin)         \
  X(OdDbBlockEnd) X(OdDbSequenceEnd) X(OdDbUnknownEntity) X(OdDbTableStyle) X(OdPwdCache)         \
  X(OdDbSpaceVertex) X(OdDbMeshBase) /* the vertices' and meshes' bases, without a constructor */ \
  ODDB_ENTITY_CLASSES(X)

void OdDbModule::init()
{
#define ODDB_INIT(C) C::rxInit();
  // Expands to one call for each list entry, in list order: OdDbDwgFiler::rxInit(); then
  // OdDbMemoryFiler::rxInit(); and so on through the entity classes.
  ODDB_MODULE_CLASSES(ODDB_INIT)
#undef ODDB_INIT
  odDbRegisterHeaderSysVars();
}

void OdDbModule::uninit()
{
  // Mirrors init: what was registered last goes first, while the classes are still there.
  odDbUnregisterHeaderSysVars();
  // Children before parents.
  void (*uninits[])() = {
#define ODDB_UNINIT(C) &C::rxUninit,
      ODDB_MODULE_CLASSES(ODDB_UNINIT)
#undef ODDB_UNINIT
  };
  // The index is signed so that the loop can end below zero: three entries would be run as 2, 1,
  // 0, and an unsigned index would never become negative.
  for (int i = static_cast<int>(sizeof(uninits) / sizeof(uninits[0])) - 1; i >= 0; --i)
    uninits[i]();
}

namespace {
struct OdDbModuleRegistration
{
  OdDbModuleRegistration() { odrxAddInitFunctions(&OdDbModule::init, &OdDbModule::uninit, 200); }
};
// Nothing reads this object; it is here for its constructor, which runs before the engine's
// initialisation can call the two functions.
const OdDbModuleRegistration g_registration;
}  // namespace
