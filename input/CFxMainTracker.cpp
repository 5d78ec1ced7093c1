#include "CFxMainTracker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QMimeData>
#include <QTemporaryFile>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <algorithm>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScopeGuard>
#include <QTransform>
#include <QWidget>
#include "CFxAPI.h"
#include "CFxCommandContext.h"
#include "CFxCommandToken.h"
#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxEventFilter.h"
#include "CFxGeometryDrag.h"
#include "CFxLastPointScope.h"
#include "CFxPrivateFolder.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxHitTestInfo.h"
#include "CFxPickShapeBuilder.h"
#include "CFxSelectionHighlight.h"
#include "CFxTrackerContext.h"
#include "CFxSelectionSet.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSite.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxUtils.h"
#include "OdDbDatabase.h"

CFxMainTracker::CFxMainTracker(CFxUserIOSite* site, CFxUserIOImpl* engine) : m_site(site), m_engine(engine)
{
  m_rightHold.setSingleShot(true);
  m_rightHold.setInterval(kRightHoldMs);
  m_rightHold.callOnTimeout([this] { RightHeld(); });
  CFxEventFilter::Instance().RegisterIdle(this);
}

CFxMainTracker::~CFxMainTracker()
{
  CFxEventFilter::Instance().UnregisterIdle(this);
  DragLeft();
}

bool CFxMainTracker::IsIdle() const
{
  CFxDocument* document = m_site->Document();
  return !m_engine->IsPending() && !(document && document->IsCommandActive());
}

void CFxMainTracker::Press(const OdGePoint3d& p, bool shift)
{
  CFxSelectionSet* pickfirst = m_site->PickfirstSet();
  if (!pickfirst)
    return;
  if (PickGrip(p, shift))
    return;
  // Shift toggles entities in and out of the set, unless the set only takes entities out.
  m_toggleMode = pickfirst->IsRemoveMode() ? false : shift;
  // The selection itself is a command of its own ("._MAINSELECT " with the point), so that it
  // is echoed, recorded and undone as every command is.
  m_selectionChanged = false;
  const int before = pickfirst->GetTotal();
  OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString, "._MAINSELECT ");
  chain->setNext(OdResBuf::newRb(OdResBuf::kRtPoint3d, p).get());
  m_site->StartCommandParser(chain);
  if (CFxSelectionSet* after = m_site->PickfirstSet())
    m_selectionChanged = after->GetTotal() != before;
  // A press on the selection that left it as it was may start a drag of it.
  if (!m_selectionChanged && !shift && OnSelection(p)) {
    m_dragArmed = true;
    m_dragStart = p;
  }
}

bool CFxMainTracker::OnSelection(const OdGePoint3d& p) const
{
  CFxSelectionSet* pickfirst = m_site->PickfirstSet();
  if (!pickfirst || pickfirst->GetTotal() == 0)
    return false;
  const double aperture = m_site->PickBox() * m_site->WorldPerPixel();
  CFxSelectionSet probe(m_site->PickSource());
  if (probe.SelectByPoint(QPointF(p.x, p.y), aperture) == 0)
    return false;
  const std::vector<OdDbObjectId>& hit = probe.GetIdArray();
  return std::all_of(hit.begin(), hit.end(), [&](const OdDbObjectId& id) { return pickfirst->IsMember(id); });
}

