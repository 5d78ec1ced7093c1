#pragma once
// CFxMatrixToolbar: the tool matrix, a dock of the main window that shows tool bars of the
// customisation as stacked blocks (CFxMatrixToolbarWidget) instead of as Qt tool bars. Its
// extended view is one scrolled list of full blocks; its small view pours compact blocks into
// narrow columns (CFxToolMatrixColumn), each with a chevron that opens the next. Floating tool
// bars are dropped onto it and blocks torn out of it. The blocks are placed once a document is
// open; the position of a block in the list is its tool bar's matrix index.
#include "CFxUIControl.h"

#include <QPoint>
#include <QWidget>

#include <vector>

class CFxDocument;
class CFxMainFrame;
class CFxUIImpl;
class CFxMatrixToolbarWidget;
class CFxToolBarImpl;
class CFxToolMatrixColumn;
class CFxUIToolbarItemImpl;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

class CFxMatrixToolbar : public QWidget, public CFxUIControl
{
  Q_OBJECT
public:
  explicit CFxMatrixToolbar(QWidget* parent = nullptr);
  ~CFxMatrixToolbar() override;

  // The main window's tool matrix, or null.
  static CFxMatrixToolbar* OfMainWindow();
  // What the matrix and its blocks work with: the main frame and the customisation manager of
  // the running program (null without them).
  static CFxMainFrame* MainFrame();
  static CFxUIImpl* Manager();

  // CFxUIControl: the matrix is its own widget and has nothing to refresh or disable.
  void SetEnabled(bool) override {}
  QObject* GetQObject() override { return this; }
  void Update() override {}
  void DocumentCreated(CFxDocument* document) override;
  void DocumentToBeDestroyed(CFxDocument* document) override;

  // Blocks by their tool bar's UID.
  bool AddToolbar(CFxUIToolbarItemImpl* item, int index);
  void RemoveToolbar(const QString& uid);
  int IndexOfToolbar(const QString& uid) const;
  int GetToolbarIndex(const QString& uid) const { return IndexOfToolbar(uid); }
  CFxMatrixToolbarWidget* FindToolbarWidget(const QString& uid) const;
  bool HasToolbar(const QString& uid) const { return FindToolbarWidget(uid) != nullptr; }
  void SyncToolbar(const QString& uid);
  // The item is being deleted: its block goes.
  void ForgetItem(CFxUIToolbarItemImpl* item);
  // Shows or hides the block; the tool bar's visible flags follow.
  void SetToolbarVisible(const QString& uid, bool visible);
  void UpdateMatrixIndexes();
  bool IsSmallView() const { return m_smallView; }
  // Whether tool bars in the matrix can be reached now.
  bool IsShown() const;
  const std::vector<CFxMatrixToolbarWidget*>& GetBlocks() const { return m_blocks; }

  // Dragging floating tool bars onto the matrix (global positions).
  bool IsPointOver(const QPoint& globalPos) const;
  bool DragOver(const QPoint& globalPos, CFxToolBarImpl* toolBar);
  bool DropToolbar(const QPoint& globalPos, CFxToolBarImpl* toolBar);
  void HideDropIndicator();
  QFrame* GetDropIndicator() const { return m_dropIndicator; }

  // Columns of the small view.
  CFxToolMatrixColumn* NextColumn(CFxToolMatrixColumn* column) const;
  void SetColumnVisible(CFxToolMatrixColumn* column, bool visible);
  const std::vector<CFxToolMatrixColumn*>& GetColumns() const { return m_columns; }
  int ColumnWidth();
  int ListWidth() const;
  // Blocks are placed only while populated (a document is open).
  bool IsPopulated() const { return m_populated; }
  void Populate();
  void Depopulate();
  void UpdateSize();
  QToolButton* GetToggleButton() const { return m_toggle; }

public Q_SLOTS:
  void onDockWidgetTopLevel(bool toplevel);
  void onDockWidgetTabified(bool tabified);
  void visibilityChanged(bool visible);
  void setSmallView(bool smallView);
  void toggleSmallView();
  void OnContextMenuRequested(QPoint pos);
  void positionChanged(QPoint fromPos, QPoint toPos);

protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void BuildLayout();
  void ClearLayout();
  void DetachBlocks();
  CFxToolMatrixColumn* AddColumn();
  void RemoveColumn(CFxToolMatrixColumn* column);
  CFxToolMatrixColumn* ColumnForIndex(int index) const;
  void PlaceBlockInColumns(CFxMatrixToolbarWidget* block, int index);
  void PlaceBlockInList(CFxMatrixToolbarWidget* block, int index);
  void PlaceAllBlocks();
  void PushOverflow(CFxToolMatrixColumn* column);
  void PullBack(CFxToolMatrixColumn* later, CFxToolMatrixColumn* earlier);
  void LayoutColumns();
  void PlaceFloatingColumn(CFxToolMatrixColumn* column);
  void UpdateToggleIcon();
  bool IsDocked() const;
  Qt::DockWidgetArea DockArea() const;
  int AvailableColumnHeight() const;
  bool FindClosestBlock(const QPoint& globalPos, CFxMatrixToolbarWidget** block, bool* before) const;
  bool ShowDropIndicator(const QPoint& globalPos);
  void RebuildView(bool smallView);

  bool m_busy = false;
  bool m_populated = false;
  bool m_smallView = false;
  bool m_tabified = false;
  bool m_rememberedView = false;
  std::vector<CFxMatrixToolbarWidget*> m_blocks;
  QToolButton* m_toggle = nullptr;
  QFrame* m_line = nullptr;
  QFrame* m_dropIndicator = nullptr;
  QScrollArea* m_scrollArea = nullptr;
  QHBoxLayout* m_columnsLayout = nullptr;
  std::vector<CFxToolMatrixColumn*> m_columns;
  int m_columnCount = 1;
  QVBoxLayout* m_blockLayout = nullptr;
  int m_columnWidth = -1;
  int m_columnWidthIcon = -1;
};
