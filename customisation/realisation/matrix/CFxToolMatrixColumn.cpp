/*
 * Keeps a run of toolbar blocks stacked in a box layout whose last two items are the spacer and
 * then the chevron, an order the insert positions rely on. The measuring methods add up block
 * heights against one free height, so a caller can work out how many blocks to take from one
 * column and insert into another. Taking, inserting or removing single blocks and runs refreshes
 * the spacer and the cached first and last record index. A chevron press flips the unfolded state
 * and has the matrix show or hide the next column.
 */
#include "CFxToolMatrixColumn.h"
#include "CFxDeferredIcon.h"

#include "CFxMatrixToolbar.h"
#include "CFxMatrixToolbarWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const kDownArrows = ":/images/matrixtoolbar/downArrows.png";
const char* const kUpArrows = ":/images/matrixtoolbar/upArrows.png";
} // namespace

CFxToolMatrixColumn::CFxToolMatrixColumn(bool withSeparator, QWidget* parent) : QWidget(parent)
{
  m_layout = new QVBoxLayout;
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_layout->setSizeConstraint(QLayout::SetNoConstraint);
  if (withSeparator) {
    // Giving the row this widget as parent makes it the widget's own layout, with the block stack
    // nested right of the line. Without a separator the stack itself becomes the widget's layout.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetNoConstraint);
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::VLine);
    m_separator->setFrameShadow(QFrame::Raised);
    m_separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    row->addWidget(m_separator);
    row->addLayout(m_layout);
  } else {
    setLayout(m_layout);
  }
  // The spacer and then the chevron must be added first and in this order: the insert methods cap
  // positions at count - 2, which keeps blocks above both.
  m_spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
  m_layout->addItem(m_spacer);
  m_chevron = new QToolButton(this);
  m_chevron->setIconSize(QSize(60, 15));
  m_chevron->setAutoRaise(true);
  m_chevron->resize(60, 30);
  m_chevron->setMinimumHeight(30);
  m_chevron->setMaximumHeight(30);
  m_chevron->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
  m_chevron->setIcon(CFxDeferredIcon::FromFile(QString::fromLatin1(kDownArrows)));
  m_chevron->hide();
  m_layout->addWidget(m_chevron);
  connect(m_chevron, &QToolButton::pressed, this, &CFxToolMatrixColumn::OnChevronPressed);
  setAutoFillBackground(true);
}

// Counts layout items by type: the spacer item has no widget and the chevron is no block, so both
// drop out.
int CFxToolMatrixColumn::GetBlockCount() const
{
  int n = 0;
  for (int i = 0; i < m_layout->count(); ++i)
    if (qobject_cast<CFxMatrixToolbarWidget*>(m_layout->itemAt(i)->widget()))
      ++n;
  return n;
}

// Position counts blocks, not layout items. Negative values are turned away early, so
// UpdateIndexRange can ask for n - 1 on an empty column.
CFxMatrixToolbarWidget* CFxToolMatrixColumn::GetBlock(int position) const
{
  if (position < 0)
    return nullptr;
  int k = 0;
  for (int i = 0; i < m_layout->count(); ++i)
    if (auto* block = qobject_cast<CFxMatrixToolbarWidget*>(m_layout->itemAt(i)->widget())) {
      if (k == position)
        return block;
      ++k;
    }
  return nullptr;
}

std::vector<CFxMatrixToolbarWidget*> CFxToolMatrixColumn::GetBlocks() const
{
  std::vector<CFxMatrixToolbarWidget*> blocks;
  for (int i = 0; i < m_layout->count(); ++i)
    if (auto* block = qobject_cast<CFxMatrixToolbarWidget*>(m_layout->itemAt(i)->widget()))
      blocks.push_back(block);
  return blocks;
}

bool CFxToolMatrixColumn::Contains(QWidget* widget) const
{
  return widget && m_layout->indexOf(widget) >= 0;
}

// A negative layout spacing counts as 0, so it can't shrink the sums it is added to.
int CFxToolMatrixColumn::Spacing() const { return std::max(0, m_layout->spacing()); }

// The chevron's height is held back even while it is hidden, so showing it does not make a fitting
// stack too tall. With height 400, no margins and a chevron of 30, blocks get 400 - 0 - 10 - 30 =
// 360.
int CFxToolMatrixColumn::FreeHeight() const
{
  const QMargins m = m_layout->contentsMargins();
  return height() - (m.top() + m.bottom()) - 10 - m_chevron->height();
}