int CFxMainTracker::MainSelect(const OdGePoint3d& p)
{
  CFxSelectionSet* pickfirst = m_site->PickfirstSet();
  if (!pickfirst)
    return -5001;
  const bool toggle = m_toggleMode;
  m_toggleMode = false;
  pickfirst->SetSource(m_site->PickSource());  // the view's entities as they are now
  const bool replace = m_site->PickAdd() == 0 && !toggle;
  const auto apply = [&](auto select) {
    if (replace)
      pickfirst->Clear();
    pickfirst->SetRemoveMode(toggle);
    select();
    pickfirst->SetRemoveMode(false);
    pickfirst->OnSelectionEnded();
    m_site->UpdateOverlay();
  };
  const QPointF at(p.x, p.y);
  const double aperture = m_site->PickBox() * m_site->WorldPerPixel();
  CFxSelectionSet probe(pickfirst->Source());
  if (probe.SelectByPoint(at, aperture) > 0) {
    // A press on the selection leaves it as it is: it may be the start of a drag.
    const std::vector<OdDbObjectId>& hit = probe.GetIdArray();
    if (!toggle && std::all_of(hit.begin(), hit.end(), [&](const OdDbObjectId& id) { return pickfirst->IsMember(id); }))
      return 5100;
    apply([&] { pickfirst->SelectIds(probe.GetIdArray()); });
    return 5100;
  }
  // Beside every entity: a window to the right, a crossing to the left, from the opposite
  // corner given next. The corners are no points of the drawing: LASTPOINT stays.
  OdGePoint3d second;
  int status = -5001;
  {
    CFxLastPointScope lastPoint(*m_site);
    m_engine->SetInitFlags(0x08);  // a corner outside the limits is taken too
    status = m_engine->GetCorner(QCoreApplication::translate("CFxMainTracker", "\nSpecify opposite corner: "), nullptr,
                                 p, second);
  }
  if (status != 5100)
    return status;
  if (!second.isEqualTo(p))
    apply([&] { pickfirst->SelectByBox(at, QPointF(second.x, second.y)); });
  return 5100;
}

namespace {
// Drags out of this process: one at a time.
int g_dragNesting = 0;
}  // namespace

