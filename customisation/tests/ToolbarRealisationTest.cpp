// The shipped tool bars on a main window: shown with a drawing as the workspace says, their
// buttons running their macros, the flyout, and the realised tool bar going with its item.
#include "RealisationFixture.h"
#include "OdError.h"

#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "realisation/CFxFlyoutToolButton.h"
#include "realisation/CFxMenuImpl.h"
#include "realisation/CFxToolBarImpl.h"
#include "TestShortVariable.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolBar>
#include <set>

namespace {
inline constexpr char16_t kLockUIName[] = u"LOCKUI";
using LockUIVariable = TestShortVariable<kLockUIName>;

QAction* ActionByTip(QToolBar* bar, const QString& tip)
{
  for (QAction* action : bar->actions())
    if (action->toolTip() == tip)
      return action;
  return nullptr;
}
} // namespace

TEST_F(RealisationTest, TheWorkspacesToolbarsShowWithADrawingAndTheirButtonsRunTheirMacros)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  CFxToolBarImpl* zoom = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom"));
  ASSERT_TRUE(draw && zoom);
  EXPECT_TRUE(draw->isHidden()) << "no drawing, no drawing tool bars";
  EXPECT_EQ(draw->windowTitle(), QStringLiteral("Draw"));

  m_documents->Open();
  EXPECT_FALSE(draw->isHidden());
  EXPECT_FALSE(m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbStandard"))->isHidden());
  EXPECT_TRUE(zoom->isHidden()) << "the Zoom tool bar is not one of the workspace's";
  EXPECT_TRUE(draw->GetItem()->IsVisible());

  QAction* line = ActionByTip(draw, QStringLiteral("Line"));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->statusTip(), QStringLiteral("Draws lines"));
  m_services.sent.clear();
  line->trigger();
  ASSERT_EQ(m_services.sent.size(), 1);
  EXPECT_TRUE(m_services.sent.first().contains(QLatin1String("_LINE"))) << m_services.sent.first().toStdString();

  // Undo follows the drawing: these stand-in drawings have no database, so nothing to undo.
  QAction* undo = ActionByTip(m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbStandard")), QStringLiteral("Undo"));
  ASSERT_TRUE(undo);
  EXPECT_FALSE(undo->isEnabled());

  m_documents->CloseActive();
  EXPECT_TRUE(draw->isHidden());
}

// Before the start-up has shown the main window, no tool bar shows itself; afterwards it does.
TEST_F(RealisationTest, AToolbarWaitsForTheMainWindowsFirstShowing)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  CFxToolBarImpl* zoom = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom"));
  ASSERT_TRUE(zoom && zoom->GetItem());
  ASSERT_TRUE(zoom->isHidden());
  m_frame->shown = false;
  zoom->show();
  EXPECT_TRUE(zoom->isHidden());
  EXPECT_FALSE(zoom->GetItem()->IsVisible()) << "the item is not told it shows";
  EXPECT_TRUE(zoom->property("vx_show_pending").toBool()) << "it waits for the showing";
  m_frame->shown = true;
  zoom->show();
  EXPECT_FALSE(zoom->isHidden());
  EXPECT_TRUE(zoom->GetItem()->IsVisible());
  EXPECT_FALSE(zoom->property("vx_show_pending").toBool());
}

// Restoring the dock layout numbers the tool bars of the top, right, bottom and left areas, in
// that order, and every item takes its tool bar's area, row and column (the group file keeps
// them).
TEST_F(RealisationTest, RestoringTheDockLayoutGivesTheItemsTheirRowsAndColumns)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  ASSERT_TRUE(draw && draw->GetItem());
  m_frame->removeToolBar(draw);
  m_frame->addToolBar(Qt::RightToolBarArea, draw);
  CFxMainFrame::ToolBarPlace place;
  place.row = 2;
  place.column = 3;
  m_frame->recorded[draw] = place;
  m_frame->renumbered.clear();

  m_documents->Open();
  EXPECT_EQ(m_frame->renumbered, (std::vector<int>{ 4, 2, 8, 1 }));
  EXPECT_EQ(draw->GetItem()->GetOrientation(), 2);
  EXPECT_EQ(draw->GetItem()->GetDockRow(), 2);
  EXPECT_EQ(draw->GetItem()->GetDockColumn(), 3);
}

// The root tool bars replace whatever was shown: the workspace's with a drawing, none while the
// clean screen is on.
TEST_F(RealisationTest, ShowingTheRootToolbarsHidesTheOthers)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_documents->Open();
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  CFxToolBarImpl* zoom = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom"));
  ASSERT_TRUE(draw && zoom);
  m_ui->ShowToolbar(zoom->GetItem(), true);
  ASSERT_FALSE(zoom->isHidden());
  // Shown but not listed by the workspace, as a restored layout may show one.
  auto& roots = m_ui->GetCurrentWorkspace()->GetRootToolbarReferences();
  roots.erase(std::remove_if(roots.begin(), roots.end(), [](const auto& r) { return r.second == "ID_TbZoom"; }),
              roots.end());

  m_ui->ShowRootToolbars();
  EXPECT_TRUE(zoom->isHidden()) << "not one of the workspace's";
  EXPECT_FALSE(zoom->GetItem()->IsVisible());
  EXPECT_FALSE(draw->isHidden());

  m_ui->SetCleanScreen(true);
  m_ui->ShowRootToolbars();
  EXPECT_TRUE(draw->isHidden()) << "the clean screen has no root tool bars";
  m_ui->SetCleanScreen(false);
  m_ui->ShowRootToolbars();
  EXPECT_FALSE(draw->isHidden());
  EXPECT_TRUE(zoom->isHidden());
}

