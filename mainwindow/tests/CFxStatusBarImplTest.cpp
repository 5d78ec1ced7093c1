// The status bar: its coordinate label grows for longer texts and never shrinks, and a
// progress display takes the label's place until it ends.
#include "CFxStatusBarImpl.h"
#include "MainWindowTestServices.h"
#include "OdGePoint3d.h"

#include <QLabel>
#include <QProgressBar>
#include <cmath>
#include <gtest/gtest.h>

// Both tests build a bar with no parent and no drawing, drive it through its setters and read the
// result back from the widgets and from GetText, whose flag picks the coordinate text (false) or
// the message text (true).
TEST(CFxStatusBarImpl, TheCoordinateLabelGrowsForALongerTextAndNeverShrinks)
{
    MainWindowTestServices services;
    CFxStatusBarImpl bar(nullptr);
    QLabel* label = bar.GetCoordinateLabel();
    // Widths are compared with this starting value, not with fixed pixels, because text width
    // depends on the font.
    const int start = label->minimumWidth();
    EXPECT_GT(start, 0);
    bar.SetText(CFxString(QStringLiteral("1.0000, 2.0000, 0.0000")), false);
    EXPECT_EQ(label->minimumWidth(), start);
    const QString wide = QStringLiteral("123456789012.0000, 123456789012.0000, 123456789012.0000");
    bar.SetText(CFxString(wide), false);
    const int grown = label->minimumWidth();
    EXPECT_GT(grown, start);
    EXPECT_EQ(bar.GetText(false).toQString(), wide);
    bar.SetText(CFxString(QStringLiteral("1, 2, 0")), false);
    EXPECT_EQ(label->minimumWidth(), grown);

    // Without an active drawing there are no coordinates to show.
    bar.SetCoordinates(OdGePoint3d(5, 6, 0), false, nullptr);
    EXPECT_EQ(bar.GetText(false).toQString(), QStringLiteral("1, 2, 0"));
}

TEST(CFxStatusBarImpl, ProgressTakesTheCoordinatesPlaceAndLeavesBlanks)
{
    MainWindowTestServices services;
    CFxStatusBarImpl bar(nullptr);
    // A child widget reports isVisible() only while its parent is shown, so the checks below need
    // this.
    bar.show();
    bar.BeginProgress(CFxString(QStringLiteral("Loading")));
    EXPECT_TRUE(bar.GetProgressBar()->isVisible());
    EXPECT_FALSE(bar.GetCoordinateLabel()->isVisible());
    EXPECT_EQ(bar.GetText(true).toQString(), QStringLiteral("Loading"));
    bar.SetProgress(42.9);
    // The fraction is cut off, not rounded: 42.9 gives 42, not 43.
    EXPECT_EQ(bar.GetProgressBar()->value(), 42);
    // NaN compares false with both limits, so a plain "below 0 or above 100" test would let it
    // through.
    for (double outside : { -1.0, 101.0, std::nan("") }) {
        bar.SetProgress(outside);
        EXPECT_EQ(bar.GetProgressBar()->value(), 42) << outside;
    }
    bar.EndProgress();
    EXPECT_FALSE(bar.GetProgressBar()->isVisible());
    EXPECT_TRUE(bar.GetCoordinateLabel()->isVisible());
    // Both texts end as one space, not as an empty string.
    EXPECT_EQ(bar.GetText(true).toQString(), QStringLiteral(" "));
    EXPECT_EQ(bar.GetText(false).toQString(), QStringLiteral(" "));
}
