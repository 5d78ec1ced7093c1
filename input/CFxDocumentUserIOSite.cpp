#include "CFxDocumentUserIOSite.h"

#include "CFxPLineVertexInfo.h"
#include <QPen>

#include <QPainter>
#include <cmath>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QWidget>
#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxScriptEngine.h"
#include "CFxSelectionHighlight.h"
#include "CFxUserIOImpl.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxView.h"
#include "CFxViewCanvas.h"
#include "CFxViewWidget.h"
#include "OdDbDatabase.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdResBuf.h"

namespace {
CFxViewCanvas* CanvasOf(QWidget* widget)
{
  CFxViewWidget* view = dynamic_cast<CFxViewWidget*>(widget);
  return view ? &view->Canvas() : nullptr;
}
}  // namespace

CFxDocumentUserIOSite::CFxDocumentUserIOSite(CFxDocument* document) : m_document(document), m_pickfirst(document)
{
  m_pickfirst.SetSource(&m_pickSource);
}

void CFxDocumentUserIOSite::SetEngine(CFxUserIOImpl* engine)
{
  m_engine = engine;
  m_pickfirst.SetInputPointManager(engine);
}

CFxDocumentUserIOSite::~CFxDocumentUserIOSite()
{
  if (CFxViewCanvas* canvas = CanvasOf(m_overlayWidget.data()))
    canvas->RemoveOverlay(m_overlayKey);
}

void CFxDocumentUserIOSite::SetWaitHooks(std::function<void()> begin, std::function<void()> end)
{
  m_beginWait = std::move(begin);
  m_endWait = std::move(end);
}

// ---- Output ---------------------------------------------------------------------------------

QString CFxDocumentUserIOSite::PlainText(const QString& html)
{
  // Line breaks of the fragment become line feeds; tags go; entities are read.
  // Every line shown goes through here: the patterns are compiled once.
  static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QString text = html;
  const bool tags = text.contains(QLatin1Char('<'));
  if (tags)
    text.replace(lineBreak, QStringLiteral("\n"));
  text.remove(QStringLiteral("&raquo;"));  // the prompt marker of the HTML command line
  if (tags)
    text.remove(tag);
  if (text.contains(QLatin1Char('&'))) {
    // Entities one by one, so that blanks and line feeds stay as they are.
    static const QRegularExpression entity(QStringLiteral("&(#?[A-Za-z0-9]+);"));
    QString out;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      out += text.mid(from, m.capturedStart() - from);
      out += QTextDocumentFragment::fromHtml(m.captured(0)).toPlainText();
      from = m.capturedEnd();
    }
    out += text.mid(from);
    text = out;
  }
  return text;
}

void CFxDocumentUserIOSite::WriteToCommandWindow(const QString& html)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->Print(CFxString(PlainText(html)), m_document);
}

bool CFxDocumentUserIOSite::IsExiting() const
{
  // A closing document asks nothing more either.
  if (m_document && !m_document->IsAlive())
    return true;
  CFxSystemServices* services = GetFxSystemServices();
  return services && services->IsExiting();
}

bool CFxDocumentUserIOSite::IsScriptRunning() const
{
  CFxScriptEngine* script = m_document ? m_document->GetScriptEngine() : nullptr;
  return script && script->IsRunning();
}

// ---- Variables ------------------------------------------------------------------------------

OdDbDatabase* CFxDocumentUserIOSite::Database() const
{
  // The document's drawing; for a document without one, the drawing its view shows.
  if (CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr)
    return db;
  CFxDisplayDeviceImpl* device = Device();
  return device ? device->GetDatabase() : nullptr;
}

int CFxDocumentUserIOSite::IntVariable(const char* name, int fallback) const
{
  OdDbDatabase* db = Database();
  if (!db)
    return fallback;
  try {
    OdResBufPtr value = db->getSysVar(OdString(QString::fromLatin1(name)));
    if (value.isNull())
      return fallback;
    if (OdDxfCode::isInteger(value->restype()))
      return int(value->getInt32());
    if (value->restype() == OdResBuf::kRtT || value->restype() == OdResBuf::kRtNil)
      return value->restype() == OdResBuf::kRtT ? 1 : 0;
    return fallback;
  } catch (const OdError&) {
    return fallback;
  }
}

CFxUnitsSettings CFxDocumentUserIOSite::UnitsSettings() const
{
  CFxUnitsSettings s;
  if (OdDbDatabase* db = Database()) {
    s.lunits = db->getLUNITS();
    s.luprec = db->getLUPREC();
    s.aunits = db->getAUNITS();
    s.auprec = db->getAUPREC();
    s.angbase = db->getANGBASE();
    s.angdir = db->getANGDIR();
  }
  return s;
}

OdGePoint3d CFxDocumentUserIOSite::LastPoint() const
{
  OdDbDatabase* db = Database();
  if (!db)
    return m_lastPoint;
  try {
    OdResBufPtr value = db->getSysVar(OdString(u"LASTPOINT"));
    return value.isNull() ? m_lastPoint : value->getPoint3d();
  } catch (const OdError&) {
    return m_lastPoint;  // a drawing without the variable: the site keeps it
  }
}

void CFxDocumentUserIOSite::SetLastPointNoUndo(const OdGePoint3d& p)
{
  m_lastPoint = p;
  OdDbDatabase* db = Database();
  if (!db)
    return;
  // A prompt's own bookkeeping: no undo record of its own.
  const bool disabled = db->isUndoRecordingDisabled();
  db->disableUndoRecording(true);
  try {
    db->setSysVar(OdString(u"LASTPOINT"), OdResBuf::newRb(OdResBuf::kRtPoint3d, p).get());
  } catch (const OdError&) {
    // A drawing without the variable keeps none.
  }
  db->disableUndoRecording(disabled);
}

