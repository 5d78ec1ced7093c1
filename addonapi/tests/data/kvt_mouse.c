/* An add-on that hears the left and the middle button through the mouse hook: at load it sets
 * the hook for these two buttons, and each press it hears is printed on the command line as
 * "MOUSEHOOK <button> AT <x>,<y> EYE <x>,<y>" with the point in the drawing and in the view's
 * eye coordinates; a middle press also draws a circle of radius 5 at its point. */
#include <kvt.h>
#include <stddef.h>

static int heard(int button, const double* first, const double* second)
{
  kvt_PrintfA("\nMOUSEHOOK %d AT %.3f,%.3f EYE %.3f,%.3f\n", button, first[0], first[1], second[0], second[1]);
  if (button == 4) {
    kvt_name circle = {0, 0};
    kvt_resbufA* data = kvt_BuildListA(KVT_RT_ENTITY_TYPE, "CIRCLE", 10, first, 40, 5.0, 0);
    const int made = data ? kvt_MakeEntityA(data, circle) : KVT_RESULT_ERROR;
    kvt_FreeListA(data);
    return made;
  }
  return KVT_RESULT_OK;
}

int kvt_entry(int message, int code)
{
  (void)code;
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_SetMouseHook(heard, 1 | 4) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    kvt_PrintA("\nMOUSEHOOK SET\n");
    return KVT_RESULT_OK;
  case KVT_ENTRY_UNLOAD:
    kvt_RemoveMouseHook();
    return KVT_RESULT_OK;
  default:
    return KVT_RESULT_OK;
  }
}