TEST_F(RealisationTest, AFlyoutRunsTheCommandChosenAndShowsItAfterwards)
{
  LoadShipped();
  m_ui->CreateAllToolbars();
  m_documents->Open();
  CFxToolBarImpl* standard = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbStandard"));
  ASSERT_TRUE(standard);
  auto* flyout = standard->findChild<CFxFlyoutToolButton*>();
  ASSERT_TRUE(flyout);
  ASSERT_TRUE(flyout->GetFlyoutToolBar());
  ASSERT_EQ(flyout->GetFlyoutToolBar()->actions().size(), 3);
  ASSERT_TRUE(flyout->defaultAction());
  EXPECT_EQ(flyout->defaultAction()->toolTip(), QStringLiteral("Zoom Window"));
  EXPECT_TRUE(flyout->IsInFlyoutChain(QStringLiteral("ID_TbZoom")));

  // Status tips of the tool bar and of the flyout go to the status bar's left text.
  TestStatusBar status;
  m_frame->fakeStatusBar = &status;
  for (QWidget* target : { static_cast<QWidget*>(standard), static_cast<QWidget*>(flyout->GetFlyoutToolBar()) }) {
    status.leftText = status.rightText = CFxString();
    QStatusTipEvent tip(QStringLiteral("Zooms in a window"));
    QApplication::sendEvent(target, &tip);
    EXPECT_EQ(status.leftText.toQString(), QStringLiteral("Zooms in a window")) << target->objectName().toStdString();
    EXPECT_TRUE(status.rightText.isEmpty());
  }
  m_frame->fakeStatusBar = nullptr;

  // Asked for its menu by name (as accessibility and scripts do), the button opens the flyout,
  // never the empty marker menu, and closes it again.
  standard->show();
  ASSERT_TRUE(QMetaObject::invokeMethod(flyout, "showMenu"));
  EXPECT_TRUE(flyout->GetFlyoutToolBar()->isVisible());
  EXPECT_FALSE(flyout->menu()->isVisible());
  ASSERT_TRUE(QMetaObject::invokeMethod(flyout, "hideMenu"));
  EXPECT_FALSE(flyout->GetFlyoutToolBar()->isVisible());

  // The third command is released on in the open flyout: it runs once and becomes the face.
  QAction* previous = flyout->GetFlyoutToolBar()->actions().at(2);
  flyout->GetFlyoutToolBar()->SetChosenAction(previous);
  m_services.sent.clear();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(flyout, &release);
  ASSERT_EQ(m_services.sent.size(), 1);
  EXPECT_TRUE(m_services.sent.first().contains(QLatin1String("_ZOOM _P"))) << m_services.sent.first().toStdString();
  EXPECT_EQ(flyout->defaultAction(), previous);
}

TEST_F(RealisationTest, ADeletedToolbarItemTakesItsToolbarAlongAndRefreshKeepsTheToolbar)
{
  LoadShipped();
  m_ui->CreateAllToolbars();
  m_documents->Open();
  CFxUIGroupImpl* group = m_ui->GetMainGroup();
  ASSERT_TRUE(group);
  CFxUIToolbarItemImpl* modify = group->GetToolbars().FindByUID(QStringLiteral("ID_TbModify"));
  ASSERT_TRUE(modify);
  QPointer<CFxToolBarImpl> bar = m_ui->FindRealisedToolbar(modify->GetObjectName());
  ASSERT_TRUE(bar);

  // A button added to a tool bar shows on the same Qt tool bar after a refresh.
  CFxUIToolbarItemImpl* draw = group->GetToolbars().FindByUID(QStringLiteral("ID_TbDraw"));
  QPointer<CFxToolBarImpl> drawBar = m_ui->FindRealisedToolbar(draw->GetObjectName());
  auto* button = m_ui->CreateToolbarItem(0, QString());
  button->SetName(QStringLiteral("Erase"));
  draw->GetItems().Add(button);
  button->SetDefinition(group->GetDefinitions().FindById(QStringLiteral("ID_ERASE")));
  m_ui->RefreshToolbars();
  EXPECT_EQ(m_ui->FindRealisedToolbar(draw->GetObjectName()), drawBar.data());
  EXPECT_TRUE(ActionByTip(drawBar, QStringLiteral("Erase")));
  EXPECT_TRUE(button->GetRealisedObject());

  m_ui->DeleteToolbarItem(modify);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(bar) << "the realised tool bar went with its item";
  EXPECT_FALSE(group->GetToolbars().FindByUID(QStringLiteral("ID_TbModify")));
  // The workspace no longer offers it; showing the workspace again is harmless.
  m_ui->ShowWorkspaceToolbars();

  // A tool bar deleted under its buttons leaves them no dangling action.
  delete drawBar.data();
  EXPECT_FALSE(button->GetRealisedObject());
}

// The display preferences rebuild every realised tool bar (a new icon size): each keeps its
// buttons, boxes and flyouts once the deletions the refill left pending have run, time after time.
TEST_F(RealisationTest, RebuiltToolbarsKeepEveryButtonAfterThePendingDeletionsRun)
{
  LoadShipped();
  m_ui->CreateAllToolbars();
  m_documents->Open();
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  CFxToolBarImpl* standard = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbStandard"));
  ASSERT_TRUE(draw && standard);
  const QStringList drawTips = [&] {
    QStringList tips;
    for (QAction* a : draw->actions())
      tips << a->toolTip();
    return tips;
  }();
  const qsizetype standardCount = standard->actions().size();
  ASSERT_TRUE(drawTips.contains(QStringLiteral("Line")));
  for (int round = 1; round <= 2; ++round) {
    static_cast<CFxUI*>(m_ui.get())->RebuildToolbars();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList tips;
    for (QAction* a : draw->actions())
      tips << a->toolTip();
    EXPECT_EQ(tips, drawTips) << "round " << round;
    EXPECT_EQ(standard->actions().size(), standardCount) << "round " << round;
    EXPECT_EQ(standard->findChildren<CFxFlyoutToolButton*>().size(), 1) << "round " << round;
    EXPECT_EQ(draw->iconSize(), QSize(20, 20)) << "round " << round;
    QAction* line = ActionByTip(draw, QStringLiteral("Line"));
    ASSERT_TRUE(line) << "round " << round;
    m_services.sent.clear();
    line->trigger();
    ASSERT_EQ(m_services.sent.size(), 1);
    EXPECT_TRUE(m_services.sent.first().contains(QLatin1String("_LINE")));
  }
}

