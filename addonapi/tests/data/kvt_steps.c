/* An add-on whose commands leave a command waiting at a prompt when they return:
 *   HALFLINE  starts a line at 0,0 and returns: the script (or the user) gives the rest;
 *   HALFFAIL  starts a line at 0,50, gives LISP its value and answers a failure: the line is
 *             cancelled (and, having a value, the function raises no LISP error).
 */
#include <kvt.h>

enum { kHalfLine = 1, kHalfFail = 2 };

static int start_line(const char16_t* from)
{
  return kvt_RunCommandW(KVT_RT_STRING, u"_LINE", KVT_RT_STRING, from, 0);
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_LispDefineFunctionCodeW(u"C:HALFLINE", u"", kHalfLine) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:HALFFAIL", u"", kHalfFail) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    return KVT_RESULT_OK;
  case KVT_ENTRY_INVOKE:
    if (code == kHalfLine) {
      if (start_line(u"0,0") != KVT_RESULT_OK)
        return KVT_RESULT_ERROR;
      kvt_ReturnType5014();
      return KVT_RESULT_OK;
    }
    if (code == kHalfFail) {
      start_line(u"0,50");
      kvt_ReturnType5014();
      return KVT_RESULT_ERROR;
    }
    return KVT_RESULT_ERROR;
  default:
    return KVT_RESULT_OK;
  }
}
