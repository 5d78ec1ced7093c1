/*
 * Shows tool bars as blocks in one of two views: a scrolling list, or narrow columns that overflow
 * into one another. m_blocks holds the blocks in their order whatever the view, and the layouts
 * are rebuilt from it when the view changes. Blocks are placed only once m_populated is set, which
 * happens with the first document. In the small view PushOverflow and PullBack move blocks between
 * neighbouring columns as room shrinks or grows. While the matrix is docked, the columns after the
 * first are children of the main window and have to be positioned by hand.
 */
#include "CFxMatrixToolbar.h"

#include "CFxFlowLayout.h"
#include "CFxMatrixToolbarWidget.h"
#include "CFxToolMatrixColumn.h"
#include "CFxUIImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "realisation/CFxToolBarImpl.h"

#include "CFxCurrentProfile.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxPreferences.h"
#include "CFxSystemServices.h"

#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {
constexpr int kColumnSpacing = 3;
// Passed to SetDockLimits as the upper limit of a dimension that may grow freely.
constexpr int kUnbounded = 16777215;

// Null without a current profile's preferences; the constructor then uses its defaults and the
// destructor saves nothing.
CFxPreferencesMatrixToolbar* MatrixPreferences()
{
  CFxPreferences* prefs = CFxCurrentProfile::Preferences();
  return prefs ? prefs->GetMatrixToolbar() : nullptr;
}

int DocumentCount()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  return documents ? documents->GetDocumentCount() : 0;
}

int ButtonWidth(QToolButton::ToolButtonPopupMode mode) { return CFxFlowLayout::ToolButtonSize(mode).width(); }

// The matrix index a tool bar is written with: its block's present position, -1 without a
// matrix or a block.
bool LiveMatrixIndex(const QString& uid, int* index)
{
  CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow();
  if (!matrix)
    return false;
  *index = matrix->IndexOfToolbar(uid);
  // True with -1 means the matrix has no block for this uid. False means there is no matrix, and
  // *index is then left untouched.
  return true;
}

// Called through the hook for an item that is going away, so that no block keeps a pointer to it.
void MatrixItemGoing(CFxUIToolbarItemImpl* item)
{
  if (CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow())
    matrix->ForgetItem(item);
}
} // namespace

CFxMatrixToolbar::CFxMatrixToolbar(QWidget* parent) : QWidget(parent), CFxUIControl(nullptr, false)
{
  // Nothing it shows comes from a variable.
  HearSysVars(QStringList());
  SetDisabledOnCommand(false);
  setObjectName(QStringLiteral("CFxMatrixToolbar"));
  setWindowTitle(tr("Tool Matrix"));
  // Base takes the window colour in all three groups, so areas painted with Base do not stand out
  // from the matrix around them.
  QPalette p = palette();
  for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
    p.setColor(g, QPalette::Base, p.color(g, QPalette::Window));
  setPalette(p);
  setAutoFillBackground(true);
  m_toggle = new QToolButton(this);
  m_toggle->setIconSize(QSize(42, 15));
  m_toggle->setAutoRaise(true);
  m_toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(m_toggle, &QToolButton::clicked, this, &CFxMatrixToolbar::toggleSmallView);
  m_line = new QFrame(this);
  m_line->setFrameShape(QFrame::HLine);
  m_line->setFrameShadow(QFrame::Raised);
  m_line->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  // Has no parent until ShowDropIndicator puts it into a layout, and loses it again in
  // HideDropIndicator, so the destructor deletes it explicitly.
  m_dropIndicator = new QFrame;
  m_dropIndicator->setFrameStyle(QFrame::HLine);
  m_dropIndicator->setLineWidth(2);
  m_dropIndicator->hide();
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &CFxMatrixToolbar::OnContextMenuRequested);
  const CFxPreferencesMatrixToolbar* prefs = MatrixPreferences();
  const bool extended = prefs ? prefs->GetExtendedView() : true;
  m_columnCount = prefs ? std::clamp(prefs->GetPreferredColumnCount(), 1, 64) : 1;
  // Must be set before BuildLayout, which chooses between columns and list by it.
  m_smallView = !extended;
  BuildLayout();
  setSmallView(!extended);
  // The hooks are free functions that look the matrix up through the main window on each call, so
  // they carry no pointer to this object.
  CFxUIToolbarItemImpl::SetMatrixHooks(&LiveMatrixIndex, &MatrixItemGoing);
}

CFxMatrixToolbar::~CFxMatrixToolbar()
{
  // m_columnCount is what the preferences gave at the start or what Depopulate last counted, not a
  // fresh count of the open columns.
  if (CFxPreferencesMatrixToolbar* prefs = MatrixPreferences()) {
    prefs->SetExtendedView(!m_smallView);
    prefs->SetPreferredColumnCount(m_columnCount);
  }
  delete m_dropIndicator;
  // Blocks and columns outside the matrix's own tree (detached, or columns beside the dock
  // under the main window) are the matrix's too.
  for (CFxMatrixToolbarWidget* block : m_blocks)
    if (!isAncestorOf(block))
      delete block;
  for (CFxToolMatrixColumn* column : m_columns)
    if (!isAncestorOf(column))
      delete column;
}

CFxMainFrame* CFxMatrixToolbar::MainFrame()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

