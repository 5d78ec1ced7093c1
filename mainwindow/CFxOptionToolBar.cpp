/*
 * Runs a tool bar in two modes. It starts as a pop-up whose parent widget is shown, hidden and
 * sized to fit the buttons; PlaceInDock switches it to docked mode, where the dock's size limits
 * are set instead. In both modes UpdateOptions replaces the old actions with those the UI builds
 * for the waiting prompt, and the bar owns them until the next refresh.
 */
#include "CFxOptionToolBar.h"

#include "CFxDockWidgetImpl.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"

#include <QDockWidget>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int kDockHeight = 30;
constexpr int kUnlimited = 16777215;

// The keyword buttons of the prompt that waits; false without keywords.
bool KeywordActions(QList<QAction*>& actions)
{
  // Missing services, a missing UI and an empty list all count as no keywords, so callers need
  // only one test.
  CFxSystemServices* services = GetFxSystemServices();
  CFxUI* ui = services ? services->GetUI() : nullptr;
  return ui && ui->BuildKeywordActions(actions, true) && !actions.isEmpty();
}

}  // namespace

CFxOptionToolBar::CFxOptionToolBar(QWidget* parent) : QToolBar(parent)
{
  setObjectName(QStringLiteral("CFxOptionToolBar"));
}

void CFxOptionToolBar::PlaceInDock(CFxDockWidgetImpl* dock)
{
  QWidget* widget = dock ? dock->GetDockWidget() : nullptr;
  if (!widget)
    return;
  m_popup = false;
  m_dock = dock;
  // Changing the parent hides the bar; the docked bar is filled from showEvent once it is shown
  // again.
  setParent(widget);
  auto* qdock = qobject_cast<QDockWidget*>(widget);
  dock->SetMaximumSize(kUnlimited, qdock && qdock->isFloating() ? kDockHeight : kUnlimited);
  if (qdock) {
    connect(qdock, &QDockWidget::topLevelChanged, this, &CFxOptionToolBar::OnTopLevelChanged);
    connect(qdock, &QDockWidget::dockLocationChanged, this, &CFxOptionToolBar::OnLocationChanged);
  }
  // One row: as high as the taller of the message and a button.
  QLabel label(tr("No command options available"));
  QPushButton button(QStringLiteral("Test"));
  label.adjustSize();
  button.adjustSize();
  // With a label 16 high and a button 24 high, the row is fixed at 24.
  const int row = std::max(label.height(), button.height());
  m_dockHeight = kDockHeight;
  setMinimumHeight(row);
  setMaximumHeight(row);
  setMovable(false);
  m_noOptions = new QLabel(tr("No command options available"), this);
  m_noOptions->setMinimumWidth(label.width());
  m_noOptions->setMaximumHeight(row);
  m_noOptions->move(m_leftMargin, 0);
  resize(width(), row);
}

int CFxOptionToolBar::LabelWidth() const
{
  return m_noOptions ? m_noOptions->sizeHint().width() + 20 : 0;
}

void CFxOptionToolBar::UpdateOptions()
{
  QList<QAction*> actions;
  if (m_popup) {
    QWidget* holder = parentWidget();
    const bool any = KeywordActions(actions);
    if (!holder)
      return;
    if (!any) {
      holder->hide();
      return;
    }
    holder->show();
    // The last refresh fixed the holder at one size, so its limits are lifted before it can take a
    // new one.
    holder->setMinimumSize(0, 0);
    holder->setMaximumSize(kUnlimited, kUnlimited);
    setUpdatesEnabled(false);
    setOrientation(Qt::Vertical);
    for (QAction* old : this->actions()) {
      removeAction(old);
      delete old;
    }
    for (QAction* action : actions) {
      // The bar becomes the owner, which lets the next refresh delete the action.
      action->setParent(this);
      addAction(action);
    }
    resize(sizeHint());
    setUpdatesEnabled(true);
    holder->resize(size());
    holder->setMinimumSize(size());
    holder->setMaximumSize(size());
    return;
  }
  // A hidden bar keeps its old buttons; showEvent catches up later.
  if (isHidden())
    return;
  for (QAction* old : this->actions()) {
    removeAction(old);
    delete old;
  }
  if (m_noOptions) {
    m_noOptions->move(m_leftMargin, 0);
    m_noOptions->resize(m_noOptions->sizeHint().width(), height());
  }
  const bool any = KeywordActions(actions);
  if (!m_dock)
    return;
  int width = 0;
  if (any) {
    for (QAction* action : actions) {
      action->setParent(this);
      addAction(action);
    }
    if (m_noOptions)
      m_noOptions->hide();
    width = sizeHint().width();
  } else {
    if (m_noOptions)
      m_noOptions->show();
    // The label is a plain child outside the bar's layout, so sizeHint does not cover it and its
    // width is computed separately.
    width = LabelWidth();
  }
  m_dock->SetMinimumSize(width, m_dockHeight);
  if (auto* qdock = qobject_cast<QDockWidget*>(m_dock->GetDockWidget()); qdock && qdock->isFloating())
    repaint();
}

void CFxOptionToolBar::OnTopLevelChanged(bool floating)
{
  if (!m_dock)
    return;
  const int width = m_noOptions && m_noOptions->isVisible() ? LabelWidth() : sizeHint().width();
  m_dock->SetMinimumSize(width, kDockHeight);
  if (floating) {
    m_dock->SetMaximumSize(kUnlimited, kDockHeight);
    if (m_noOptions) {
      m_noOptions->move(m_leftMargin, 0);
      m_noOptions->resize(size());
    }
  } else {
    m_dock->SetMaximumSize(kUnlimited, kUnlimited);
  }
}

void CFxOptionToolBar::OnLocationChanged(Qt::DockWidgetArea area)
{
  // Left and right give a column of buttons; every other area gives a row.
  setOrientation(area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Vertical : Qt::Horizontal);
}

void CFxOptionToolBar::showEvent(QShowEvent* event)
{
  QToolBar::showEvent(event);
  // In pop-up mode UpdateOptions itself shows the holder, so refreshing here would re-enter it.
  if (!m_popup)
    UpdateOptions();
}
