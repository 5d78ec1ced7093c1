/*
 * Builds one tool bar's buttons twice, as a full flow of buttons and as a flow of group buttons
 * with menus, and shows whichever set fits the current view. The customisation item is the source
 * of everything: a sync throws all buttons away and reads them again from the item, while
 * collapsing writes the new state back to it. Heights are cached per width, so whatever changes
 * buttons, view or sizes must also forget them. Mouse input splits in two: a click on the header
 * toggles the block, while a drag past the start distance hands the tool bar back to the main
 * window as a floating one.
 */
#include "CFxMatrixToolbarWidget.h"

#include "CFxFlowLayout.h"
#include "CFxMatrixToolbar.h"
#include "CFxUIImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "realisation/CFxFlyoutToolButton.h"
#include "realisation/CFxToolBarImpl.h"

#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
CFxMainFrame* MainFrame() { return CFxMatrixToolbar::MainFrame(); }
CFxUIImpl* Manager() { return CFxMatrixToolbar::Manager(); }

// Finds the real tool bar by object name among the direct children of the main window. Null is a
// normal answer: there may be no main window, no item, or no tool bar made for the item yet. An
// empty name is refused first, since a lookup without a name could return an unrelated tool bar.
CFxToolBarImpl* RealisedToolbarOf(const CFxUIToolbarItemImpl* item)
{
  CFxMainFrame* frame = MainFrame();
  QWidget* window = frame ? frame->GetMainWindow() : nullptr;
  if (!window || !item || item->GetObjectName().isEmpty())
    return nullptr;
  return window->findChild<CFxToolBarImpl*>(item->GetObjectName(), Qt::FindDirectChildrenOnly);
}

// Copies the Window colour into the Base role for each colour group, so that a button drawn with
// Base blends into the block's background.
void BaseFromWindow(QWidget* w)
{
  QPalette p = w->palette();
  for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
    p.setColor(g, QPalette::Base, p.color(g, QPalette::Window));
  w->setPalette(p);
}

// The block's own layout: whatever makes it lay out again (a child shown or hidden, a child's
// size hint changed, an item added) also makes the block measure its height again.
class BlockLayout : public QVBoxLayout
{
public:
  explicit BlockLayout(CFxMatrixToolbarWidget* block) : QVBoxLayout(block), m_block(block) {}
  // The cached heights go first, so that a measurement following the invalidation cannot return a
  // height from the old layout.
  void invalidate() override
  {
    m_block->ForgetHeight();
    QVBoxLayout::invalidate();
  }

private:
  CFxMatrixToolbarWidget* m_block;
};
} // namespace

