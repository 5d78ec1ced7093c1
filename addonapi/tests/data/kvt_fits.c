/* An add-on that draws a smooth curve: FIT-CURVE makes a 2D polyline through four points with
 * the entity maker, then fits a cardinal spline of tension 0.5 through them, and answers the
 * status of the fit (a real), or the first failing status of the making. The command FITLAST
 * fits the same spline through the drawing's last entity and prints "FITLAST <status>".
 */
#include <kvt.h>
#include <stddef.h>

static int make(kvt_resbufW* chain, uint32_t* name)
{
  const int result = chain ? kvt_MakeEntity(chain, name) : KVT_RESULT_ERROR;
  kvt_FreeListW(chain);
  return result;
}

static int fit_curve(void)
{
  const double origin[3] = {0.0, 0.0, 0.0};
  const double points[4][3] = {{0.0, 0.0, 0.0}, {40.0, 30.0, 0.0}, {80.0, 0.0, 0.0}, {120.0, 30.0, 0.0}};
  kvt_name name = {0, 0};
  int result = make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"POLYLINE", 66, 1, 10, origin, 70, 0, 0), name);
  for (int i = 0; i < 4 && result == KVT_RESULT_OK; ++i)
    result = make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"VERTEX", 10, points[i], 0), name);
  if (result == KVT_RESULT_OK)
    result = make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"SEQEND", 0), name);
  if (result == KVT_RESULT_OK)
    result = kvt_CardinalSplineFitPolyline(name, 3, 0.5);
  return kvt_ReturnReal(result);
}

static int fit_last(void)
{
  kvt_name name = {0, 0};
  int result = kvt_LastEntity(name);
  if (result == KVT_RESULT_OK)
    result = kvt_CardinalSplineFitPolyline(name, 3, 0.5);
  kvt_PrintfA("\nFITLAST %d\n", result);
  return result;
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_LispDefineFunctionCodeW(u"FIT-CURVE", u"", 1) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:FITLAST", u"", 2) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    kvt_PrintA("\nFITS LOADED\n");
    return KVT_RESULT_OK;
  case KVT_ENTRY_INVOKE:
    if (code == 1)
      return fit_curve();
    return code == 2 ? fit_last() : KVT_RESULT_ERROR;
  default:
    return KVT_RESULT_OK;
  }
}
