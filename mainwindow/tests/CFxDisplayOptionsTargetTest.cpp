// The display options that act at once: the scroll bars and layout tabs of the window of every
// open drawing follow the option at each setting, also when the value is the same as before.
#include "CFxDisplayOptionsTargetImpl.h"
#include "CFxDocumentWindowImpl.h"
#include "CFxPreferencesDisplayImpl.h"
#include "CFxTabBar.h"
#include "DrawingWindowFixture.h"

#include <QScrollBar>

#include <memory>

namespace {

class WindowedDocument : public DrawingDocument
{
public:
    CFxDocumentWindow* GetFxDocumentWindow() override { return fxWindow; }
    CFxDocumentWindow* fxWindow = nullptr;
};

class DisplayOptions : public DrawingWindowTest
{
protected:
    void SetUp() override
    {
        DrawingWindowTest::SetUp();
        for (WindowedDocument* d : { &first, &second }) {
            d->database = EngineDatabaseScope::newDatabase();
            auto window = std::make_unique<CFxDocumentWindowImpl>(d);
            d->fxWindow = window.get();
            windows.push_back(std::move(window));
        }
        services.documents.documents = { &first, &second };
        services.documents.active = &second;
        SetDisplayOptionsTarget(&target);
    }
    void TearDown() override
    {
        SetDisplayOptionsTarget(nullptr);
        services.documents.documents.clear();
        services.documents.active = nullptr;
        windows.clear();
        first.database.release();
        second.database.release();
        DrawingWindowTest::TearDown();
    }
    // For each window: whether both its scroll bars are shown (1), both hidden (0) or mixed (-1).
    std::vector<int> scrollBars() const
    {
        std::vector<int> out;
        for (const auto& w : windows) {
            const bool h = !w->GetHorizontalScrollBar()->isHidden(), v = !w->GetVerticalScrollBar()->isHidden();
            out.push_back(h == v ? int(h) : -1);
        }
        return out;
    }
    std::vector<int> tabBars() const
    {
        std::vector<int> out;
        for (const auto& w : windows)
            out.push_back(int(!w->GetTabBar()->isHidden()));
        return out;
    }

    WindowedDocument first, second;
    std::vector<std::unique_ptr<CFxDocumentWindowImpl>> windows;
    CFxDisplayOptionsTargetImpl target{ nullptr };
    CFxPreferencesDisplayImpl display;
};

} // namespace

TEST_F(DisplayOptions, ScrollBarsFollowTheOptionInEveryDrawingAtEverySetting)
{
    display.SetDisplayScrollBars(true);
    EXPECT_EQ(scrollBars(), (std::vector<int>{ 1, 1 }));
    display.SetDisplayScrollBars(false);
    EXPECT_EQ(scrollBars(), (std::vector<int>{ 0, 0 }));
    // Shown meanwhile by other means, the same value set again hides them again.
    windows[0]->SetScrollBarsVisible(true);
    display.SetDisplayScrollBars(false);
    EXPECT_EQ(scrollBars(), (std::vector<int>{ 0, 0 }));
    EXPECT_FALSE(display.GetDisplayScrollBars());
}

TEST_F(DisplayOptions, LayoutTabsFollowTheOptionInEveryDrawingAtEverySetting)
{
    display.SetDisplayLayoutTabs(false);
    EXPECT_EQ(tabBars(), (std::vector<int>{ 0, 0 }));
    windows[1]->SetTabBarVisible(true);
    display.SetDisplayLayoutTabs(false);
    EXPECT_EQ(tabBars(), (std::vector<int>{ 0, 0 }));
    display.SetDisplayLayoutTabs(true);
    EXPECT_EQ(tabBars(), (std::vector<int>{ 1, 1 }));
}