CFxUIImpl* CFxMatrixToolbar::Manager()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? dynamic_cast<CFxUIImpl*>(services->GetUI()) : nullptr;
}

CFxMatrixToolbar* CFxMatrixToolbar::OfMainWindow()
{
  CFxMainFrame* frame = MainFrame();
  return frame ? qobject_cast<CFxMatrixToolbar*>(frame->GetMatrixToolbar()) : nullptr;
}

// ---- sizes

int CFxMatrixToolbar::ColumnWidth()
{
  // Room for two menu buttons and 3 pixels: buttons 30 wide give 63. The value is kept until the
  // icon width changes; a negative one means it has not been measured yet.
  const int icon = CFxUIImpl::GetToolbarIconSize().width();
  if (m_columnWidth < 0 || icon != m_columnWidthIcon) {
    m_columnWidth = 2 * ButtonWidth(QToolButton::MenuButtonPopup) + 3;
    m_columnWidthIcon = icon;
  }
  return m_columnWidth;
}

// Six plain buttons and 7 pixels: buttons 24 wide give 151. UpdateSize uses it as the least width
// of the list view.
int CFxMatrixToolbar::ListWidth() const { return 6 * ButtonWidth(QToolButton::DelayedPopup) + 7; }

int CFxMatrixToolbar::AvailableColumnHeight() const
{
  // The line and the toggle button sit below the columns. A height of 600 with a line of 3 and a
  // button of 21 leaves 576; a matrix lower than both gives 0.
  return std::max(0, height() - m_line->height() - m_toggle->height());
}

// A floating dock widget is a window of its own, so a matrix in one does not count as docked.
bool CFxMatrixToolbar::IsDocked() const { return parentWidget() && !parentWidget()->isWindow(); }

Qt::DockWidgetArea CFxMatrixToolbar::DockArea() const
{
  // NoDockWidgetArea also stands for a matrix that is not in a dock, or whose dock is not directly
  // under a main window.
  auto* dock = qobject_cast<QDockWidget*>(parentWidget());
  auto* window = dock ? qobject_cast<QMainWindow*>(dock->parentWidget()) : nullptr;
  return window ? window->dockWidgetArea(dock) : Qt::NoDockWidgetArea;
}

void CFxMatrixToolbar::UpdateSize()
{
  // The changes below can resize the matrix. While m_busy is set resizeEvent leaves the columns
  // alone, so blocks are not moved halfway through; each way out must clear it again.
  m_busy = true;
  CFxMainFrame* frame = MainFrame();
  QWidget* dock = parentWidget();
  if (!frame || !dock || !frame->SetDockLimits(dock, -1, -1, -1, -1)) {
    m_busy = false;
    return;
  }
  const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
  // Docked, the matrix is one column wide because the others stand outside it. Floating, it spans
  // every shown column: three of 63 with no margins need 3 * 63 + 2 * 3 = 195.
  if (m_smallView) {
    int n = 1;
    int extra = 0;
    if (!IsDocked()) {
      n = 0;
      for (CFxToolMatrixColumn* column : m_columns) {
        if (column->isVisibleTo(this))
          ++n;
        extra = std::max(extra, column->MinimumHeight());
      }
      n = std::max(n, 1);
    }
    const int cw = ColumnWidth();
    int w = IsDocked() ? cw + m.left() + m.right() : cw * n + m.left() + (n - 1) * kColumnSpacing + m.right();
    if (w < 0)
      w = cw;
    resize(w, height());
    // The same width is given twice, which fixes it; the height stays free above what the line,
    // the button and the tallest column minimum need.
    frame->SetDockLimits(dock, w, m_line->height() + m_toggle->height() + extra, w, kUnbounded);
  } else {
    // The scroll bar's width is added so that the list keeps its full width when the bar appears.
    frame->SetDockLimits(dock, style()->pixelMetric(QStyle::PM_ScrollBarExtent) + ListWidth(), 100, kUnbounded,
                         kUnbounded);
  }
  m_busy = false;
}

// ---- the widget tree