// The order at the end matters: both flow layouts must exist before setSmallView invalidates them,
// and the toggle comes last because it turns the initial collapsed flag into the expanded default.
// No item is set yet, so that toggle stores nothing.
CFxMatrixToolbarWidget::CFxMatrixToolbarWidget(QWidget* parent) : QWidget(parent)
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("CFxMatrixToolbarWidget"));
  resize(161, 132);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setAutoFillBackground(true);
  setWindowTitle(QCoreApplication::translate("CFxMatrixToolbarWidget", "CFxMatrixToolbarTreeWidget"));
  auto* column = new BlockLayout(this);
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);

  m_frame = new QFrame(this);
  m_frame->setObjectName(QStringLiteral("frame"));
  // The Maximum policy keeps the header at its hinted height; spare height goes to the parts below
  // it.
  m_frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  m_frame->setFrameShape(QFrame::StyledPanel);
  m_frame->setFrameShadow(QFrame::Plain);
  auto* headerRow = new QHBoxLayout(m_frame);
  headerRow->setObjectName(QStringLiteral("horizontalLayout_2"));
  headerRow->setSpacing(6);
  headerRow->setContentsMargins(1, 0, 1, 0);
  m_header = new CFxMatrixToolbarWidgetHeader(m_frame);
  m_header->setObjectName(QStringLiteral("textFrame"));
  m_header->setFrameShape(QFrame::NoFrame);
  m_header->setFrameShadow(QFrame::Raised);
  auto* nameRow = new QHBoxLayout(m_header);
  nameRow->setObjectName(QStringLiteral("horizontalLayout"));
  nameRow->setSpacing(6);
  nameRow->setContentsMargins(0, 0, 0, 0);
  m_name = new QLabel(m_header);
  m_name->setObjectName(QStringLiteral("name"));
  QFont bold = m_name->font();
  bold.setBold(true);
  m_name->setFont(bold);
  // Placeholder text, replaced by the tool bar's name at the first sync with an item.
  m_name->setText(QCoreApplication::translate("CFxMatrixToolbarWidget", "TextLabel"));
  nameRow->addWidget(m_name);
  nameRow->addItem(new QSpacerItem(27, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
  headerRow->addWidget(m_header);
  m_collapse = new QToolButton(m_frame);
  m_collapse->setObjectName(QStringLiteral("toolButton"));
  m_collapse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_collapse->setMaximumSize(18, 18);
  m_collapse->setAutoRaise(true);
  m_collapse->setArrowType(Qt::UpArrow);
  headerRow->addWidget(m_collapse);
  column->addWidget(m_frame);

  m_buttonWidget = new QWidget(this);
  m_buttonWidget->setObjectName(QStringLiteral("buttonWidget"));
  column->addWidget(m_buttonWidget);
  m_separator = new QWidget(this);
  m_separator->setObjectName(QStringLiteral("separator"));
  auto* grid = new QGridLayout(m_separator);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setSpacing(0);
  grid->setContentsMargins(1, 0, 1, 0);
  auto* line = new QFrame(m_separator);
  line->setObjectName(QStringLiteral("frame_2"));
  line->setEnabled(false);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Raised);
  line->setLineWidth(1);
  grid->addWidget(line, 0, 0);
  column->addWidget(m_separator);
  m_groupButtonWidget = new QWidget(this);
  m_groupButtonWidget->setObjectName(QStringLiteral("groupButtonWidget"));
  column->addWidget(m_groupButtonWidget);

  // The gap passed to the group layout is derived from the separator's own height plus the base
  // gap on both sides: a separator hint of 3 with a base of 1 gives 3 + 2 * 1 = 5.
  m_groupRowGap = m_separator->sizeHint().height() + 2 * m_groupRowGapBase;
  m_buttonLayout = new CFxFlowLayout(m_buttonWidget, 1, 1, 1, -1);
  m_groupLayout = new CFxFlowLayout(m_groupButtonWidget, 1, 1, m_groupRowGap, -1);
  setSmallView(false);
  toggleToolbar();
  connect(m_collapse, &QToolButton::clicked, this, qOverload<>(&CFxMatrixToolbarWidget::toggleToolbar));
  connect(m_header, &CFxMatrixToolbarWidgetHeader::signal_HeaderPressed, this,
          qOverload<>(&CFxMatrixToolbarWidget::toggleToolbar));
}

CFxMatrixToolbarWidget::~CFxMatrixToolbarWidget() { ClearButtons(); }

// With an item its stored flag decides, whatever the widget shows at the moment. Without one,
// isHidden() looks at the block itself, so a block inside a hidden parent still counts as visible.
bool CFxMatrixToolbarWidget::IsRecordVisible() const
{
  return m_item ? m_item->IsVisibleInMatrix() : !isHidden();
}

int CFxMatrixToolbarWidget::GetRecordIndex() const { return m_item ? m_item->GetMatrixIndex() : 0; }

void CFxMatrixToolbarWidget::SetToolbar(CFxUIToolbarItemImpl* item)
{
  m_item = item;
  // The unique connection lets SetToolbar run again for the same tool bar without the icon size
  // being handled twice per change.
  if (CFxToolBarImpl* bar = RealisedToolbarOf(item))
    connect(bar, &QToolBar::iconSizeChanged, this, &CFxMatrixToolbarWidget::OnIconSizeChanged, Qt::UniqueConnection);
  syncToolbar();
  // The toggle only runs on a difference. An item stored as collapsed meets an expanded block, so
  // one toggle hides the buttons and writes the same collapsed state back.
  if (m_item && m_item->IsExpandedInMatrix() != m_expanded)
    toggleToolbar();
}

// Only the pointer and the buttons go; the name label and the object name keep what the last sync
// gave them.
void CFxMatrixToolbarWidget::ForgetToolbar()
{
  m_item = nullptr;
  ClearButtons();
}

// The icon size is set before measuring because the size hint depends on it.
void CFxMatrixToolbarWidget::SetupButton(QToolButton* button, bool groupCandidate)
{
  if (!button)
    return;
  button->setAutoRaise(true);
  button->setIconSize(CFxUIImpl::GetToolbarIconSize());
  // A group button gets its menu only after its size has been fixed here. Measuring it in menu
  // button mode reserves the room for the arrow, and the previous mode is then put back.
  if (groupCandidate) {
    const QToolButton::ToolButtonPopupMode before = button->popupMode();
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setFixedSize(button->sizeHint());
    button->setPopupMode(before);
  } else {
    button->setFixedSize(button->sizeHint());
  }
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  BaseFromWindow(button);
}