void CFxMainTracker::StartDragOut(const OdGePoint3d& start)
{
  if (g_dragNesting > 0)
    return;
  ++g_dragNesting;
  const auto restore = qScopeGuard([] { --g_dragNesting; });
  CFxSelectionSet* pickfirst = m_site->PickfirstSet();
  OdDbDatabase* db = m_site->Database();
  QWidget* view = m_site->ViewWidget();
  if (!pickfirst || !db || !view)
    return;
  // Entities that may not be dragged leave the set first.
  if (pickfirst->Remove(CFxSelectionSet::kRemoveOnLockedLayer | CFxSelectionSet::kRemoveErased |
                        CFxSelectionSet::kRemoveOnFrozenLayer | CFxSelectionSet::kRemoveOnOffLayer) > 0)
    pickfirst->OnSelectionEnded();
  const std::vector<OdDbObjectId> ids = pickfirst->GetIdArray();
  if (ids.empty())
    return;
  // The temporary drawing carries the geometry to another program run: in the profile's
  // temporary-files folder when that is the user's own, else in the user's temporary folder.
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  QString folder = files ? QDir::cleanPath(files->GetTempPath().toQString()) : QString();
  if (folder.isEmpty() || !CFxPrivateFolder::IsPrivate(folder))
    folder = CFxPrivateFolder::UserTempFolder();
  const QString file = MakeTemporaryDrawingName(folder);
  if (file.isEmpty()) {
    m_engine->WriteText(QLatin1Char('\n')
                        + QCoreApplication::translate("CFxMainTracker", "Unable to create temporary file.").toHtmlEscaped());
    return;
  }
  // The drawing written is released after the drag, not before it starts.
  OdDbDatabasePtr written;
  if (!CFxGeometryDrag::WriteTemporaryDrawing(db, ids, start, file, &written)) {
    m_engine->WriteText(QLatin1Char('\n')
                        + QCoreApplication::translate("CFxMainTracker", "Can't create temporary file").toHtmlEscaped());
    return;
  }
  QString token;
  std::unique_ptr<QMimeData> data = CFxGeometryDrag::Start(file, start, { db, ids }, &token);
  const auto finish = qScopeGuard([token] { CFxGeometryDrag::Finish(token); });
  QDrag* drag = new QDrag(view);
  drag->setMimeData(data.release());
  drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

QString CFxMainTracker::MakeTemporaryDrawingName(const QString& folder)
{
  if (folder.isEmpty())
    return QString();
  QTemporaryFile file(folder + QStringLiteral("/XXXXXX.dxf"));
  file.setAutoRemove(false);
  return file.open() ? file.fileName() : QString();
}

void CFxMainTracker::DragOver(QWidget* widget, const QPointF& position, const QMimeData* data)
{
  QWidget* view = m_site->ViewWidget();
  if (!view || !widget || (widget != view && !widget->isAncestorOf(view)))
    return;
  const QPoint local = view->mapFrom(widget, position.toPoint());
  OdGePoint3d p;
  if (!view->rect().contains(local) || !m_site->PixelToWorld(local, p)) {
    DragLeft();
    return;
  }
  CFxGeometryDrag::Read drag;
  if (data && CFxGeometryDrag::ReadData(data, drag) && drag.file != m_previewFile) {
    DragLeft();
    m_previewFile = drag.file;
    m_previewBase = drag.base;
    QString error;
    OdDbDatabase* from = nullptr;
    if (drag.live) {
      m_previewIds = drag.live->ids;
      from = drag.live->database;
    } else if (!CFxGeometryDrag::ReadTemporaryDrawing(drag.file, m_previewDrawing, m_previewIds, error)) {
      m_previewIds.clear();   // nothing to show; the drop says why
    } else {
      from = m_previewDrawing.get();
    }
    if (!m_previewIds.empty() && from)
      m_engine->GetHitTestInfoImpl().SetDrop(from, m_previewIds, drag.file, drag.base);
  }
  m_engine->UpdateTrackers(m_engine->InputPoint(p, m_site->Database()));
}

void CFxMainTracker::DragLeft()
{
  if (!m_previewFile.isEmpty() && m_engine) {
    m_engine->GetHitTestInfoImpl().ClearDrop();
    m_engine->UpdateTrackers(m_engine->GetPrimaryPoint());
  }
  m_previewFile.clear();
  m_previewIds.clear();
  m_previewDrawing.release();
}

void CFxMainTracker::DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const
{
  if (!context || !event || !event->GetDropDatabase())
    return;
  const OdGeVector3d by = m_previewAt - event->GetDropBasePoint();
  const QTransform moved = QTransform::fromTranslate(by.x, by.y);
  for (const OdDbObjectId& id : event->GetDropEntities()) {
    const OdDbEntityPtr entity = CFxPickShapeBuilder::LiveEntity(id);
    if (!entity.isNull())
      context->DrawDrawable(entity.get(), true, &moved);
  }
}

bool CFxMainTracker::PickGrip(const OdGePoint3d& p, bool shift)
{
  const double aperture = std::max<double>(m_site->PickBox(), CFxInputPointManagerImpl::kGripHalfSize) *
                          m_site->WorldPerPixel();
  const CFxGripPoints::Grip* grip = m_engine->GetGripPointsImpl().Find(QPointF(p.x, p.y), aperture);
  if (!grip)
    return false;
  m_engine->SetGripPoint(grip);
  m_engine->FireEndQuiescentState();
  if (!shift) {
    CFxSelectionSet* pickfirst = m_site->PickfirstSet();
    // Entities that grip editing may not touch leave the set (and their grips, with a hot grip
    // of theirs) before the edit starts.
    if (pickfirst->Remove(CFxSelectionSet::kRemoveOnLockedLayer | CFxSelectionSet::kRemoveErased |
                          CFxSelectionSet::kRemoveOnFrozenLayer | CFxSelectionSet::kRemoveOnOffLayer) > 0)
      pickfirst->OnSelectionEnded();
    if (pickfirst->GetTotal() > 0 && m_engine->GetGripPoint()) {
      const OdGePoint3d at = m_engine->GetGripPoint()->point;
      OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString, "._SNAPGRIP ");
      chain->setNext(OdResBuf::newRb(OdResBuf::kRtPoint3d, at).get());
      m_site->StartCommandParser(chain);
    }
    // The edit is over (done, cancelled or refused): the grip is no longer hot.
    m_engine->SetGripPoint(nullptr);
  }
  m_engine->FireBeginQuiescentState();
  return true;
}

