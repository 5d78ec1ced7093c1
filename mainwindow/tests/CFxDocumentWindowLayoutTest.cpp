/*
 * Checks the arithmetic behind a document window, with plain numbers and no window on screen. It
 * covers where the view, tabs and scroll bars go, how a long path is shortened and a title built,
 * how far a scroll bar position pans, and how much a wheel notch zooms. Each function gets its
 * inputs as arguments, so most tests are tables of cases, chosen to include the ends of the
 * ranges.
 */
#include "CFxDocumentWindowLayout.h"
#include "CFxViewFactory.h"
#include "CFxWindowTitle.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(CFxDocumentWindowLayout, PlacesViewTabsAndBarsByWhatIsShown)
{
    struct Case
    {
        bool scroll, tabs;
        QRect tab, hbar, vbar, view;
    };
    // Window 600 x 400, tab row 20 high, tabs wanting 500 pixels.
    const std::vector<Case> cases = {
        { true, true, { 0, 380, 400, 20 }, { 400, 380, 180, 20 }, { 580, 0, 20, 380 }, { 0, 0, 580, 380 } },
        { true, false, { 0, 380, 400, 20 }, { 0, 380, 580, 20 }, { 580, 0, 20, 380 }, { 0, 0, 580, 380 } },
        { false, true, { 0, 380, 500, 20 }, { 400, 380, 180, 20 }, { 580, 0, 20, 380 }, { 0, 0, 600, 380 } },
        { false, false, { 0, 380, 500, 20 }, { 0, 380, 580, 20 }, { 580, 0, 20, 380 }, { 0, 0, 600, 400 } },
    };
    for (const Case& c : cases) {
        // With both shown, the tabs get 400 of the 500 pixels they want and the horizontal bar the
        // 600 - 400 - 20 = 180 that remain beside the vertical bar. Hidden parts still get a
        // rectangle, but the view grows into their space.
        const CFxDocumentWindowLayout l = CFxDocumentWindowLayout::Compute(600, 400, 20, 500, c.scroll, c.tabs, 30);
        EXPECT_EQ(l.tabBar, c.tab) << c.scroll << c.tabs;
        EXPECT_EQ(l.horizontalBar, c.hbar) << c.scroll << c.tabs;
        EXPECT_EQ(l.verticalBar, c.vbar) << c.scroll << c.tabs;
        EXPECT_EQ(l.view, c.view) << c.scroll << c.tabs;
    }
    // The horizontal page step follows the bars' lengths: 30 * 380 / 180.
    EXPECT_EQ(CFxDocumentWindowLayout::Compute(600, 400, 20, 500, true, true, 30).horizontalPageStep, 63);
}

TEST(CFxDocumentWindowLayout, AHorizontalBarWithoutLengthKeepsTheVerticalPageStep)
{
    // These widths are close to the 20 pixels of the vertical bar, where little or nothing is left
    // for the horizontal one.
    for (int width : { 0, 20, 30, 60 }) {
        const CFxDocumentWindowLayout l = CFxDocumentWindowLayout::Compute(width, 100, 20, 50, true, true, 30);
        EXPECT_GE(l.horizontalPageStep, 1) << width;
        // The bar's length is the divisor of the page step, so without a length the step stays at
        // the 30 passed in.
        if (l.horizontalBar.width() <= 0)
            EXPECT_EQ(l.horizontalPageStep, 30) << width;
        EXPECT_GE(l.view.width(), 0);
    }
}

TEST(CFxWindowTitle, ShortensLongPathsToTheLimit)
{
    const QChar sep = QLatin1Char('\\');
    const QString path = QStringLiteral("C:\\Users\\me\\Documents\\plan.dwg");
    // Folders in the middle give way to "..." while the start of the path and the file name stay.
    // A limit of zero or less leaves the name alone, and the path of 30 characters passes a limit
    // of 40 unchanged.
    EXPECT_EQ(CFxWindowTitle::Shorten(path, "plan.dwg", 20, sep), QStringLiteral("C:\\Users\\...\\plan.dwg"));
    EXPECT_EQ(CFxWindowTitle::Shorten(path, "plan.dwg", 0, sep), QStringLiteral("plan.dwg"));
    EXPECT_EQ(CFxWindowTitle::Shorten(path, "plan.dwg", -3, sep), QStringLiteral("plan.dwg"));
    EXPECT_EQ(CFxWindowTitle::Shorten(path, "plan.dwg", 40, sep), path);
    EXPECT_EQ(CFxWindowTitle::Shorten(QStringLiteral("C:\\a-very-long-file-name.dwg"), "x", 10, sep),
              QStringLiteral("C:\\a-very-long-file-name.dwg"));
}

TEST(CFxWindowTitle, MarksReadOnlyDrawingsAndBlocksEditedInPlace)
{
    // [*] is Qt's placeholder for the mark of unsaved changes in a window title.
    EXPECT_EQ(CFxWindowTitle::Build("plan.dwg", false, QString()), QStringLiteral("plan.dwg[*]"));
    EXPECT_EQ(CFxWindowTitle::Build("plan.dwg", true, QString()), QStringLiteral("plan.dwg[*]- Read Only"));
    EXPECT_EQ(CFxWindowTitle::Build("plan.dwg", false, "DOOR"), QStringLiteral("DOOR-in-plan.dwg[*]"));
}

} // namespace

#include "CFxScrollPan.h"

namespace {

TEST(CFxScrollPan, EveryBarPositionPansToItsPlaceOverTheExtents)
{
    // Extents -50..50 seen through a field of 200: the bar's ends are 50 units either side.
    struct Case { int p; bool horizontal; double offset; };
    // The middle position, 500, returns the 10 passed last. Horizontally 0 gives 10 + 50 = 60 and
    // 1000 gives 10 - 50 = -40; vertically the two ends change places.
    const std::vector<Case> cases = {
        { 500, true, 10.0 },  { 0, true, 60.0 },   { 1000, true, -40.0 },
        { 500, false, 10.0 }, { 0, false, -40.0 }, { 1000, false, 60.0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CFxScrollPan::Offset(c.p, c.horizontal, 200.0, -50.0, 50.0, 10.0), c.offset)
            << c.p << c.horizontal;
}

} // namespace

TEST(CFxViewFactory, AWheelNotchZoomsByTheFactorZOOMFACTORGives)
{
    struct Case { int zoomFactor; double forward; };
    // 1 / (1 - ZOOMFACTOR / 300); values outside 3 to 100 count as the nearest end.
    const Case cases[] = { { 60, 1.25 }, { 3, 1.0 / 0.99 }, { 100, 1.5 }, { 0, 1.0 / 0.99 }, { -40, 1.0 / 0.99 },
                           { 1000, 1.5 } };
    for (const Case& c : cases) {
        // For 60 this is 1 / (1 - 0.2) = 1.25; 0 and -40 count as 3 and give 1 / 0.99.
        const double f = CFxViewFactory::WheelFactor(c.zoomFactor);
        EXPECT_NEAR(f, c.forward, 1e-12) << c.zoomFactor;
        // A notch back undoes a notch forward: 0.8 for 60.
        EXPECT_NEAR(1.0 / f, 1.0 - std::clamp(c.zoomFactor, 3, 100) / 300.0, 1e-12) << c.zoomFactor;
    }
}
