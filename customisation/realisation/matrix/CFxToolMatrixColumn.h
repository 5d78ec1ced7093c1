#pragma once
// CFxToolMatrixColumn: one column of the tool matrix's small view. A vertical stack of blocks, a
// spacer that takes the free height and, at the bottom, a chevron that opens or folds the next
// column. The column measures whether a block fits, keeps its spacer right and tells the tool
// matrix when its chevron is pressed; moving blocks between columns is the matrix's work.
#include <QWidget>

#include <vector>

class CFxMatrixToolbarWidget;
class QFrame;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

class CFxToolMatrixColumn : public QWidget
{
  Q_OBJECT
public:
  explicit CFxToolMatrixColumn(bool withSeparator, QWidget* parent = nullptr);

  // Inserts the block at the position among the column's items. With an overflow flag, it is
  // set when some block from the position on no longer fits at its place.
  void InsertBlock(int position, CFxMatrixToolbarWidget* block, bool* overflow = nullptr);
  void RemoveBlock(CFxMatrixToolbarWidget* block);
  void RemoveAllBlocks();
  // Whether the block fits at the position for the width: the blocks before it (hidden ones
  // take no height) and the block itself stay strictly below the column's free height.
  bool Fits(CFxMatrixToolbarWidget* block, int position, int width) const;
  // Moving blocks between columns, the tool matrix's reflow, a whole run at a time (one spacer
  // update for the run, and the blocks are reparented once: a block without parent would be a
  // window of its own, and leaving a window walks every widget of that window).
  // How many of the blocks, stacked in this column in their order, stay when, one at a time
  // from the end, a last block that does not fit at its place goes (a single block stays).
  int KeptCount(const std::vector<CFxMatrixToolbarWidget*>& blocks, int width) const;
  // How many of the blocks, in order, fit one after another after the column's blocks.
  int FittingAtEnd(const std::vector<CFxMatrixToolbarWidget*>& blocks, int width) const;
  // Takes count blocks from the position on out of the stack, in order; they stay the column's
  // children until another column inserts them.
  std::vector<CFxMatrixToolbarWidget*> TakeBlocks(int position, int count);
  void InsertBlocks(int position, const std::vector<CFxMatrixToolbarWidget*>& blocks);
  // The spacer takes what the blocks and the chevron leave of the height.
  void UpdateSpacer(int height);
  void UpdateIndexRange();
  void ShowChevron(bool show);

  int GetBlockCount() const;
  bool IsEmpty() const { return GetBlockCount() == 0; }
  // The block at the position among the blocks; null outside 0..count-1.
  CFxMatrixToolbarWidget* GetBlock(int position) const;
  std::vector<CFxMatrixToolbarWidget*> GetBlocks() const;
  bool Contains(QWidget* widget) const;
  int GetFirstIndex() const { return m_firstIndex; }
  int GetLastIndex() const { return m_lastIndex; }
  // The first block's preferred height and the chevron's.
  int MinimumHeight() const;
  bool IsUnfolded() const { return m_unfolded; }
  QToolButton* GetChevron() const { return m_chevron; }
  // The line left of the blocks (a column made with one), else null.
  QFrame* GetSeparator() const { return m_separator; }
  // The same operations under the names the tool matrix calls them by.
  void SetChevronShown(bool shown) { ShowChevron(shown); }
  int FirstIndex() const { return m_firstIndex; }
  int LastIndex() const { return m_lastIndex; }
  void FillTo(int height) { UpdateSpacer(height); }
  int BlockCount() const { return GetBlockCount(); }
  QVBoxLayout* GetBlockLayout() const { return m_layout; }

  void setVisible(bool visible) override;
  QSize sizeHint() const override;
  // The column's height is the matrix's to give, not its blocks' to ask.
  int heightForWidth(int) const override { return -1; }
  bool hasHeightForWidth() const override { return false; }

public Q_SLOTS:
  void OnChevronPressed();

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void Fold();
  // The height blocks may stack to: a stack fits while it stays strictly below.
  int FreeHeight() const;
  int Spacing() const;

  QVBoxLayout* m_layout = nullptr;
  QFrame* m_separator = nullptr;
  QSpacerItem* m_spacer = nullptr;
  QToolButton* m_chevron = nullptr;
  bool m_unfolded = false;
  int m_firstIndex = 0;
  int m_lastIndex = 0;
};
