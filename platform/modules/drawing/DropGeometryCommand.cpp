/*
 * Carries out a drop of dragged entities on this drawing. The token finds the drag's data, and the
 * vector from the drag's base to the drop point displaces everything. A move within one drawing
 * changes the entities in place; other accepted drops end in copies, taken from the live source
 * drawing or from one read from the temporary file. Totals, and entities left behind, are told at
 * the end.
 */
#include "DropGeometryCommand.h"

#include <QCoreApplication>

#include "CFxGeometryDrag.h"
#include "CFxGeometryDropTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbEntityCopy.h"
#include "OdDbUserIO.h"
#include "OdError.h"

namespace {
// The default n of -1 means a text without a count; from 0 up, Qt puts n in place of %n.
QString tr(const char* text, int n = -1)
{
  return QCoreApplication::translate("DropGeometryCommand", text, nullptr, n);
}

} // namespace

void DropGeometryCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  // The four answers are read in a fixed order: file, point, kind, token. Whatever sends them must
  // keep to it, since the prompts are empty.
  const QString file = io->getString(OdString(), OdEdUserIO::kInpDefault).qstr();
  const OdGePoint3d at = dbUserIO(context)->getPoint(OdString());
  const QString kind = io->getString(OdString(), OdEdUserIO::kInpDefault).qstr().toUpper();
  const QString token = io->getString(OdString(), OdEdUserIO::kInpDefault).qstr();
  CFxGeometryDrag::Read drag;
  const QMimeData* data = CFxGeometryDropTable::Find(token);
  if (!data || !CFxGeometryDrag::ReadData(data, drag) || drag.file != file)
    fail(tr("No geometry is being dropped."));
  if (kind == QLatin1String("LINK"))
    fail(tr("Dropped geometry cannot be linked; drop it as a copy or a move."), eNotApplicable);
  if (kind != QLatin1String("MOVE") && kind != QLatin1String("COPY"))
    fail(tr("Unknown kind of drop: %1.").arg(kind));
  // A drag from (10,5,0) dropped at (110,25,0) displaces by (100,20,0).
  const OdGeVector3d by = at - drag.base;
  // Within its own drawing a move moves the entities themselves.
  if (kind == QLatin1String("MOVE") && drag.live && drag.live->database == db) {
    int moved = 0;
    for (const OdDbObjectId& id : drag.live->ids) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      // An id that opens as no entity is not counted, so it falls into the remainder told below.
      if (!entity.isNull() && OdDbEntityCopy::displace(entity.get(), by))
        ++moved;
    }
    message(context, tr("%n entities moved.", moved));
    if (const int left = int(drag.live->ids.size()) - moved)
      message(context, tr("%n entities of kinds that cannot be moved here stay where they were.", left));
    return;
  }
  // Copies: from the drawing of this program run that the drag comes from, else from the
  // temporary drawing.
  OdDbDatabasePtr temporary;
  std::vector<OdDbObjectId> ids;
  QString error;
  // A MOVE from another drawing arrives here too, and its source entities are not erased.
  if (drag.live)
    ids = drag.live->ids;
  else if (!CFxGeometryDrag::ReadTemporaryDrawing(file, temporary, ids, error))
    fail(tr("The dropped geometry cannot be read: %1").arg(error), eCantOpenFile);
  // Another program run's drawing makes no more than it holds in proportion.
  if (!drag.live && !CFxGeometryDrag::CopyStaysInProportion(temporary.get(), ids, by, error))
    fail(tr("The dropped geometry is not copied: %1").arg(error), eOutOfRange);
  std::vector<OdDbObjectId> made;
  int viewports = 0;
  const int left = OdDbEntityCopy::copy(db, ids, by, &made, &viewports);
  message(context, tr("%n entities copied.", int(made.size())));
  if (viewports)
    message(context, tr("%n viewports were left out: a viewport can be placed only on a sheet.", viewports));
  // The count left includes the viewports already told: 5 left with 2 viewports gives 3 here.
  if (left > viewports)
    message(context, tr("%n entities of kinds that cannot be copied here were left out.", left - viewports));
}
