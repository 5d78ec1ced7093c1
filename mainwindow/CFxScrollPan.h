#pragma once
// CFxScrollPan: how far a scroll bar of a document window moves the view. The bar's value is a
// position over the drawing's extents seen through the view, 500 the middle, 0 and 1000 the
// two ends; every value, the ends included, pans to its position (nothing jumps back).
struct CFxScrollPan
{
    // The offset along the bar's axis in eye coordinates that moves the view from its target
    // (targetEye: the target's coordinate on that axis) to the bar's position p. field: the
    // view's field width (horizontal) or height (vertical); extMin, extMax: the extents on
    // that axis. Positive p to the right for a horizontal bar, upwards for a vertical one.
    static double Offset(int p, bool horizontal, double field, double extMin, double extMax,
                         double targetEye);
};
