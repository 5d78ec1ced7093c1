/*
 * Erases the entities the user selects, except those on locked layers, which are counted and told
 * in one message at the end.
 */
#include "EraseCommand.h"

#include <QCoreApplication>

#include "OdDbEntity.h"
#include "OdDbUserIO.h"

namespace {
QString tr(const char* text, int n = -1)
{
  return QCoreApplication::translate("EraseCommand", text, nullptr, n);
}

} // namespace

void EraseCommand::run(OdEdCommandContext* context)
{
  database(context);
  OdDbUserIO* io = dbUserIO(context);
  OdDbSelectionSetPtr set = io->select(OdString(tr("Select objects:")), OdEdUserIO::kInpDefault, nullptr,
                                       OdString(u"Last All Previous"));
  int locked = 0;
  for (const OdDbObjectId& id : set->objectIdArray()) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    if (entity.isNull())
      continue;
    // Locked entities are skipped one by one, so the rest still go: of 5 chosen with 2 locked, 3
    // are erased.
    if (onLockedLayer(entity.get())) {
      ++locked;
      continue;
    }
    entity->erase();
  }
  if (locked > 0)
    message(context, tr("%n object(s) on a locked layer.", locked));
}