// The shipped customisation realised with a drawing open: the Modify tool bar's item and its Qt
// tool bar.
class ModifyToolbarTest : public RealisationTest
{
protected:
  void RealiseModifyToolbar(CFxUIToolbarItemImpl*& modify, CFxToolBarImpl*& bar)
  {
    LoadShipped();
    ASSERT_TRUE(m_ui->CreateAllToolbars());
    m_documents->Open();
    modify = m_ui->GetMainGroup()->GetToolbars().FindByUID(QStringLiteral("ID_TbModify"));
    ASSERT_TRUE(modify);
    bar = m_ui->FindRealisedToolbar(modify->GetObjectName());
    ASSERT_TRUE(bar);
  }
};

// A caller that makes a tool bar fixed (or movable again) sees its Qt tool bar follow at once.
TEST_F(ModifyToolbarTest, MakingAToolbarFixedReachesItsRealisedToolbar)
{
  CFxUIToolbarItemImpl* modify = nullptr;
  CFxToolBarImpl* bar = nullptr;
  ASSERT_NO_FATAL_FAILURE(RealiseModifyToolbar(modify, bar));
  ASSERT_TRUE(bar->isMovable());
  modify->SetMovable(false);
  EXPECT_FALSE(modify->IsMovable());
  EXPECT_FALSE(bar->isMovable());
  modify->SetMovable(true);
  EXPECT_TRUE(bar->isMovable());
}

// LOCKUI bit 1 holds docked tool bars in place, bit 4 only floating ones; a fixed tool bar
// stays fixed whatever LOCKUI says.
TEST_F(ModifyToolbarTest, LockUIHoldsDockedToolbarsByItsFirstBit)
{
  CFxUIToolbarItemImpl* modify = nullptr;
  CFxToolBarImpl* bar = nullptr;
  ASSERT_NO_FATAL_FAILURE(RealiseModifyToolbar(modify, bar));
  ASSERT_FALSE(bar->isFloating());
  LockUIVariable lockui;
  const struct { short lockui; bool itemMovable; bool movable; } cases[] = {
    { 0, true, true }, { 1, true, false }, { 4, true, true }, { 5, true, false }, { 0, false, false },
  };
  for (const auto& c : cases) {
    LockUIVariable::value = c.lockui;
    modify->SetMovable(c.itemMovable);
    m_ui->ApplyToolbarLocks();
    EXPECT_EQ(bar->isMovable(), c.movable) << "LOCKUI " << c.lockui << (c.itemMovable ? "" : ", fixed");
  }
}

TEST_F(RealisationTest, AToolbarIsDeletedByItsObjectName)
{
  LoadShipped();
  m_ui->CreateAllToolbars();
  m_documents->Open();
  CFxUIGroupImpl* group = m_ui->GetMainGroup();
  ASSERT_TRUE(group);
  CFxUIToolbarItemImpl* modify = group->GetToolbars().FindByUID(QStringLiteral("ID_TbModify"));
  ASSERT_TRUE(modify);
  const QString objectName = modify->GetObjectName();
  QPointer<CFxToolBarImpl> bar = m_ui->FindRealisedToolbar(objectName);
  ASSERT_TRUE(bar);
  const int before = group->GetToolbars().GetCount();

  m_ui->DeleteToolbarByObjectName(QStringLiteral("NoSuchToolbar"));
  m_ui->DeleteToolbarByObjectName(QString());
  EXPECT_EQ(group->GetToolbars().GetCount(), before) << "a name no tool bar has changes nothing";

  m_ui->DeleteToolbarByObjectName(objectName);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(bar) << "the Qt tool bar went with its item";
  EXPECT_EQ(group->GetToolbars().GetCount(), before - 1);
  EXPECT_FALSE(group->GetToolbars().FindByUID(QStringLiteral("ID_TbModify")));
  m_ui->DeleteToolbarByObjectName(objectName);  // twice: nothing left to delete
  EXPECT_EQ(group->GetToolbars().GetCount(), before - 1);
}

// A module makes tool bars for the run through the kernel's manager: one realised at once in
// the main group, one in a group it names (not realised, nothing for a group no one has), and
// takes the realised one down again by its object name.
TEST_F(RealisationTest, AModuleMakesToolBarsForTheRunAndDeletesOneByItsObjectName)
{
  LoadShipped();
  m_ui->CreateAllToolbars();
  m_documents->Open();
  CFxUI& ui = *m_ui;
  CFxUIGroupImpl* group = m_ui->GetMainGroup();
  ASSERT_TRUE(group);
  const int before = group->GetToolbars().GetCount();

  const QString objectName = ui.RealiseTransientToolbar(CFxString("Module tools")).toQString();
  ASSERT_FALSE(objectName.isEmpty());
  QPointer<CFxToolBarImpl> bar = m_ui->FindRealisedToolbar(objectName);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->windowTitle(), QStringLiteral("Module tools"));
  ASSERT_EQ(group->GetToolbars().GetCount(), before + 1);
  EXPECT_TRUE(group->GetToolbars().ItemAt(before)->IsTransient());

  CFxUIToolbarItem* more = ui.AddTransientToolbar(CFxString("More"), CFxString(group->GetName()));
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->IsTransient());
  EXPECT_EQ(more->GetName(), QStringLiteral("More"));
  EXPECT_EQ(group->GetToolbars().GetAt(before + 1), more);
  EXPECT_EQ(ui.AddTransientToolbar(CFxString("More"), CFxString("NoSuchGroup")), nullptr);

  ui.DeleteToolbarByObjectName(CFxString(objectName));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(bar) << "the Qt tool bar went with its item";
  ASSERT_EQ(group->GetToolbars().GetCount(), before + 1);
  EXPECT_EQ(group->GetToolbars().GetAt(before), more);
}

