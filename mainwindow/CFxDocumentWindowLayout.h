#pragma once
// CFxDocumentWindowLayout: where a document window puts its view, its layout tabs and its two
// scroll bars. The tabs take at most two thirds of the width when the scroll bars show; the
// horizontal bar starts at two thirds when the tabs show.
#include <QRect>

struct CFxDocumentWindowLayout
{
    QRect tabBar;
    QRect horizontalBar;
    QRect verticalBar;
    QRect view;
    int horizontalPageStep = 0;

    // width, height: the window's; barHeight: the height of the tab row; tabsWidth: the
    // width all tabs want; verticalPageStep: the vertical bar's page step. A horizontal bar
    // without length keeps the vertical page step.
    static CFxDocumentWindowLayout Compute(int width, int height, int barHeight, int tabsWidth,
                                           bool scrollBars, bool tabs, int verticalPageStep);
};