// Buttons are deleted before the actions they show. Carriers sit in no layout and need their own
// loop. A block without buttons passes through unharmed, so this can be called repeatedly.
void CFxMatrixToolbarWidget::ClearButtons()
{
  for (CFxFlowLayout* layout : { m_buttonLayout, m_groupLayout })
    while (QLayoutItem* entry = layout ? layout->takeAt(0) : nullptr) {
      // A layout entry does not own its widget, so both have to be deleted.
      delete entry->widget();
      delete entry;
    }
  for (QWidget* carrier : m_carriers)
    delete carrier;
  m_carriers.clear();
  // The actions are children of the block and can also be deleted elsewhere; the guarded pointer
  // is then null and the delete does nothing.
  for (const QPointer<QAction>& action : m_ownActions)
    delete action.data();
  m_ownActions.clear();
  ForgetHeight();
}

int CFxMatrixToolbarWidget::heightForWidth(int width) const
{
  // The cells follow the icon size, the style, the font and the matrix's view. Two widths are
  // kept: the columns measure their blocks at the column width and lay them out beside the
  // separator line.
  const QSize cell = m_buttonLayout->CellSize();
  // A changed cell size makes both stored heights wrong, whatever their widths.
  if (cell != m_heightCell) {
    ForgetHeight();
    m_heightCell = cell;
  }
  for (const MeasuredHeight& m : m_heights)
    if (m.width == width)
      return m.height;
  // The newest measurement takes the first slot and pushes the previous one to the second. After
  // widths 120 and 110 the slots hold 110 and 120; asking for 100 then drops 120. A hit does not
  // change the order.
  m_heights[1] = m_heights[0];
  m_heights[0] = MeasuredHeight{ width, QWidget::heightForWidth(width) };
  return m_heights[0].height;
}

// Walks the layout and not the child widgets, so the hidden carriers are left out.
std::vector<QToolButton*> CFxMatrixToolbarWidget::GetGroupButtons() const
{
  std::vector<QToolButton*> out;
  for (int i = 0; i < m_groupLayout->count(); ++i)
    if (auto* button = qobject_cast<QToolButton*>(m_groupLayout->itemAt(i)->widget()))
      out.push_back(button);
  return out;
}

// Rebuilds both button sets from the item; without an item the block just ends up empty. For the
// entries A, B, separator, C the extended set holds A, B and C, while the small set holds a button
// A with the menu A, B and a button C with the menu C.
void CFxMatrixToolbarWidget::syncToolbar()
{
  ClearButtons();
  if (!m_item)
    return;
  m_name->setText(m_item->GetName());
  setObjectName(m_item->GetUID());
  const bool large = CFxUIImpl::UsesLargeButtons();
  CFxUIImpl* manager = Manager();
  QToolButton* group = nullptr;
  CFxUIToolbarItemCollectionImpl& buttons = m_item->GetItems();
  for (int i = 0; i < buttons.GetCount(); ++i) {
    CFxUIToolbarItemImpl* entry = buttons.ItemAt(i);
    if (!entry)
      continue;
    QToolButton* small = nullptr;
    QToolButton* extended = nullptr;
    if (entry->GetType() == CFxUIToolbarItemImpl::Button) {
      if (entry->IsSeparator()) {
        // A separator makes no widget; it only closes the group, so the next button starts a new
        // one. Several in a row have the same effect as one.
        group = nullptr;
        continue;
      }
      QAction* action = entry->UpdateAction(large);
      if (!action && entry->GetDefinition()) {
        // The tool bar is not realised: the block runs the definition through its own action.
        action = entry->GetDefinition()->CreateControl(large);
        if (action) {
          // Parented to the block and also listed, so that the next sync deletes it instead of
          // collecting one more action each time.
          action->setParent(this);
          m_ownActions.emplace_back(action);
        }
      }
      if (!action)
        continue;
      // Each entry needs two buttons because a widget can sit in only one of the two layouts. Both
      // share the same action, so its state shows alike in both views.
      small = new QToolButton;
      small->setDefaultAction(action);
      extended = new QToolButton;
      extended->setDefaultAction(action);
    } else if (entry->GetType() == CFxUIToolbarItemImpl::Flyout && manager) {
      small = new CFxFlyoutToolButton(manager, entry, large, nullptr);
      extended = new CFxFlyoutToolButton(manager, entry, large, nullptr);
    } else {
      continue;
    }
    SetupButton(small, true);
    SetupButton(extended, false);
    m_buttonLayout->addWidget(extended);
    if (group) {
      // A member of an open group: its action goes into the group button's menu; the button
      // itself only carries it.
      small->setParent(m_groupButtonWidget);
      small->hide();
      m_carriers.push_back(small);
      QAction* action = small->defaultAction();
      // An entry without a default action stays a carrier but adds nothing to the menu.
      if (!action)
        continue;
      // A group whose first button has no action of its own takes the first enabled one among its
      // later members as its face.
      if (!group->defaultAction() && action->isEnabled())
        group->setDefaultAction(action);
      group->menu()->addAction(action);
    } else {
      m_groupLayout->addWidget(small);
      group = small;
      auto* menu = new CFxMenu(group);
      group->setMenu(menu);
      group->setPopupMode(QToolButton::MenuButtonPopup);
      // The menu lists every command of the group, the one on the face too, so that each stays
      // reachable after another was chosen.
      if (QAction* first = group->defaultAction())
        menu->addAction(first);
      connect(menu, &QMenu::triggered, this, &CFxMatrixToolbarWidget::changeIcon);
    }
  }
  ForgetHeight();
  updateGeometry();
}