void CFxMainTracker::Cancel()
{
  CFxDocument* document = m_site->Document();
  // Enter no longer repeats what ran last from a menu.
  if (auto* context = document ? dynamic_cast<CFxCommandContext*>(document->GetCommandContext()) : nullptr)
    context->SetRepeatFlag(0);
  if (IsIdle()) {
    // The command line shows the idle prompt again.
    m_engine->WriteText(CFxUtils::quoteString(QCoreApplication::translate("CFxMainTracker", "Cancel"), true)
                        + QStringLiteral("\n"));
    m_engine->FireEndQuiescentState();
    m_engine->FireBeginQuiescentState();
  }
  // A selection prompt keeps the set it is building; otherwise the selection goes.
  if (m_engine->IsSelecting())
    return;
  if (CFxSelectionSet* pickfirst = m_site->PickfirstSet()) {
    pickfirst->Clear();
    pickfirst->OnSelectionEnded();
  }
}

bool CFxMainTracker::CommandBlocksViewportSwitch() const
{
  // A view command replaces another one waiting at a prompt; it keeps its own viewport.
  constexpr unsigned kViewCommand = 0x08000000;
  const CFxCommandContext* context = CFxCommandContext::Of(m_site->Document());
  const CFxCommandToken* top = context ? context->GetTopCommand() : nullptr;
  const OdEdCommand* command = top ? top->GetCommand() : nullptr;
  return command && (unsigned(command->flags()) & kViewCommand) != 0;
}

bool CFxMainTracker::SwitchViewportByClick(QObject* watched, QEvent* event)
{
  if (watched != m_site->ViewWidget())
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && m_switchedByPress) {
    // The release of that press answers no prompt either.
    m_switchedByPress = false;
    return true;
  }
  if (event->type() != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton)
    return false;
  m_switchedByPress = false;
  if (mouse->modifiers().testFlag(Qt::ControlModifier))
    return false;
  // From the sheet's own view a double click enters a viewport; a single click picks on the sheet.
  const CFxViewHit active = m_site->ActiveViewport();
  if (!active || active.IsPaperSpaceView())
    return false;
  const CFxViewHit under = m_site->ViewportAt(mouse->position().toPoint());
  if (!under || under == active || under.IsPaperSpaceView() || CommandBlocksViewportSwitch())
    return false;
  if (!m_site->SetActiveViewport(under.GetViewportNumber()))
    return false;
  // A drag begun in the other viewport ends there.
  m_dragArmed = false;
  m_switchedByPress = true;
  m_site->UpdateOverlay();
  return true;
}

bool CFxMainTracker::SwitchViewportByDoubleClick(const QPoint& pixel)
{
  const CFxViewHit active = m_site->ActiveViewport();
  const CFxViewHit under = m_site->ViewportAt(pixel);
  if (!under || under == active)
    return false;
  constexpr int kCancel = -5002;
  const auto send = [](std::initializer_list<const char*> commands, int number) {
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
      return;
    OdResBufPtr chain = OdResBuf::newRb(kCancel);
    OdResBufPtr last = OdResBuf::newRb(kCancel);
    chain->setNext(last.get());
    const auto append = [&last](const OdResBufPtr& item) {
      last->setNext(item.get());
      last = item;
    };
    for (const char* command : commands)
      append(OdResBuf::newRb(OdResBuf::kRtString, OdString(QString::fromLatin1(command))));
    append(OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(number)));
    append(OdResBuf::newRb(OdResBuf::kRtNone));
    CFxSystemServices::CFxExpressionParserData options;
    services->SendCommand(&options, chain);
  };
  if (under.IsPaperSpaceView()) {
    // Onto the sheet beside every viewport: its own view becomes current again. The double
    // click is used up either way (no double-click action on the sheet's entities).
    if (!CommandBlocksViewportSwitch()) {
      send({ "CVPORT" }, under.GetViewportNumber());
    }
    return true;
  }
  if (active && active.IsPaperSpaceView() && !CommandBlocksViewportSwitch()) {
    // From the sheet into a viewport: model space becomes current in that viewport; the
    // double-click action still runs.
    send({ "._MODELMODE", "CVPORT" }, under.GetViewportNumber());
    m_site->UpdateOverlay();
  }
  return false;
}

