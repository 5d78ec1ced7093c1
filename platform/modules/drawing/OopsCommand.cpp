#include "OopsCommand.h"

#include <QCoreApplication>

#include "CFxDatabase.h"
#include "CFxRecentlyErased.h"
#include "OdDbDatabaseEdits.h"
#include "OdDbObject.h"

namespace {
QString oopsTr(const char* text, int n = -1)
{
  return QCoreApplication::translate("OopsCommand", text, nullptr, n);
}
} // namespace

void OopsCommand::run(OdEdCommandContext* context)
{
  CFxDatabase* db = dynamic_cast<CFxDatabase*>(database(context));
  CFxRecentlyErased* recent = db ? db->GetRecentlyErased() : nullptr;
  if (!recent)
    fail(oopsTr("This drawing keeps no erased objects to bring back."), eNotApplicable);
  // A copy: the list is the drawing's, and it is emptied when this command ends.
  const std::vector<OdDbObjectId> ids = recent->GetErasedObjects();
  int restored = 0;
  for (const OdDbObjectId& id : ids) {
    if (id.isNull() || !id.isErased())
      continue;
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    if (object.isNull())
      continue;
    // What names a record deleted since the erase stays erased: the drawing has no such record.
    const OdDbObjectId gone = odDbErasedNameOf(object.get());
    if (!gone.isNull()) {
      message(context, oopsTr("%1 stays erased: %2, which it uses, has been deleted.")
                           .arg(odDbDescription(id), odDbDescription(gone)));
      continue;
    }
    if (object->erase(false) == eOk)
      ++restored;
  }
  if (restored == 0)
    message(context, oopsTr("No erased objects to bring back."));
  else
    message(context, oopsTr("%n object(s) brought back.", restored));
}