// Flips the collapsed state and stores it in the item, if there is one, so that it outlives the
// block.
void CFxMatrixToolbarWidget::toggleToolbar()
{
  if (m_expanded) {
    m_buttonWidget->hide();
    m_collapse->setArrowType(Qt::DownArrow);
  } else {
    m_buttonWidget->show();
    m_collapse->setArrowType(Qt::UpArrow);
  }
  m_expanded = !m_expanded;
  if (m_item)
    m_item->SetExpandedInMatrix(m_expanded);
  ForgetHeight();
  updateGeometry();
}

// Asking for the state the block already has changes nothing, neither the widgets nor the item.
void CFxMatrixToolbarWidget::expandToolbar(bool expand)
{
  if (m_expanded != expand)
    toggleToolbar();
}

// The small view hides the full buttons without touching the expanded flag, so going back to the
// extended view restores a collapsed block as collapsed.
void CFxMatrixToolbarWidget::setSmallView(bool smallView)
{
  m_buttonLayout->invalidate();
  m_groupLayout->invalidate();
  if (smallView) {
    m_frame->hide();
    m_buttonWidget->hide();
    m_separator->show();
    m_groupButtonWidget->show();
  } else {
    m_frame->show();
    m_buttonWidget->setVisible(m_expanded);
    m_separator->hide();
    m_groupButtonWidget->hide();
  }
  ForgetHeight();
  updateGeometry();
}

// Puts the chosen command on the face of its group button. The button is found through sender(),
// as the parent of the menu that fired, so a direct call does nothing. A disabled action leaves
// the face as it was.
void CFxMatrixToolbarWidget::changeIcon(QAction* action)
{
  auto* menu = qobject_cast<QMenu*>(sender());
  auto* button = menu ? qobject_cast<QToolButton*>(menu->parent()) : nullptr;
  if (button && action && action->isEnabled())
    button->setDefaultAction(action);
}

// Resizes the existing buttons in place instead of syncing, so the commands chosen as group faces
// survive. The search covers direct children, which includes the hidden carriers; a button with a
// menu gets the size with room for the arrow.
void CFxMatrixToolbarWidget::OnIconSizeChanged()
{
  const QSize icon = CFxUIImpl::GetToolbarIconSize();
  const QSize plain = CFxFlowLayout::ToolButtonSize(QToolButton::DelayedPopup);
  const QSize menuButton = CFxFlowLayout::ToolButtonSize(QToolButton::MenuButtonPopup);
  for (QToolButton* button : m_buttonWidget->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    button->setFixedSize(plain);
    button->setIconSize(icon);
  }
  for (QToolButton* button : m_groupButtonWidget->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    button->setFixedSize(button->menu() ? menuButton : plain);
    button->setIconSize(icon);
  }
  ForgetHeight();
  updateGeometry();
}

// Status tips of the buttons go to the main frame's status bar; without one the event is marked as
// not accepted. The base class sees the event in either case.
bool CFxMatrixToolbarWidget::event(QEvent* e)
{
  if (e->type() == QEvent::StatusTip) {
    CFxMainFrame* frame = MainFrame();
    if (CFxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr)
      bar->SetText(CFxString(static_cast<QStatusTipEvent*>(e)->tip()), true);
    else
      e->ignore();
  }
  return QWidget::event(e);
}

