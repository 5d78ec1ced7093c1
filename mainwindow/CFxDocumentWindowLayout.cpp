/*
 * Turns the window's size and the wanted tab width into rectangles by plain arithmetic, touching
 * no widget.
 */
#include "CFxDocumentWindowLayout.h"

#include <algorithm>

CFxDocumentWindowLayout CFxDocumentWindowLayout::Compute(int W, int H, int bh, int S, bool scroll,
                                                         bool tabs, int verticalPageStep)
{
    CFxDocumentWindowLayout l;
    const int T = (2 * W) / 3;
    int tabWidth = std::min(S, W);
    int viewWidth = W;
    int viewHeight = H;
    if (scroll) {
        viewWidth = W - bh;
        tabWidth = std::min(tabWidth, T);
    }
    l.tabBar = QRect(0, H - bh, tabWidth, bh);
    if (tabs || scroll)
        viewHeight = H - bh;
    const int x0 = tabs ? T : 0;
    const int barWidth = W - x0 - bh;
    l.horizontalBar = QRect(x0, H - bh, barWidth, bh);
    // In a 900 by 600 window with tabs, a 20 high row and a vertical step of 100, the bar is 900 -
    // 600 - 20 = 280 long and the step 100 * 580 / 280 = 207.
    if (barWidth > 0)
        l.horizontalPageStep = std::max(1, int(double(verticalPageStep) * double(H - bh) / double(barWidth)));
    else
        l.horizontalPageStep = verticalPageStep;
    l.verticalBar = QRect(W - bh, 0, bh, H - bh);
    l.view = QRect(0, 0, std::max(0, viewWidth), std::max(0, viewHeight));
    return l;
}