TEST_F(RealisationTest, TheStartupToolbarsEntryShowsAndHidesThemOnlyWithoutADrawing)
{
  LoadShipped();
  CFxUIGroupImpl* startup = m_ui->GetStartupGroup();
  ASSERT_TRUE(startup);
  auto* toolbar = m_ui->CreateToolbarItem(CFxUIToolbarItemImpl::Button, QStringLiteral("TB_START"));
  toolbar->SetName(QStringLiteral("Start"));
  ASSERT_TRUE(startup->GetToolbars().Add(toolbar));
  toolbar->SetVisible(true);
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  QPointer<CFxToolBarImpl> bar = m_ui->FindRealisedToolbar(toolbar->GetObjectName());
  ASSERT_TRUE(bar);
  bar->setVisible(true);

  // A menu with the entry of the definition ID_TOOLBAR.
  auto* definition = new CFxUIItemDefinitionImpl(QStringLiteral("ID_TOOLBAR"));
  definition->SetDescription(QStringLiteral("Shows or hides the tool bars"));
  ASSERT_TRUE(startup->GetDefinitions().Add(definition));
  auto* root = new CFxUIMenuItemImpl();
  root->SetName(QStringLiteral("View"));
  auto* entry = new CFxUIMenuItemImpl();
  entry->SetName(QStringLiteral("&Toolbars"));
  root->GetItems().Add(entry);
  entry->SetDefinition(definition);
  CFxMenuImpl menu(m_ui.get(), root, nullptr, true);
  ASSERT_TRUE(CFxMenuImpl::IsOffered(root)) << "the entry is offered";

  const auto toolbarsEntry = [&]() -> QAction* {
    menu.Fill();
    for (QAction* action : menu.actions())
      if (action->text() == QStringLiteral("&Toolbars"))
        return action;
    return nullptr;
  };
  QAction* action = toolbarsEntry();
  ASSERT_TRUE(action);
  EXPECT_EQ(action->toolTip(), QStringLiteral("Shows or hides the tool bars"));
  EXPECT_TRUE(action->isCheckable());
  EXPECT_TRUE(action->isChecked()) << "the first start-up tool bar is visible";
  action->trigger();  // unchecks: hides
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(toolbar->IsVisible());
  action = toolbarsEntry();
  EXPECT_FALSE(action->isChecked());
  action->trigger();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_TRUE(toolbar->IsVisible());

  // With a drawing open the entry is unchecked and does nothing.
  m_documents->Open();
  action = toolbarsEntry();
  ASSERT_TRUE(action);
  EXPECT_FALSE(action->isChecked());
  const bool itemVisible = toolbar->IsVisible(), barHidden = bar->isHidden();
  action->trigger();
  EXPECT_EQ(toolbar->IsVisible(), itemVisible);
  EXPECT_EQ(bar->isHidden(), barHidden);
}

TEST_F(RealisationTest, TransientToolbarsGoIntoTheNamedGroupOrTheStartupGroup)
{
  LoadShipped();
  CFxUIGroupImpl* main = m_ui->GetMainGroup();
  CFxUIGroupImpl* startup = m_ui->GetStartupGroup();
  ASSERT_TRUE(main && startup);
  const int mainCount = main->GetToolbars().GetCount(), startupCount = startup->GetToolbars().GetCount();

  CFxUIToolbarItemImpl* added = m_ui->AddTransientToolbar(QStringLiteral("Mine"), main->GetName());
  ASSERT_TRUE(added);
  EXPECT_TRUE(added->IsTransient());
  EXPECT_EQ(added->GetName(), QStringLiteral("Mine"));
  EXPECT_EQ(main->GetToolbars().GetCount(), mainCount + 1);
  EXPECT_EQ(main->GetToolbars().GetAt(mainCount), added) << "appended";
  EXPECT_FALSE(m_ui->FindRealisedToolbar(added->GetObjectName())) << "not realised";

  ASSERT_TRUE(m_ui->AddTransientToolbar(QStringLiteral("Start"), startup->GetName()));
  EXPECT_EQ(startup->GetToolbars().GetCount(), startupCount + 1);

  EXPECT_EQ(m_ui->AddTransientToolbar(QStringLiteral("Lost"), QStringLiteral("NoSuchGroup")), nullptr);
  EXPECT_EQ(main->GetToolbars().GetCount(), mainCount + 1);
}