void CFxMatrixToolbar::BuildLayout()
{
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  m_scrollArea = new QScrollArea(this);
  m_scrollArea->setWidgetResizable(true);
  m_scrollArea->setFrameStyle(0);
  QSizePolicy policy = m_scrollArea->sizePolicy();
  policy.setHeightForWidth(false);
  m_scrollArea->setSizePolicy(policy);
  m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The columns never scroll: what does not fit goes on in the next column. Only the list gets a
  // bar.
  m_scrollArea->setVerticalScrollBarPolicy(m_smallView ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  auto* content = new QWidget;
  m_columnsLayout = new QHBoxLayout(content);
  m_columnsLayout->setContentsMargins(0, 0, 0, 0);
  m_columnsLayout->setSpacing(0);
  m_scrollArea->setWidget(content);
  outer->addWidget(m_scrollArea);
  outer->addWidget(m_line);
  outer->addWidget(m_toggle);
  if (m_smallView) {
    AddColumn();
    if (!m_columns.empty())
      m_columns.back()->show();
  } else {
    m_blockLayout = new QVBoxLayout;
    m_blockLayout->setContentsMargins(0, 0, 0, 0);
    m_blockLayout->setSpacing(0);
    // The stretch stays the last item and pushes the blocks to the top. PlaceBlockInList counts on
    // it being there and inserts in front of it.
    m_blockLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_columnsLayout->addLayout(m_blockLayout);
  }
}

void CFxMatrixToolbar::DetachBlocks()
{
  // Takes the blocks out of the tree so that they survive it. m_smallView must still name the view
  // that was built, since it decides where the blocks are looked for.
  if (m_smallView) {
    while (!m_columns.empty()) {
      CFxToolMatrixColumn* column = m_columns.back();
      // The blocks have to leave first, because RemoveColumn schedules the column for deletion and
      // its children would go with it.
      column->RemoveAllBlocks();
      RemoveColumn(column);
    }
  } else if (m_blockLayout) {
    for (CFxMatrixToolbarWidget* block : m_blocks)
      if (m_blockLayout->indexOf(block) >= 0) {
        m_blockLayout->removeWidget(block);
        block->setParent(nullptr);
      }
  }
}

void CFxMatrixToolbar::ClearLayout()
{
  // First of all, since the indicator may sit in a layout that is about to be deleted.
  HideDropIndicator();
  DetachBlocks();
  m_blockLayout = nullptr;
  m_columnsLayout = nullptr;
  // The line and the toggle button stay; the rest of the tree goes with the scroll area.
  if (QLayout* outer = layout()) {
    outer->removeWidget(m_line);
    outer->removeWidget(m_toggle);
  }
  delete m_scrollArea;
  m_scrollArea = nullptr;
  // A widget takes one layout at a time, so the old one must go before BuildLayout installs its
  // own.
  delete layout();
}

CFxToolMatrixColumn* CFxMatrixToolbar::AddColumn()
{
  // The last column shows no chevron, as nothing follows it. The column that was last gets one now
  // that it has a successor.
  const bool existed = !m_columns.empty();
  if (existed)
    m_columns.back()->SetChevronShown(true);
  // Later columns include the gap to their neighbour: 63 for the first means 66 for the others.
  const int width = ColumnWidth() + (existed ? kColumnSpacing : 0);
  auto* column = new CFxToolMatrixColumn(existed);
  // A column is as tall as the matrix lets it be, whatever its blocks would like: what does
  // not fit goes on in the next column.
  column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
  column->hide();
  column->setMinimumWidth(width);
  column->setMaximumWidth(width);
  // The column joins the list before it is placed: the size test below and PlaceFloatingColumn's
  // search for its position both need it there.
  m_columns.push_back(column);
  CFxMainFrame* frame = MainFrame();
  QWidget* window = frame ? frame->GetMainWindow() : nullptr;
  // A docked matrix is only one column wide, so further columns become children of the main window
  // and lie beside the dock. In a floating matrix they join the row inside the scroll area.
  if (IsDocked() && m_columns.size() > 1 && window) {
    column->setParent(window);
    PlaceFloatingColumn(column);
  } else {
    column->resize(width, AvailableColumnHeight());
    if (m_columnsLayout)
      m_columnsLayout->addWidget(column);
  }
  return column;
}

void CFxMatrixToolbar::RemoveColumn(CFxToolMatrixColumn* column)
{
  const auto it = std::find(m_columns.begin(), m_columns.end(), column);
  if (it == m_columns.end())
    return;
  if (m_columnsLayout)
    m_columnsLayout->removeWidget(column);
  m_columns.erase(it);
  if (!m_columns.empty())
    m_columns.back()->SetChevronShown(false);
  column->hide();
  // The column leaves m_columns at once but is destroyed only back in the event loop, so the
  // pointer stays usable for the rest of the current call.
  column->deleteLater();
  UpdateSize();
}

CFxToolMatrixColumn* CFxMatrixToolbar::NextColumn(CFxToolMatrixColumn* column) const
{
  // Null both for the last column and for one that is not in the list, such as one just removed.
  // Ask for the successor before calling RemoveColumn.
  const auto it = std::find(m_columns.begin(), m_columns.end(), column);
  if (it == m_columns.end() || it + 1 == m_columns.end())
    return nullptr;
  return *(it + 1);
}

void CFxMatrixToolbar::SetColumnVisible(CFxToolMatrixColumn* column, bool visible)
{
  const auto it = std::find(m_columns.begin(), m_columns.end(), column);
  if (it == m_columns.end())
    return;
  column->setVisible(visible);
  // Hiding a column closes all that follow, so none is left open behind a closed one. Showing a
  // column leaves the later ones as they are.
  if (!visible)
    for (auto later = it + 1; later != m_columns.end(); ++later)
      (*later)->setVisible(false);
  UpdateSize();
}

CFxToolMatrixColumn* CFxMatrixToolbar::ColumnForIndex(int index) const
{
  // With columns holding 0 to 3 and 4 to 6, index 5 finds the second. Index 7 is in no range and
  // falls to the last column, where an appended block belongs.
  for (CFxToolMatrixColumn* column : m_columns)
    if (!column->IsEmpty() && index >= column->FirstIndex() && index <= column->LastIndex())
      return column;
  return m_columns.empty() ? nullptr : m_columns.back();
}

// ---- placing blocks

void CFxMatrixToolbar::PlaceBlockInColumns(CFxMatrixToolbarWidget* block, int index)
{
  block->setSmallView(true);
  // Before population the block only learns its view; Populate places it later from its position
  // in m_blocks.
  if (!m_populated)
    return;
  CFxToolMatrixColumn* column = ColumnForIndex(index);
  if (!column)
    return;
  // Turns the matrix index into a place within the column: in a column starting at 4 with 3
  // blocks, 6 becomes 2 and 7 becomes 3, the end.
  int position = std::clamp(index - column->FirstIndex(), 0, column->BlockCount());
  const int width = ColumnWidth();
  // A block of which nothing fits starts a column of its own; it is never moved on for ever.
  for (int guard = 0; !column->Fits(block, position, width) && guard < 1000; ++guard) {
    if (position == 0 && column->IsEmpty())
      break;
    // Once it leaves its own column the block goes to the front of the next, which keeps it ahead
    // of the blocks that follow it in m_blocks.
    position = 0;
    CFxToolMatrixColumn* next = NextColumn(column);
    column = next ? next : AddColumn();
  }
  // The block itself fits here, but the ones behind it may have been pushed out of the column.
  bool overflow = false;
  column->InsertBlock(position, block, &overflow);
  if (overflow)
    PushOverflow(column);
  if (m_columns.size() == 1)
    m_columns.front()->show();
}

void CFxMatrixToolbar::PlaceBlockInList(CFxMatrixToolbarWidget* block, int index)
{
  if (!m_populated || !m_blockLayout)
    return;
  block->setSmallView(false);
  // The last item is the stretch. With three blocks count() is 4, so 0 to 2 are used as they
  // stand, while 3 and above or a negative index go directly before the stretch.
  const int spacerAt = m_blockLayout->count() - 1;
  m_blockLayout->insertWidget(index >= 0 && index < spacerAt ? index : spacerAt, block);
  block->setVisible(block->IsRecordVisible());
}

void CFxMatrixToolbar::PlaceAllBlocks()
{
  // Ascending order matters: each block is placed by its index, which assumes the ones before it
  // are already there.
  for (int i = 0; i < int(m_blocks.size()); ++i) {
    if (m_smallView)
      PlaceBlockInColumns(m_blocks[i], i);
    else
      PlaceBlockInList(m_blocks[i], i);
  }
}

void CFxMatrixToolbar::PushOverflow(CFxToolMatrixColumn* column)
{
  // Each column keeps what fits of what it is handed and of its own blocks (never less than one
  // block) and hands the rest, in order, to the front of the next one, until a column is left
  // empty. The blocks handed on are carried along, not put into each column they pass: every
  // block moves at most once, however far a shrinking matrix sends it.
  const int width = ColumnWidth();
  std::vector<CFxMatrixToolbarWidget*> carried;
  // Example with room for two blocks: a column of a, b, c keeps a and b and hands on c. The next
  // one, holding d and e, keeps c and d and hands on e, for which a new column is added.
  while (column || !carried.empty()) {
    if (!column)
      column = AddColumn();
    const std::vector<CFxMatrixToolbarWidget*> own = column->GetBlocks();
    if (own.empty() && carried.empty())
      break;
    std::vector<CFxMatrixToolbarWidget*> stack = carried;
    stack.insert(stack.end(), own.begin(), own.end());
    const std::size_t kept = std::size_t(column->KeptCount(stack, width));
    // Carried blocks come first in the stack, so they use up the kept places before the column's
    // own blocks do.
    const std::size_t keptCarried = std::min(kept, carried.size());
    const std::size_t keptOwn = kept - keptCarried;
    // The leaving blocks are taken before the carried ones go in at the front, because that
    // insertion would shift the positions used here.
    std::vector<CFxMatrixToolbarWidget*> leaving = column->TakeBlocks(int(keptOwn), int(own.size() - keptOwn));
    column->InsertBlocks(0, std::vector<CFxMatrixToolbarWidget*>(carried.begin(), carried.begin() + long(keptCarried)));
    carried.erase(carried.begin(), carried.begin() + long(keptCarried));
    // Carried blocks that found no place stay ahead of those that just left the column, which
    // preserves the matrix order.
    carried.insert(carried.end(), leaving.begin(), leaving.end());
    column = NextColumn(column);
  }
}

void CFxMatrixToolbar::PullBack(CFxToolMatrixColumn* later, CFxToolMatrixColumn* earlier)
{
  const int width = ColumnWidth();
  // Either argument may be null, and then nothing happens: SetToolbarVisible passes the successor
  // of a column that may be the last.
  while (later && earlier) {
    // The later column's first blocks that fit one after another at the earlier one's end.
    const int n = earlier->FittingAtEnd(later->GetBlocks(), width);
    if (n > 0)
      earlier->InsertBlocks(earlier->GetBlockCount(), later->TakeBlocks(0, n));
    if (later->IsEmpty()) {
      // An emptied column is removed and the same earlier column tries the next one, as it may
      // still have room. The successor is fetched first because a removed column no longer has
      // one.
      CFxToolMatrixColumn* next = NextColumn(later);
      RemoveColumn(later);
      later = next;
      continue;
    }
    CFxToolMatrixColumn* next = NextColumn(later);
    if (!next)
      break;
    // The later column has given up its first blocks, so it now has room to fill from its own
    // successor.
    earlier = later;
    later = next;
  }
}

void CFxMatrixToolbar::LayoutColumns()
{
  const int h = AvailableColumnHeight();
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    CFxToolMatrixColumn* column = m_columns[i];
    // Layouts skip hidden widgets, so a closed column needs its size set by hand to have the right
    // height when it opens.
    if (column->isHidden())
      column->resize(ColumnWidth(), h);
    if (i > 0 && IsDocked())
      PlaceFloatingColumn(column);
    column->FillTo(h);
  }
}

