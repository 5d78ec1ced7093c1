/*
 * Runs the print preview as a modal dialog around a page view that paints through the given
 * plotter. The constructor builds six actions that the tool bar and the context menu share; three
 * of them switch the view's mode, one resets the view and two end the dialog with a result code.
 * exec wraps QDialog::exec: it restores the window geometry from the profile settings first and
 * writes it back afterwards. The plotter is held by reference and its address goes to the view, so
 * it must outlive the dialog.
 */
#include "CFxDlgPlotPreview.h"

#include "CFxPlotPreviewScrollArea.h"
#include "CFxPlotterPreview.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "OdResBuf.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

namespace {
const QString kGroup = QStringLiteral("dialog_data/");
const QString kKey = QStringLiteral("geometry");

// Null as soon as one link of the chain is missing; exec then opens with the default geometry and
// saves nothing.
CFxSettings* ProfileSettings()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
  CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}
} // namespace

CFxDlgPlotPreview::CFxDlgPlotPreview(const CFxPlotterPreview& plotter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint), m_plotter(plotter)
{
  setObjectName(QStringLiteral("cfxdlgplotpreview"));
  setWindowTitle(tr("Print Preview"));
  setModal(true);
  // Each row holds the address of the member that receives the action, so the loop below can
  // create, connect and store all of them the same way.
  struct Made { QAction** action; const char* text; const char* icon; void (CFxDlgPlotPreview::*slot)(); bool checkable; };
  const Made made[] = {
    { &m_print, QT_TR_NOOP("&Print"), ":/images/plot/print.png", &CFxDlgPlotPreview::print, false },
    { &m_pan, QT_TR_NOOP("&Pan"), ":/images/plot/realtime.png", &CFxDlgPlotPreview::pan, true },
    { &m_zoom, QT_TR_NOOP("&Zoom"), ":/images/plot/zoom2.png", &CFxDlgPlotPreview::zoom, true },
    { &m_window, QT_TR_NOOP("Zoom &Window"), ":/images/plot/ZOOMWIN.png", &CFxDlgPlotPreview::window, true },
    { &m_reset, QT_TR_NOOP("Zoom &Original"), ":/images/plot/zoom3.png", &CFxDlgPlotPreview::reset, false },
    { &m_close, QT_TR_NOOP("&Close"), ":/images/shared/cancel.png", &CFxDlgPlotPreview::cancel, false },
  };
  auto* modes = new QActionGroup(this);
  modes->setExclusive(true);
  for (const Made& m : made) {
    auto* action = new QAction(QIcon(QString::fromLatin1(m.icon)), tr(m.text), this);
    action->setCheckable(m.checkable);
    // Only the three modes join the exclusive group, so checking one unchecks the others; Print,
    // Zoom Original and Close stay plain buttons.
    if (m.checkable)
      modes->addAction(action);
    connect(action, &QAction::triggered, this, m.slot);
    *m.action = action;
  }
  m_print->setObjectName(QStringLiteral("print"));
  m_close->setObjectName(QStringLiteral("close"));
  // setChecked emits toggled but not triggered, so zoom() does not run here, where m_view is still
  // null.
  m_zoom->setChecked(true);
  m_print->setVisible(plotter.isPlotAllowed());

  auto* bar = new QToolBar(this);
  bar->setMovable(true);
  bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  bar->addAction(m_print);
  bar->addSeparator();
  bar->addAction(m_pan);
  bar->addAction(m_zoom);
  bar->addAction(m_window);
  bar->addAction(m_reset);
  bar->addSeparator();
  bar->addAction(m_close);
  // The scroll bars belong to the dialog's grid, beside and below the view, and are handed to the
  // view to work with.
  m_vertical = new QScrollBar(Qt::Vertical, this);
  m_vertical->setInvertedAppearance(true);
  m_horizontal = new QScrollBar(Qt::Horizontal, this);
  m_horizontal->setInvertedAppearance(true);
  m_view = new CFxPlotPreviewScrollArea(&plotter, m_vertical, m_horizontal, this);
  m_view->setObjectName(QStringLiteral("pageView"));
  m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_view->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_view->setBackgroundRole(QPalette::Dark);
  m_view->setAutoFillBackground(true);
  // After a zoom window the Zoom action is triggered rather than zoom() called, so the checked
  // button changes together with the view's mode.
  connect(m_view, &CFxPlotPreviewScrollArea::zoomWindowFinished, m_zoom, &QAction::trigger);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(1, 1, 1, 1);
  grid->setSpacing(0);
  grid->addWidget(bar, 0, 0);
  grid->addWidget(m_view, 1, 0);
  grid->addWidget(m_vertical, 1, 1);
  grid->addWidget(m_horizontal, 2, 0);
}

