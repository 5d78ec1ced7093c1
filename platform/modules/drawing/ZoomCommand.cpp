#include "ZoomCommand.h"

#include "CFxDrawingView.h"

#include <QCoreApplication>
#include <cmath>

#include "ActiveView.h"
#include "CFxTokenUserIO.h"
#include "CFxTypedPoint.h"
#include "OdDbDatabase.h"
#include "OdDbUserIO.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"
#include "OdError.h"

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("ZoomCommand", text);
}

OdGePoint3d lastPoint(OdEdCommandContext* context, OdDbDatabase* db)
{
  if (CFxTokenUserIO* tokens = dynamic_cast<CFxTokenUserIO*>(context->userIO()))
    return tokens->lastPoint();
  try {
    OdResBufPtr v = db->getSysVar(OdString(u"LASTPOINT"));
    if (!v.isNull())
      return v->getPoint3d();
  } catch (const OdError&) {
  }
  return OdGePoint3d(0, 0, 0);
}
} // namespace

void ZoomCommand::extents(OdEdCommandContext* context, bool withLimits)
{
  OdDbDatabase* db = database(context);
  OdGePoint2d min, max;
  bool any = false;
  ActiveView::updateExtents(db);
  // What the window's view draws of its space (every kind of entity, a sheet with its paper),
  // else the drawing's extents.
  CFxDrawingView* shown = ActiveView::windowView(context);
  if (shown && shown->GetDrawnExtents(min, max)) {
    any = true;
  } else {
    const OdGePoint3d emin = db->getEXTMIN(), emax = db->getEXTMAX();
    if (emin.x <= emax.x && emin.y <= emax.y) {
      min = OdGePoint2d(emin.x, emin.y);
      max = OdGePoint2d(emax.x, emax.y);
      any = true;
    }
  }
  if (withLimits || !any) {
    const OdGePoint2d lmin = db->getLIMMIN(), lmax = db->getLIMMAX();
    min = any ? OdGePoint2d(std::min(min.x, lmin.x), std::min(min.y, lmin.y)) : lmin;
    max = any ? OdGePoint2d(std::max(max.x, lmax.x), std::max(max.y, lmax.y)) : lmax;
  }
  const ActiveView::View view = ActiveView::fitting(context, min, max, withLimits ? 0.0 : 2.0);
  ActiveView::show(context, view);
}

void ZoomCommand::window(OdEdCommandContext* context, const OdGePoint3d* firstCorner)
{
  OdDbUserIO* io = dbUserIO(context);
  const OdGePoint3d a = firstCorner ? *firstCorner
                                    : io->getPoint(OdString(tr("Specify first corner:")), OdEdUserIO::kInpThrowEmpty);
  // The first corner is the last point: a frame is dragged from it.
  if (firstCorner)
    setLastPoint(context, a);
  const OdGePoint3d b = io->getPoint(OdString(tr("Specify opposite corner:")),
                                     OdEdUserIO::kInpThrowEmpty | OdDbUserIO::kGptRectFrame);
  if (std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12) {
    fail(tr("The corners of a window must differ."));
  }
  const ActiveView::View view = ActiveView::fitting(context, OdGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y)),
                                                    OdGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y)), 0.0);
  ActiveView::show(context, view);
}

void ZoomCommand::scale(OdEdCommandContext* context, const QString& typed)
{
  OdDbDatabase* db = database(context);
  QString text = typed.trimmed();
  const bool relative = text.endsWith(QLatin1Char('x'), Qt::CaseInsensitive);
  if (relative)
    text.chop(1);
  double factor = 0;
  if (!CFxTypedPoint::ParseReal(text, factor) || !(factor > 0))
    fail(tr("Requires a positive scale factor such as 2X or 0.5: %1").arg(typed));
  ActiveView::View view = ActiveView::current(context);
  const double aspect = view.width / view.height;
  if (relative) {
    view.height /= factor;
  } else {
    const OdGePoint2d lmin = db->getLIMMIN(), lmax = db->getLIMMAX();
    double h = std::abs(lmax.y - lmin.y);
    if (!(h > 0))
      h = view.height;
    view.height = h / factor;
  }
  view.width = view.height * aspect;
  ActiveView::show(context, view);
}

void ZoomCommand::run(OdEdCommandContext* context)
{
  OdDbDatabase* db = database(context);
  OdEdUserIO* io = userIO(context);
  // A misspelt option or an answer that is neither a corner nor a scale factor asks again;
  // Esc, or input that runs out, ends the command.
  for (;;) {
    QString answer;
    try {
      answer = io->getString(OdString(tr("Specify corner of window, enter a scale factor (nX), or "
                                         "[All/Extents/Previous/Window/Scale]:")),
                             OdEdUserIO::kInpThrowEmpty, OdString(), OdString(u"All Extents Previous Window Scale"))
                 .qstr();
    } catch (const OdEdEmptyInput&) {
      return; // real-time zoom belongs to the view's mouse wheel
    } catch (const OdEdKeyword& keyword) {
      switch (keyword.keywordIndex()) {
      case 0: extents(context, true); return;
      case 1: extents(context, false); return;
      case 2:
        if (!ActiveView::showPrevious(context)) {
          message(context, tr("No previous view saved."));
        }
        return;
      case 3: window(context, nullptr); return;
      default: {
        const QString factor = io->getString(OdString(tr("Enter a scale factor (nX):")), OdEdUserIO::kInpThrowEmpty).qstr();
        scale(context, factor);
        return;
      }
      }
    }
    OdGePoint3d corner;
    if (CFxTypedPoint::ParsePoint(answer, lastPoint(context, db), CFxTypedPoint::AngleUnitsOf(db), corner)) {
      window(context, &corner);
      return;
    }
    if (isScale(answer)) {
      scale(context, answer);
      return;
    }
    message(context, tr("Point or option keyword required."));
  }
}

bool ZoomCommand::isScale(const QString& typed)
{
  QString text = typed.trimmed();
  if (text.endsWith(QLatin1Char('x'), Qt::CaseInsensitive))
    text.chop(1);
  double factor = 0;
  return CFxTypedPoint::ParseReal(text, factor) && factor > 0;
}