void CFxMatrixToolbar::PlaceFloatingColumn(CFxToolMatrixColumn* column)
{
  if (m_columns.empty() || !column)
    return;
  CFxMainFrame* frame = MainFrame();
  QWidget* window = frame ? frame->GetMainWindow() : nullptr;
  if (!window)
    return;
  CFxToolMatrixColumn* first = m_columns.front();
  // Global coordinates link the two, since the first column lives inside the dock and the others
  // under the main window.
  QPoint origin = first->mapToGlobal(QPoint(0, 0));
  const int metric = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  int step = ColumnWidth();
  // The columns run away from the dock's edge: to the right from the left area, to the left
  // otherwise. With a width of 63 the third column of a right-hand matrix starts 126 left of the
  // shifted origin.
  if (DockArea() == Qt::LeftDockWidgetArea) {
    origin.rx() += metric;
  } else {
    origin.rx() -= metric;
    step = -step;
  }
  const int k = int(std::find(m_columns.begin(), m_columns.end(), column) - m_columns.begin());
  column->move(window->mapFromGlobal(origin + QPoint(step * k, 0)));
  // This passes on the height; the width stays what AddColumn fixed through equal minimum and
  // maximum widths.
  column->resize(first->size());
}

// ---- blocks

bool CFxMatrixToolbar::AddToolbar(CFxUIToolbarItemImpl* item, int index)
{
  // A uid occurs at most once in the matrix, which the lookups by uid depend on.
  if (!item || FindToolbarWidget(item->GetUID()))
    return false;
  auto* block = new CFxMatrixToolbarWidget;
  block->hide();
  block->SetToolbar(item);
  // A negative index or one past the end appends.
  if (index < 0 || index >= int(m_blocks.size()))
    index = int(m_blocks.size());
  m_blocks.insert(m_blocks.begin() + index, block);
  item->SetInMatrixToolbar(true);
  // Only this item's index is set. Items behind it have moved by one, and UpdateMatrixIndexes
  // brings them up to date.
  item->SetMatrixIndex(index);
  // Having the matrix itself as parent marks a block as not placed yet; SetToolbarVisible tests
  // for exactly that.
  block->setParent(this);
  block->hide();
  if (m_smallView)
    PlaceBlockInColumns(block, index);
  else
    PlaceBlockInList(block, index);
  return true;
}

