#include "CFxDocumentUserIOSite.h"

#include "CFxPLineVertexInfo.h"
#include <QPen>

#include <QPainter>
#include <cmath>
#include <QTextDocumentFragment>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDatabase.h"
#include "CFxDatabaseImpl.h"
#include "CFxCurrentProfile.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxPreferencesDisplay.h"
#include "CFxActionRecorder.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxScriptEngine.h"
#include "CFxSelectionHighlight.h"
#include "CFxUserIOImpl.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserCoordinates.h"
#include "CFxView.h"
#include "OdGeMatrix3d.h"
#include "CFxViewCanvas.h"
#include "CFxViewWidget.h"
#include "OdDbDatabase.h"
#include "CFxCachedCast.h"
#include "OdDbHostAppServices.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdResBuf.h"

namespace {
CFxViewCanvas* CanvasOf(QWidget* widget)
{
  // Asked at every command's end and by every view question: the cast is remembered.
  CFxViewWidget* view = CFxCachedCast<CFxViewWidget>(widget);
  return view ? &view->Canvas() : nullptr;
}
}  // namespace

// Follows the cursor over the view widget: where it moves, and that it has left.
class CFxDocumentUserIOSite::CursorWatcher : public QObject
{
public:
  CursorWatcher(CFxDocumentUserIOSite* site, QWidget* view) : m_site(site), m_view(view)
  {
    view->installEventFilter(this);
  }
  ~CursorWatcher() override
  {
    if (m_view)
      m_view->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != m_view)
      return false;
    switch (event->type()) {
      case QEvent::MouseMove:
        m_site->SetCursorPixel(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
      case QEvent::Enter:
        m_site->SetCursorPixel(static_cast<QEnterEvent*>(event)->position().toPoint());
        break;
      case QEvent::Leave:
      case QEvent::Hide:
        m_site->SetCursorPixel(std::nullopt);
        break;
      default:
        break;
    }
    return false;
  }

private:
  CFxDocumentUserIOSite* m_site;
  QPointer<QWidget> m_view;
};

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
  m_cursorWatcher.reset();
  if (CFxViewCanvas* canvas = CanvasOf(m_overlayWidget.data()))
    canvas->RemoveOverlay(m_overlayKey);
}

void CFxDocumentUserIOSite::SetCursorPixel(const std::optional<QPoint>& pixel)
{
  if (pixel == m_cursorPixel)
    return;
  m_cursorPixel = pixel;
  if (CFxViewCanvas* canvas = CanvasOf(m_overlayWidget.data()))
    canvas->UpdateOverlays();
}

CFxCrosshairStyle CFxDocumentUserIOSite::CrosshairStyle() const
{
  CFxCrosshairStyle style;
  // Colours are kept as 0x00BBGGRR; model space and sheets each have their own.
  const CFxDisplayDeviceImpl* device = Device();
  const bool sheet = device && device->IsPaperSpace();
  if (CFxPreferencesDisplay* display = CFxCurrentProfile::Display()) {
    const int value = sheet ? display->GetLayoutCrosshairColor() : display->GetModelCrosshairColor();
    style.colour = QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
  } else {
    style.colour = sheet ? QColor(Qt::black) : QColor(Qt::white);
  }
  style.size = std::clamp(IntVariable("CURSORSIZE", 5), 1, 100);
  return style;
}

