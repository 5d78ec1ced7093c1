// The layout tabs and the sheet dialogs with a real drawing: the tabs in tab order (tab order
// 0 and equal tab orders included, long names cut and told apart), the name of a new sheet,
// the context menu, the delete warning, and the commands the dialogs send.
#include "CFxDlgLayoutMoveCopy.h"
#include "CFxDocumentWindowImpl.h"
#include "CFxRefEditHistory.h"
#include "CFxDlgLayoutRename.h"
#include "CFxLayoutRenameControl.h"
#include "CFxMenu.h"
#include "CFxTabBar.h"
#include "DrawingWindowFixture.h"

#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbLayoutManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <memory>

namespace {

class TabBar : public DrawingWindowTest
{
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        tabs = std::make_unique<CFxTabBar>(&document, nullptr);
    }
    void TearDown() override
    {
        tabs.reset();
        DrawingWindowTest::TearDown();
    }
    void addSheet(const QString& name, int tabOrder)
    {
        OdDbLayoutManager::instance().createLayout(db(), OdString(name));
        OdDbLayoutPtr layout = OdDbLayout::cast(db()->findLayoutNamed(OdString(name)).openObject(OdDb::kForWrite));
        layout->setTabOrder(tabOrder);
    }
    QStringList texts()
    {
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i)
            out << tabs->tabText(i);
        return out;
    }
    QStringList menuOf(int tab)
    {
        std::unique_ptr<CFxMenu> menu(tabs->BuildContextMenu(tab));
        QStringList entries;
        if (menu)
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    entries << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return entries;
    }

    std::unique_ptr<CFxTabBar> tabs;
};

} // namespace

TEST_F(TabBar, TabsListModelThenEverySheetInTabOrderWithoutSendingAnything)
{
    addSheet(QStringLiteral("Zero"), 0);
    addSheet(QStringLiteral("Twin A"), 5);
    addSheet(QStringLiteral("Twin B"), 5);
    addSheet(QString(40, QLatin1Char('x')) + QStringLiteral("1"), 7);
    addSheet(QString(40, QLatin1Char('x')) + QStringLiteral("2"), 8);
    services.sent.clear();
    tabs->SyncTabs();
    const QString cut = QString(31, QLatin1Char('x')) + QStringLiteral("...");
    // Layout1 keeps tab order 1; Zero takes 1 too and moves on to the next free place; the
    // twins both appear, the later one after the earlier.
    EXPECT_EQ(texts(), QStringList({ "Model", "Layout1", "Zero", "Twin A", "Twin B", cut, cut + " " }));
    EXPECT_TRUE(services.sent.isEmpty());
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Every tab carries its layout.
    OdDbLayoutPtr twin = OdDbLayout::cast(tabs->LayoutOf(4).openObject());
    ASSERT_FALSE(twin.isNull());
    EXPECT_EQ(twin->getLayoutName().qstr(), QStringLiteral("Twin B"));
    // The current sheet's tab is the current tab, and rebuilding still sends nothing.
    db()->setCurrentLayout(db()->findLayoutNamed(OdString(u"Twin A")));
    tabs->SyncTabs();
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_TRUE(services.sent.isEmpty());
}

// What a command did shows when the document is idle again (the window refreshes from its
// drawing then): a renamed sheet's tab, and the name of a block edited in place in the title.
TEST_F(TabBar, TheWindowRefreshedFromItsDrawingShowsRenamedSheetsAndAnEditInPlace)
{
    CFxDocumentWindowImpl window(&document);
    window.RefreshFromDatabase();
    CFxTabBar* windowTabs = window.GetTabBar();
    ASSERT_EQ(windowTabs->count(), 2);
    EXPECT_EQ(windowTabs->tabText(1), QStringLiteral("Layout1"));
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("-in-")));
    // Refreshed again without a change, the tabs stay the same.
    window.RefreshFromDatabase();
    EXPECT_EQ(windowTabs->tabText(1), QStringLiteral("Layout1"));

    OdDbLayoutManager::instance().renameLayout(db(), OdString(u"Layout1"), OdString(u"Plan"));
    CFxRefEditHistory* edits = CFxRefEditHistory::Of(db());
    ASSERT_NE(edits, nullptr);
    edits->SetName(OdString(u"DOOR"));
    window.RefreshFromDatabase();
    EXPECT_EQ(windowTabs->tabText(1), QStringLiteral("Plan"));
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("DOOR-in-"))) << window.windowTitle().toStdString();
    edits->SetName(OdString());
    window.RefreshFromDatabase();
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("-in-"))) << window.windowTitle().toStdString();
}

