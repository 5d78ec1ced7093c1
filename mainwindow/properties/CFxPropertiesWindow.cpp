/*
 * Looks after the palette around its rows: when they are refreshed, which controls can be used,
 * where the keyboard goes and how wide the dock is. Changes end in Invalidate(); paintEvent() then
 * posts a single update event, guarded by m_updatePosted, and event() turns it into Update().
 * UpdateInternal() enables the controls to suit the running command, or empties the palette
 * through ClearRows() when no drawing is active. The buttons act through command strings or the
 * PICKADD variable, and MarkVertex() hands a chosen vertex to the drawing's history stack.
 */
#include "CFxPropertiesWindow.h"
#include "CFxDeferredIcon.h"
#include "CFxCurrentProfile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <QResizeEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

#include "CFxDatabase.h"
#include "CFxDatabaseHistory.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxHistoryStack.h"
#include "CFxMainFrame.h"
#include "CFxPLineVertexInfo.h"
#include "CFxPreferences.h"
#include "CFxPreferencesDisplay.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxPropertyBase.h"
#include "CFxPropertiesWindowLineEdit.h"
#include "CFxSystemServices.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolyline.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbPolyline.h"
#include "OdDbSpline.h"
#include "OdError.h"
#include "OdResBuf.h"

namespace {
CFxMainFrame* MainFrame()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

// The position of the vertex of that index, erased vertices not counted.
template <class Vertex>
bool VertexPosition(const std::vector<OdDbObjectId>& ids, int index, OdGePoint3d& point)
{
  int i = 0;
  for (const OdDbObjectId& id : ids) {
    OdSmartPtr<Vertex> v = Vertex::cast(id.openObject().get());
    if (v.isNull() || v->isErased())
      continue;
    // The counter moves only for live vertices of the wanted class. With ids A, B (erased), C and
    // index 1, A takes 0, B is skipped and C is the match. An index past the end returns false and
    // leaves point untouched.
    if (i++ == index) {
      point = v->position();
      return true;
    }
  }
  return false;
}

// PICKADD of the active drawing (1 when it cannot be read).
int PickAdd()
{
  CFxDocument* document = CFxUIControl::ActiveDocument();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  // -1 stands for "not known": OnPICKADDPressed() then does nothing and UpdatePickAddButton()
  // leaves the button as it is.
  if (!db)
    return -1;
  try {
    OdResBufPtr value = db->getSysVar(OdString(u"PICKADD"));
    return value.isNull() ? -1 : int(value->getInt32());
  } catch (const OdError&) {
    return -1;
  }
}
}  // namespace

CFxPropertiesWindow::CFxPropertiesWindow(QWidget* parent) : QWidget(parent), CFxUIControl(nullptr, false)
{
  m_form.setupUi(this);
  // Tab passes over the class list; only a click gives it the focus.
  m_form.comboBox->setFocusPolicy(Qt::ClickFocus);
  // The rows take the palette's width; a narrow palette narrows the values, not the labels.
  m_form.frame_properties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(m_form.comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFxPropertiesWindow::ClassNameChanged);
  connect(m_form.tbSmartSelect, &QToolButton::clicked, this, &CFxPropertiesWindow::onSmartSelectClicked);
  connect(m_form.tbPICKADD, &QToolButton::clicked, this, &CFxPropertiesWindow::OnPICKADDPressed);
  connect(m_form.tbSelect, &QToolButton::clicked, this, &CFxPropertiesWindow::OnSelectPressed);

  // A disabled editor shows black text on the system's disabled-field colour; a read-only one
  // shows that colour in every state.
  const CFxPropertiesWindowLineEdit sample;
  m_editablePalette = sample.palette();
  m_editablePalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  const QBrush disabledBase = m_editablePalette.brush(QPalette::Disabled, QPalette::Base);
  m_editablePalette.setBrush(QPalette::Disabled, QPalette::Base, disabledBase);
  m_readOnlyPalette = m_editablePalette;
  for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
    m_readOnlyPalette.setBrush(group, QPalette::Base, disabledBase);

  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &CFxPropertiesWindow::OnContextMenuRequested);
}

CFxPropertiesWindow::~CFxPropertiesWindow() = default;