QColor CFxDocumentUserIOSite::TrackingColour() const
{
  const CFxDisplayDeviceImpl* device = Device();
  const bool sheet = device && device->IsPaperSpace();
  CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
  if (!display)
    return sheet ? QColor(Qt::black) : QColor(Qt::white);
  const int value = sheet ? display->GetLayoutAutoTrackingVecColor() : display->GetAutoTrackingVecColor();
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void CFxDocumentUserIOSite::DrawCrosshair(QPainter& painter) const
{
  if (!m_cursorPixel)
    return;
  if (m_engine)
    for (const CFxTracker* tracker : m_engine->Trackers()) {
      const QString name = tracker->Name();
      if (name == QLatin1String("CFxPickboxCursor") || name == QLatin1String("CFxBigCrossCursor"))
        return;
    }
  const QPaintDevice* device = painter.device();
  const QRectF view = device ? QRectF(0, 0, device->width(), device->height()) : QRectF(painter.viewport());
  CFxDrawCrosshair(painter, QPointF(*m_cursorPixel), view, CrosshairStyle());
}

void CFxDocumentUserIOSite::SetWaitHooks(std::function<void()> begin, std::function<void()> end)
{
  m_beginWait = std::move(begin);
  m_endWait = std::move(end);
}

// ---- Output ---------------------------------------------------------------------------------

namespace {

bool isBlank(QChar c)
{
  // White space as the patterns of HTML tags take it: ASCII blanks and line ends only.
  const char16_t u = c.unicode();
  return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f' || u == u'\v';
}

bool isEntityCharacter(QChar c)
{
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// The length of the line break tag at the start of the text ("<br>", "<br/>", "<BR />" and the
// like), else 0.
qsizetype lineBreakAt(QStringView text)
{
  if (text.size() < 4 || text.at(0) != u'<' || text.mid(1, 2).compare(QLatin1String("br"), Qt::CaseInsensitive) != 0)
    return 0;
  qsizetype i = 3;
  while (i < text.size() && isBlank(text.at(i)))
    ++i;
  if (i < text.size() && text.at(i) == u'/')
    ++i;
  return i < text.size() && text.at(i) == u'>' ? i + 1 : 0;
}

// Every line break tag made a line feed.
QString replaceLineBreaks(const QString& text)
{
  QString out;
  qsizetype from = 0;
  for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', open + 1)) {
    const qsizetype length = lineBreakAt(QStringView(text).mid(open));
    if (length == 0)
      continue;
    out += QStringView(text).mid(from, open - from);
    out += u'\n';
    from = open + length;
    open = from - 1;
  }
  if (from == 0)
    return text;
  out += QStringView(text).mid(from);
  return out;
}

// Every complete tag ("<" to the next ">") taken out.
QString removeTags(const QString& text)
{
  QString out;
  qsizetype from = 0;
  for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', from)) {
    const qsizetype close = text.indexOf(u'>', open + 1);
    if (close < 0)
      break;
    out += QStringView(text).mid(from, open - from);
    from = close + 1;
  }
  if (from == 0)
    return text;
  out += QStringView(text).mid(from);
  return out;
}

// The character of an entity that the command line's own escaping makes, else none.
QChar commonEntity(QStringView name)
{
  if (name == QLatin1String("lt"))
    return u'<';
  if (name == QLatin1String("gt"))
    return u'>';
  if (name == QLatin1String("amp"))
    return u'&';
  if (name == QLatin1String("quot"))
    return u'"';
  if (name == QLatin1String("#39"))
    return u'\'';
  return QChar();
}

} // namespace

QString CFxDocumentUserIOSite::PlainText(const QString& html)
{
  // Line breaks of the fragment become line feeds; tags go; entities are read. Every line
  // shown goes through here: it is one pass for each step, without patterns. Nearly every text
  // (an answer, a prompt without markup) holds neither tags nor entities: it is its own text,
  // found in one look at each character.
  const QChar* const data = html.constData();
  qsizetype first = 0;
  while (first < html.size() && data[first] != u'<' && data[first] != u'&')
    ++first;
  if (first == html.size())
    return html;
  QString text = html;
  if (html.indexOf(u'<', first) >= 0) {
    text = replaceLineBreaks(text);
    text = removeTags(text);
  }
  if (text.contains(QLatin1Char('&'))) {
    // Entities ("&name;", "&#number;") one by one, so that blanks and line feeds stay as they
    // are; the command line's own escapes at once, any other through the HTML reader.
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype amp = text.indexOf(u'&'); amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
      qsizetype end = amp + 1;
      if (end < text.size() && text.at(end) == u'#')
        ++end;
      const qsizetype nameStart = end;
      while (end < text.size() && isEntityCharacter(text.at(end)))
        ++end;
      if (end == nameStart || end >= text.size() || text.at(end) != u';')
        continue;
      const QStringView entity = QStringView(text).mid(amp, end + 1 - amp);
      out += QStringView(text).mid(from, amp - from);
      const QStringView name = entity.mid(1, entity.size() - 2);
      const QChar common = commonEntity(name);
      if (!common.isNull())
        out += common;
      else if (name != QLatin1String("raquo"))   // the prompt marker of the HTML command line
        out += QTextDocumentFragment::fromHtml(entity.toString()).toPlainText();
      from = end + 1;
      amp = end;
    }
    out += QStringView(text).mid(from);
    text = out;
  }
  return text;
}

void CFxDocumentUserIOSite::WriteToCommandWindow(const QString& html)
{
  CFxSystemServices* services = GetFxSystemServices();
  if (!services)
    return;
  // Text without markup is converted in one short pass; a prompt's markup is read once.
  if (!html.contains(QLatin1Char('<'))) {
    services->Print(CFxString(PlainText(html)), m_document);
    return;
  }
  ++m_promptsWritten;
  ConvertedPrompt* oldest = &m_converted[0];
  for (ConvertedPrompt& converted : m_converted) {
    if (converted.used && converted.html == html) {
      converted.used = m_promptsWritten;
      services->Print(CFxString(converted.plain), m_document);
      return;
    }
    if (converted.used < oldest->used)
      oldest = &converted;
  }
  oldest->html = html;
  oldest->plain = PlainText(html);
  oldest->used = m_promptsWritten;
  services->Print(CFxString(oldest->plain), m_document);
}