bool CFxMainTracker::Filter(QObject* watched, QEvent* event)
{
  if (watched != m_site->ViewWidget())
    return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || mouse->modifiers().testFlag(Qt::ControlModifier) || !IsIdle())
        return false;
      OdGePoint3d p;
      if (!m_site->PixelToWorld(mouse->position().toPoint(), p))
        return false;
      // With PICKFIRST off a left press selects nothing: an add-on's mouse hook may take it.
      if (!m_site->PickFirst() && SendMouseHook(kMouseHookLeft, mouse->position().toPoint()))
        return true;
      // The window system may hand the same press over twice (same time and place, no release
      // between): once is enough, or the selection it made would be picked as a grip.
      const QPoint pixel = mouse->position().toPoint();
      if (m_pressDown && m_pressTime == mouse->timestamp() && m_pressPixel == pixel)
        return false;
      m_pressDown = true;
      m_pressTime = mouse->timestamp();
      m_pressPixel = pixel;
      m_dragArmed = false;
      Press(p, mouse->modifiers().testFlag(Qt::ShiftModifier));
      m_dragPixel = mouse->position().toPoint();
      m_site->UpdateOverlay();
      return false;
    }
    case QEvent::MouseButtonRelease:
      m_dragArmed = false;
      m_pressDown = false;
      return false;
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Where the cursor is in the view: a prompt that begins starts its trackers there.
      m_engine->InitializeHitTestInfo(*event, m_site->Document());
      if (m_dragArmed && (mouse->buttons() & Qt::LeftButton)
          && (mouse->position().toPoint() - m_dragPixel).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragArmed = false;
        if (IsIdle())
          StartDragOut(m_dragStart);
        return true;
      }
      // Between prompts the trackers drawn beside the cursor (the recording's dot) follow it
      // too; a waiting prompt's own loop tells them where it is, snapped.
      const auto& trackers = m_engine->Trackers();
      if (!m_engine->IsPending()
          && std::any_of(trackers.begin(), trackers.end(), [this](const CFxTracker* t) { return t != this; })) {
        OdGePoint3d p;
        if (m_site->PixelToWorld(mouse->position().toPoint(), p))
          m_engine->UpdateTrackers(p);
      }
      return false;
    }
    case QEvent::KeyPress: {
      if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
      Cancel();
      m_site->UpdateOverlay();
      return false;
    }
    default:
      return false;
  }
}

namespace {

constexpr int kShortcutQuickEnter = 0x10;   // a quick right click is Enter, a held one the menu
constexpr int kShortcutViewOnly = 0x20;     // the right button is left to the view

CFxUI* Customisation()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetUI() : nullptr;
}

// The modifier set of a button assignment: 0 none, 1 Shift, 2 Ctrl, 3 Ctrl+Shift.
int ModifierSet(Qt::KeyboardModifiers modifiers)
{
  const bool shift = modifiers.testFlag(Qt::ShiftModifier), control = modifiers.testFlag(Qt::ControlModifier);
  return shift && control ? 3 : shift ? 1 : control ? 2 : 0;
}

void SendTyped(const QString& text)
{
  if (CFxSystemServices* services = GetFxSystemServices()) {
    CFxSystemServices::CFxExpressionParserData options;
    services->SendCommandString(true, CFxString(text), &options);
  }
}

}  // namespace

bool CFxMainTracker::CheckRegenAbort() const
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
  return CheckRegenAbort(active ? active->GetFxDisplayDevice() : nullptr, Customisation());
}

bool CFxMainTracker::CheckRegenAbort(const CFxDisplayDeviceImpl* device, CFxUI* ui)
{
  if (!device || !ui)
    return false;
  // While the device only brings its scene up to date, a wheel turn breaks it off (the view is
  // about to change again); a whole regeneration stops at a button, a key or a moved cursor.
  if (device->IsSceneUpdatingActive())
    return ui->CheckUserInput(false, true, false, false);
  return ui->CheckUserInput(true, false, false, true);
}

