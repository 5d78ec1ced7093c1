/* An add-on whose commands leave a command waiting at a prompt when they return:
 *   HALFLINE  starts a line at 0,0 and returns: the script (or the user) gives the rest;
 *   HALFFAIL  starts a line at 0,50, gives LISP its value and answers a failure: the line is
 *             cancelled (and, having a value, the function raises no LISP error).
 *   RING      asks for a centre (or the keyword Done) and a radius from it, draws a circle of
 *             them, and asks again until Done, Enter or Escape; each circle is reported with
 *             kvt_PrintW.
 */
#include <kvt.h>
#include <stddef.h>

enum { kHalfLine = 1, kHalfFail = 2, kRing = 3 };

static int ring(void)
{
  for (;;) {
    double centre[3];
    double radius = 0.0;
    if (kvt_SetKeywordsW(0, u"Done") != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    const int asked = kvt_GetPointW(NULL, u"Centre of the ring", centre);
    if (asked == KVT_RESULT_KEYWORD) {
      char16_t keyword[16];
      if (kvt_GetInputTextW(keyword, 16) == KVT_RESULT_OK && keyword[0] == u'D')
        kvt_PrintW(u"\nRING done.");
      return KVT_RESULT_OK;
    }
    if (asked != KVT_RESULT_OK)
      return KVT_RESULT_OK;
    if (kvt_SetKeywordsW(2 | 4, u"") != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    if (kvt_GetDistanceW(centre, u"Radius", &radius) != KVT_RESULT_OK)
      return KVT_RESULT_OK;
    if (kvt_RunCommandW(KVT_RT_STRING, u"_CIRCLE", KVT_RT_POINT3D, centre, KVT_RT_REAL, radius, 0) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    kvt_PrintW(u"\nRING drew a circle.");
  }
}

static int start_line(const char16_t* from)
{
  return kvt_RunCommandW(KVT_RT_STRING, u"_LINE", KVT_RT_STRING, from, 0);
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_LispDefineFunctionCodeW(u"C:HALFLINE", u"", kHalfLine) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:HALFFAIL", u"", kHalfFail) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:RING", u"", kRing) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    return KVT_RESULT_OK;
  case KVT_ENTRY_INVOKE:
    if (code == kHalfLine) {
      if (start_line(u"0,0") != KVT_RESULT_OK)
        return KVT_RESULT_ERROR;
      kvt_ReturnType5014();
      return KVT_RESULT_OK;
    }
    if (code == kRing) {
      const int result = ring();
      kvt_ReturnType5014();
      return result;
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