void CFxMatrixToolbar::RemoveToolbar(const QString& uid)
{
  CFxMatrixToolbarWidget* block = FindToolbarWidget(uid);
  if (!block)
    return;
  // Null when ForgetItem has already cut the link to the item.
  if (CFxUIToolbarItemImpl* item = block->GetToolbar())
    item->SetInMatrixToolbar(false);
  m_blocks.erase(std::find(m_blocks.begin(), m_blocks.end(), block));
  bool taken = false;
  // A block sits in one column at most, so the search stops there; otherwise it can only be in the
  // list's layout.
  for (CFxToolMatrixColumn* column : m_columns)
    if (column->Contains(block)) {
      column->RemoveBlock(block);
      taken = true;
      break;
    }
  if (!taken && m_blockLayout)
    m_blockLayout->removeWidget(block);
  block->hide();
  block->setParent(nullptr);
  // Nobody else holds the block once it is out of the list.
  block->deleteLater();
}

void CFxMatrixToolbar::ForgetItem(CFxUIToolbarItemImpl* item)
{
  for (CFxMatrixToolbarWidget* block : m_blocks)
    if (block->GetToolbar() == item) {
      // The link is cut first so that RemoveToolbar does not call into an item that is going away.
      // For the same reason the uid comes from the block's object name.
      block->ForgetToolbar();
      RemoveToolbar(block->objectName());
      // RemoveToolbar has erased an element of m_blocks, so the loop must not go on.
      return;
    }
}

int CFxMatrixToolbar::IndexOfToolbar(const QString& uid) const
{
  // The position in m_blocks is the matrix index, in either view and whether or not the block has
  // been placed.
  for (std::size_t i = 0; i < m_blocks.size(); ++i)
    if (m_blocks[i]->objectName() == uid)
      return int(i);
  return -1;
}

CFxMatrixToolbarWidget* CFxMatrixToolbar::FindToolbarWidget(const QString& uid) const
{
  const int i = IndexOfToolbar(uid);
  return i >= 0 ? m_blocks[std::size_t(i)] : nullptr;
}

void CFxMatrixToolbar::SyncToolbar(const QString& uid)
{
  if (CFxMatrixToolbarWidget* block = FindToolbarWidget(uid))
    block->syncToolbar();
}

