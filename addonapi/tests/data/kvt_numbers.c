/* An add-on that measures as a drafter reads a measurement: MEASURE-CROSSING intersects two
 * segments, measures from the first segment's start to where they cross and answers the length
 * as text in architectural units to the nearest half inch, or the first failing status (a real).
 */
#include <kvt.h>

static int measure_crossing(void)
{
  const double start[3] = {0.0, 0.0, 0.0};
  const double end[3] = {61.0, 0.0, 0.0};
  const double below[3] = {30.5, -1.0, 0.0};
  const double above[3] = {30.5, 1.0, 0.0};
  double crossing[3] = {0.0, 0.0, 0.0};
  char text[64];
  int result = kvt_IntersectLines(start, end, below, above, 1, crossing);
  if (result != KVT_RESULT_OK)
    return kvt_ReturnReal(result);
  result = kvt_RealToTextA(kvt_DistanceBetween(start, crossing), 4, 1, text, (int)sizeof text);
  if (result != KVT_RESULT_OK)
    return kvt_ReturnReal(result);
  return kvt_ReturnStringA(text);
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"MEASURE-CROSSING", u"", 1) == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
  case KVT_ENTRY_INVOKE:
    return code == 1 ? measure_crossing() : KVT_RESULT_ERROR;
  default:
    return KVT_RESULT_OK;
  }
}