void CFxPropertiesWindow::Refresh()
{
  // Update() is called directly here, without waiting for a paint to post the event.
  CFxUIControl::Invalidate();
  Update();
}

int CFxPropertiesWindow::DisplayMode() const
{
  CFxPreferencesDisplay* display = CFxCurrentProfile::Display();
  // A stored value out of range is brought to the nearest mode, so 7 gives 2 and -1 gives 0.
  // Without a profile the mode is 2, icons and labels.
  return display ? std::clamp(display->GetPropertiesWindowDisplayMode(), 0, 2) : 2;
}

void CFxPropertiesWindow::paintEvent(QPaintEvent* event)
{
  QWidget::paintEvent(event);
  EnsureListening();
  // The update is posted, not run here, since a rebuild deletes and creates child widgets, which
  // must not happen during painting. The flag keeps repeated paints from queueing more events.
  if (!IsValid() && !m_updatePosted) {
    m_updatePosted = true;
    QCoreApplication::postEvent(this, new CFxPropertiesUpdateEvent);
  }
}

bool CFxPropertiesWindow::event(QEvent* event)
{
  if (event->type() == CFxPropertiesUpdateEvent::kType) {
    // Cleared before Update(), so that an invalidation made during the update can post a new event
    // at the next paint.
    m_updatePosted = false;
    Update();
  } else if (event->type() == QEvent::ShortcutOverride) {
    // A key typed into a property's text field is a character there, never a shortcut.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
      event->accept();
  }
  return QWidget::event(event);
}

void CFxPropertiesWindow::SetEnabled(bool enabled)
{
  m_form.frame_properties->setEnabled(enabled);
  m_form.comboBox->setEnabled(enabled);
  m_form.tbPICKADD->setEnabled(enabled);
  m_form.tbSelect->setEnabled(enabled);
}

void CFxPropertiesWindow::UpdateInternal()
{
  EnsureListening();
  if (!ActiveDocument()) {
    SetEnabled(false);
    // The last drawing closed: its values (and its ids) are shown no longer.
    ClearRows();
    return;
  }
  SetEnabled(!IsCommandRunning());
  CFxUIControl::Invalidate();
}

void CFxPropertiesWindow::ClearRows()
{
  // Nothing is shown, so repeated calls without a drawing don't rebuild the class list.
  if (m_shownIds.empty() && !m_collection)
    return;
  // These are plain pointers to boxes inside the widget deleted below, so the list is emptied
  // first. takeWidget() passes ownership to the caller, hence the explicit delete.
  m_categoryBoxes.clear();
  m_shownIds.clear();
  // The editors go before the descriptions they show.
  delete m_form.frame_properties->takeWidget();
  m_collection.reset();
  // Without the blocker, emptying and refilling the list would run ClassNameChanged() and
  // invalidate the palette once more. The null pointer in the item's data stands for no class.
  const QSignalBlocker blocker(m_form.comboBox);
  m_form.comboBox->clear();
  m_form.comboBox->addItem(tr("No Selection"), QVariant::fromValue<const void*>(nullptr));
  SetValid(false);
}

void CFxPropertiesWindow::SendCommand(const QString& command)
{
  if (CFxSystemServices* services = GetFxSystemServices())
    services->SendCommandString(CFxString(command));
}

// The leading apostrophe makes the command transparent, so it can be started while another one
// runs; SetEnabled() leaves this button alone for the same reason.
void CFxPropertiesWindow::onSmartSelectClicked() { SendCommand(QStringLiteral("'_SMARTSELECT")); }
void CFxPropertiesWindow::OnSelectPressed() { SendCommand(QStringLiteral("_PSELECT")); }

void CFxPropertiesWindow::OnPICKADDPressed()
{
  // Read afresh at each press, as the variable can change outside the palette. Only 0 and 1 are
  // toggled; another value is left alone.
  const int value = PickAdd();
  if (value != 0 && value != 1)
    return;
  CFxDocument* document = ActiveDocument();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  if (!db)
    return;
  try {
    OdResBufPtr next = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(value == 0 ? 1 : 0));
    db->setSysVar(OdString(u"PICKADD"), next.get());
  } catch (const OdError&) {
    return;
  }
  // The editor reactor hears the change and refreshes the button; without it the button is
  // refreshed here.
  UpdatePickAddButton();
}