QList<QAction*> CFxDlgPlotPreview::Actions() const { return { m_print, m_pan, m_zoom, m_window, m_reset, m_close }; }

// The codes 1 and 2 are what exec returns; 1 equals QDialog::Accepted, while a plain reject gives
// 0.
void CFxDlgPlotPreview::print() { done(1); }
void CFxDlgPlotPreview::cancel() { done(2); }
void CFxDlgPlotPreview::pan() { m_view->SetMode(CFxPlotPreviewScrollArea::Pan); }
void CFxDlgPlotPreview::zoom() { m_view->SetMode(CFxPlotPreviewScrollArea::Zoom); }
void CFxDlgPlotPreview::window() { m_view->SetMode(CFxPlotPreviewScrollArea::ZoomWindow); }
void CFxDlgPlotPreview::reset() { m_view->ResetView(); }

int CFxDlgPlotPreview::exec()
{
  CFxSettings* settings = ProfileSettings();
  const QString group = kGroup + objectName();
  // The flag keeps a call made while the dialog is already running from restoring the geometry
  // again. It is cleared after the run, so the next run starts from the saved geometry.
  if (!m_running) {
    m_running = true;
    QByteArray geometry;
    if (settings && !objectName().isEmpty() && settings->Contains(CFxString(group), CFxString(kKey))) {
      OdResBufPtr value = settings->GetResBufValue(CFxString(group), CFxString(kKey), 5);
      // A value of another type is ignored and leaves the geometry empty, which leads to the
      // default below.
      if (!value.isNull() && value->restype() == OdResBuf::kDxfBinaryChunk)
        geometry = value->getBytes();
    }
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
      const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                            : QRect(0, 0, 800, 600);
      // Centres an 800 by 600 window: on a 1920 by 1080 screen it starts at 560, 240. This is set
      // before maximising, so it is the size to which the window returns when it is restored.
      setGeometry(screen.width() / 2 - 400, screen.height() / 2 - 300, 800, 600);
      showMaximized();
    } else {
      show();
    }
    // The window is already shown here, so the view is reset with its real size and not the one
    // from before the layout.
    m_view->ResetView();
  }
  const int result = QDialog::exec();
  m_running = false;
  if (settings && !objectName().isEmpty()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    // The hidden dialog still knows its geometry, so it is saved after Print and Close alike.
    value->setBytes(saveGeometry());
    settings->SetResBufValue(CFxString(group), CFxString(kKey), value);
  }
  // Escape and the window's close button reject: that is Close.
  return result == 1 ? 1 : 2;
}

// The view is reset after the base class has handled the new size, with the same call that Zoom
// Original makes.
void CFxDlgPlotPreview::resizeEvent(QResizeEvent* e)
{
  QDialog::resizeEvent(e);
  m_view->ResetView();
}

void CFxDlgPlotPreview::contextMenuEvent(QContextMenuEvent* e)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  CFxMenu menu(frame ? frame->GetMainWindow() : this);
  // The menu reuses the tool bar's actions, so check marks agree in both; a hidden Print is left
  // out.
  for (QAction* action : Actions())
    if (action->isVisible())
      menu.addAction(action);
  menu.exec(e->globalPos());
}
