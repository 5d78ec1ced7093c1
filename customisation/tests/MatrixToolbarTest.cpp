// The tool matrix: blocks by UID and their matrix indexes, placing once a document is open, the
// block's buttons and group buttons, the small view's columns (fit, overflow, pulling back,
// chevrons) and dropping a tool bar onto the matrix.
#include "RealisationFixture.h"

#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "realisation/CFxCloseButton.h"
#include "realisation/CFxToolBarImpl.h"
#include "realisation/matrix/CFxMatrixToolbar.h"
#include "realisation/matrix/CFxMatrixToolbarWidget.h"
#include "realisation/matrix/CFxToolMatrixColumn.h"

#include <QApplication>
#include <QScopeGuard>
#include <QDockWidget>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// A matrix in a dock of the test frame.
CFxMatrixToolbar* MakeMatrix(TestFrame& frame)
{
  auto* dock = new QDockWidget(QStringLiteral("Tool Matrix"), &frame);
  dock->setObjectName(QStringLiteral("MatrixToolbarWindow"));
  auto* matrix = new CFxMatrixToolbar(dock);
  dock->setWidget(matrix);
  frame.addDockWidget(Qt::LeftDockWidgetArea, dock);
  frame.matrix = matrix;
  return matrix;
}

std::unique_ptr<CFxUIToolbarItemImpl> Item(const QString& uid)
{
  auto item = std::make_unique<CFxUIToolbarItemImpl>(0, uid);
  item->SetName(uid);
  item->SetVisibleInMatrix(true);
  return item;
}

void Settle() { QApplication::processEvents(); }

QStringList Tips(const QList<QAction*>& actions)
{
  QStringList out;
  for (QAction* a : actions)
    out << a->toolTip();
  return out;
}

} // namespace

TEST_F(RealisationTest, BlocksKeepTheirPlaceInTheMatrixAndArePlacedOnceADocumentIsOpen)
{
  CFxMatrixToolbar* matrix = MakeMatrix(*m_frame);
  std::vector<std::unique_ptr<CFxUIToolbarItemImpl>> items;
  for (const char* uid : { "A", "B", "C", "D", "E" })
    items.push_back(Item(QString::fromLatin1(uid)));
  EXPECT_TRUE(matrix->AddToolbar(items[0].get(), 0));
  EXPECT_TRUE(matrix->AddToolbar(items[1].get(), 1));
  EXPECT_TRUE(matrix->AddToolbar(items[2].get(), 2));
  EXPECT_FALSE(matrix->AddToolbar(items[1].get(), 0)) << "a UID has one block";

  // Past the end and negative both append; the index stored is the real one.
  EXPECT_TRUE(matrix->AddToolbar(items[3].get(), 7));
  EXPECT_EQ(items[3]->GetMatrixIndex(), 3);
  EXPECT_TRUE(items[3]->IsInMatrixToolbar());
  EXPECT_TRUE(matrix->AddToolbar(items[4].get(), -1));
  EXPECT_EQ(matrix->IndexOfToolbar(QStringLiteral("E")), 4);
  EXPECT_EQ(matrix->IndexOfToolbar(QStringLiteral("e")), -1) << "UIDs compare exactly";
  EXPECT_EQ(matrix->FindToolbarWidget(QStringLiteral("none")), nullptr);

  // Nothing is placed before the first document.
  CFxMatrixToolbarWidget* a = matrix->FindToolbarWidget(QStringLiteral("A"));
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isHidden());
  m_frame->show();
  matrix->Populate();
  Settle();
  EXPECT_TRUE(a->isVisible());
  EXPECT_GT(a->y() + a->height(), 0);
  const int ay = a->mapTo(matrix, QPoint()).y();
  const int by = matrix->FindToolbarWidget(QStringLiteral("B"))->mapTo(matrix, QPoint()).y();
  EXPECT_LT(ay, by) << "the list shows the blocks in matrix order";

  // Taking one out renumbers with UpdateMatrixIndexes; removing an unknown UID does nothing.
  matrix->RemoveToolbar(QStringLiteral("B"));
  matrix->RemoveToolbar(QStringLiteral("none"));
  EXPECT_FALSE(items[1]->IsInMatrixToolbar());
  matrix->UpdateMatrixIndexes();
  EXPECT_EQ(items[2]->GetMatrixIndex(), 1);
  EXPECT_EQ(items[4]->GetMatrixIndex(), 3);

  // Hiding a block: its tool bar's flags follow.
  matrix->SetToolbarVisible(QStringLiteral("C"), false);
  EXPECT_FALSE(items[2]->IsVisibleInMatrix());
  EXPECT_FALSE(items[2]->IsVisible());
  EXPECT_TRUE(matrix->FindToolbarWidget(QStringLiteral("C"))->isHidden());

  // The last document going leaves the blocks where they are.
  matrix->Depopulate();
  EXPECT_TRUE(a->isVisible());
  // An item deleted while its block stands takes the block with it.
  items[0].reset();
  EXPECT_EQ(matrix->FindToolbarWidget(QStringLiteral("A")), nullptr);
}