bool CFxDocumentUserIOSite::IsExiting() const
{
  // A closing document asks nothing more either.
  if (m_document && !m_document->IsAlive())
    return true;
  CFxSystemServices* services = GetFxSystemServices();
  return services && services->IsExiting();
}

CFxExpressionParser* CFxDocumentUserIOSite::ParameterParser() const
{
  CFxCommandContext* context = CFxCommandContext::Of(m_document);
  return context ? context->GetParameterParser() : nullptr;
}

bool CFxDocumentUserIOSite::IsScriptRunning() const
{
  CFxScriptEngine* script = m_document ? m_document->GetScriptEngine() : nullptr;
  return script && script->IsRunning();
}

bool CFxDocumentUserIOSite::IsMacroPlaying() const
{
  const CFxActionRecorder* recorder = m_document ? m_document->GetActionRecorder() : nullptr;
  return recorder && recorder->IsPlaying();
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
    s.ucsOrigin = db->getUCSORG();
    s.ucsXAxis = db->getUCSXDIR();
    s.ucsYAxis = db->getUCSYDIR();
  }
  return s;
}

OdGePoint3d CFxDocumentUserIOSite::LastPoint() const
{
  // LASTPOINT is in the drawing's current coordinate system; prompts work in the world's.
  // The program's drawing is asked directly: every point of a script passes here.
  if (CFxDatabase* fx = m_document ? m_document->GetFxDatabase() : nullptr)
    return CFxUserCoordinates::UcsToWorld(fx, fx->getLASTPOINT());
  OdDbDatabase* db = Database();
  if (!db)
    return m_lastPoint;
  try {
    OdResBufPtr value = db->getSysVar(OdString(u"LASTPOINT"));
    return value.isNull() ? m_lastPoint : CFxUserCoordinates::UcsToWorld(db, value->getPoint3d());
  } catch (const OdError&) {
    return m_lastPoint;  // a drawing without the variable: the site keeps it
  }
}

