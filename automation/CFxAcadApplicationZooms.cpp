// The application's zooms: they act on the view of the active document's drawing. Each answers
// whether it zoomed: false when there is no active document of this application or its drawing
// has no view.
#include "CFxAcadApplication.h"
#include "CFxAcadDocuments.h"
#include "CFxDBusValue.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingView.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "CFxViewHistory.h"
#include "OdDbDatabase.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "CFxAcadDocument.h"
#include "CFxDatabase.h"
#include "VariantPoints.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Boxes are fitted with this margin factor.
constexpr double kMargin = 1.02;

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadApplication", text);
}

OdGePoint3d pointOf(const QVariant& value, const char* what)
{
  VARIANT v;
  HRESULT hr = CFxDBusValue::FromDBus(value, v);
  OdGePoint3d point;
  if (SUCCEEDED(hr))
    hr = VariantToPoint3d(v, point);
  VariantClear(&v);
  CFxAutomationError::ThrowIfFailed(hr, tr("%1 is not a point (an array of three doubles or \"x,y,z\").")
                                            .arg(QString::fromLatin1(what)));
  return point;
}

// Shows an area of the document's view. The view of model space is kept in the drawing's
// current viewport record too, as the view commands keep it, so that it is saved with the
// drawing; a view change makes no undo record. With remember, the view replaced is kept for
// ZoomPrevious and the user's ZOOM Previous alike.
bool showArea(CFxDocument* document, CFxDrawingView* view, const OdGePoint2d& center, double height,
              bool remember = true)
{
  CFxViewHistory::View old;
  view->GetShownArea(old.center, old.width, old.height);
  if (!view->ShowArea(center, height))
    return false;
  if (remember)
    if (CFxViewHistory* history = CFxViewHistory::Of(document->GetCommandContext(), true))
      history->Remember(old);
  CFxDatabase* db = document->GetFxDatabase();
  if (db && view->ShowsModelSpace()) {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(db->getActiveViewportId().openObject(OdDb::kForWrite));
    if (!record.isNull()) {
      OdGePoint2d shownCenter;
      double shownWidth = 0, shownHeight = 0;
      view->GetShownArea(shownCenter, shownWidth, shownHeight);
      const bool wasDisabled = db->isUndoRecordingDisabled();
      db->disableUndoRecording(true);
      record->setCenterPoint(shownCenter);
      record->setHeight(shownHeight);
      record->setWidth(shownWidth);
      db->disableUndoRecording(wasDisabled);
    }
  }
  return true;
}

// Shows the box with the margin, in the shape of the view.
bool fit(CFxDocument* document, CFxDrawingView* view, double minX, double minY, double maxX, double maxY)
{
  OdGePoint2d center;
  double width = 0, height = 0;
  view->GetShownArea(center, width, height);
  const double w = std::abs(maxX - minX), h = std::abs(maxY - minY);
  const double aspect = height > 0 ? width / height : 1.0;
  double shown = std::max(h, aspect > 0 ? w / aspect : w) * kMargin;
  if (!(shown > 0) || !std::isfinite(shown))
    shown = height;
  return showArea(document, view, OdGePoint2d((minX + maxX) / 2, (minY + maxY) / 2), shown);
}

} // namespace