void CFxPropertiesWindow::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // The first time it is shown in a dock narrower than labels and values need, the dock is
  // widened once; a width the user gives it later stays.
  if (m_widened)
    return;
  // Set before the dock is looked for, so the search, the filter installation and the widening are
  // tried once only, even if no dock is found.
  m_widened = true;
  auto* dock = qobject_cast<QDockWidget*>(parentWidget() ? parentWidget() : nullptr);
  for (QWidget* w = parentWidget(); w && !dock; w = w->parentWidget())
    dock = qobject_cast<QDockWidget*>(w);
  auto* main = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
  if (main)
    main->installEventFilter(this);
  // The target is a third of the main window, at least the minimum hint and at most the 320 of
  // sizeHint(). A main window 900 wide gives 300, one 1500 wide gives 320; at 600 with a minimum
  // hint of 220 it is 220.
  if (main && !dock->isFloating() && dock->width() < sizeHint().width())
    main->resizeDocks({ dock }, { std::min(sizeHint().width(), std::max(minimumSizeHint().width(), main->width() / 3)) },
                      Qt::Horizontal);
}

bool CFxPropertiesWindow::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::Resize || !isVisible())
    return QWidget::eventFilter(watched, event);
  auto* main = qobject_cast<QMainWindow*>(watched);
  const auto* resize = static_cast<QResizeEvent*>(event);
  QDockWidget* dock = nullptr;
  for (QWidget* w = parentWidget(); w && !dock; w = w->parentWidget())
    dock = qobject_cast<QDockWidget*>(w);
  // Only a docked palette at the left or right side is narrowed, and only when the main window
  // loses width. The first resize has an old width of -1 and so counts as growth. The event is
  // passed on in every case.
  if (!main || !dock || dock->isFloating() || dock->parentWidget() != main
      || resize->size().width() >= resize->oldSize().width() || main->dockWidgetArea(dock) == Qt::TopDockWidgetArea
      || main->dockWidgetArea(dock) == Qt::BottomDockWidgetArea)
    return QWidget::eventFilter(watched, event);
  // When the main window shrinks from 1200 to 900 and the dock is 350 wide, share is 300 (if the
  // minimum hint is no larger) and the dock goes down to it. A dock already at or under the share
  // keeps its width.
  const int share = std::max(dock->minimumSizeHint().width(), resize->size().width() / 3);
  if (dock->width() > share)
    main->resizeDocks({ dock }, { share }, Qt::Horizontal);
  return QWidget::eventFilter(watched, event);
}

void CFxPropertiesWindow::UpdatePickAddButton()
{
  // The text is a symbol, not the value: PICKADD 0 shows "1" for a single selection. The tooltip
  // names what a press will switch to, while text and icon show the present state.
  switch (PickAdd()) {
    case 0:
      m_form.tbPICKADD->setText(QStringLiteral("1"));
      m_form.tbPICKADD->setToolTip(tr("Add to current Selection Set"));
      m_form.tbPICKADD->setIcon(CFxDeferredIcon::FromFile(QStringLiteral(":/images/PICKADD_Single.png")));
      break;
    case 1:
      m_form.tbPICKADD->setText(QStringLiteral("+"));
      m_form.tbPICKADD->setToolTip(tr("Replace current Selection Set"));
      m_form.tbPICKADD->setIcon(CFxDeferredIcon::FromFile(QStringLiteral(":/images/PICKADD_Multi.png")));
      break;
    default:
      break;
  }
}

void CFxPropertiesWindow::OnContextMenuRequested(const QPoint& pos)
{
  auto* menu = new QMenu(this);
  // Each right click makes a new menu; it goes when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const int mode = DisplayMode();
  // The position of a text is its display mode: the index goes into the action's data, and
  // OnAction() stores it unchanged. QT_TR_NOOP only marks the texts; tr() translates them when the
  // menu is made.
  const char* const kTexts[] = { QT_TR_NOOP("Display only icons"), QT_TR_NOOP("Display only labels"),
                                 QT_TR_NOOP("Display icons and labels") };
  for (int i = 0; i < 3; ++i) {
    QAction* action = menu->addAction(tr(kTexts[i]));
    action->setCheckable(true);
    action->setData(i);
    action->setChecked(i == mode);
    connect(action, &QAction::triggered, this, &CFxPropertiesWindow::OnAction);
  }
  menu->popup(mapToGlobal(pos));
}