void CFxDocumentUserIOSite::SetLastPointNoUndo(const OdGePoint3d& world)
{
  m_lastPoint = world;
  OdDbDatabase* db = Database();
  if (!db)
    return;
  const OdGePoint3d p = CFxUserCoordinates::WorldToUcs(db, world);
  // A prompt's own bookkeeping: the program's drawing stores the point with no undo record and
  // no change notification (every answered point passes here).
  if (auto* fx = CFxCachedCast<CFxDatabaseImpl>(m_document ? m_document->GetFxDatabase() : nullptr); fx && fx == db) {
    fx->SetLastPointNoUndo(p);
    return;
  }
  // Another drawing: through its variable, without an undo record.
  const bool disabled = db->isUndoRecordingDisabled();
  db->disableUndoRecording(true);
  try {
    if (CFxDatabase* fx = m_document ? m_document->GetFxDatabase() : nullptr; fx && fx == db)
      fx->setLASTPOINT(p);
    else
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
  // The limits are the model's: a sheet's own view (no viewport of it active) takes its points
  // on paper, which they do not bound.
  if (!db->getTILEMODE() && db->getCVPORT() <= 1)
    return false;
  const OdGePoint2d lo = db->getLIMMIN(), hi = db->getLIMMAX();
  limits = QRectF(QPointF(lo.x, lo.y), QPointF(hi.x, hi.y)).normalized();
  return true;
}

int CFxDocumentUserIOSite::PickBox() const { return IntVariable("PICKBOX", 3); }
int CFxDocumentUserIOSite::PickAdd() const { return IntVariable("PICKADD", 1); }
int CFxDocumentUserIOSite::PickDrag() const { return IntVariable("PICKDRAG", 0); }
bool CFxDocumentUserIOSite::PickFirst() const { return IntVariable("PICKFIRST", 1) != 0; }
bool CFxDocumentUserIOSite::TouchScreenMode() const { return IntVariable("TOUCHSCREENMODE", 0) != 0; }
int CFxDocumentUserIOSite::Aperture() const { return IntVariable("APERTURE", 10); }
int CFxDocumentUserIOSite::OsnapMode() const
{
  // The running snaps are the program's, kept with its other application variables; without
  // its services, the drawing's own value.
  if (!Database())
    return 0;
  CFxSystemServices* services = GetFxSystemServices();
  if (OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr)
    return host->getOSMODE();
  return IntVariable("OSMODE", 0);
}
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

QTransform CFxDocumentUserIOSite::InputToDevice(const CFxView& view) const
{
  // A viewport onto the drawing active on a sheet: points are read, and drawn, in model space
  // through that viewport.
  QTransform toDevice;
  if (CFxDisplayDeviceImpl* device = Device())
    if (device->GetActiveView() == &view && device->ActiveModelToDevice(toDevice))
      return toDevice;
  return view.WorldToDevice();
}

bool CFxDocumentUserIOSite::PixelToWorld(const QPoint& pixel, OdGePoint3d& out) const
{
  CFxView* view = View();
  if (!view || view->DeviceSize().isEmpty())
    return false;
  const QTransform toDevice = InputToDevice(*view);
  if (!toDevice.isInvertible())
    return false;
  const QPointF p = toDevice.inverted().map(QPointF(pixel));
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
    return false;
  out = OdGePoint3d(p.x(), p.y(), 0.0);
  return true;
}

OdGePoint3d CFxDocumentUserIOSite::WorldToEye(const OdGePoint3d& world) const
{
  CFxView* view = View();
  return view ? view->viewingMatrix() * world : world;
}

double CFxDocumentUserIOSite::WorldPerPixel() const
{
  CFxView* view = View();
  double scale = view ? view->Scale() : 0.0;
  QTransform throughViewport;
  if (CFxDisplayDeviceImpl* device = view ? Device() : nullptr)
    if (device->ActiveModelToDevice(throughViewport))
      scale = std::hypot(throughViewport.m11(), throughViewport.m12());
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
  m_cursorWatcher.reset();
  m_cursorPixel.reset();
  if (widget)
    m_cursorWatcher = std::make_unique<CursorWatcher>(this, widget);
  CFxViewCanvas* canvas = Canvas();
  if (!canvas)
    return;
  m_overlayKey = canvas->AddOverlay([this](QPainter& painter, const CFxView& view) {
    const QTransform toPixel = InputToDevice(view);
    // What the view draws of the space input goes to outlines the kinds the engine cannot.
    const CFxScene::Space* space = nullptr;
    if (CFxDisplayDeviceImpl* device = Device()) {
      device->PaintActiveViewportFrame(painter);
      if (device->GetScene() && !device->GetInputSpaceBlock().isNull())
        space = device->GetScene()->LaidOut(device->GetInputSpaceBlock());
    }
    CFxSelectionHighlight::Draw(painter, toPixel, m_pickfirst.GetIdArray(), space);
    // The vertex chosen in the properties palette.
    if (const CFxPLineVertexInfo* marker = CFxPLineVertexInfo::ShownMarker(dynamic_cast<CFxDatabase*>(Database()))) {
      const QPointF at = toPixel.map(QPointF(marker->point.x, marker->point.y));
      painter.save();
      painter.setPen(QPen(Qt::magenta, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF(at.x() - 6, at.y() - 6, 12, 12));
      painter.restore();
    }
    DrawCrosshair(painter);
    if (!m_engine)
      return;
    if (const CFxSelectionSet* selecting = m_engine->ActiveSelectionSet())
      CFxSelectionHighlight::Draw(painter, toPixel, selecting->GetIdArray(), space);
    m_engine->DrawGrips(painter, toPixel);
    CFxDisplayDeviceImpl* device = Device();
    QTransform throughViewport;
    m_engine->DrawTrackers(painter, toPixel, device,
                           device && device->GetActiveView() == &view && device->ActiveModelToDevice(throughViewport));
    m_engine->DrawOsnapMarker(painter, toPixel, TrackingColour());
  });
}

void CFxDocumentUserIOSite::UpdateOverlay()
{
  AttachOverlay();
  if (CFxViewCanvas* canvas = Canvas())
    canvas->UpdateOverlays();
}

CFxViewHit CFxDocumentUserIOSite::ViewportAt(const QPoint& pixel)
{
  CFxDisplayDeviceImpl* device = Device();
  return device ? device->HitTest(pixel) : CFxViewHit();
}

CFxViewHit CFxDocumentUserIOSite::ActiveViewport() const
{
  CFxDisplayDeviceImpl* device = Device();
  return device ? device->GetActiveViewHit() : CFxViewHit();
}

bool CFxDocumentUserIOSite::SetActiveViewport(int number)
{
  auto* db = dynamic_cast<CFxDatabase*>(Database());
  return db && db->SetCVPORT(number);
}

bool CFxDocumentUserIOSite::StartCommandParser(const OdResBufPtr& chain, bool keepSelection)
{
  // Command input runs in the active document: a click in another document's view sends nothing.
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
  if (!manager || !m_document || manager->GetActiveDocument() != m_document)
    return false;
  CFxSystemServices::CFxExpressionParserData options;
  options.m_bProhibitSelectionSetModifications = keepSelection;
  services->SendCommand(keepSelection ? &options : nullptr, chain);
  return true;
}