namespace {
// Records what the manager tells of tool bars, by the item's name.
class ToolbarListener : public CFxUIEventHandler
{
public:
  void OnToolbarItemCreated(CFxUIToolbarItem* item) override { told << "created " + Name(item); }
  void OnToolbarItemDeleting(CFxUIToolbarItem* item) override { told << "deleting " + Name(item); }
  void OnToolbarCreated(CFxUIToolbarItem* item, QToolBar* bar) override
  {
    told << "realised " + Name(item) + " as " + bar->objectName();
  }
  void OnToolbarVisibilityChanged(CFxUIToolbarItem* item, bool visible) override
  {
    told << (visible ? "shown " : "hidden ") + Name(item);
  }
  static QString Name(CFxUIToolbarItem* item) { return static_cast<CFxUIToolbarItemImpl*>(item)->GetName(); }
  QStringList told;
};

bool HasRoot(CFxUIImpl& ui, CFxUIWorkspaceImpl* ws, CFxUIToolbarItemImpl* item)
{
  const std::vector<CFxUIToolbarItemImpl*> roots = ws->GetRootToolbars(ui);
  return std::count(roots.begin(), roots.end(), item) == 1
         && std::count(ws->GetRootToolbarReferences().begin(), ws->GetRootToolbarReferences().end(),
                       CFxUIWorkspaceImpl::Reference{ item->GetGroup()->GetId(), item->GetUID() }) == 1;
}

// Writes a partial customisation file of the group "Extra" (id "EXTRA") into dir: the given
// menus or tool bars, and the definition ID_XLINE they name; its path.
QString WriteExtraGroup(const QTemporaryDir& dir, const QByteArray& items)
{
  const QString path = dir.filePath(QStringLiteral("extra.xml"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QString();
  file.write("<ui><group name=\"Extra\" id=\"EXTRA\">" + items
             + "<definitions><definition id=\"ID_XLINE\" name=\"Line\" command=\"^C^C_LINE\"/></definitions>"
               "</group></ui>");
  return file.error() == QFile::NoError ? path : QString();
}
} // namespace

// What the user shows or hides with a drawing open is the current workspace's choice from then
// on: the next drawing shows the same tool bars. The frame's own showing and hiding (making the
// tool bars, switching between no drawing and a drawing) changes nothing of it.
TEST_F(RealisationTest, AToolbarTheUserHidesOrShowsIsRememberedByTheWorkspace)
{
  LoadShipped();
  ToolbarListener listener;
  m_ui->AddEventHandler(&listener);
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_documents->Open();
  CFxUIWorkspaceImpl* ws = m_ui->GetCurrentWorkspace();
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  CFxToolBarImpl* zoom = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom"));
  ASSERT_TRUE(ws && draw && zoom);
  ASSERT_TRUE(HasRoot(*m_ui, ws, draw->GetItem()));
  ASSERT_FALSE(HasRoot(*m_ui, ws, zoom->GetItem()));
  EXPECT_TRUE(m_ui->GetShownToolbars().count(draw->GetItem()));
  listener.told.clear();

  draw->setVisible(false);   // its close button, or its entry in the tool-bar menu
  draw->setVisible(false);
  m_ui->ShowToolbar(zoom->GetItem(), true);
  m_ui->ShowToolbar(zoom->GetItem(), true);
  EXPECT_EQ(listener.told, (QStringList{ "hidden Draw", "shown Zoom" })) << "a change is told once";
  EXPECT_FALSE(HasRoot(*m_ui, ws, draw->GetItem()));
  EXPECT_TRUE(HasRoot(*m_ui, ws, zoom->GetItem())) << "appended once";
  EXPECT_FALSE(m_ui->GetShownToolbars().count(draw->GetItem()));

  m_documents->CloseActive();
  EXPECT_TRUE(zoom->isHidden());
  EXPECT_TRUE(HasRoot(*m_ui, ws, zoom->GetItem())) << "hiding them all for the start-up state is no choice";
  m_documents->Open();
  EXPECT_TRUE(draw->isHidden());
  EXPECT_FALSE(zoom->isHidden());

  // Made anew, the tool bars keep the workspace's choice too.
  CFxUIToolbarItemImpl* zoomItem = zoom->GetItem();
  CFxUIToolbarItemImpl* drawItem = draw->GetItem();
  m_ui->RefreshToolbars();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  EXPECT_TRUE(HasRoot(*m_ui, ws, zoomItem));
  EXPECT_FALSE(HasRoot(*m_ui, ws, drawItem));
  m_ui->RemoveEventHandler(&listener);
}

// The tool bars the frame shows as the kernel's collection: what it reports shows, a tool bar
// put in shows and joins the workspace's list, one taken out is hidden and leaves it; the
// start-up list shows nothing while a drawing is open; with the clean screen there is none.
TEST_F(RealisationTest, TheRootToolbarsAreTheToolbarsShownAndTheWorkspacesList)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  CFxUI* ui = m_ui.get();
  CFxUIToolbarItemCollection* startup = ui->GetRootToolbars();
  ASSERT_TRUE(startup);
  m_documents->Open();
  CFxUIToolbarItemCollection* roots = ui->GetRootToolbars();
  ASSERT_TRUE(roots);
  EXPECT_NE(roots, startup);
  CFxUIWorkspaceImpl* ws = m_ui->GetCurrentWorkspace();
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  CFxToolBarImpl* zoom = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom"));
  ASSERT_TRUE(ws && draw && zoom);
  ASSERT_GT(roots->GetCount(), 0);
  for (int i = 0; i < roots->GetCount(); ++i) {
    auto* item = dynamic_cast<CFxUIToolbarItemImpl*>(roots->GetAt(i));
    CFxToolBarImpl* bar = item ? m_ui->FindRealisedToolbar(item->GetObjectName()) : nullptr;
    EXPECT_TRUE(bar && !bar->isHidden()) << i;
  }
  EXPECT_TRUE(roots->Contains(draw->GetItem()));
  EXPECT_FALSE(roots->Contains(zoom->GetItem()));
  EXPECT_EQ(roots->GetAt(roots->GetCount()), nullptr);
  ASSERT_TRUE(zoom->isHidden());

  const int count = roots->GetCount();
  EXPECT_TRUE(roots->Insert(draw->GetItem(), zoom->GetItem()));
  EXPECT_FALSE(roots->Add(zoom->GetItem())) << "shown already";
  EXPECT_FALSE(zoom->isHidden());
  EXPECT_TRUE(HasRoot(*m_ui, ws, zoom->GetItem()));
  int drawAt = -1;
  for (int i = 0; i < roots->GetCount(); ++i)
    if (roots->GetAt(i) == draw->GetItem())
      drawAt = i;
  ASSERT_GE(drawAt, 0);
  EXPECT_EQ(roots->GetAt(drawAt + 1), zoom->GetItem()) << "right after its anchor";
  ASSERT_GT(zoom->GetItem()->GetItems().GetCount(), 0);
  EXPECT_FALSE(roots->Add(zoom->GetItem()->GetItems().GetAt(0))) << "a button is no tool bar of the frame";

  EXPECT_TRUE(roots->Remove(draw->GetItem()));
  EXPECT_FALSE(roots->Remove(draw->GetItem()));
  EXPECT_TRUE(draw->isHidden());
  EXPECT_FALSE(HasRoot(*m_ui, ws, draw->GetItem()));
  EXPECT_EQ(roots->GetCount(), count);
  EXPECT_TRUE(ui->GetMainGroup()->GetToolbars().Contains(draw->GetItem())) << "it stays in its group";

  // The start-up list is not what the frame shows now.
  EXPECT_TRUE(startup->Add(draw->GetItem()));
  EXPECT_TRUE(draw->isHidden());
  EXPECT_FALSE(HasRoot(*m_ui, ws, draw->GetItem()));
  EXPECT_TRUE(startup->Contains(draw->GetItem()));

  ui->SetCleanScreen(true);
  EXPECT_EQ(ui->GetRootToolbars(), nullptr);
  EXPECT_NE(ui->GetRootMenus(), nullptr);
  ui->SetCleanScreen(false);
  EXPECT_EQ(ui->GetRootToolbars(), roots);

  // Emptied, the list shows nothing and the workspace keeps no tool bar.
  roots->Clear(true);
  EXPECT_EQ(roots->GetCount(), 0);
  EXPECT_TRUE(zoom->isHidden());
  EXPECT_TRUE(ui->GetMainGroup()->GetToolbars().Contains(zoom->GetItem())) << "nothing is deleted";

  // Taken out of its group, a tool bar is in no workspace and its Qt tool bar goes.
  CFxUIToolbarItemImpl* drawItem = draw->GetItem();
  ASSERT_TRUE(startup->Contains(drawItem));
  ASSERT_TRUE(ui->GetMainGroup()->GetToolbars().Remove(drawItem));
  EXPECT_FALSE(startup->Contains(drawItem));
  EXPECT_EQ(m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw")), nullptr);
  for (CFxUIWorkspaceImpl* w : { ws, m_ui->GetStartupWorkspace() })
    for (const auto& reference : w->GetRootToolbarReferences())
      EXPECT_NE(reference.second, drawItem->GetUID());
  EXPECT_TRUE(ui->GetMainGroup()->GetToolbars().Add(drawItem)); // the group owns it again
}

// RemoveToolbar hides the tool bar, forgets it and takes it out of every workspace before the
// item goes; a transient tool bar realised by name goes into the main group.
TEST_F(RealisationTest, ATransientToolbarIsRealisedInTheMainGroupAndRemovedFromEveryWorkspace)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_documents->Open();
  ToolbarListener listener;
  m_ui->AddEventHandler(&listener);
  CFxUIGroupImpl* main = m_ui->GetMainGroup();
  ASSERT_TRUE(main);
  const int count = main->GetToolbars().GetCount();

  const QString objectName = m_ui->RealiseTransientToolbar(QStringLiteral("Mine"));
  CFxToolBarImpl* mine = m_ui->FindRealisedToolbar(objectName);
  ASSERT_TRUE(mine) << objectName.toStdString();
  EXPECT_TRUE(objectName.startsWith(main->GetId() + QStringLiteral("_TTB_"))) << objectName.toStdString();
  EXPECT_EQ(mine->windowTitle(), QStringLiteral("Mine"));
  ASSERT_EQ(main->GetToolbars().GetCount(), count + 1);
  EXPECT_TRUE(main->GetToolbars().GetAt(count)->IsTransient());
  EXPECT_EQ(listener.told, (QStringList{ "created ", "realised Mine as " + objectName })) << "told before it is named";
  m_ui->ShowToolbar(mine->GetItem(), true);
  EXPECT_FALSE(HasRoot(*m_ui, m_ui->GetCurrentWorkspace(), mine->GetItem())) << "never written into a workspace";

  CFxToolBarImpl* zoom = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom"));
  ASSERT_TRUE(zoom);
  CFxUIToolbarItemImpl* item = zoom->GetItem();
  m_ui->ShowToolbar(zoom->GetItem(), true);
  CFxUIWorkspaceImpl* other = m_ui->AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("Other"), QString()));
  ASSERT_TRUE(other);
  other->GetRootToolbarReferences().emplace_back(main->GetId(), item->GetUID());
  m_ui->GetStartupWorkspace()->GetRootToolbarReferences().emplace_back(main->GetId(), item->GetUID());
  listener.told.clear();
  // The tool bar is told of first, then each of its buttons as they go with it.
  QStringList told{ "hidden Zoom", "deleting Zoom" };
  for (int i = 0; i < item->GetItems().GetCount(); ++i)
    told << "deleting " + item->GetItems().ItemAt(i)->GetName();
  ASSERT_GT(told.size(), 2);

  m_ui->RemoveToolbar(item);
  EXPECT_EQ(listener.told, told);
  EXPECT_FALSE(m_ui->GetShownToolbars().count(item));
  for (CFxUIWorkspaceImpl* ws : { m_ui->GetCurrentWorkspace(), other, m_ui->GetStartupWorkspace() })
    for (const auto& reference : ws->GetRootToolbarReferences())
      EXPECT_NE(reference.second, QStringLiteral("ID_TbZoom")) << ws->GetName().toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbZoom")));
  m_ui->RemoveToolbar(nullptr);
  m_ui->RemoveEventHandler(&listener);
}