void CFxMatrixToolbar::SetToolbarVisible(const QString& uid, bool visible)
{
  CFxMatrixToolbarWidget* block = FindToolbarWidget(uid);
  if (!block)
    return;
  // The item records the state even if its block cannot be shown yet.
  if (CFxUIToolbarItemImpl* item = block->GetToolbar()) {
    item->SetVisible(visible);
    item->SetVisibleInMatrix(visible);
  }
  // A block is shown only where it has been placed.
  const bool placed = block->parentWidget() && block->parentWidget() != this;
  block->setVisible(visible && placed);
  if (!m_populated)
    return;
  if (m_smallView) {
    if (auto* column = qobject_cast<CFxToolMatrixColumn*>(block->parentWidget())) {
      // A shown block takes room and can push others on; a hidden one frees room that blocks from
      // later columns can fill.
      column->UpdateSpacer(column->height());
      if (visible)
        PushOverflow(column);
      else
        PullBack(NextColumn(column), column);
    }
  } else if (visible && m_scrollArea) {
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->ensureWidgetVisible(block, 0, block->height());
  }
}

void CFxMatrixToolbar::UpdateMatrixIndexes()
{
  // Needed after an insertion: a new block at 1 moves the former 1 and 2 to 2 and 3.
  for (std::size_t i = 0; i < m_blocks.size(); ++i)
    if (CFxUIToolbarItemImpl* item = m_blocks[i]->GetToolbar())
      item->SetMatrixIndex(int(i));
}

bool CFxMatrixToolbar::IsShown() const
{
  CFxMainFrame* frame = MainFrame();
  CFxDocumentWindowManager* windows = frame ? frame->GetDocumentWindowManager() : nullptr;
  // In top-level mode the matrix counts as shown whatever state its dock is in.
  if (windows && windows->IsTopLevelMode())
    return true;
  QWidget* parent = parentWidget();
  if (!parent)
    return false;
  // In a dock of the program: shown only while the dock is on top of its tab group.
  bool onTop = false;
  if (frame && frame->GetDockOnTop(parent, &onTop))
    return parent->isVisible() && onTop;
  return parent->isVisible();
}

// ---- population

void CFxMatrixToolbar::Populate()
{
  if (m_populated)
    return;
  // Set before placing, because both placing functions leave blocks alone while it is false.
  m_populated = true;
  PlaceAllBlocks();
  if (m_smallView) {
    // Reopens as many columns as were remembered, but no more than the blocks have filled.
    const int open = std::min<int>(m_columnCount, int(m_columns.size()));
    for (int i = 0; i < open; ++i) {
      m_columns[std::size_t(i)]->show();
      // The width of a floating matrix depends on how many columns are shown, so it is adjusted
      // after each one.
      UpdateSize();
    }
  }
  UpdateSize();
}

void CFxMatrixToolbar::Depopulate()
{
  if (m_smallView) {
    int n = 0;
    // The second test is for columns under the main window, outside the matrix's own tree. The
    // count is kept for the next Populate and is at least 1.
    for (CFxToolMatrixColumn* column : m_columns)
      if (column->isVisibleTo(this) || (column->parentWidget() != nullptr && column->isVisible()))
        ++n;
    m_columnCount = std::max(1, n);
  }
  m_populated = false;
}

void CFxMatrixToolbar::DocumentCreated(CFxDocument*)
{
  // Only the first document populates the matrix; further ones find it filled.
  if (DocumentCount() == 1)
    Populate();
}

void CFxMatrixToolbar::DocumentToBeDestroyed(CFxDocument* document)
{
  CFxUIControl::DocumentToBeDestroyed(document);
  // Compared with 1 rather than 0: the closing document is expected to be still counted here.
  if (DocumentCount() == 1)
    Depopulate();
}

// ---- views

void CFxMatrixToolbar::setSmallView(bool smallView) { m_smallView = smallView && !m_tabified; }

void CFxMatrixToolbar::RebuildView(bool smallView)
{
  // Has to run while m_smallView still names the old view, because DetachBlocks looks for the
  // blocks by it. BuildLayout then needs the new value.
  ClearLayout();
  m_smallView = smallView;
  BuildLayout();
  // A child created under a parent that is already visible stays hidden until it is shown.
  m_scrollArea->show();
  for (int i = 0; i < int(m_blocks.size()); ++i) {
    CFxMatrixToolbarWidget* block = m_blocks[std::size_t(i)];
    block->setSmallView(m_smallView);
    if (m_smallView)
      PlaceBlockInColumns(block, i);
    else
      PlaceBlockInList(block, i);
  }
}

void CFxMatrixToolbar::toggleSmallView()
{
  // The list can always be chosen, the columns only outside a tab group. The choice is remembered
  // so that it returns when the dock leaves the group.
  const bool small = m_smallView ? false : !m_tabified;
  m_rememberedView = small;
  RebuildView(small);
  UpdateSize();
  UpdateToggleIcon();
}

void CFxMatrixToolbar::onDockWidgetTopLevel(bool)
{
  // Columns have different parents in a docked and a floating matrix, so they are built anew. The
  // list needs only new size limits.
  if (m_smallView)
    RebuildView(true);
  UpdateSize();
}