TEST_F(TabBar, ANewSheetIsNamedAfterTheHighestLayoutOrSheetNumber)
{
    struct Case
    {
        QStringList names;
        const char* expected;
    } cases[] = {
        { {}, "Layout2" },                                   // the drawing's Layout1
        { { "Layout7", "Sheet3" }, "Layout8" },
        { { "Sheet12", "Layout -4" }, "Sheet13" },
        { { "Sheet 20", "Sheetx" }, "Sheet21" },
    };
    for (const Case& c : cases) {
        CFxDatabaseImplPtr fresh = EngineDatabaseScope::newDatabase();
        for (const QString& n : c.names)
            OdDbLayoutManager::instance().createLayout(fresh.get(), OdString(n));
        EXPECT_EQ(CFxTabBar::NewLayoutName(fresh.get()), QLatin1String(c.expected)) << c.names.join(',').toStdString();
    }
    // Without any Layout or Sheet name: Sheet0.
    OdDbLayoutManager::instance().renameLayout(db(), OdString(u"Layout1"), OdString(u"Plan"));
    EXPECT_EQ(CFxTabBar::NewLayoutName(db()), QStringLiteral("Sheet0"));
}

TEST_F(TabBar, TheContextMenuKeepsTheModelTabFromBeingDeletedRenamedOrMoved)
{
    addSheet(QStringLiteral("Sheet2"), 2);
    tabs->SyncTabs();
    EXPECT_EQ(menuOf(0), QStringList({ "New", "From Template...", "Delete (off)", "Rename (off)", "Move or Copy... (off)",
                                       "Activate Previous Sheet (off)", "Page Layout Manager... (off)", "Print... (off)",
                                       "Hide Sheet and Model Tabs" }));
    const QStringList sheetMenu = menuOf(1);
    EXPECT_TRUE(sheetMenu.contains("Delete") && sheetMenu.contains("Rename") && sheetMenu.contains("Move or Copy..."));
    EXPECT_EQ(menuOf(-1), QStringList());
}

TEST_F(TabBar, SwitchingSheetsRemembersThePreviousSheetAndSendsTheNameAsOneValue)
{
    addSheet(QStringLiteral("Sheet with blanks"), 2);
    tabs->SyncTabs();
    db()->setCurrentLayout(db()->findLayoutNamed(OdString(u"Layout1")));
    services.sent.clear();
    services.ignoreWhiteSpace.clear();
    tabs->setCurrentIndex(2);
    EXPECT_EQ(services.sent, QStringList({ "^C|^C|_.SHEET_CONTROL|_ACTIVATE|Sheet with blanks" }));
    EXPECT_EQ(services.ignoreWhiteSpace, QList<bool>({ true }));
    EXPECT_EQ(tabs->GetPreviousLayout(), db()->findLayoutNamed(OdString(u"Layout1")));
    // From the model tab the previous sheet stays.
    db()->setCurrentLayout(db()->findLayoutNamed(OdString(u"Model")));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->GetPreviousLayout(), db()->findLayoutNamed(OdString(u"Layout1")));
}

TEST_F(TabBar, CancelInTheDeleteWarningSendsNothing)
{
    addSheet(QStringLiteral("Sheet2"), 2);
    tabs->SyncTabs();
    tabs->SetContextTab(2);
    for (QMessageBox::StandardButton answer : { QMessageBox::Cancel, QMessageBox::Ok }) {
        services.sent.clear();
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->button(answer)->click();
            }
        });
        tabs->OnDelete();
        EXPECT_EQ(shown, QStringLiteral("This action will permanently delete sheet: Sheet2. Do you want to continue?"));
        EXPECT_EQ(services.sent, answer == QMessageBox::Cancel ? QStringList()
                                                               : QStringList({ "^C|^C|_.SHEET_CONTROL|_DELETE|Sheet2" }));
    }
}