// Unloading a partial group leaves nothing that points at its tool bars: they leave the root
// tool bars of every workspace, the start-up one's too, are no longer counted as shown and
// come off the window; showing the root tool bars again afterwards touches none of them.
TEST_F(RealisationTest, UnloadingAPartialGroupTakesItsToolbarsOffTheWindowAndOutOfEveryWorkspace)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_documents->Open();
  const QString path = WriteExtraGroup(m_dir, "<toolbars>"
             "<toolbar UID=\"TB_X\" name=\"Extra\" definition_ref=\"\" on_by_default=\"true\" orientation=\"4\">"
             "<toolbar UID=\"TB_X_1\" name=\"Line\" definition_ref=\"ID_XLINE\"/></toolbar></toolbars>");
  ASSERT_FALSE(path.isEmpty());
  CFxUIGroup* extraHandle = nullptr;
  ASSERT_TRUE(m_ui->LoadGroup(path, &extraHandle)) << m_ui->GetReport().join(u'\n').toStdString();
  CFxUIGroupImpl* extra = GroupImplOf(extraHandle);
  CFxUIToolbarItemImpl* item = extra->GetToolbars().FindByUID(QStringLiteral("TB_X"));
  ASSERT_NE(item, nullptr);
  ASSERT_NE(m_ui->CreateToolbar(extra, item), nullptr);
  m_ui->ShowToolbar(item, true);
  ASSERT_TRUE(HasRoot(*m_ui, m_ui->GetCurrentWorkspace(), item));
  ASSERT_TRUE(m_ui->GetShownToolbars().count(item));
  m_ui->GetStartupWorkspace()->GetRootToolbarReferences().emplace_back(QStringLiteral("EXTRA"), QStringLiteral("TB_X"));
  ASSERT_TRUE(m_ui->FindRealisedToolbar(QStringLiteral("EXTRA_TB_X")));

  EXPECT_TRUE(m_ui->RemoveGroup(QStringLiteral("Extra")));
  EXPECT_FALSE(m_ui->GetShownToolbars().count(item));
  for (CFxUIWorkspaceImpl* ws : { m_ui->GetCurrentWorkspace(), m_ui->GetStartupWorkspace() })
    for (const auto& reference : ws->GetRootToolbarReferences())
      EXPECT_NE(reference.first, QStringLiteral("EXTRA")) << ws->GetName().toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(m_ui->FindRealisedToolbar(QStringLiteral("EXTRA_TB_X")));

  // The frame switches back and forth: only the shipped tool bars are shown and hidden.
  m_documents->CloseActive();
  m_documents->Open();
  EXPECT_FALSE(m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"))->isHidden());
}