void CFxMatrixToolbar::onDockWidgetTabified(bool tabified)
{
  m_tabified = tabified;
  // In a tab group the list is always used and the toggle is hidden; outside it the remembered
  // view returns.
  const bool view = tabified ? false : m_rememberedView;
  m_line->setVisible(!tabified);
  m_toggle->setVisible(!tabified);
  // Only a list that stays a list needs no work. Columns are rebuilt even when the view stays the
  // same.
  if (!view && view == m_smallView)
    return;
  const bool changed = view != m_smallView;
  RebuildView(view);
  if (changed) {
    UpdateSize();
    UpdateToggleIcon();
  }
}

void CFxMatrixToolbar::visibilityChanged(bool visible)
{
  // Columns beside the dock do not disappear with it, as they belong to the main window. Hiding
  // the second one closes all after it too.
  if (m_smallView && m_columns.size() > 1)
    SetColumnVisible(m_columns[1], visible);
}

void CFxMatrixToolbar::OnContextMenuRequested(QPoint pos)
{
  CFxMainFrame* frame = MainFrame();
  auto* window = frame ? qobject_cast<QMainWindow*>(frame->GetMainWindow()) : nullptr;
  QMenu* menu = window ? window->createPopupMenu() : nullptr;
  if (!menu)
    return;
  // popup() returns at once, so the menu has to delete itself. deleteLater waits until its hiding
  // is over.
  connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  menu->popup(mapToGlobal(pos));
}

void CFxMatrixToolbar::positionChanged(QPoint, QPoint)
{
  // Columns under the main window do not follow the dock by themselves when it moves.
  if (m_smallView)
    LayoutColumns();
}

void CFxMatrixToolbar::UpdateToggleIcon()
{
  // The arrows are mirrored in the right-hand area, where the matrix grows the other way: the
  // small view shows right arrows on the left side and left arrows on the right.
  bool right = m_smallView;
  if (IsDocked() && DockArea() == Qt::RightDockWidgetArea)
    right = !right;
  m_toggle->setIcon(QIcon(right ? QStringLiteral(":/images/matrixtoolbar/rightArrows.png")
                                : QStringLiteral(":/images/matrixtoolbar/leftArrows.png")));
}

void CFxMatrixToolbar::showEvent(QShowEvent* e)
{
  QWidget::showEvent(e);
  // The icon depends on the dock area, which can have changed since the matrix was last on screen.
  UpdateToggleIcon();
}

void CFxMatrixToolbar::resizeEvent(QResizeEvent* e)
{
  QWidget::resizeEvent(e);
  // A negative old size marks the first resize, when there is no earlier layout to compare with.
  if (!m_smallView || m_busy || e->oldSize().width() < 0 || e->oldSize().height() < 0)
    return;
  // The columns take their new height first, so that the fitting tests below work with it.
  LayoutColumns();
  // More height lets blocks move back to earlier columns. Any other change, including one of width
  // alone, is checked for overflow from the first column on.
  if (e->size().height() > e->oldSize().height() && m_columns.size() >= 2)
    PullBack(m_columns[1], m_columns[0]);
  else if (!m_columns.empty())
    PushOverflow(m_columns.front());
}

// ---- dragging tool bars onto the matrix

bool CFxMatrixToolbar::IsPointOver(const QPoint& globalPos) const
{
  QWidget* parent = parentWidget();
  if (!parent)
    return false;
  const QPoint p = parent->mapFromGlobal(globalPos);
  // frameGeometry is relative to the parent, which is why the point was mapped into the parent and
  // not into the matrix.
  QRect r = frameGeometry();
  if (qobject_cast<QDockWidget*>(parent) && IsDocked()) {
    if (DockArea() == Qt::RightDockWidgetArea)
      r.setRight(r.right() - 1);
    else
      r.setLeft(r.left() + 1);
  }
  if (r.contains(p))
    return true;
  // Further columns can lie outside the matrix's own rectangle, so they are tested one by one in
  // their parent's coordinates.
  if (m_smallView)
    for (std::size_t i = 1; i < m_columns.size(); ++i) {
      CFxToolMatrixColumn* column = m_columns[i];
      QWidget* owner = column->parentWidget();
      if (column->isVisible() && owner && column->frameGeometry().contains(owner->mapFromGlobal(globalPos)))
        return true;
    }
  return false;
}

bool CFxMatrixToolbar::FindClosestBlock(const QPoint& globalPos, CFxMatrixToolbarWidget** block, bool* before) const
{
  if (!IsPointOver(globalPos))
    return false;
  *block = nullptr;
  *before = false;
  // Each block offers two points, a quarter of its height above and below its centre. In a block
  // 100 wide and 80 high they are (49, 19) and (49, 59): a cursor at (49, 30) is 11 from the upper
  // and 29 from the lower one, so it means before the block.
  int best = INT_MAX;
  for (CFxMatrixToolbarWidget* candidate : m_blocks) {
    if (!candidate->isVisible())
      continue;
    const QPoint p = candidate->mapFromGlobal(globalPos);
    const QRect r = candidate->rect();
    const int cx = (r.left() + r.right()) / 2;
    const int cy = (r.top() + r.bottom()) / 2;
    const int q = r.height() / 4;
    const int upper = (p - QPoint(cx, cy - q)).manhattanLength();
    if (upper < best) {
      best = upper;
      *block = candidate;
      *before = true;
    }
    const int lower = (p - QPoint(cx, cy + q)).manhattanLength();
    if (lower < best) {
      best = lower;
      *block = candidate;
      *before = false;
    }
  }
  // True with a null block means the point is over the matrix but no block is visible; callers
  // must handle that case.
  return true;
}

