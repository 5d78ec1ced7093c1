// The options tool bar: one button per keyword of the prompt that waits, the message without
// keywords, vertical at the left or right, one row high while its dock floats.
#include "CFxDockWidgetImpl.h"
#include "CFxMainWindowImpl.h"
#include "CFxOptionToolBar.h"
#include "MainWindowTestServices.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The prompt's keywords as the customisation gives them.
class KeywordUI : public CFxUI
{
public:
  bool IsWindowGeometryEmpty() const override { return true; }
  bool BuildKeywordActions(QList<QAction*>& actions, bool keywordBar) override
  {
    asked.append(keywordBar);
    if (keywords.isEmpty())
      return false;
    for (const QString& k : keywords)
      actions.append(new QAction(k));
    return true;
  }
  QStringList keywords;
  QList<bool> asked;
};

QStringList Buttons(const QToolBar* bar)
{
  QStringList out;
  for (const QAction* a : bar->actions())
    out << a->text();
  return out;
}

}  // namespace

TEST(OptionToolBar, KeywordsBecomeButtonsAndWithoutThemTheMessageShows)
{
  MainWindowTestServices services;
  KeywordUI ui;
  services.ui = &ui;
  CFxMainWindowImpl window;
  window.show();
  CFxOptionToolBar* bar = window.GetOptionToolBar();
  ASSERT_TRUE(bar);
  ASSERT_FALSE(bar->IsPopup()) << "docked at the top by default";
  ASSERT_TRUE(bar->GetNoOptionsLabel());
  EXPECT_EQ(bar->GetNoOptionsLabel()->text(), QStringLiteral("No command options available"));

  ui.keywords = QStringList{ "Undo", "Close" };
  bar->UpdateOptions();
  EXPECT_EQ(Buttons(bar), (QStringList{ "Undo", "Close" }));
  EXPECT_TRUE(bar->GetNoOptionsLabel()->isHidden());
  EXPECT_TRUE(ui.asked.last()) << "the tool bar asks as the keyword bar";

  ui.keywords.clear();
  bar->UpdateOptions();
  EXPECT_TRUE(Buttons(bar).isEmpty()) << "the last prompt's buttons go";
  EXPECT_FALSE(bar->GetNoOptionsLabel()->isHidden());

  bar->OnLocationChanged(Qt::LeftDockWidgetArea);
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  bar->OnLocationChanged(Qt::TopDockWidgetArea);
  EXPECT_EQ(bar->orientation(), Qt::Horizontal);

  auto* dock = qobject_cast<QDockWidget*>(bar->parentWidget());
  ASSERT_TRUE(dock);
  bar->OnTopLevelChanged(true);
  EXPECT_EQ(dock->maximumHeight(), 30);
  bar->OnTopLevelChanged(false);
  EXPECT_GT(dock->maximumHeight(), 30);
}

// Before it is placed in a dock the tool bar lives in a floating window of its own: the window
// shows only while the prompt has keywords, one vertical button each, and is exactly as large
// as the buttons.
TEST(OptionToolBar, InPopUpModeTheWindowShowsOnlyWithKeywordsAndFitsTheButtons)
{
  MainWindowTestServices services;
  KeywordUI ui;
  services.ui = &ui;
  QDockWidget holder(QStringLiteral("Options"));
  auto* bar = new CFxOptionToolBar;
  holder.setWidget(bar);
  holder.setFloating(true);
  holder.show();
  ASSERT_TRUE(bar->IsPopup());

  bar->UpdateOptions();
  EXPECT_TRUE(holder.isHidden()) << "no keywords, no window";

  ui.keywords = QStringList{ "Undo", "Close", "eXit" };
  bar->UpdateOptions();
  EXPECT_FALSE(holder.isHidden());
  EXPECT_EQ(Buttons(bar), (QStringList{ "Undo", "Close", "eXit" }));
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  EXPECT_EQ(holder.minimumSize(), bar->size());
  EXPECT_EQ(holder.maximumSize(), bar->size());

  // The next prompt's keywords replace the last one's (which go), and the window follows
  // their size.
  const QPointer<QAction> last = bar->actions().first();
  ui.keywords = QStringList{ "Width" };
  bar->UpdateOptions();
  EXPECT_EQ(Buttons(bar), QStringList{ "Width" });
  EXPECT_TRUE(last.isNull()) << "the last prompt's buttons are kept";
  EXPECT_EQ(holder.maximumSize(), bar->size());

  ui.keywords.clear();
  bar->UpdateOptions();
  EXPECT_TRUE(holder.isHidden());
}
