/*
 * Carries entities between drawings by way of a separate drawing. Copying writes the selection to
 * a new drawing with its own base point and hands that to the system services; pasting turns the
 * clipboard's bytes back into a drawing and copies its entities into the current one. Both count
 * the entities that could not be taken along and report them at the end, and pasting makes its
 * checks before it adds anything.
 */
#include "ClipboardCommands.h"

#include <QCoreApplication>
#include <QMimeData>

#include <cmath>
#include <memory>

#include "ActiveView.h"
#include "ClipboardRead.h"
#include "CFxDrawingView.h"
#include "CFxGeometryDrag.h"
#include "CFxSystemServices.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbEntityCopy.h"
#include "OdDbUserIO.h"
#include "OdError.h"
#include "OdGeExtents3d.h"

namespace {
QString tr(const char* text, int n = -1)
{
  return QCoreApplication::translate("ClipboardCommands", text, nullptr, n);
}

const QString& DxfType()
{
  static const QString type = QStringLiteral("image/vnd.dxf");
  return type;
}

bool Finite(const OdGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

void CopyClipCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdDbSelectionSetPtr set = dbUserIO(context)->select(OdString(tr("Select objects:")), OdEdUserIO::kInpDefault,
                                                     nullptr, OdString(u"Last All Previous"));
  const OdDbObjectIdArray& chosen = set->objectIdArray();
  const std::vector<OdDbObjectId> ids(chosen.begin(), chosen.end());
  if (ids.empty())
    return;
  // The base point: the lower left corner of what was chosen.
  OdGeExtents3d extents;
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
    OdGeExtents3d box;
    // Entities without usable extents are still copied; they just have no say in the base point,
    // where one infinite or NaN coordinate would spoil the result.
    if (!entity.isNull() && entity->getGeomExtents(box) == eOk && box.isValidExtents()
        && Finite(box.minPoint()) && Finite(box.maxPoint()))
      extents.addExt(box);
  }
  const OdGePoint3d base = extents.isValidExtents() ? extents.minPoint() : OdGePoint3d::kOrigin;
  int leftOut = 0;
  OdDbDatabasePtr alone = OdDbEntityCopy::wblock(db, ids, base, &leftOut);
  // A partial copy goes ahead; only when every chosen object was left out is there nothing to
  // offer.
  if (int(ids.size()) == leftOut)
    fail(tr("None of the objects can be copied."), eNotApplicable);

  QSize size;
  if (CFxDrawingView* view = ActiveView::windowView(context))
    size = view->GetPixelSize();
  // A default QSize is -1 by -1, so having no window leads here just as an empty window does.
  if (size.width() < 1 || size.height() < 1)
    size = QSize(kDefaultWidth, kDefaultHeight);
  CFxSystemServices* services = GetFxSystemServices();
  auto data = std::make_unique<QMimeData>();
  // The data is lent with get() and given up only after success, so on failure it is still freed
  // here.
  if (!services || !services->CopyToClipboard(data.get(), alone, size.width(), size.height()))
    fail(tr("The objects could not be put on the clipboard."), eNotApplicable);
  data.release();   // the clipboard's now
  if (leftOut)
    message(context, tr("%n objects of kinds that cannot be copied were left out.", leftOut));
}

void PasteClipCommand::run(OdEdCommandContext* context)
{
  // The clipboard is read first, while the program goes on serving its windows and the bus
  // (its owner may be slow or never answer); the drawing is taken once the bytes are here. A
  // clipboard without a drawing asks nothing.
  QByteArray bytes;
  // The cases that call fail have no break and rely on it not returning.
  switch (ClipboardRead::Read(DxfType(), CFxGeometryDrag::kMaxDrawingBytes, bytes)) {
  case ClipboardRead::kDelivered:
    break;
  case ClipboardRead::kNotOffered:
    message(context, tr("The clipboard holds no drawing."));
    return;
  case ClipboardRead::kTimedOut:
    fail(tr("The clipboard's owner did not deliver its data in time."), eNotApplicable);
  case ClipboardRead::kTooLarge:
    fail(tr("The clipboard's drawing is larger than %1 MB and is not read.").arg(CFxGeometryDrag::kMaxDrawingBytes >> 20),
         eNotApplicable);
  case ClipboardRead::kFailed:
    fail(tr("The clipboard cannot be read."), eNotApplicable);
  }
  OdDbDatabase* db = database(context);
  OdDbDatabasePtr pasted;
  std::vector<OdDbObjectId> ids;
  OdGePoint3d base;
  QString error;
  if (!CFxGeometryDrag::ReadClipboardDrawing(bytes, pasted, ids, base, error))
    fail(error, eBadDxfFile);
  // Frees the raw bytes, which may be many megabytes, before the wait at the prompt.
  bytes.clear();
  if (ids.empty()) {
    message(context, tr("The clipboard's drawing is empty."));
    return;
  }
  const OdGePoint3d at = dbUserIO(context)->getPoint(OdString(tr("Specify insertion point:")));
  // This check needs the insertion point, so it can come only after the prompt, but it must come
  // before the copy. With a base of (10, 5) and a point of (100, 50) the move is (90, 45).
  if (!CFxGeometryDrag::CopyStaysInProportion(pasted.get(), ids, at - base, error))
    fail(tr("The clipboard's drawing is not pasted: %1").arg(error), eOutOfRange);
  std::vector<OdDbObjectId> made;
  int viewports = 0;
  const int left = OdDbEntityCopy::copy(db, ids, at - base, &made, &viewports);
  if (viewports)
    message(context, tr("%n viewports were left out: a viewport can be placed only on a sheet.", viewports));
  // left includes the viewports already reported: 5 left out with 2 viewports gives a message
  // about 3.
  if (left > viewports)
    message(context, tr("%n objects of kinds that cannot be copied here were left out.", left - viewports));
}