// A partial file loaded while the program runs (MENULOAD) brings its tool bars at once: each
// is made, one on by default is shown and kept by the workspace, the other waits hidden.
TEST_F(RealisationTest, AGroupLoadedWhileTheProgramRunsBringsItsToolbars)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_documents->Open();
  const QString path = WriteExtraGroup(m_dir, "<toolbars>"
             "<toolbar UID=\"TB_ON\" name=\"On\" definition_ref=\"\" on_by_default=\"true\" orientation=\"4\">"
             "<toolbar UID=\"TB_ON_1\" name=\"Line\" definition_ref=\"ID_XLINE\"/></toolbar>"
             "<toolbar UID=\"TB_OFF\" name=\"Off\" definition_ref=\"\" on_by_default=\"false\" orientation=\"4\">"
             "<toolbar UID=\"TB_OFF_1\" name=\"Line\" definition_ref=\"ID_XLINE\"/></toolbar></toolbars>");
  ASSERT_FALSE(path.isEmpty());
  QStringList report;
  ASSERT_TRUE(m_ui->LoadMenuGroup(CFxString(path), report)) << report.join(u'\n').toStdString();
  CFxToolBarImpl* on = m_ui->FindRealisedToolbar(QStringLiteral("EXTRA_TB_ON"));
  CFxToolBarImpl* off = m_ui->FindRealisedToolbar(QStringLiteral("EXTRA_TB_OFF"));
  ASSERT_NE(on, nullptr);
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(on->isHidden());
  EXPECT_TRUE(off->isHidden());
  CFxUIGroupImpl* extra = m_ui->FindGroupByName(QStringLiteral("Extra"));
  ASSERT_NE(extra, nullptr);
  EXPECT_TRUE(HasRoot(*m_ui, m_ui->GetCurrentWorkspace(), extra->GetToolbars().FindByUID(QStringLiteral("TB_ON"))));
  EXPECT_FALSE(HasRoot(*m_ui, m_ui->GetCurrentWorkspace(), extra->GetToolbars().FindByUID(QStringLiteral("TB_OFF"))));
}

// A workspace that still names a partial group's menu (its file was missing at a start) gets
// no second reference when the file is loaded again.
TEST_F(RealisationTest, LoadingAGroupAgainAddsNoSecondReferenceToItsMenu)
{
  LoadShipped();
  m_documents->Open();
  const QString path = WriteExtraGroup(m_dir, "<menus>"
             "<menu UID=\"MN_X\" name=\"E&amp;xtra\" definition_ref=\"\" type=\"1\">"
             "<menu UID=\"MN_X_1\" name=\"Line\" definition_ref=\"ID_XLINE\"/></menu></menus>");
  ASSERT_FALSE(path.isEmpty());
  const CFxUIWorkspaceImpl::Reference menu{QStringLiteral("EXTRA"), QStringLiteral("MN_X")};
  m_ui->GetCurrentWorkspace()->GetRootMenuReferences().push_back(menu);
  QStringList report;
  ASSERT_TRUE(m_ui->LoadMenuGroup(CFxString(path), report)) << report.join(u'\n').toStdString();
  const auto& roots = m_ui->GetCurrentWorkspace()->GetRootMenuReferences();
  EXPECT_EQ(std::count(roots.begin(), roots.end(), menu), 1);
}

// Reading the customisation again takes down the tool bars of the items that went with their
// groups and forgets them as shown: the tool bars on the window afterwards, shown and hidden as
// the drawings come and go, are those of the items read again.
TEST_F(RealisationTest, AReloadForgetsTheToolbarsShownBeforeAndShowsTheNewOnes)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_documents->Open();
  ASSERT_FALSE(m_ui->GetShownToolbars().empty());
  m_ui->ApplyCustomization(true);
  std::set<const CFxUIToolbarItemImpl*> held;
  std::vector<CFxUIGroupImpl*> groups = m_ui->GetGroups();
  groups.push_back(m_ui->GetStartupGroup());
  for (CFxUIGroupImpl* group : groups)
    for (int i = 0; group && i < group->GetToolbars().GetCount(); ++i)
      held.insert(group->GetToolbars().ItemAt(i));
  for (const CFxUIToolbarItemImpl* shown : m_ui->GetShownToolbars())
    EXPECT_TRUE(held.count(shown)) << "a tool bar of a group that is gone";
  // Only the tool bars of the items read again are left, each with its item (the others go
  // once control is back in the event loop).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (CFxToolBarImpl* bar : m_frame->findChildren<CFxToolBarImpl*>())
    EXPECT_TRUE(bar->GetItem() && held.count(bar->GetItem())) << bar->objectName().toStdString();
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  ASSERT_TRUE(draw && draw->GetItem());
  EXPECT_FALSE(draw->isHidden());
  // The frame hides what was shown when the last drawing closes, and shows it again.
  m_documents->CloseActive();
  EXPECT_TRUE(draw->isHidden());
  m_documents->Open();
  EXPECT_FALSE(draw->isHidden());
}

// The VSTA tool bar (its UID in any letter case) needs the VSTA integration's component, which
// this platform does not have: it is no root tool bar, while its reference is kept for the file.
TEST_F(RealisationTest, TheVSTAToolbarIsNoRootToolbarWithoutItsComponent)
{
  QTemporaryDir dir;
  const QString path = WriteExtraGroup(dir, "<toolbars><toolbar UID=\"id_tbvsta\" name=\"VSTA\">"
                                            "<toolbar UID=\"B1\" name=\"Line\" definition_ref=\"ID_XLINE\"/></toolbar>"
                                            "<toolbar UID=\"TB_X\" name=\"Other\">"
                                            "<toolbar UID=\"B2\" name=\"Line\" definition_ref=\"ID_XLINE\"/></toolbar>"
                                            "</toolbars>");
  CFxUIGroup* groupHandle = nullptr;
  ASSERT_TRUE(m_ui->LoadGroup(path, &groupHandle));
  CFxUIGroupImpl* group = GroupImplOf(groupHandle);
  CFxUIWorkspaceImpl* ws = m_ui->AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("W"), QString()));
  ws->GetRootToolbarReferences() = { { QStringLiteral("EXTRA"), QStringLiteral("id_tbvsta") },
                                      { QStringLiteral("EXTRA"), QStringLiteral("TB_X") } };
  const std::vector<CFxUIToolbarItemImpl*> roots = ws->GetRootToolbars(*m_ui);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->GetUID(), QStringLiteral("TB_X"));
  EXPECT_EQ(ws->GetRootToolbarReferences().size(), 2u);
}