void CFxMatrixToolbarWidget::mousePressEvent(QMouseEvent* e)
{
  if (e->button() == Qt::LeftButton) {
    const QPoint global = e->globalPosition().toPoint();
    // Kept in the parent's coordinates, as are the later move positions it is compared with. A
    // null point stands for no press.
    m_pressPoint = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
    e->accept();
    return;
  }
  QWidget::mousePressEvent(e);
}

void CFxMatrixToolbarWidget::mouseReleaseEvent(QMouseEvent* e)
{
  if (e->button() == Qt::LeftButton && !m_pressPoint.isNull()) {
    m_pressPoint = QPoint();
    e->accept();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void CFxMatrixToolbarWidget::mouseMoveEvent(QMouseEvent* e)
{
  if (m_pressPoint.isNull()) {
    QWidget::mouseMoveEvent(e);
    return;
  }
  const QPoint global = e->globalPosition().toPoint();
  const QPoint here = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
  // The drag starts only beyond the distance. With a distance of 10, a press at (50, 40) and a
  // move to (56, 44) gives 6 + 4 = 10 and does nothing; (57, 44) gives 11 and goes on.
  if ((here - m_pressPoint).manhattanLength() <= QApplication::startDragDistance())
    return;
  CFxToolBarImpl* bar = RealisedToolbarOf(m_item);
  if (!bar)
    return;
  // A tool bar that is not movable stays in the matrix, but the press is used up all the same, so
  // the drag is not tried again until the next press.
  if (bar->isMovable())
    TearOff(global);
  m_pressPoint = QPoint();
  e->accept();
}

// Needs the realised tool bar, the manager and the item, and changes nothing if one is missing.
// All three are held in locals because the block's own members are off limits once it has left the
// matrix.
void CFxMatrixToolbarWidget::TearOff(const QPoint& globalPos)
{
  CFxToolBarImpl* bar = RealisedToolbarOf(m_item);
  CFxUIImpl* manager = Manager();
  CFxUIToolbarItemImpl* item = m_item;
  if (!bar || !manager || !item)
    return;
  // The tool bar is hidden while it becomes a frameless top-level window and gets its place, and
  // is shown again only after its block has left the matrix.
  manager->ShowToolbar(item, false);
  bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  bar->setOrientation(Qt::Horizontal);
  bar->move(globalPos);
  // This block leaves the matrix here: nothing of it is used after the removal.
  if (CFxMatrixToolbar* matrix = CFxMatrixToolbar::OfMainWindow()) {
    matrix->RemoveToolbar(item->GetUID());
    // A block's position is its matrix index, so the blocks behind the removed one have to be
    // renumbered.
    matrix->UpdateMatrixIndexes();
  }
  manager->ShowToolbar(item, true);
  // The tool bar goes on moving with the mouse as if its handle had been pressed.
  const QRect r = bar->rect();
  const QRect c = bar->childrenRect();
  // A point halfway between the tool bar's left edge and its first child, where the handle lies.
  // With the bar starting at (0, 0), children starting at x 10 and ending at y 27, this gives (5,
  // 14), as 13.5 rounds up.
  const QPoint handle(qRound((r.left() + c.left()) / 2.0), qRound((r.top() + c.bottom()) / 2.0));
  QMouseEvent press(QEvent::MouseButtonPress, handle, bar->mapToGlobal(handle), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(bar, &press);
  const QPoint local = bar->mapFromGlobal(globalPos);
  // The press has to come first, since it starts the drag; this move then brings the tool bar to
  // the real mouse position.
  QMouseEvent move(QEvent::MouseMove, local, globalPos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &move);
}

CFxMatrixToolbarWidgetHeader::CFxMatrixToolbarWidgetHeader(QWidget* parent) : QFrame(parent) {}

void CFxMatrixToolbarWidgetHeader::mousePressEvent(QMouseEvent* e)
{
  if (e->button() == Qt::LeftButton) {
    const QPoint global = e->globalPosition().toPoint();
    m_pressPoint = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
  }
  // The base class leaves the event unaccepted, so Qt passes it up to the block, which notes its
  // own press point. That is how a drag begun on the header can tear the block out.
  QFrame::mousePressEvent(e);
}

void CFxMatrixToolbarWidgetHeader::mouseReleaseEvent(QMouseEvent* e)
{
  if (e->button() == Qt::LeftButton) {
    const QPoint global = e->globalPosition().toPoint();
    const QPoint here = parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
    // Press and release must match exactly: pressed at (12, 5) and released at (13, 5) is no
    // click, so a short drag does not collapse the block.
    if (here == m_pressPoint)
      Q_EMIT signal_HeaderPressed();
  }
  QFrame::mouseReleaseEvent(e);
}
