#include "CFxDlgPlotPreview.h"

#include "CFxPlotterPreview.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "OdResBuf.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kGroup = QStringLiteral("dialog_data/cfxdlgplotpreview");
const QString kKey = QStringLiteral("geometry");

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
  m_printer = new QPrinter(QPrinter::ScreenResolution);
  m_printer->setPageLayout(plotter.PageLayout());
  m_view = new QPrintPreviewWidget(m_printer, this);
  m_view->setObjectName(QStringLiteral("pageView"));
  connect(m_view, &QPrintPreviewWidget::paintRequested, this, &CFxDlgPlotPreview::PaintPage);

  m_print = new QAction(tr("&Print"), this);
  m_print->setObjectName(QStringLiteral("print"));
  m_print->setVisible(plotter.isPlotAllowed());
  connect(m_print, &QAction::triggered, this, [this] { done(1); });
  m_zoomIn = new QAction(tr("Zoom &In"), this);
  connect(m_zoomIn, &QAction::triggered, m_view, [this] { m_view->zoomIn(); });
  m_zoomOut = new QAction(tr("Zoom O&ut"), this);
  connect(m_zoomOut, &QAction::triggered, m_view, [this] { m_view->zoomOut(); });
  m_reset = new QAction(tr("Zoom &Original"), this);
  connect(m_reset, &QAction::triggered, m_view, &QPrintPreviewWidget::fitInView);
  m_close = new QAction(tr("&Close"), this);
  m_close->setObjectName(QStringLiteral("close"));
  connect(m_close, &QAction::triggered, this, [this] { done(2); });

  auto* bar = new QToolBar(this);
  bar->addAction(m_print);
  bar->addSeparator();
  bar->addAction(m_zoomIn);
  bar->addAction(m_zoomOut);
  bar->addAction(m_reset);
  bar->addSeparator();
  bar->addAction(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(m_view, 1);
}

void CFxDlgPlotPreview::PaintPage(QPrinter* printer)
{
  QString error;
  m_plotter.PaintOn(*printer, &error);
}

int CFxDlgPlotPreview::exec()
{
  CFxSettings* settings = ProfileSettings();
  QByteArray geometry;
  if (settings && settings->Contains(CFxString(kGroup), CFxString(kKey))) {
    OdResBufPtr value = settings->GetResBufValue(CFxString(kGroup), CFxString(kKey), 5);
    if (!value.isNull() && value->restype() == OdResBuf::kDxfBinaryChunk)
      geometry = value->getBytes();
  }
  if (geometry.isEmpty() || !restoreGeometry(geometry)) {
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 800, 600);
    setGeometry(screen.center().x() - 400, screen.center().y() - 300, 800, 600);
  }
  m_view->fitInView();
  const int result = QDialog::exec();
  if (settings) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    value->setBytes(saveGeometry());
    settings->SetResBufValue(CFxString(kGroup), CFxString(kKey), value);
  }
  // Escape and the window's close button reject: that is Close.
  return result == 1 ? 1 : 2;
}

void CFxDlgPlotPreview::contextMenuEvent(QContextMenuEvent* e)
{
  QMenu menu(this);
  for (QAction* action : { m_print, m_zoomIn, m_zoomOut, m_reset, m_close })
    if (action->isVisible())
      menu.addAction(action);
  menu.exec(e->globalPos());
}
