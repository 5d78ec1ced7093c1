#pragma once
// CFxMatrixToolbarWidget: one tool bar of the customisation shown as a block of the tool matrix.
// In the extended view it has a header (the tool bar's name and a collapse button) over all the
// buttons in a flow layout; in the small view only group buttons: the buttons between two
// separators fold into one button whose menu lists the whole group. A block dragged with the
// mouse tears out of the matrix and floats again as its tool bar.
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

class CFxFlowLayout;
class CFxUIToolbarItemImpl;
class CFxMatrixToolbarWidgetHeader;
class QAction;
class QLabel;
class QToolButton;

class CFxMatrixToolbarWidget : public QWidget
{
  Q_OBJECT
public:
  explicit CFxMatrixToolbarWidget(QWidget* parent = nullptr);
  ~CFxMatrixToolbarWidget() override;

  // Gives the block its tool bar: the buttons are made and the stored collapsed state applied.
  void SetToolbar(CFxUIToolbarItemImpl* item);
  CFxUIToolbarItemImpl* GetToolbar() const { return m_item; }
  // The item is going: the block no longer refers to it (nor to the actions it made).
  void ForgetToolbar();
  // Auto-raise, the tool-bar icon size and a fixed size (a group candidate measured as a menu
  // button).
  static void SetupButton(QToolButton* button, bool groupCandidate);

  bool IsExpanded() const { return m_expanded; }
  // What the columns read of the tool bar: shown in the matrix, and its matrix index.
  bool IsRecordVisible() const;
  int GetRecordIndex() const;

  QWidget* GetButtonWidget() const { return m_buttonWidget; }
  QWidget* GetGroupButtonWidget() const { return m_groupButtonWidget; }
  QWidget* GetHeaderFrame() const { return m_frame; }
  CFxMatrixToolbarWidgetHeader* GetHeader() const { return m_header; }
  QToolButton* GetCollapseButton() const { return m_collapse; }
  // The group buttons of the small view, in order.
  std::vector<QToolButton*> GetGroupButtons() const;

  // The height the block's layout needs for the width, measured once and kept until the block
  // lays out again (its buttons, its view, a child's size hints): the tool matrix's columns ask
  // for it of every block at every fit test while the dock is resized.
  int heightForWidth(int width) const override;
  void ForgetHeight() const { m_heights[0] = m_heights[1] = MeasuredHeight(); }

public Q_SLOTS:
  void setSmallView(bool smallView);
  void syncToolbar();
  void toggleToolbar();
  void expandToolbar(bool expand);
  void expandToolbar() { expandToolbar(true); }
  void OnIconSizeChanged();

private Q_SLOTS:
  void changeIcon(QAction* action);

protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  void ClearButtons();
  void TearOff(const QPoint& globalPos);

  QFrame* m_frame = nullptr;
  CFxMatrixToolbarWidgetHeader* m_header = nullptr;
  QLabel* m_name = nullptr;
  QToolButton* m_collapse = nullptr;
  QWidget* m_buttonWidget = nullptr;
  QWidget* m_separator = nullptr;
  QWidget* m_groupButtonWidget = nullptr;
  CFxFlowLayout* m_buttonLayout = nullptr;
  CFxFlowLayout* m_groupLayout = nullptr;
  // Buttons of the small view that only carry their action into a group's menu: never shown,
  // owned here.
  std::vector<QWidget*> m_carriers;
  // Actions the block made itself (buttons whose tool bar is not realised).
  std::vector<QPointer<QAction>> m_ownActions;

  CFxUIToolbarItemImpl* m_item = nullptr;
  bool m_expanded = false;
  QPoint m_pressPoint;
  int m_groupRowGapBase = 1;
  int m_groupRowGap = 0;
  struct MeasuredHeight
  {
    int width = -1;
    int height = 0;
  };
  mutable MeasuredHeight m_heights[2];
  mutable QSize m_heightCell;
};

// The header row of a block: a click (press and release at one place) toggles the block.
class CFxMatrixToolbarWidgetHeader : public QFrame
{
  Q_OBJECT
public:
  explicit CFxMatrixToolbarWidgetHeader(QWidget* parent = nullptr);

Q_SIGNALS:
  void signal_HeaderPressed();

protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  QPoint m_pressPoint;
};