TEST_F(RealisationTest, ABlockShowsTheToolbarsButtonsAndFoldsGroupsIntoMenuButtons)
{
  LoadShipped();
  CFxMatrixToolbar* matrix = MakeMatrix(*m_frame);
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  CFxToolBarImpl* standard = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbStandard"));
  ASSERT_TRUE(standard);
  // As the profile says: Standard lives in the matrix, collapsed.
  CFxUIToolbarItemImpl* item = standard->GetItem();
  item->SetInMatrixToolbar(true);
  item->SetExpandedInMatrix(false);
  m_documents->Open();
  matrix->Populate();
  CFxMatrixToolbarWidget* block = matrix->FindToolbarWidget(QStringLiteral("ID_TbStandard"));
  ASSERT_TRUE(block);
  EXPECT_FALSE(block->IsExpanded()) << "the stored collapsed state holds";
  EXPECT_FALSE(item->IsExpandedInMatrix());
  EXPECT_TRUE(standard->isHidden()) << "the block stands for the tool bar";

  // Extended view: every button, with the command's name as tip.
  const auto extended = block->GetButtonWidget()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(extended.size(), 7);
  EXPECT_EQ(extended.at(0)->defaultAction()->toolTip(), QStringLiteral("New"));

  // Small view: New..Print | Undo, Redo | Zoom make three group buttons, each listing its whole
  // group.
  const std::vector<QToolButton*> groups = block->GetGroupButtons();
  ASSERT_EQ(groups.size(), 3u);
  ASSERT_TRUE(groups[0]->menu());
  EXPECT_EQ(Tips(groups[0]->menu()->actions()),
            QStringList({ QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Save"), QStringLiteral("Print") }));
  EXPECT_EQ(groups[0]->popupMode(), QToolButton::MenuButtonPopup);
  // Choosing Save puts it on the face; New stays reachable.
  QAction* save = groups[0]->menu()->actions().at(2);
  m_services.sent.clear();
  save->trigger();
  EXPECT_EQ(groups[0]->defaultAction(), save);
  EXPECT_TRUE(groups[0]->menu()->actions().contains(groups[0]->menu()->actions().at(0)));
  ASSERT_EQ(m_services.sent.size(), 1);
  EXPECT_TRUE(m_services.sent.first().contains(QLatin1String("_QSAVE"))) << m_services.sent.first().toStdString();

  // A header click toggles only when press and release meet.
  QWidget* header = reinterpret_cast<QWidget*>(block->GetHeader());
  auto click = [header](QPoint down, QPoint up) {
    QMouseEvent press(QEvent::MouseButtonPress, down, header->mapToGlobal(down), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, up, header->mapToGlobal(up), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(header, &release);
  };
  click(QPoint(3, 3), QPoint(9, 3));
  EXPECT_FALSE(block->IsExpanded());
  click(QPoint(3, 3), QPoint(3, 3));
  EXPECT_TRUE(block->IsExpanded());
  EXPECT_TRUE(item->IsExpandedInMatrix());

  // Hiding the tool bar hides the block and leaves the tool bar as it was.
  m_ui->ShowToolbar(item, false);
  EXPECT_TRUE(block->isHidden());
  EXPECT_TRUE(standard->isHidden());
}

TEST(CFxToolMatrixColumn, ABlockFitsOnlyStrictlyBelowTheFreeHeight)
{
  CFxToolMatrixColumn column(false);
  EXPECT_EQ(column.GetFirstIndex(), 0);
  EXPECT_EQ(column.GetLastIndex(), 0);
  EXPECT_EQ(column.sizeHint().height(), column.GetChevron()->height()) << "an empty column";
  EXPECT_EQ(column.GetBlock(0), nullptr);

  CFxMatrixToolbarWidget first;
  CFxMatrixToolbarWidget second;
  const int w = 80;
  const int h1 = first.heightForWidth(w);
  const int h2 = second.heightForWidth(w);
  ASSERT_GT(h1, 0);
  column.resize(w, 1000);
  column.InsertBlock(0, &first);
  // spacing 0: the first block, then the candidate; the chevron's 30 and 10 more stay free.
  const int exact = h1 + h2 + 10 + column.GetChevron()->height();
  column.resize(w, exact);
  EXPECT_FALSE(column.Fits(&second, 1, w)) << "ending exactly at the free height does not fit";
  column.resize(w, exact + 1);
  EXPECT_TRUE(column.Fits(&second, 1, w));

  // A hidden block takes no height but keeps its position.
  first.hide();
  column.resize(w, h2 + 10 + column.GetChevron()->height() + 1);
  EXPECT_TRUE(column.Fits(&second, 1, w));
  first.show();
  EXPECT_FALSE(column.Fits(&second, 1, w));
  column.RemoveAllBlocks();
  EXPECT_TRUE(column.IsEmpty());
  EXPECT_EQ(first.parent(), nullptr);
}

// A block inserted before others tells the matrix when the last one no longer fits; hiding the
// chevron or the column folds the column (the separator follows the column).
TEST(CFxToolMatrixColumn, AnInsertTellsOfOverflowAndHidingTheChevronOrTheColumnFoldsIt)
{
  CFxToolMatrixColumn column(true);
  CFxMatrixToolbarWidget a, b, c;
  const int w = 80;
  column.setMinimumWidth(w);
  const int h = a.heightForWidth(w);
  ASSERT_GT(h, 0);
  const int chevron = column.GetChevron()->height();
  // Room for two blocks and half of a third.
  column.resize(w, 2 * h + 10 + chevron + h / 2);
  bool overflow = true;
  column.InsertBlock(0, &a, &overflow);
  EXPECT_FALSE(overflow);
  column.InsertBlock(1, &b, &overflow);
  EXPECT_FALSE(overflow);
  column.InsertBlock(0, &c, &overflow);
  EXPECT_TRUE(overflow) << "the last block no longer fits";
  EXPECT_EQ(column.GetBlock(0), &c);
  EXPECT_EQ(column.GetBlock(2), &b);
  EXPECT_EQ(column.GetBlock(3), nullptr);
  EXPECT_TRUE(column.Contains(&a));
  column.RemoveBlock(&c);
  EXPECT_EQ(c.parent(), nullptr);
  EXPECT_FALSE(column.Contains(&c));
  EXPECT_EQ(column.GetBlockCount(), 2);
  EXPECT_EQ(column.heightForWidth(w), -1);
  EXPECT_EQ(column.MinimumHeight(), a.sizeHint().height() + chevron);
  EXPECT_EQ(column.sizeHint().height(), column.MinimumHeight());

  // Without a matrix the chevron only turns; hiding it folds the column.
  column.ShowChevron(true);
  EXPECT_FALSE(column.GetChevron()->isHidden());
  column.OnChevronPressed();
  EXPECT_TRUE(column.IsUnfolded());
  column.ShowChevron(false);
  EXPECT_TRUE(column.GetChevron()->isHidden());
  EXPECT_FALSE(column.IsUnfolded());

  column.ShowChevron(true);
  column.OnChevronPressed();
  column.show();
  ASSERT_NE(column.GetSeparator(), nullptr);
  EXPECT_TRUE(column.GetSeparator()->isVisible());
  column.hide();
  EXPECT_FALSE(column.IsUnfolded()) << "a hidden column is folded";
  EXPECT_TRUE(column.GetSeparator()->isHidden());
  column.RemoveAllBlocks();
}

TEST_F(RealisationTest, TheSmallViewPoursBlocksIntoColumnsAndTheChevronsOpenThem)
{
  // Six tool bars of two buttons each, over the shipped definitions.
  LoadShipped();
  CFxUIGroupImpl* group = m_ui->FindGroupById(QStringLiteral("VEXIL"));
  ASSERT_TRUE(group);
  std::vector<std::unique_ptr<CFxUIToolbarItemImpl>> items;
  for (int i = 0; i < 6; ++i) {
    items.push_back(Item(QStringLiteral("T%1").arg(i)));
    items.back()->SetGroup(group);
    for (const char* id : { "ID_LINE", "ID_CIRCLE" }) {
      auto* button = new CFxUIToolbarItemImpl(0);
      items.back()->GetItems().Add(button);
      button->SetDefinition(group->GetDefinitions().FindById(QString::fromLatin1(id)));
    }
  }
  // A floating matrix: its columns stand side by side in it.
  auto matrix = std::make_unique<CFxMatrixToolbar>();
  m_frame->matrix = matrix.get();
  const auto forget = qScopeGuard([this] { m_frame->matrix = nullptr; });
  for (auto& item : items)
    matrix->AddToolbar(item.get(), -1);
  matrix->resize(400, 600);
  matrix->show();
  matrix->toggleSmallView();
  ASSERT_TRUE(matrix->IsSmallView());
  Settle();
  const int blockHeight = matrix->GetBlocks().front()->heightForWidth(matrix->ColumnWidth());
  ASSERT_GT(blockHeight, 0);
  const int chrome = matrix->height() - matrix->GetColumns().front()->height();
  // Room for two blocks a column: 2 blocks + 10 + the chevron, with half a block to spare.
  const int columnHeight = 2 * blockHeight + 10 + 30 + blockHeight / 2;
  matrix->resize(400, columnHeight + chrome);
  Settle();
  ASSERT_EQ(matrix->GetColumns().front()->height(), columnHeight);
  matrix->Populate();
  Settle();
  const auto& columns = matrix->GetColumns();
  ASSERT_EQ(columns.size(), 3u) << "six blocks, two a column";
  EXPECT_EQ(columns[0]->GetBlockCount(), 2);
  EXPECT_EQ(columns[2]->GetBlockCount(), 2);
  EXPECT_FALSE(columns[0]->GetChevron()->isHidden()) << "a column with a next one shows its chevron";
  EXPECT_TRUE(columns[2]->GetChevron()->isHidden());
  EXPECT_TRUE(columns[1]->isHidden()) << "later columns wait for their chevron";
  EXPECT_EQ(columns[1]->GetFirstIndex(), 2);
  EXPECT_EQ(columns[1]->GetLastIndex(), 3);

  // The chevrons open the next column; closing one closes every later one.
  columns[0]->OnChevronPressed();
  EXPECT_TRUE(columns[0]->IsUnfolded());
  EXPECT_FALSE(columns[1]->isHidden());
  columns[1]->OnChevronPressed();
  EXPECT_FALSE(columns[2]->isHidden());
  columns[0]->OnChevronPressed();
  EXPECT_TRUE(columns[1]->isHidden());
  EXPECT_TRUE(columns[2]->isHidden());
  EXPECT_FALSE(columns[1]->IsUnfolded()) << "a hidden column is folded";

  // A taller matrix pulls blocks back and drops the emptied columns.
  matrix->resize(400, 7 * blockHeight + 40 + chrome);
  Settle();
  ASSERT_EQ(matrix->GetColumns().size(), 1u);
  EXPECT_EQ(matrix->GetColumns().front()->GetBlockCount(), 6);
  // A shorter one pushes the last blocks on, but never the only block of a column: as short as
  // the matrix goes, no block fits under another.
  matrix->resize(400, chrome + 1);
  Settle();
  const int shortest = matrix->GetColumns().front()->height();
  ASSERT_GE(2 * blockHeight, shortest - 40) << "the test wants a column too short for two blocks";
  EXPECT_EQ(matrix->GetColumns().size(), 6u);
  for (CFxToolMatrixColumn* column : matrix->GetColumns())
    EXPECT_EQ(column->GetBlockCount(), 1);
}

namespace {
// Counts the parent changes of the widgets it watches.
struct ParentChanges : QObject
{
  bool eventFilter(QObject* watched, QEvent* e) override
  {
    if (e->type() == QEvent::ParentChange)
      ++counts[watched];
    return false;
  }
  std::map<QObject*, int> counts;
};

// The UIDs of the blocks of each column, column by column.
std::vector<QStringList> ColumnContents(const CFxMatrixToolbar& matrix)
{
  std::vector<QStringList> out;
  for (CFxToolMatrixColumn* column : matrix.GetColumns()) {
    out.emplace_back();
    for (int i = 0; i < column->GetBlockCount(); ++i)
      out.back() << column->GetBlock(i)->objectName();
  }
  return out;
}
} // namespace

// Tool bars of one to four groups give blocks of different heights. Shrinking a tall matrix in
// one step pours the blocks into columns just as a matrix placed at the short height does, and
// moves each block at most once (the reflow must not walk every block through every column);
// a block whose buttons change is measured again.
TEST_F(RealisationTest, OneLongShrinkPoursTheBlocksAsAFreshMatrixDoesAndMovesEachOnce)
{
  LoadShipped();
  CFxUIGroupImpl* group = m_ui->FindGroupById(QStringLiteral("VEXIL"));
  ASSERT_TRUE(group);
  CFxUIItemDefinitionImpl* line = group->GetDefinitions().FindById(QStringLiteral("ID_LINE"));
  ASSERT_TRUE(line);
  std::vector<std::unique_ptr<CFxUIToolbarItemImpl>> items;
  const auto addGroup = [&](CFxUIToolbarItemImpl& item) {
    if (item.GetItems().GetCount() > 0)
      item.GetItems().Add(new CFxUIToolbarItemImpl(0));
    auto* button = new CFxUIToolbarItemImpl(0);
    item.GetItems().Add(button);
    button->SetDefinition(line);
  };
  for (int i = 0; i < 14; ++i) {
    items.push_back(Item(QStringLiteral("T%1").arg(i)));
    items.back()->SetGroup(group);
    for (int g = 0; g <= (i * 7) % 4; ++g)
      addGroup(*items.back());
  }
  const auto makeMatrix = [&](int height) {
    auto matrix = std::make_unique<CFxMatrixToolbar>();
    m_frame->matrix = matrix.get();
    for (auto& item : items)
      matrix->AddToolbar(item.get(), -1);
    matrix->resize(400, height);
    matrix->show();
    matrix->toggleSmallView();
    Settle();
    return matrix;
  };
  const auto forget = qScopeGuard([this] { m_frame->matrix = nullptr; });
  const int shortHeight = 260;

  std::vector<QStringList> shrunk;
  {
    auto matrix = makeMatrix(4000);
    matrix->Populate();
    Settle();
    ASSERT_EQ(matrix->GetColumns().size(), 1u) << "all blocks in one tall column";
    ParentChanges changes;
    for (CFxMatrixToolbarWidget* block : matrix->GetBlocks())
      block->installEventFilter(&changes);
    matrix->resize(400, shortHeight);
    Settle();
    shrunk = ColumnContents(*matrix);
    ASSERT_GE(shrunk.size(), 4u) << "the short matrix needs several columns";
    for (const auto& [block, n] : changes.counts)
      EXPECT_LE(n, 1) << block->objectName().toStdString() << " moved more than once";

    // Two more groups on the first block's tool bar: it is measured again, taller.
    CFxMatrixToolbarWidget* first = matrix->GetBlocks().front();
    const int width = matrix->ColumnWidth();
    const int before = first->heightForWidth(width);
    for (int g = 0; g < 4; ++g)
      addGroup(*items.front());
    first->syncToolbar();
    Settle();
    EXPECT_GT(first->heightForWidth(width), before);
    for (int g = 0; g < 8; ++g) {
      CFxUIToolbarItemCollectionImpl& buttons = items.front()->GetItems();
      std::unique_ptr<CFxUIToolbarItemImpl> last(buttons.ItemAt(buttons.GetCount() - 1));
      ASSERT_TRUE(buttons.Remove(last.get()));
    }
    first->syncToolbar();
    Settle();
    EXPECT_EQ(first->heightForWidth(width), before);
  }
  auto fresh = makeMatrix(shortHeight);
  fresh->Populate();
  Settle();
  EXPECT_EQ(ColumnContents(*fresh), shrunk);
}

// The shipped customisation in a shown window with a drawing open and a tool matrix, the Modify
// tool bar shown in the matrix.
class MatrixModifyTest : public RealisationTest
{
protected:
  void ShowModifyInMatrix(CFxMatrixToolbar*& matrix, CFxUIToolbarItemImpl*& modify)
  {
    LoadShipped();
    matrix = MakeMatrix(*m_frame);
    ASSERT_TRUE(m_ui->CreateAllToolbars());
    m_frame->resize(800, 600);
    m_frame->show();
    m_documents->Open();
    matrix->Populate();
    modify = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbModify"))->GetItem();
    modify->SetInMatrixToolbar(true);
    m_ui->ShowToolbar(modify, true);
    Settle();
  }
};

TEST_F(MatrixModifyTest, AFloatingToolbarDroppedOnTheMatrixBecomesABlockBeforeTheNearestOne)
{
  CFxMatrixToolbar* matrix = nullptr;
  CFxUIToolbarItemImpl* modify = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowModifyInMatrix(matrix, modify));
  CFxMatrixToolbarWidget* first = matrix->FindToolbarWidget(QStringLiteral("ID_TbModify"));
  ASSERT_TRUE(first && first->isVisible());

  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  const QPoint far = m_frame->mapToGlobal(QPoint(700, 500));
  EXPECT_FALSE(matrix->IsPointOver(far));
  EXPECT_FALSE(matrix->DropToolbar(far, draw)) << "a drop beside the matrix is refused";
  // Over the upper half of the block: the tool bar lands before it.
  const QPoint upper = first->mapToGlobal(QPoint(first->width() / 2, 2));
  EXPECT_TRUE(matrix->IsPointOver(upper));
  EXPECT_TRUE(matrix->DragOver(upper, draw));
  EXPECT_FALSE(matrix->GetDropIndicator()->isHidden());
  EXPECT_TRUE(matrix->DropToolbar(upper, draw));
  EXPECT_TRUE(matrix->GetDropIndicator()->isHidden());
  EXPECT_EQ(matrix->IndexOfToolbar(QStringLiteral("ID_TbDraw")), 0);
  EXPECT_EQ(modify->GetMatrixIndex(), 1);
  EXPECT_TRUE(draw->GetItem()->IsInMatrixToolbar());
  EXPECT_TRUE(draw->isHidden());
  Settle();
  EXPECT_TRUE(matrix->FindToolbarWidget(QStringLiteral("ID_TbDraw"))->isVisible());
}

TEST_F(RealisationTest, TheCloseButtonShowsOnAFloatingToolbarAndReactsInItsTopSquareOnly)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  CFxToolBarImpl* zoom = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom"));
  ASSERT_TRUE(zoom && zoom->GetCloseButton());
  CFxCloseButton* close = zoom->GetCloseButton();
  EXPECT_EQ(close->sizeHint(), QSize(CFxUIImpl::GetToolbarIconSize().height() / 2, CFxUIImpl::GetToolbarIconSize().height()));
  m_frame->show();
  zoom->setWindowFlags(Qt::Tool);
  zoom->setVisible(true);
  EXPECT_TRUE(close->isVisibleTo(zoom)) << "a floating tool bar carries the close button";
  int clicks = 0;
  QObject::connect(close, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  auto click = [close](QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, close->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(close, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, close->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(close, &release);
  };
  click(QPoint(1, close->height() - 2));
  EXPECT_EQ(clicks, 0) << "the lower half does nothing";
  click(QPoint(1, 1));
  EXPECT_EQ(clicks, 1);
}

// The customisation reaches matrix tool bars only while the matrix can be seen: its dock shown
// and on top of its tab group, or documents in frames of their own.
TEST_F(RealisationTest, TheMatrixCountsAsShownOnlyWhileItsDockIsShownAndOnTop)
{
  CFxMatrixToolbar* matrix = MakeMatrix(*m_frame);
  m_frame->show();
  Settle();
  QWidget* dock = matrix->parentWidget();
  struct Case { bool dockShown; bool onTop; bool shown; };
  for (const Case& c : { Case{ true, true, true }, Case{ true, false, false }, Case{ false, true, false } }) {
    SCOPED_TRACE(testing::Message() << c.dockShown << c.onTop);
    dock->setVisible(c.dockShown);
    m_frame->dockOnTop = c.onTop;
    EXPECT_EQ(matrix->IsShown(), c.shown);
  }
  m_frame->dockOnTop = true;
}

// The header toggles the block only for a click that did not move; a block is torn out of the
// matrix as a floating tool bar only once the mouse went farther than the start-drag distance.
TEST_F(MatrixModifyTest, AHeaderClickTogglesAndOnlyALongEnoughDragTearsTheBlockOff)
{
  CFxMatrixToolbar* matrix = nullptr;
  CFxUIToolbarItemImpl* modify = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowModifyInMatrix(matrix, modify));
  CFxMatrixToolbarWidget* block = matrix->FindToolbarWidget(QStringLiteral("ID_TbModify"));
  ASSERT_TRUE(block && block->isVisible());
  ASSERT_TRUE(block->IsExpanded());

  auto mouse = [](QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  CFxMatrixToolbarWidgetHeader* header = block->GetHeader();
  struct Click { QPoint releaseOffset; bool toggles; };
  for (const Click& c : { Click{ QPoint(0, 0), true }, Click{ QPoint(3, 0), false } }) {
    SCOPED_TRACE(c.releaseOffset.x());
    const bool before = block->IsExpanded();
    mouse(header, QEvent::MouseButtonPress, QPoint(4, 4));
    mouse(header, QEvent::MouseButtonRelease, QPoint(4, 4) + c.releaseOffset);
    EXPECT_EQ(block->IsExpanded(), c.toggles ? !before : before);
    EXPECT_EQ(modify->IsExpandedInMatrix(), block->IsExpanded());
  }

  const int far = QApplication::startDragDistance() + 1;
  mouse(block, QEvent::MouseButtonPress, QPoint(4, 4));
  mouse(block, QEvent::MouseMove, QPoint(4 + far - 1, 4));
  EXPECT_TRUE(matrix->HasToolbar(QStringLiteral("ID_TbModify"))) << "a short move tears nothing off";
  mouse(block, QEvent::MouseMove, QPoint(4 + far, 4));
  EXPECT_FALSE(matrix->HasToolbar(QStringLiteral("ID_TbModify")));
  EXPECT_FALSE(modify->IsInMatrixToolbar());
  CFxToolBarImpl* bar = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbModify"));
  EXPECT_TRUE(bar->isWindow() && !bar->isHidden());
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(bar->mapToGlobal(QPoint(2, 2))), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &up);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A tabbed matrix keeps the extended view and hides its toggle; leaving the tab group brings
// back the view last chosen with the toggle (the extended one until the toggle is used).
TEST_F(RealisationTest, ATabbedMatrixStaysExtendedAndGetsTheChosenViewBackAfterwards)
{
  auto matrix = std::make_unique<CFxMatrixToolbar>();
  m_frame->matrix = matrix.get();
  const auto forget = qScopeGuard([this] { m_frame->matrix = nullptr; });
  auto item = Item(QStringLiteral("T"));
  matrix->AddToolbar(item.get(), -1);
  matrix->resize(300, 400);
  matrix->show();
  ASSERT_FALSE(matrix->IsSmallView());
  matrix->onDockWidgetTabified(true);
  matrix->onDockWidgetTabified(false);
  EXPECT_FALSE(matrix->IsSmallView()) << "nothing chosen yet: the extended view";

  matrix->toggleSmallView();
  ASSERT_TRUE(matrix->IsSmallView());
  matrix->onDockWidgetTabified(true);
  EXPECT_FALSE(matrix->IsSmallView());
  EXPECT_TRUE(matrix->GetToggleButton()->isHidden());
  matrix->setSmallView(true);
  EXPECT_FALSE(matrix->IsSmallView()) << "the small view cannot be switched on while tabbed";
  matrix->onDockWidgetTabified(false);
  EXPECT_FALSE(matrix->GetToggleButton()->isHidden());
  EXPECT_TRUE(matrix->IsSmallView()) << "the small view chosen before comes back";
  EXPECT_EQ(matrix->FindToolbarWidget(QStringLiteral("T")), matrix->GetBlocks().front());
}
