#pragma once
// CFxDlgPlotPreview: the print preview. It shows the page the plotter paints, through Qt's
// print preview, with Print, Zoom In, Zoom Out, Zoom Original (the whole page) and Close, also
// on its context menu. It ends with 1 after Print and 2 after Close (and when printing is not
// allowed, Print is hidden). Its geometry is kept in the current profile.
#include <QDialog>

class CFxPlotterPreview;
class QPrintPreviewWidget;
class QPrinter;

class CFxDlgPlotPreview : public QDialog
{
  Q_OBJECT
public:
  CFxDlgPlotPreview(const CFxPlotterPreview& plotter, QWidget* parent);
  int exec() override;
  QPrintPreviewWidget* GetPageView() const { return m_view; }
  QAction* GetPrintAction() const { return m_print; }
  QAction* GetCloseAction() const { return m_close; }

protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

private:
  void PaintPage(QPrinter* printer);

  const CFxPlotterPreview& m_plotter;
  QPrintPreviewWidget* m_view = nullptr;
  QPrinter* m_printer = nullptr;
  QAction* m_print = nullptr;
  QAction* m_zoomIn = nullptr;
  QAction* m_zoomOut = nullptr;
  QAction* m_reset = nullptr;
  QAction* m_close = nullptr;
};
