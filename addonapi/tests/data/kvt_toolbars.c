/* An add-on that hides and shows tool bars of the program:
 *   TBHIDE, TBSHOW  ask for a tool bar's name (or UID) and hide or show it, then print where
 *                   the tool bar is (its position code, -1 hidden).
 *   TBCONF          runs the tool bar configuration command and prints what the call answered.
 * kvt_toolbars_toggle hides a tool bar and shows it again through the 8-bit entries, writing
 * each step's answer into out: the hide's result, the position then, the show's result, the
 * position then, and whether the tool bar exists.
 */
#include <kvt.h>
#include <stddef.h>

enum { kHide = 1, kShow = 2, kConfigure = 3 };

__attribute__((visibility("default"))) int kvt_toolbars_toggle(const char* name, int* out)
{
  unsigned char exists = 0;
  out[0] = kvt_HideToolbarA(name);
  out[1] = 99;
  kvt_GetToolbarPositionA(name, &out[1]);
  out[2] = kvt_ShowToolbarA(name);
  out[3] = 99;
  kvt_GetToolbarPositionA(name, &out[3]);
  kvt_ToolbarExistsA(name, &exists);
  out[4] = exists;
  return out[0] == KVT_RESULT_OK && out[2] == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

static int hide_or_show(int show)
{
  char16_t name[128];
  int position = -1;
  int result;
  if (kvt_GetStringExW(1, u"Tool bar", name, 128) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  result = show ? kvt_ShowToolbarW(name) : kvt_HideToolbarW(name);
  if (result != KVT_RESULT_OK) {
    kvt_PrintW(u"\nNo tool bar has that name.");
    return result;
  }
  kvt_GetToolbarPositionW(name, &position);
  kvt_PrintfW(u"\nTool bar position: %d", position);
  return KVT_RESULT_OK;
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_LispDefineFunctionCodeW(u"C:TBHIDE", u"", kHide) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:TBSHOW", u"", kShow) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:TBCONF", u"", kConfigure) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    return KVT_RESULT_OK;
  case KVT_ENTRY_INVOKE:
    if (code == kHide || code == kShow) {
      const int result = hide_or_show(code == kShow);
      kvt_ReturnType5014();
      return result;
    }
    if (code == kConfigure) {
      kvt_PrintfW(u"\nTool bar configuration: %d", kvt_RunToolbarConfig());
      kvt_ReturnType5014();
      return KVT_RESULT_OK;
    }
    return KVT_RESULT_ERROR;
  default:
    return KVT_RESULT_OK;
  }
}
