#include "ZoomCommand.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserCoordinates.h"

#include "CFxDrawingView.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "ActiveView.h"
#include "CFxTokenUserIO.h"
#include "CFxTypedPoint.h"
#include "CFxDocument.h"
#include "CFxUserIO.h"
#include "CFxZoomScale.h"
#include "CommandDocument.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbViewport.h"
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
      return CFxUserCoordinates::UcsToWorld(db, v->getPoint3d());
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
  // What the window's view draws of its space (every kind of entity; on a sheet what is drawn
  // on it, not the whole paper), else the drawing's extents.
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
                                    : io->getPoint(OdString(tr("Specify first corner: ")), OdEdUserIO::kInpThrowEmpty);
  // The first corner is the last point: a frame is dragged from it.
  if (firstCorner)
    setLastPoint(context, a);
  const OdGePoint3d b = io->getPoint(OdString(tr("Specify opposite corner: ")),
                                     OdEdUserIO::kInpThrowEmpty | OdDbUserIO::kGptRectFrame);
  if (std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12) {
    fail(tr("The corners of a window must differ."));
  }
  const ActiveView::View view = ActiveView::fitting(context, OdGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y)),
                                                    OdGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y)), 0.0);
  ActiveView::show(context, view);
}

namespace {
// The active viewport on a sheet (CVPORT above 1 while TILEMODE is 0); null elsewhere.
OdSmartPtr<OdDbViewport> sheetViewport(OdDbDatabase* db)
{
  if (db->getTILEMODE())
    return OdSmartPtr<OdDbViewport>();
  const OdInt16 number = db->getCVPORT();
  OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
  if (number <= 1 || paper.isNull())
    return OdSmartPtr<OdDbViewport>();
  for (OdDbBlockTableRecordIteratorPtr it = paper->newIterator(); !it->done(); it->step())
    if (OdSmartPtr<OdDbViewport> vp = OdDbViewport::cast(it->objectId().openObject()); !vp.isNull())
      if (!vp->isErased() && vp->number() == number)
        return vp;
  return OdSmartPtr<OdDbViewport>();
}
} // namespace

int ZoomCommand::parseScale(OdEdCommandContext* context, const QString& typed, double& factor)
{
  OdDbDatabase* db = database(context);
  const ActiveView::View now = ActiveView::current(context);
  CFxZoomScaleView described;
  // The view's extents joined with the limits (a sheet's own view: the sheet's limits).
  const bool sheet = !db->getTILEMODE();
  const OdGePoint2d lmin = sheet ? db->getPLIMMIN() : db->getLIMMIN();
  const OdGePoint2d lmax = sheet ? db->getPLIMMAX() : db->getLIMMAX();
  const double left = std::min({ now.center.x - now.width / 2, lmin.x, lmax.x });
  const double right = std::max({ now.center.x + now.width / 2, lmin.x, lmax.x });
  const double bottom = std::min({ now.center.y - now.height / 2, lmin.y, lmax.y });
  const double top = std::max({ now.center.y + now.height / 2, lmin.y, lmax.y });
  described.extentWidth = right - left;
  described.extentHeight = top - bottom;
  described.fieldWidth = now.width;
  described.fieldHeight = now.height;
  // Relative to paper space units only inside a viewport of a sheet: there it sets the
  // viewport's view height; elsewhere nX and nXP are the same.
  OdSmartPtr<OdDbViewport> viewport = sheetViewport(db);
  described.modelOrExempt = viewport.isNull();
  if (!viewport.isNull()) {
    described.viewportHeight = viewport->height();
    const OdDbObjectId id = viewport->objectId();
    described.setViewHeight = [id](double height) {
      OdSmartPtr<OdDbViewport> writable = OdDbViewport::cast(id.openObject(OdDb::kForWrite));
      if (!writable.isNull())
        writable->setViewHeight(height);
    };
  }
  // The input engine of the document reads the factor when there is one.
  CFxDocument* document = CommandDocument::of(context);
  const CFxUserIO* engine = document ? document->GetFxUserIO() : nullptr;
  const int status = engine ? engine->ParseZoomScale(&factor, typed, described)
                            : CFxZoomScale::Parse(&factor, typed, described);
  if (status == 5100 && !viewport.isNull() && factor == 1.0)
    if (CFxDrawingView* shown = ActiveView::windowView(context))
      shown->Regenerate();
  return status;
}

void ZoomCommand::scale(OdEdCommandContext* context, double factor)
{
  ActiveView::View view = ActiveView::current(context);
  const double aspect = view.width / view.height;
  view.height /= factor;
  view.width = view.height * aspect;
  ActiveView::show(context, view);
}

QString ZoomCommand::refusal(const QString& typed)
{
  return tr("Requires a positive scale factor such as 2, 2X or 2XP: %1").arg(typed);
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
                             OdEdUserIO::kInpThrowEmpty | CFxUserIO::kInpValue, OdString(),
                             OdString(u"All Extents Previous Window Scale"))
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
      default:
        // A refused factor says why and asks again; Esc or Enter ends the command.
        for (;;) {
          const QString typed =
            io->getString(OdString(tr("Enter a scale factor (nX or nXP):")), OdEdUserIO::kInpThrowEmpty | CFxUserIO::kInpValue)
              .qstr();
          double factor = 0;
          if (parseScale(context, typed, factor) == 5100) {
            scale(context, factor);
            return;
          }
          message(context, refusal(typed));
        }
      }
    }
    OdGePoint3d corner;
    if (CFxTypedPoint::ParsePoint(answer, lastPoint(context, db), CFxTypedPoint::AngleUnitsOf(db), corner)) {
      window(context, &corner);
      return;
    }
    double factor = 0;
    if (parseScale(context, answer, factor) == 5100) {
      scale(context, factor);
      return;
    }
    message(context, startsWithNumber(answer) ? refusal(answer) : tr("Point or option keyword required."));
  }
}

bool ZoomCommand::startsWithNumber(const QString& typed)
{
  const QString text = typed.trimmed();
  return !text.isEmpty() && (text[0].isDigit() || text[0] == QLatin1Char('.') || text[0] == QLatin1Char('-')
                             || text[0] == QLatin1Char('+'));
}
