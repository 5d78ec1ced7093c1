/*
 * Fixes the names that mark inference points; layer and dictionary share one.
 */
#include "CFxInferencePointManager.h"

const OdString CFxInferencePointManager::FX_POINTS_LAYER(u"VX_INFERENCE_POINTS");
const OdString CFxInferencePointManager::FX_POINTS_XDATA_APP(u"VX_INFERENCE_POINT");
const OdString CFxInferencePointManager::FX_INFERENCE_POINTS(u"VX_INFERENCE_POINTS");
