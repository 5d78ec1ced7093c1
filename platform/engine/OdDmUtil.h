#pragma once
// Small conversions of dimension settings between their present form and the single values older
// releases and the add-on interface still read.
#include "OdString.h"

class OdDbObjectId;

namespace OdDmUtil {

// DIMFIT from DIMATFIT and DIMTMOVE: DIMATFIT (0..3) while the text moves with the dimension
// line, 4 when the text moves with a leader (DIMTMOVE 1) and 5 when it moves freely (DIMTMOVE 2).
int dimfit(int dimatfit, int dimtmove);

// The name of the arrow a dimension-arrow block record stands for: the block's name; empty for
// the null id (the standard closed filled arrow). An id that opens no block record raises
// OdError(eNotThatKindOfClass).
OdString arrowName(const OdDbObjectId& blockId);

}  // namespace OdDmUtil