bool CFxMatrixToolbar::ShowDropIndicator(const QPoint& globalPos)
{
  // The old indicator must be out of the layout before positions are read from it, or it would
  // count as an item.
  HideDropIndicator();
  QBoxLayout* target = m_smallView ? nullptr : m_blockLayout;
  CFxMatrixToolbarWidget* block = nullptr;
  bool before = false;
  if (!FindClosestBlock(globalPos, &block, &before))
    return false;
  int index = 0;
  if (block) {
    if (m_smallView) {
      QWidget* owner = block->parentWidget();
      target = owner ? qobject_cast<QBoxLayout*>(owner->layout()) : nullptr;
      if (auto* column = qobject_cast<CFxToolMatrixColumn*>(owner))
        target = column->GetBlockLayout();
      if (!target)
        return false;
    }
    // These are positions in a layout, good for the indicator only. DropToolbar works out its
    // index from m_blocks instead.
    index = target ? target->indexOf(block) + (before ? 0 : 1) : 0;
  } else if (m_smallView) {
    if (m_columns.empty())
      return false;
    target = m_columns.front()->GetBlockLayout();
    index = std::max(0, m_columns.front()->BlockCount() - 1);
  } else if (target) {
    // With no block to go by, the indicator goes just before the trailing stretch of the list.
    index = std::max(0, target->count() - 1);
  }
  if (!target)
    return false;
  target->insertWidget(std::clamp(index, 0, target->count()), m_dropIndicator);
  m_dropIndicator->show();
  return true;
}

void CFxMatrixToolbar::HideDropIndicator()
{
  m_dropIndicator->hide();
  // The indicator may be in the list or in any column, so it is taken out of them all. Losing its
  // parent at the end keeps it from being deleted with a layout's widget.
  if (QWidget* owner = m_dropIndicator->parentWidget())
    if (QLayout* l = owner->layout())
      l->removeWidget(m_dropIndicator);
  if (m_blockLayout)
    m_blockLayout->removeWidget(m_dropIndicator);
  for (CFxToolMatrixColumn* column : m_columns)
    column->GetBlockLayout()->removeWidget(m_dropIndicator);
  m_dropIndicator->setParent(nullptr);
}

bool CFxMatrixToolbar::DragOver(const QPoint& globalPos, CFxToolBarImpl*)
{
  if (!m_smallView && m_scrollArea && parentWidget()) {
    const QRect r = frameGeometry();
    const QPoint p = parentWidget()->mapFromGlobal(globalPos);
    // Sixteen pixels above the toggle button start the downward scroll: a bottom of 599 and a
    // button of 21 give 562. Each call scrolls by one step, so scrolling goes on as long as drag
    // events arrive.
    const int bottomBand = r.bottom() - (m_toggle->isHidden() ? 0 : m_toggle->height()) - 16;
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (p.y() >= bottomBand && p.y() <= r.bottom())
      bar->setSliderPosition(bar->sliderPosition() + bar->singleStep());
    else if (p.y() >= r.top() && p.y() <= r.top() + 16)
      bar->setSliderPosition(bar->sliderPosition() - bar->singleStep());
  }
  return ShowDropIndicator(globalPos);
}

bool CFxMatrixToolbar::DropToolbar(const QPoint& globalPos, CFxToolBarImpl* toolBar)
{
  HideDropIndicator();
  CFxMatrixToolbarWidget* block = nullptr;
  bool before = false;
  if (!FindClosestBlock(globalPos, &block, &before))
    return false;
  int index = 0;
  if (block) {
    const auto it = std::find(m_blocks.begin(), m_blocks.end(), block);
    // With blocks a, b and c, a drop nearest the lower point of b gives 2, between b and c. An
    // empty matrix gives 0.
    index = it == m_blocks.end() ? 0 : int(it - m_blocks.begin()) + (before ? 0 : 1);
  }
  CFxUIToolbarItemImpl* item = toolBar ? toolBar->GetItem() : nullptr;
  CFxUIImpl* manager = Manager();
  // Covers a null toolBar as well, so the pointer can be used freely further down.
  if (!item)
    return false;
  if (manager)
    manager->ShowToolbar(item, false);
  if (!AddToolbar(item, index))
    return false;
  // The blocks behind the new one have moved by one and their items must learn it.
  UpdateMatrixIndexes();
  // The tool bar itself leaves the screen; its block stands for it now.
  toolBar->hide();
  // The block was created hidden, so it has to be shown explicitly, through the manager if there
  // is one.
  if (manager)
    manager->ShowToolbar(item, true);
  else
    SetToolbarVisible(item->GetUID(), true);
  return true;
}

bool CFxUIToolbarItemImpl::IsShownInMatrixToolbar()
{
  CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow();
  if (!matrix || !m_inMatrix)
    return false;
  // Asking can change state: if the matrix is not shown, the tool bar gives up its place and its
  // block is removed. This must not be called from a loop over the matrix's blocks.
  if (!matrix->IsShown()) {
    m_inMatrix = false;
    matrix->RemoveToolbar(m_uid);
  }
  return true;
}