bool CFxMainTracker::MouseHookWants(int button) const
{
  // The hook's command is typed into the document: while a prompt waits it would be taken as
  // the answer, so the buttons do what they do at prompts then.
  if (!IsIdle())
    return false;
  CFxDocument* document = m_site->Document();
  CFxAPI* api = document ? document->GetKVTWrapper() : nullptr;
  if (!api)
    api = FXAPI();
  return api && (api->GetMouseHookButtons() & button) != 0;
}

bool CFxMainTracker::SendMouseHook(int button, const QPoint& pixel)
{
  if (!MouseHookWants(button))
    return false;
  OdGePoint3d p;
  if (!m_site->PixelToWorld(pixel, p))
    return false;
  // The button, the point in the drawing and the same point in the view's eye coordinates.
  OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtString, "._MOUSEHOOK ");
  OdResBufPtr code = OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(button));
  OdResBufPtr first = OdResBuf::newRb(OdResBuf::kRtPoint3d, p);
  OdResBufPtr second = OdResBuf::newRb(OdResBuf::kRtPoint3d, m_site->WorldToEye(p));
  first->setNext(second.get());
  code->setNext(first.get());
  chain->setNext(code.get());
  // The add-on hears the click; the selection stays as it is.
  m_site->StartCommandParser(chain, true);
  return true;
}

void CFxMainTracker::RightPress(int modifiers)
{
  m_rightHandled = false;
  m_rightDown = true;
  if (modifiers != 0) {
    m_rightHandled = true;
    if (CFxUI* ui = Customisation())
      ui->RunMouseButton(2, modifiers);
  }
  if (m_rightHandled)
    m_rightHold.stop();
  else if (CFxUtils::GetAppVariableInt("SHORTCUTMENU", 11) & kShortcutQuickEnter)
    m_rightHold.start();
}

void CFxMainTracker::RightHeld()
{
  if (!m_rightDown || m_rightHandled || !(CFxUtils::GetAppVariableInt("SHORTCUTMENU", 11) & kShortcutQuickEnter))
    return;
  m_rightHandled = true;
  CFxUI* ui = Customisation();
  if (!ui)
    return;
  if (ui->ShowCommandContextMenu())
    m_rightHandled = false;
  else
    ui->RunMouseButton(2, 0);
}

bool CFxMainTracker::RightRelease()
{
  m_rightDown = false;
  m_rightHold.stop();
  const bool handled = m_rightHandled;
  m_rightHandled = false;
  if (handled)
    return true;
  const int shortcutMenu = CFxUtils::GetAppVariableInt("SHORTCUTMENU", 11);
  if (shortcutMenu & kShortcutViewOnly)
    return false;
  if (shortcutMenu & kShortcutQuickEnter) {
    SendTyped(QStringLiteral(" "));
    return true;
  }
  CFxUI* ui = Customisation();
  if (ui && !ui->ShowCommandContextMenu())
    ui->RunMouseButton(2, 0);
  return true;
}

bool CFxMainTracker::Wheel(QObject* watched, QEvent* event)
{
  if (watched != m_site->ViewWidget() || event->type() != QEvent::Wheel)
    return false;
  if (static_cast<QWheelEvent*>(event)->angleDelta().y() == 0)
    return false;  // no zoom
  CFxDocument* document = m_site->Document();
  if (document && !document->IsCommandActive())
    if (auto* db = dynamic_cast<CFxDatabase*>(m_site->Database()))
      db->BeginUndoGroup(CFxString(QStringLiteral("INTELLIZOOM")));
  return false;
}

