/* An add-on that hears the left button through the mouse hook: at load it sets the hook for
 * the left button alone, and each press it hears is printed on the command line as
 * "MOUSEHOOK <button> AT <x>,<y> EYE <x>,<y>" with the point in the drawing and in the view's
 * eye coordinates. */
#include <kvt.h>
#include <stddef.h>

static int heard(int button, const double* first, const double* second)
{
  kvt_PrintfA("\nMOUSEHOOK %d AT %.3f,%.3f EYE %.3f,%.3f\n", button, first[0], first[1], second[0], second[1]);
  return KVT_RESULT_OK;
}

int kvt_entry(int message, int code)
{
  (void)code;
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_SetMouseHook(heard, 1) != KVT_RESULT_OK)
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
