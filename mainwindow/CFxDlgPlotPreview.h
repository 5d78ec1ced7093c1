#pragma once
// CFxDlgPlotPreview: the print preview. It shows the page the plotter paints in its own page
// view (CFxPlotPreviewScrollArea) with Print, Pan, Zoom, Zoom Window, Zoom Original and Close,
// also on its context menu. It ends with 1 after Print and 2 after Close (when printing is not
// allowed, Print is hidden). Its geometry is kept in the current profile.
#include <QDialog>

class CFxPlotPreviewScrollArea;
class CFxPlotterPreview;
class QScrollBar;

class CFxDlgPlotPreview : public QDialog
{
  Q_OBJECT
public:
  CFxDlgPlotPreview(const CFxPlotterPreview& plotter, QWidget* parent);
  int exec() override;
  CFxPlotPreviewScrollArea* GetPageView() const { return m_view; }
  QAction* GetPrintAction() const { return m_print; }
  QAction* GetPanAction() const { return m_pan; }
  QAction* GetZoomAction() const { return m_zoom; }
  QAction* GetWindowAction() const { return m_window; }
  QAction* GetResetAction() const { return m_reset; }
  QAction* GetCloseAction() const { return m_close; }
  // The six actions in their order (the tool bar's and the context menu's).
  QList<QAction*> Actions() const;

public Q_SLOTS:
  void print();
  void pan();
  void zoom();
  void window();
  void reset();
  void cancel();

protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  const CFxPlotterPreview& m_plotter;
  QAction* m_print = nullptr;
  QAction* m_pan = nullptr;
  QAction* m_zoom = nullptr;
  QAction* m_window = nullptr;
  QAction* m_reset = nullptr;
  QAction* m_close = nullptr;
  CFxPlotPreviewScrollArea* m_view = nullptr;
  QScrollBar* m_vertical = nullptr;
  QScrollBar* m_horizontal = nullptr;
  bool m_running = false;
};
