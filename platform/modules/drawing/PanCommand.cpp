#include "PanCommand.h"

#include <QCoreApplication>

#include "ActiveView.h"
#include "OdDbDatabase.h"
#include "OdDbUserIO.h"
#include "OdEdException.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("PanCommand", text);
}
} // namespace

void PanCommand::run(OdEdCommandContext* context)
{
  database(context);   // fails the command without a drawing
  OdDbUserIO* io = dbUserIO(context);
  OdGePoint3d base;
  try {
    base = io->getPoint(OdString(tr("Specify base point or displacement:")), OdEdUserIO::kInpThrowEmpty);
  } catch (const OdEdEmptyInput&) {
    return; // real-time panning belongs to the view's middle button
  }
  OdGeVector3d displacement;
  try {
    const OdGePoint3d second = io->getPoint(OdString(tr("Specify second point:")), OdEdUserIO::kInpThrowEmpty);
    displacement = second - base;
  } catch (const OdEdEmptyInput&) {
    displacement = base.asVector();
  }
  ActiveView::View view = ActiveView::current(context);
  // The drawing moves by the displacement: the view's centre moves the other way.
  view.center = OdGePoint2d(view.center.x - displacement.x, view.center.y - displacement.y);
  ActiveView::show(context, view);
}