bool CFxDocumentUserIOSite::LimitsChecked(QRectF& limits) const
{
  OdDbDatabase* db = Database();
  if (!db || db->getLIMCHECK() != 1)
    return false;
  const OdGePoint2d lo = db->getLIMMIN(), hi = db->getLIMMAX();
  limits = QRectF(QPointF(lo.x, lo.y), QPointF(hi.x, hi.y)).normalized();
  return true;
}

int CFxDocumentUserIOSite::PickBox() const { return IntVariable("PICKBOX", 3); }
int CFxDocumentUserIOSite::PickAdd() const { return IntVariable("PICKADD", 1); }
int CFxDocumentUserIOSite::PickDrag() const { return IntVariable("PICKDRAG", 0); }
bool CFxDocumentUserIOSite::PickFirst() const { return IntVariable("PICKFIRST", 1) != 0; }
int CFxDocumentUserIOSite::Aperture() const { return IntVariable("APERTURE", 10); }
int CFxDocumentUserIOSite::OsnapMode() const { return IntVariable("OSMODE", 0); }
int CFxDocumentUserIOSite::TrackingModes() const { return IntVariable("DYNASNAP", 0); }

double CFxDocumentUserIOSite::PolarAngleDegrees() const
{
  OdDbDatabase* db = Database();
  if (!db)
    return 90.0;
  try {
    OdResBufPtr value = db->getSysVar(OdString(u"POLARANG"));
    if (!value.isNull() && value->restype() == OdResBuf::kRtDouble)
      return value->getDouble();
  } catch (const OdError&) {
  }
  return 90.0;
}

// ---- The view -------------------------------------------------------------------------------

QWidget* CFxDocumentUserIOSite::ViewWidget() const
{
  return m_document ? m_document->GetViewWidget() : nullptr;
}

CFxViewCanvas* CFxDocumentUserIOSite::Canvas() const
{
  return CanvasOf(ViewWidget());
}

CFxDisplayDeviceImpl* CFxDocumentUserIOSite::Device() const
{
  CFxViewCanvas* canvas = Canvas();
  return canvas ? canvas->Device() : nullptr;
}

CFxView* CFxDocumentUserIOSite::View() const
{
  CFxDisplayDeviceImpl* device = Device();
  return device ? device->GetActiveView() : nullptr;
}

bool CFxDocumentUserIOSite::PixelToWorld(const QPoint& pixel, OdGePoint3d& out) const
{
  CFxView* view = View();
  if (!view || view->DeviceSize().isEmpty())
    return false;
  const QPointF p = view->DeviceToWorld().map(QPointF(pixel));
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
    return false;
  out = OdGePoint3d(p.x(), p.y(), 0.0);
  return true;
}

double CFxDocumentUserIOSite::WorldPerPixel() const
{
  CFxView* view = View();
  const double scale = view ? view->Scale() : 0.0;
  return scale > 0.0 && std::isfinite(scale) ? 1.0 / scale : 1.0;
}

const CFxPickSource* CFxDocumentUserIOSite::PickSource() const
{
  m_pickSource.SetDevice(Device());
  return &m_pickSource;
}

void CFxDocumentUserIOSite::BeginWait()
{
  AttachOverlay();
  if (m_beginWait)
    m_beginWait();
}

void CFxDocumentUserIOSite::EndWait()
{
  if (m_endWait)
    m_endWait();
}

void CFxDocumentUserIOSite::MarkPickfirstUsed()
{
  if (CFxCommandContext* context = CFxCommandContext::Of(m_document))
    if (const CFxCommandToken* top = context->GetTopCommand())
      top->MarkUsedPickfirst();
}

void CFxDocumentUserIOSite::AttachOverlay()
{
  QWidget* widget = ViewWidget();
  if (widget == m_overlayWidget.data() && (widget || !m_overlayKey))
    return;
  if (CFxViewCanvas* old = CanvasOf(m_overlayWidget.data()))
    old->RemoveOverlay(m_overlayKey);
  m_overlayKey = 0;
  m_overlayWidget = widget;
  CFxViewCanvas* canvas = Canvas();
  if (!canvas)
    return;
  m_overlayKey = canvas->AddOverlay([this](QPainter& painter, const CFxView& view) {
    const QTransform toPixel = view.WorldToDevice();
    CFxSelectionHighlight::Draw(painter, toPixel, m_pickfirst.GetIdArray());
    // The vertex chosen in the properties palette.
    if (const CFxPLineVertexInfo* marker = CFxPLineVertexInfo::ShownMarker(dynamic_cast<CFxDatabase*>(Database()))) {
      const QPointF at = toPixel.map(QPointF(marker->point.x, marker->point.y));
      painter.save();
      painter.setPen(QPen(Qt::magenta, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF(at.x() - 6, at.y() - 6, 12, 12));
      painter.restore();
    }
    if (!m_engine)
      return;
    if (const CFxSelectionSet* selecting = m_engine->ActiveSelectionSet())
      CFxSelectionHighlight::Draw(painter, toPixel, selecting->GetIdArray());
    m_engine->DrawGrips(painter, toPixel);
    m_engine->DrawTrackers(painter, toPixel);
    m_engine->DrawOsnapMarker(painter, toPixel);
  });
}

void CFxDocumentUserIOSite::UpdateOverlay()
{
  AttachOverlay();
  if (CFxViewCanvas* canvas = Canvas())
    canvas->UpdateOverlays();
}

bool CFxDocumentUserIOSite::StartCommandParser(const OdResBufPtr& chain)
{
  // Command input runs in the active document: a click in another document's view sends nothing.
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (!manager || !m_document || manager->GetActiveDocument() != m_document)
    return false;
  services->SendCommand(nullptr, chain);
  return true;
}
