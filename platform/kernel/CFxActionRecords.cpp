/*
 * Defines the run-time class data of the action records and registers those classes with the
 * engine as one group. The descriptor of CFxActionRecord stands for the whole group: Init does
 * nothing once it exists, and Uninit does nothing without it.
 */
#include "CFxActionMacro.h"
#include "CFxActionRecords.h"
#include "CFxObjectAttachment.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CFxActionRecord, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxUserCommand, CFxActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxUserInteraction, CFxActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxUserSelection, CFxActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxPropertyChanged, CFxActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxObjectAdded, CFxActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxObjectModified, CFxActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxSysVarChanged, CFxActionRecord)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxCustomAction, CFxActionRecord)

const OdString& CFxActionMacro::GroupName()
{
  static const OdString name(u"ACTION_MACROS");
  return name;
}

void CFxActionRecordClassesInit()
{
  // A new record class must be added to both functions, since this check covers them all.
  if (CFxActionRecord::desc())
    return;
  // The parent goes first, because the record classes after it are declared as derived from it.
  CFxActionRecord::rxInit();
  CFxUserCommand::rxInit();
  CFxUserInteraction::rxInit();
  CFxPropertyChanged::rxInit();
  CFxObjectAdded::rxInit();
  CFxObjectModified::rxInit();
  CFxSysVarChanged::rxInit();
  CFxUserSelection::rxInit();
  CFxCustomAction::rxInit();
  CFxObjectAttachment::rxInit();
}

void CFxActionRecordClassesUninit()
{
  if (!CFxActionRecord::desc())
    return;
  // Children before their parent: the engine refuses to drop a class that others derive from.
  CFxObjectAttachment::rxUninit();
  CFxUserCommand::rxUninit();
  CFxUserInteraction::rxUninit();
  CFxPropertyChanged::rxUninit();
  CFxObjectAdded::rxUninit();
  CFxObjectModified::rxUninit();
  CFxSysVarChanged::rxUninit();
  CFxUserSelection::rxUninit();
  CFxCustomAction::rxUninit();
  // Last, as it is also the mark that Uninit tests on entry.
  CFxActionRecord::rxUninit();
}