// With spacing 0 and 360 free, blocks of 200 before the position leave room for a block of 159 but
// not of 160, since 360 < 360 is false. The block itself is measured even when its record is
// hidden.
bool CFxToolMatrixColumn::Fits(CFxMatrixToolbarWidget* block, int position, int width) const
{
  if (!block)
    return false;
  const int spacing = Spacing();
  int sum = spacing;
  int k = 0;
  for (int i = 0; i < m_layout->count(); ++i) {
    auto* other = qobject_cast<CFxMatrixToolbarWidget*>(m_layout->itemAt(i)->widget());
    if (!other)
      continue;
    if (k == position)
      break;
    // A block already standing earlier in this column is not counted twice, yet it still uses up a
    // position.
    if (other != block && other->IsRecordVisible())
      sum += other->heightForWidth(width) + spacing;
    ++k;
  }
  sum += block->heightForWidth(width) + spacing;
  return sum < FreeHeight();
}

// The blocks must not be null. Heights 200, 100 and 80 with spacing 0 and 360 free: the third ends
// at 380 and goes, the second ends at 300 and stays, so the result is 2. An empty list gives 0.
int CFxToolMatrixColumn::KeptCount(const std::vector<CFxMatrixToolbarWidget*>& blocks, int width) const
{
  // before[k]: the stacked height of the blocks before position k, as Fits counts it.
  const int spacing = Spacing();
  std::vector<int> before(blocks.size() + 1, spacing);
  for (std::size_t k = 0; k < blocks.size(); ++k)
    before[k + 1] = before[k] + (blocks[k]->IsRecordVisible() ? blocks[k]->heightForWidth(width) + spacing : 0);
  const int free = FreeHeight();
  int kept = int(blocks.size());
  while (kept > 1) {
    CFxMatrixToolbarWidget* last = blocks[std::size_t(kept - 1)];
    if (before[std::size_t(kept - 1)] + last->heightForWidth(width) + spacing < free)
      break;
    --kept;
  }
  return kept;
}

// Stops at the first null or unfitting block instead of skipping it, so the order holds. With 200
// already stacked and 360 free, blocks of 100, 80 and 20 give 1: the 80 would end at 380, and the
// 20 is not tried.
int CFxToolMatrixColumn::FittingAtEnd(const std::vector<CFxMatrixToolbarWidget*>& blocks, int width) const
{
  const int spacing = Spacing();
  int sum = spacing;
  for (CFxMatrixToolbarWidget* own : GetBlocks())
    if (own->IsRecordVisible())
      sum += own->heightForWidth(width) + spacing;
  const int free = FreeHeight();
  int n = 0;
  for (CFxMatrixToolbarWidget* block : blocks) {
    if (!block || sum + block->heightForWidth(width) + spacing >= free)
      break;
    if (block->IsRecordVisible())
      sum += block->heightForWidth(width) + spacing;
    ++n;
  }
  return n;
}

std::vector<CFxMatrixToolbarWidget*> CFxToolMatrixColumn::TakeBlocks(int position, int count)
{
  std::vector<CFxMatrixToolbarWidget*> taken;
  // Works on a copy of the block list, so removing from the layout does not shift the positions
  // still to be taken.
  const std::vector<CFxMatrixToolbarWidget*> blocks = GetBlocks();
  for (int k = std::max(0, position); k < int(blocks.size()) && int(taken.size()) < count; ++k) {
    m_layout->removeWidget(blocks[std::size_t(k)]);
    taken.push_back(blocks[std::size_t(k)]);
  }
  if (!taken.empty()) {
    UpdateSpacer(height());
    UpdateIndexRange();
  }
  return taken;
}

void CFxToolMatrixColumn::InsertBlocks(int position, const std::vector<CFxMatrixToolbarWidget*>& blocks)
{
  // Blocks come first in the layout, so a block position is also a layout index. With three blocks
  // the layout counts five items and the highest position is 3, just above the spacer.
  int at = std::clamp(position, 0, std::max(0, m_layout->count() - 2));
  for (CFxMatrixToolbarWidget* block : blocks) {
    if (!block)
      continue;
    block->setParent(this);
    m_layout->insertWidget(at++, block);
    // Changing the parent hides a widget in Qt, so visibility is set again from the record.
    block->setVisible(block->IsRecordVisible());
  }
  UpdateSpacer(height());
  UpdateIndexRange();
}

