/* An add-on that drags what it makes and then puts it where the drag left it, as a move or
 * rotate of an add-on does:
 *   drags_make(kind)   makes the entities of a kind and answers how many: kind 0 a text "Wx"
 *                      at 20,20,7 (height 8), a ray from 10,60,7, an ellipse about 70,30,7
 *                      and a construction line upright through 50,5,7, all at height 7; kind 1 a line standing upright from 30,30,0 to 30,30,40;
 *   drags_run(kind, point)  drags them with the callback of the kind: kind 0 moves them by the
 *                      cursor's offset from 20,20 in the XY plane; kind 1 lays the line down
 *                      along y (a quarter turn about the x axis through its foot) with its foot
 *                      at the cursor. Then transforms them by the matrix the callback left and
 *                      answers the drag's status and the point picked;
 *   drags_z(i)         the height of the first point (group 10) of the i-th entity made.
 */
#include <kvt.h>
#include <stddef.h>

static uint32_t g_made[4][2];
static int g_count;
static double g_last[4][4];

static int make(kvt_resbufW* chain)
{
  if (!chain || g_count >= 4)
    return KVT_RESULT_ERROR;
  const int status = kvt_MakeEntity(chain, g_made[g_count]);
  kvt_FreeListW(chain);
  if (status == KVT_RESULT_OK)
    ++g_count;
  return status;
}

int drags_make(int kind)
{
  g_count = 0;
  if (kind == 1) {
    make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, (double[3]){30.0, 30.0, 0.0}, 11,
                       (double[3]){30.0, 30.0, 40.0}, 0));
    return g_count;
  }
  make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"TEXT", 10, (double[3]){20.0, 20.0, 7.0}, 40, 8.0, 1, u"Wx", 0));
  make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"RAY", 10, (double[3]){10.0, 60.0, 7.0}, 11,
                     (double[3]){0.8, 0.6, 0.0}, 0));
  make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ELLIPSE", 10, (double[3]){70.0, 30.0, 7.0}, 11,
                     (double[3]){15.0, 0.0, 0.0}, 40, 0.5, 41, 0.0, 42, 6.283185307179586, 0));
  make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"XLINE", 10, (double[3]){50.0, 5.0, 7.0}, 11,
                     (double[3]){0.0, 1.0, 0.0}, 0));
  return g_count;
}

static void keep(double (*matrix)[4])
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      g_last[i][j] = matrix[i][j];
}

static int move_in_plane(double* point, double (*matrix)[4])
{
  matrix[0][3] = point[0] - 20.0;
  matrix[1][3] = point[1] - 20.0;
  keep(matrix);
  return KVT_RESULT_OK;
}

static int lay_down(double* point, double (*matrix)[4])
{
  /* y' = z + cursor y, z' = 30 - y: the foot 30,30,0 goes to the cursor, the top 40 along y. */
  matrix[0][3] = point[0] - 30.0;
  matrix[1][1] = 0.0;
  matrix[1][2] = 1.0;
  matrix[1][3] = point[1];
  matrix[2][1] = -1.0;
  matrix[2][2] = 0.0;
  matrix[2][3] = 30.0;
  keep(matrix);
  return KVT_RESULT_OK;
}

int drags_run(int kind, double* point)
{
  uint32_t set[2] = {0, 0};
  for (int i = 0; i < g_count; ++i)
    if (kvt_AddToSelectionSet(g_made[i], i == 0 ? NULL : set, set) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      g_last[i][j] = i == j ? 1.0 : 0.0;
  int status = kvt_DragSelectionW(set, u"Where to", 0, kind == 1 ? lay_down : move_in_plane, point);
  if (status == KVT_RESULT_OK)
    status = kvt_TransformSelectionSet(set, (const double(*)[4])g_last);
  kvt_FreeSelectionSet(set);
  return status;
}

double drags_z(int i)
{
  double z = -1000.0;
  kvt_resbufW* data = i >= 0 && i < g_count ? kvt_GetEntityDataW(g_made[i], 0) : NULL;
  for (const kvt_resbufW* n = data; n; n = n->next)
    if (n->restype == 10) {
      z = n->value.point[2];
      break;
    }
  kvt_FreeListW(data);
  return z;
}

int kvt_entry(int message, int code)
{
  (void)message, (void)code;
  return KVT_RESULT_OK;
}