void CFxAcadApplication::DefineZooms()
{
  // The view of the active document, or null (the call then answers false).
  auto activeView = [this]() -> CFxDrawingView* {
    CFxDocument* document = ActiveDocument();
    if (!document || !m_documents->WrapperOf(document))
      return nullptr;
    return document->GetDrawingView();
  };
  auto extents = [activeView](CFxAutomationCall& call, bool always) {
    CFxDrawingView* view = activeView();
    CFxDocument* document = view ? ACTIVE_DOCUMENT() : nullptr;
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db) {
      call.out << false;
      return;
    }
    db->updateExt();
    const OdGePoint3d min = db->getEXTMIN(), max = db->getEXTMAX();
    const bool any = min.x <= max.x && min.y <= max.y;
    if (!any && !always) {
      call.out << true;
      return;
    }
    if (any) {
      fit(document, view, min.x, min.y, max.x, max.y);
    } else {
      const OdGePoint2d lmin = db->getLIMMIN(), lmax = db->getLIMMAX();
      fit(document, view, lmin.x, lmin.y, lmax.x, lmax.y);
    }
    call.out << true;
  };
  On("ZoomExtents", [extents](CFxAutomationCall& call) { extents(call, false); });
  On("ZoomAll", [extents](CFxAutomationCall& call) { extents(call, true); });
  On("ZoomCenter", [this, activeView](CFxAutomationCall& call) {
    const OdGePoint3d center = pointOf(call.in.value(0), "Center");
    const double magnify = call.in.value(1).toDouble();
    if (!(magnify > 0) || !std::isfinite(magnify))
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("Magnify must be a positive height."));
    CFxDrawingView* view = activeView();
    if (view)
      showArea(ActiveDocument(), view, OdGePoint2d(center.x, center.y), magnify);
    call.out << (view != nullptr);
  });
  On("ZoomScaled", [this, activeView](CFxAutomationCall& call) {
    const double scale = call.in.value(0).toDouble();
    const int type = call.in.value(1).toInt();
    if (type == 1 || type == 2)
      CFxAutomationError::Throw(CFxAutomationError::kNotSupported, tr("Only absolute scaled zooms (type 0) are offered."));
    if (type != 0)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1 is not a scaled zoom type.").arg(type));
    if (!(scale > 0) || !std::isfinite(scale))
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("The scale must be positive."));
    CFxDrawingView* view = activeView();
    if (view) {
      OdGePoint2d center;
      double width = 0, height = 0;
      view->GetShownArea(center, width, height);
      showArea(ActiveDocument(), view, center, height / scale);
    }
    call.out << (view != nullptr);
  });
  On("ZoomWindow", [this, activeView](CFxAutomationCall& call) {
    const OdGePoint3d a = pointOf(call.in.value(0), "LowerLeft");
    const OdGePoint3d b = pointOf(call.in.value(1), "UpperRight");
    CFxDrawingView* view = activeView();
    if (view)
      fit(ActiveDocument(), view, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    call.out << (view != nullptr);
  });
  // Back to the view before the newest zoom, the user's or a client's.
  On("ZoomPrevious", [this, activeView](CFxAutomationCall& call) {
    CFxDrawingView* view = activeView();
    CFxViewHistory* history = view ? CFxViewHistory::Of(ActiveDocument()->GetCommandContext(), false) : nullptr;
    CFxViewHistory::View previous;
    if (history && history->TakeNewest(previous))
      showArea(ActiveDocument(), view, previous.center, previous.height, false);
    call.out << (view != nullptr);
  });
  // The render mode of the active view, kept in the current viewport of the drawing's current
  // space (saved with it, as a view change: no undo record). The view draws every mode of a
  // drawing's curves alike, as wires.
  On("SetShadeMode", [this, activeView](CFxAutomationCall& call) {
    const int mode = call.in.value(0).toInt();
    if (mode < -1 || mode > 6)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("%1 is not a shade mode (from -1, bounding boxes, to 6).").arg(mode));
    CFxDrawingView* view = activeView();
    CFxDatabase* db = view ? ActiveDocument()->GetFxDatabase() : nullptr;
    OdDbObjectPtr viewport = db ? CFxAcadDocument::ActiveViewportId(db).openObject(OdDb::kForWrite) : OdDbObjectPtr();
    if (viewport.isNull()) {
      call.out << false;
      return;
    }
    const bool wasDisabled = db->isUndoRecordingDisabled();
    db->disableUndoRecording(true);
    if (OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(viewport); !record.isNull())
      record->setRenderMode(OdInt16(mode));
    else if (OdDbViewportPtr sheetViewport = OdDbViewport::cast(viewport); !sheetViewport.isNull())
      sheetViewport->setRenderMode(OdInt16(mode));
    db->disableUndoRecording(wasDisabled);
    view->Redraw();
    call.out << true;
  });
  // The user picks the window in the active drawing's view: its first corner, then the opposite
  // one with a frame drawn from the first. A cancel at either prompt leaves the view as it was;
  // so does a drawing closed meanwhile (its prompts end with a cancel), which the pick keeps
  // alive until it is over and then leaves alone.
  On("ZoomPickWindow", [this](CFxAutomationCall& call) {
    CFxDocument* active = ActiveDocument();
    CFxUserIO* io = active && m_documents->WrapperOf(active) && active->GetDrawingView() ? active->GetFxUserIO()
                                                                                          : nullptr;
    if (!io) {
      call.out << false;
      return;
    }
    const OdSmartPtr<CFxDocument> document(active);
    // This object may go while the user picks (its client leaves): nothing of it is used after.
    // Each question on a line of its own, as the engine's are asked.
    auto question = [](const char* text) {
      return QLatin1Char('\n') + QCoreApplication::translate("QCoreApplication", text).toHtmlEscaped();
    };
    OdGePoint3d first, second;
    bool picked = io->GetPoint(question(QT_TRANSLATE_NOOP("QCoreApplication", "Specify first corner: ")), nullptr, nullptr, first) == 5100;
    picked = picked && document->IsAlive()
             && io->GetCorner(question(QT_TRANSLATE_NOOP("QCoreApplication", "Specify opposite corner: ")), nullptr, first, second) == 5100;
    CFxDrawingView* view = picked && document->IsAlive() ? document->GetDrawingView() : nullptr;
    if (view)
      fit(document.get(), view, std::min(first.x, second.x), std::min(first.y, second.y), std::max(first.x, second.x),
          std::max(first.y, second.y));
    call.out << (view != nullptr);
  });
}