// Height 400 with visible blocks of 200 and 100 and a chevron of 30 leaves a spacer of 70; a stack
// taller than the column leaves 0.
void CFxToolMatrixColumn::UpdateSpacer(int columnHeight)
{
  int sum = 0;
  for (int i = 0; i < m_layout->count(); ++i) {
    QWidget* w = m_layout->itemAt(i)->widget();
    if (!w)
      continue;
    if (auto* block = qobject_cast<CFxMatrixToolbarWidget*>(w)) {
      if (block->IsRecordVisible())
        sum += block->heightForWidth(width());
    } else if (w->isVisibleTo(this)) {
      sum += w->height();
    }
  }
  m_spacer->changeSize(0, std::max(0, columnHeight - sum), QSizePolicy::Minimum, QSizePolicy::Expanding);
  // A spacer changed by changeSize takes effect once the layout is invalidated.
  m_layout->invalidate();
}

// An empty column reports 0 for both ends, so ask IsEmpty before trusting the indexes.
void CFxToolMatrixColumn::UpdateIndexRange()
{
  const int n = GetBlockCount();
  CFxMatrixToolbarWidget* first = GetBlock(0);
  CFxMatrixToolbarWidget* last = GetBlock(n - 1);
  m_firstIndex = first ? first->GetRecordIndex() : 0;
  m_lastIndex = last ? last->GetRecordIndex() : 0;
}

void CFxToolMatrixColumn::InsertBlock(int position, CFxMatrixToolbarWidget* block, bool* overflow)
{
  if (!block)
    return;
  const int at = std::clamp(position, 0, std::max(0, m_layout->count() - 2));
  block->setParent(this);
  m_layout->insertWidget(at, block);
  block->setVisible(block->IsRecordVisible());
  UpdateSpacer(height());
  UpdateIndexRange();
  if (!overflow)
    return;
  *overflow = false;
  // The new block pushes down those after it, so the check runs from it to the end and stops at
  // the first that no longer fits. It measures at the minimum width, not the current one.
  int k = at;
  for (int i = at; i < m_layout->count(); ++i) {
    auto* b = qobject_cast<CFxMatrixToolbarWidget*>(m_layout->itemAt(i)->widget());
    if (!b)
      continue;
    if (!Fits(b, k, minimumWidth())) {
      *overflow = true;
      return;
    }
    ++k;
  }
}

void CFxToolMatrixColumn::RemoveBlock(CFxMatrixToolbarWidget* block)
{
  if (!block || m_layout->indexOf(block) < 0)
    return;
  m_layout->removeWidget(block);
  // The block leaves without a parent, so this column no longer deletes it.
  block->setParent(nullptr);
  UpdateSpacer(height());
  UpdateIndexRange();
}

void CFxToolMatrixColumn::RemoveAllBlocks()
{
  // Each removal moves the next block to position 0, so the loop ends when none is left.
  while (CFxMatrixToolbarWidget* block = GetBlock(0)) {
    m_layout->removeWidget(block);
    block->setParent(nullptr);
  }
  UpdateIndexRange();
}

int CFxToolMatrixColumn::MinimumHeight() const
{
  CFxMatrixToolbarWidget* first = GetBlock(0);
  return (first ? first->sizeHint().height() : 0) + m_chevron->height();
}

QSize CFxToolMatrixColumn::sizeHint() const { return QSize(width(), MinimumHeight()); }

void CFxToolMatrixColumn::resizeEvent(QResizeEvent* e)
{
  UpdateSpacer(e->size().height());
  QWidget::resizeEvent(e);
}

// Changes the state and the icon but does not tell the matrix, so hiding the next column is left
// to the caller.
void CFxToolMatrixColumn::Fold()
{
  m_unfolded = false;
  m_chevron->setIcon(CFxDeferredIcon::FromFile(QString::fromLatin1(kUpArrows)));
}

void CFxToolMatrixColumn::ShowChevron(bool show)
{
  // Visibility is set before UpdateSpacer, which counts the chevron when it is shown.
  m_chevron->setVisible(show);
  if (!show)
    Fold();
  UpdateSpacer(height());
}

void CFxToolMatrixColumn::setVisible(bool visible)
{
  if (m_separator)
    m_separator->setVisible(visible);
  if (!visible)
    Fold();
  QWidget::setVisible(visible);
}

void CFxToolMatrixColumn::OnChevronPressed()
{
  m_unfolded = !m_unfolded;
  m_chevron->setIcon(CFxDeferredIcon::FromFile(QString::fromLatin1(m_unfolded ? kDownArrows : kUpArrows)));
  CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow();
  // A column made without the main window (tests) belongs to the matrix it sits in.
  for (QWidget* p = parentWidget(); !matrix && p; p = p->parentWidget())
    matrix = qobject_cast<CFxMatrixToolbar*>(p);
  if (matrix)
    matrix->SetColumnVisible(matrix->NextColumn(this), m_unfolded);
}