// A customisation file that offers the VSTA manager on a tool bar, in a menu and in a context
// menu: without the VSTA component none of them shows it, and the entries beside it stay.
TEST_F(RealisationTest, TheVSTAManagerIsOfferedNowhereWithoutItsComponent)
{
  const QString path = m_dir.filePath(QStringLiteral("vsta.xml"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<ui><group name=\"Macros\" id=\"MACROS\">"
             "<toolbars><toolbar UID=\"TB_M\" name=\"Macros\">"
             "<toolbar UID=\"B_V\" name=\"VSTA Manager\" definition_ref=\"id_vstamanager\"/>"
             "<toolbar UID=\"B_L\" name=\"Line\" definition_ref=\"ID_XLINE\"/></toolbar></toolbars>"
             "<menus><menu UID=\"MN_M\" name=\"&amp;Macros\" type=\"1\">"
             "<menu UID=\"MN_V\" name=\"VSTA Manager\" definition_ref=\"id_vstamanager\"/>"
             "<menu UID=\"MN_L\" name=\"Line\" definition_ref=\"ID_XLINE\"/></menu></menus>"
             "<definitions><definition id=\"id_vstamanager\" name=\"VSTA Manager\" command=\"^C^C_VSTAMAN\"/>"
             "<definition id=\"ID_XLINE\" name=\"Line\" command=\"^C^C_LINE\"/></definitions>"
             "</group></ui>");
  file.close();
  CFxUIGroup* groupHandle = nullptr;
  ASSERT_TRUE(m_ui->LoadGroup(path, &groupHandle)) << m_ui->GetReport().join(u'\n').toStdString();
  CFxUIGroupImpl* group = GroupImplOf(groupHandle);
  auto texts = [](const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* a : actions)
      out << a->text();
    return out;
  };

  CFxUIToolbarItemImpl* bar = group->GetToolbars().FindByUID(QStringLiteral("TB_M"));
  ASSERT_NE(bar, nullptr);
  CFxToolBarImpl* shown = m_ui->CreateToolbar(group, bar);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(texts(shown->actions()), QStringList{ QStringLiteral("Line") });

  CFxUIMenuItemImpl* menuItem = group->GetMenus().FindByUID(QStringLiteral("MN_M"));
  ASSERT_NE(menuItem, nullptr);
  CFxMenuImpl menu(m_ui.get(), menuItem, nullptr);
  menu.Fill();
  EXPECT_EQ(texts(menu.actions()), QStringList{ QStringLiteral("Line") });

  auto* context = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::DefaultContext);
  context->SetName(QStringLiteral("Context"));
  for (const char* id : { "id_vstamanager", "ID_XLINE" }) {
    auto* entry = new CFxUIMenuItemImpl();
    CFxUIItemDefinitionImpl* definition = group->GetDefinitions().FindById(QString::fromLatin1(id));
    ASSERT_NE(definition, nullptr);
    entry->SetName(definition->GetName());
    entry->SetDefinition(definition);
    context->GetItems().Add(entry);
  }
  CFxMenuImpl contextMenu(m_ui.get(), context, nullptr, true);
  contextMenu.Fill();
  EXPECT_EQ(texts(contextMenu.actions()), QStringList{ QStringLiteral("Line") });
}

// The start-up menu's tool bars are shown while no drawing is open and give way to the
// workspace's with a drawing.
TEST_F(RealisationTest, TheStartupMenusToolbarsShowWhileNoDrawingIsOpen)
{
  QTemporaryDir dir;
  const QString startup = dir.filePath(QStringLiteral("menu.xml"));
  QFile file(startup);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<ui><group name=\"Start\" id=\"START\">"
             "<definitions><definition id=\"ID_NEW\" name=\"New\" command=\"^C^C_NEW\"/></definitions>"
             "<menus><menu UID=\"MN_F\" name=\"&amp;File\" type=\"1\"><menu UID=\"MN_N\" name=\"&amp;New\" definition_ref=\"ID_NEW\"/></menu></menus>"
             "<toolbars><toolbar UID=\"TB_S\" name=\"Start\"><toolbar UID=\"B_N\" name=\"New\" definition_ref=\"ID_NEW\"/></toolbar></toolbars>"
             "</group></ui>");
  file.close();
  m_ui->LoadCustomization(startup, QString(), {}, QString());
  ASSERT_TRUE(m_ui->GetStartupGroup());
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_ui->SwitchStartupMode(true);
  CFxUIToolbarItemImpl* item = m_ui->GetStartupGroup()->GetToolbars().FindByUID(QStringLiteral("TB_S"));
  ASSERT_NE(item, nullptr);
  CFxToolBarImpl* bar = m_ui->FindRealisedToolbar(item->GetObjectName());
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
}

// Showing the workspace's tool bars also puts its docks where it says: a reload restores the
// stored layout and then shows the workspace again, which must not leave a dock the workspace
// hides on screen.
TEST_F(RealisationTest, ShowingTheWorkspacesToolbarsAppliesItsDockPlacements)
{
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_documents->Open();
  CFxUIWorkspaceImpl* ws = m_ui->GetCurrentWorkspace();
  ASSERT_TRUE(ws);
  CFxUIDockableWindowImpl* entry = ws->GetDockableWindows().FindByObjectName(QStringLiteral("PropertyWindow"));
  ASSERT_TRUE(entry);
  entry->SetVisible(false);
  m_frame->properties->show();
  m_ui->ShowWorkspaceToolbars();
  EXPECT_TRUE(m_frame->properties->isHidden());
}
