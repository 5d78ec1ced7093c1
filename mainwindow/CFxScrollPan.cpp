/*
 * Maps a scroll bar's 0 to 1000 onto the extents' centre plus or minus half the difference between
 * field and extents, and returns targetEye minus that.
 */
#include "CFxScrollPan.h"

#include <cmath>

double CFxScrollPan::Offset(int p, bool horizontal, double field, double extMin, double extMax,
                            double targetEye)
{
    const double half = std::fabs((field - std::fabs(extMax - extMin)) * 0.5);
    const double centre = (extMin + extMax) * 0.5;
    const double wanted = horizontal ? (p - 500) * half / 500.0 + centre
                                     : (500 - p) * half / 500.0 + centre;
    return targetEye - wanted;
}