TEST_F(TabBar, MoveAndCopyPositionsFollowTheChosenRow)
{
    addSheet(QStringLiteral("Sheet2"), 2);
    {
        CFxDlgLayoutMoveCopy dialog(QStringLiteral("Sheet2"), nullptr);
        EXPECT_EQ(dialog.GetList()->count(), 3);   // Layout1, Sheet2, (move to end)
        EXPECT_EQ(dialog.CommandFor(0, false), QStringList({ "_TABORDER", "Sheet2", "1" }));
        EXPECT_EQ(dialog.CommandFor(2, false), QStringList({ "_TABORDER", "Sheet2", "2" }));
    }
    CFxDlgLayoutMoveCopy dialog(QStringLiteral("Layout1"), nullptr);
    EXPECT_EQ(dialog.CommandFor(2, true), QStringList({ "_COPY", "Layout1", "Layout1(1)", "3" }));
    OdDbLayoutManager::instance().createLayout(db(), OdString(u"Layout1(1)"));
    EXPECT_EQ(dialog.CommandFor(0, true), QStringList({ "_COPY", "Layout1", "Layout1(2)", "1" }));
    // Sheets with equal tab orders are all listed.
    addSheet(QStringLiteral("Twin"), 2);
    CFxDlgLayoutMoveCopy again(QStringLiteral("Twin"), nullptr);
    QStringList rows;
    for (int i = 0; i < again.GetList()->count(); ++i)
        rows << again.GetList()->item(i)->text();
    EXPECT_TRUE(rows.contains("Sheet2") && rows.contains("Twin")) << rows.join(',').toStdString();
}

TEST_F(TabBar, RenameChecksLengthCharactersAndOtherSheetsNames)
{
    bool (*lookup)(const QString&) = [](const QString& name) { return name == QLatin1String("Other"); };
    struct Case
    {
        QString name;
        const char* message;
    } cases[] = {
        { QString(), "Invalid name." },
        { QString(255, QLatin1Char('a')), "" },
        { QString(256, QLatin1Char('a')), "Invalid name." },
        { QStringLiteral("a<b"), "The following characters are not valid" },
        { QStringLiteral("a`b"), "The following characters are not valid" },
        { QStringLiteral("Other"), "Name already exists." },
        { QStringLiteral("Mine"), "" },
        { QStringLiteral("MINE"), "" },   // letter case alone is a change
    };
    for (const Case& c : cases) {
        const QString message = CFxDlgLayoutRename::CheckName(c.name, QStringLiteral("Mine"), lookup);
        if (*c.message)
            EXPECT_TRUE(message.startsWith(QLatin1String(c.message))) << c.name.left(10).toStdString() << ": "
                                                                       << message.toStdString();
        else
            EXPECT_TRUE(message.isEmpty()) << c.name.left(10).toStdString() << ": " << message.toStdString();
    }
    // A translation that names the refused name gets it (shown as text in the rich-text box);
    // the untranslated text is shown as it stands.
    struct Naming : QTranslator
    {
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return QLatin1String(context) == QLatin1String("CFxDlgLayoutRename")
                           && QLatin1String(source).startsWith(QLatin1String("The following"))
                       ? QStringLiteral("Not valid in %1.")
                       : QString();
        }
    } naming;
    QCoreApplication::installTranslator(&naming);
    EXPECT_EQ(CFxDlgLayoutRename::CheckName(QStringLiteral("a<b"), QStringLiteral("Mine"), lookup),
              QStringLiteral("Not valid in a&lt;b."));
    QCoreApplication::removeTranslator(&naming);
    EXPECT_FALSE(CFxDlgLayoutRename::CheckName(QStringLiteral("a<b"), QStringLiteral("Mine"), lookup).contains('%'));

    // Leading blanks go, trailing ones stay; the rename goes out with both names as values.
    addSheet(QStringLiteral("Sheet2"), 2);
    CFxDlgLayoutRename dialog(QStringLiteral("Sheet2"), nullptr);
    dialog.SetName(QStringLiteral("  New name  "));
    services.sent.clear();
    dialog.on_buttonBox_accepted();
    EXPECT_EQ(services.sent, QStringList({ "^C|^C|_.SHEET_CONTROL|_RENAME|Sheet2|New name  " }));
    EXPECT_EQ(dialog.result(), 1);
}