bool CFxMainTracker::Gesture(QObject* watched, QEvent* event)
{
  if (watched != m_site->ViewWidget())
    return false;
  QString step;
  if (event->type() == QEvent::NativeGesture) {
    const auto* native = static_cast<QNativeGestureEvent*>(event);
    if (native->gestureType() == Qt::ZoomNativeGesture && native->value() != 0.0)
      step = QStringLiteral("INTELLIZOOM");
    else if (native->gestureType() == Qt::PanNativeGesture && !native->delta().isNull())
      step = QStringLiteral("PAN");
  } else if (event->type() == QEvent::Gesture) {
    auto* gestures = static_cast<QGestureEvent*>(event);
    if (gestures->gesture(Qt::PinchGesture))
      step = QStringLiteral("INTELLIZOOM");
    else if (gestures->gesture(Qt::PanGesture))
      step = QStringLiteral("PAN");
  }
  CFxDocument* document = m_site->Document();
  if (!step.isEmpty() && document && !document->IsCommandActive())
    if (auto* db = dynamic_cast<CFxDatabase*>(m_site->Database()))
      db->BeginUndoGroup(CFxString(step));
  return false;
}

bool CFxMainTracker::Buttons(QObject* watched, QEvent* event)
{
  if (watched != m_site->ViewWidget())
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::RightButton && mouse->buttons().testFlag(Qt::MiddleButton)) {
        // The view pans while the middle button is held: the right button does nothing then
        // (its release neither).
        m_rightDown = true;
        m_rightHandled = true;
        m_rightHold.stop();
        return true;
      }
      if (mouse->button() == Qt::RightButton) {
        // A right click that an add-on's mouse hook hears is its, from press to release.
        if (MouseHookWants(kMouseHookRight)) {
          m_rightDown = true;
          m_rightHandled = false;
          m_rightHold.stop();
          return true;
        }
        RightPress(ModifierSet(mouse->modifiers()));
        return true;
      }
      if (mouse->button() == Qt::MiddleButton) {
        if (SendMouseHook(kMouseHookMiddle, mouse->position().toPoint()))
          return true;
        const int modifiers = ModifierSet(mouse->modifiers());
        // Plain with MBUTTONPAN on, the view pans while the button is held: while no command
        // runs the drag is one undo step "PAN", as a run of wheel turns is one "INTELLIZOOM".
        if (modifiers == 0 && CFxUtils::GetAppVariableInt("MBUTTONPAN", 1) != 0) {
          CFxDocument* document = m_site->Document();
          if (document && !document->IsCommandActive())
            if (auto* db = dynamic_cast<CFxDatabase*>(m_site->Database()))
              db->BeginUndoGroup(CFxString(QStringLiteral("PAN")));
          return false;
        }
        if (CFxUI* ui = Customisation())
          ui->RunMouseButton(3, modifiers);
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease:
      if (mouse->button() == Qt::RightButton) {
        if (!m_rightHandled && SendMouseHook(kMouseHookRight, mouse->position().toPoint())) {
          m_rightDown = false;
          m_rightHold.stop();
          return true;
        }
        return RightRelease();
      }
      return false;
    case QEvent::MouseButtonDblClick:
      if (mouse->button() == Qt::MiddleButton) {
        // A view change only: not echoed, not in the history, the selection kept.
        if (CFxSystemServices* services = GetFxSystemServices()) {
          CFxSystemServices::CFxExpressionParserData options;
          options.m_bSuppressSystemOutput = true;
          options.m_bSuppressCommandOutput = true;
          options.m_bSuppressCommandNames = true;
          options.m_bDisableHistory = true;
          options.m_bProhibitSelectionSetModifications = true;
          options.m_bSmartViewModification = true;
          services->SendCommandString(true, CFxString(QStringLiteral("'._ZOOM _E ")), &options);
        }
        return true;
      }
      if (mouse->button() == Qt::LeftButton) {
        if (SwitchViewportByDoubleClick(mouse->position().toPoint()))
          return true;
        if (CFxUtils::GetAppVariableInt("DBLCLKEDIT", 1) != 0)
          if (CFxUI* ui = Customisation())
            ui->RunDoubleClickAction();
      }
      return false;
    default:
      return false;
  }
}
