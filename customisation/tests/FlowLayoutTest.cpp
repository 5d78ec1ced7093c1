// The flow layout of the tool matrix's blocks: columns by width, rows by visible items.
#include "realisation/matrix/CFxFlowLayout.h"

#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

TEST(CFxFlowLayout, ColumnsFollowTheWidthAndHiddenItemsTakeNoCell)
{
  QWidget host;
  auto* layout = new CFxFlowLayout(&host, 1, 1, 1, 24);
  EXPECT_EQ(layout->ColumnCount(100), 0) << "no items, no columns";
  EXPECT_EQ(layout->heightForWidth(100), 0);
  std::vector<QToolButton*> buttons;
  for (int i = 0; i < 5; ++i) {
    buttons.push_back(new QToolButton(&host));
    layout->addWidget(buttons.back());
  }
  // A row of n columns takes 25n + 1 pixels: cells of 24, gaps of 1 and a margin of 1 at each
  // side. So 50 still gives one column and 51 two, and even width 0 keeps one.
  const struct { int width; int columns; } cases[] = { { 26, 1 }, { 50, 1 }, { 51, 2 }, { 0, 1 }, { 76, 3 } };
  for (const auto& c : cases)
    EXPECT_EQ(layout->ColumnCount(c.width), c.columns) << c.width;
  EXPECT_EQ(layout->RowCount(51), 3) << "five items in two columns";
  // Both margins, three rows of 24 and the two gaps between them: 76.
  EXPECT_EQ(layout->heightForWidth(51), 2 + 3 * 24 + 2);

  buttons[4]->hide();
  EXPECT_EQ(layout->RowCount(51), 2) << "a hidden item does not count";
  layout->setGeometry(QRect(0, 0, 51, 200));
  // The second column starts at 1 + 24 + 1 = 26; the third button wraps to the row below.
  EXPECT_EQ(buttons[1]->geometry(), QRect(26, 1, 24, 24));
  EXPECT_EQ(buttons[2]->geometry(), QRect(1, 26, 24, 24));
  for (QToolButton* b : buttons)
    b->hide();
  EXPECT_EQ(layout->heightForWidth(51), 0) << "only hidden items";
  // Qt walks a layout's items until it gets null, so a bad index must not throw.
  EXPECT_EQ(layout->itemAt(9), nullptr);
  EXPECT_EQ(layout->takeAt(-1), nullptr);
}