// The in-place rename of a sheet tab: a double click opens it over any tab but the model tab;
// the tab follows the typing up to 30 characters; Enter renames to the whole text (blanks and
// all) and closes; Escape, or Enter on an unchanged name, puts the tab back and sends nothing.
TEST_F(TabBar, DoubleClickingASheetTabRenamesItInPlace)
{
    tabs->SyncTabs();
    tabs->show();
    ASSERT_EQ(texts(), QStringList({ "Model", "Layout1" }));
    auto doubleClick = [&](int tab) -> CFxLayoutRenameControl* {
        const QPointF at = tabs->tabRect(tab).center();
        QMouseEvent e(QEvent::MouseButtonDblClick, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(tabs.get(), &e);
        return tabs->findChild<CFxLayoutRenameControl*>();
    };
    auto key = [](QWidget* w, Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EXPECT_EQ(doubleClick(0), nullptr) << "the model tab is not renamed";

    QPointer<CFxLayoutRenameControl> editor = doubleClick(1);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedText(), "Layout1");
    services.sent.clear();
    const QString longName = QStringLiteral("Ground floor plan with all the rooms");  // 36 characters
    editor->setText(longName.left(30));
    EXPECT_EQ(tabs->tabText(1), longName.left(30));
    editor->setText(longName);
    EXPECT_EQ(tabs->tabText(1), longName.left(30)) << "a longer text leaves the tab as it was";
    key(editor, Qt::Key_Return);
    EXPECT_TRUE(editor.isNull()) << "Enter closes the control";
    EXPECT_EQ(services.sent, QStringList{ "^C|^C|_.SHEET_CONTROL|_RENAME|Layout1|" + longName });
    ASSERT_FALSE(services.ignoreWhiteSpace.isEmpty());
    EXPECT_TRUE(services.ignoreWhiteSpace.last()) << "a name with blanks stays one value";

    // Escape and an unchanged name send nothing and put the tab text back.
    for (Qt::Key k : { Qt::Key_Escape, Qt::Key_Enter }) {
        SCOPED_TRACE(int(k));
        tabs->SyncTabs();
        services.sent.clear();
        editor = doubleClick(1);
        ASSERT_TRUE(editor);
        if (k == Qt::Key_Escape)
            editor->setText(QStringLiteral("Other"));
        key(editor, k);
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(tabs->tabText(1), "Layout1");
        EXPECT_TRUE(services.sent.isEmpty());
    }

    // Clicking elsewhere renames as Enter does.
    tabs->SyncTabs();
    services.sent.clear();
    editor = doubleClick(1);
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Plan B"));
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(editor, &away);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(services.sent, QStringList{ "^C|^C|_.SHEET_CONTROL|_RENAME|Layout1|Plan B" });
}

// The control's context menu takes the focus while it is open: the control neither renames nor
// closes then, and Enter afterwards renames the layout to what was typed.
TEST_F(TabBar, OpeningTheRenameControlsContextMenuKeepsItOpen)
{
    tabs->SyncTabs();
    tabs->resize(400, 30);
    tabs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tabs.get()));
    QApplication::setActiveWindow(tabs.get());
    const QPointF at = tabs->tabRect(1).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(tabs.get(), &dbl);
    QPointer<CFxLayoutRenameControl> editor = tabs->findChild<CFxLayoutRenameControl*>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->hasFocus());
    editor->setText(QStringLiteral("Plan C"));
    services.sent.clear();

    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(editor, &menuEvent);
    QPointer<QWidget> menu = QApplication::activePopupWidget();
    ASSERT_TRUE(menu) << "the line edit's menu is open";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor.isNull()) << "the menu taking the focus closed the control";
    EXPECT_TRUE(services.sent.isEmpty());
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(services.sent.isEmpty());

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(services.sent, QStringList{ "^C|^C|_.SHEET_CONTROL|_RENAME|Layout1|Plan C" });
}