void CFxPropertiesWindow::OnAction()
{
  // The chosen mode is in the triggering action, so a direct call, which has no sender, does
  // nothing.
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  if (CFxPreferencesDisplay* display = CFxCurrentProfile::Display())
    display->SetPropertiesWindowDisplayMode(action->data().toInt());
  CFxUIControl::Invalidate();
}

void CFxPropertiesWindow::ClassNameChanged(int index)
{
  // Qt reports -1 when the list becomes empty, which is not a choice of class.
  if (index >= 0)
    CFxUIControl::Invalidate();
}

void CFxPropertiesWindow::keyPressEvent(QKeyEvent* event)
{
  QWidget::keyPressEvent(event);
  CFxMainFrame* frame = MainFrame();
  CFxUIControl::KeyPressEvent(this, frame ? frame->GetCommandLine() : nullptr, event);
}

void CFxPropertiesWindow::ReturnKeyboardToCommandLine()
{
  CFxMainFrame* frame = MainFrame();
  QWidget* line = frame ? frame->GetCommandLine() : nullptr;
  // With the command line hidden, the keyboard stays where it is.
  if (!line || !line->isVisible())
    return;
  // A floating palette is a window of its own: the command line's window takes the keyboard.
  if (line->window() != window())
    line->window()->activateWindow();
  line->setFocus(Qt::OtherFocusReason);
}

void CFxPropertiesWindow::leaveEvent(QEvent* event)
{
  QWidget::leaveEvent(event);
  // A field being edited keeps the focus when the mouse leaves. Moving it would end the edit and
  // make LineEditChanged() apply half-typed text. Otherwise the keyboard goes to the drawing area.
  if (auto* edit = qobject_cast<CFxPropertiesWindowLineEdit*>(QApplication::focusWidget())) {
    edit->setFocus();
    return;
  }
  if (CFxMainFrame* frame = MainFrame())
    if (QMdiArea* area = frame->GetMdiArea())
      area->setFocus();
}

void CFxPropertiesWindow::MarkVertex(OdDbObjectPtr object, int index)
{
  CFxDocument* document = ActiveDocument();
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  if (!db || object.isNull() || index < 0)
    return;
  CFxDatabaseHistory* history = db->GetHistory();
  CFxHistoryStack* stack = history ? history->GetHistoryStack(CFxString(QStringLiteral("VERTEXMARKER"))) : nullptr;
  OdGePoint3d point;
  bool found = false;
  if (OdSmartPtr<OdDbPolyline> lw = OdDbPolyline::cast(object.get()); !lw.isNull()) {
    // The bound is tested here for a lightweight polyline; for the older polyline classes
    // VertexPosition() reports an index past the end by returning false.
    if (unsigned(index) < lw->numVerts()) {
      point = lw->getPointAt3d(unsigned(index));
      found = true;
    }
  } else if (OdDb2dPolylinePtr p2 = OdDb2dPolyline::cast(object.get()); !p2.isNull()) {
    found = VertexPosition<OdDb2dVertex>(p2->vertexIds(), index, point);
  } else if (OdDb3dPolylinePtr p3 = OdDb3dPolyline::cast(object.get()); !p3.isNull()) {
    found = VertexPosition<OdDb3dPolylineVertex>(p3->vertexIds(), index, point);
  } else if (OdSmartPtr<OdDbSpline> spline = OdDbSpline::cast(object.get()); !spline.isNull()) {
    // The index counts fit points, not control points, so ComboBoxChanged() makes no call for a
    // control point.
    found = spline->getFitPointAt(index, point) == eOk;
  }
  // Classes without vertices leave the stack as it was.
  if (!found || !stack)
    return;
  CFxPLineVertexInfo record;
  record.Init(db);
  record.point = point;
  record.shown = true;
  stack->Push(record);
  // The record alone draws nothing; the device has to be invalidated for the view to show the
  // marker.
  if (CFxDisplayDeviceImpl* device = document->GetFxDisplayDevice())
    device->invalidate();
}
