/* kvt_example.c: an example add-on library in C, built against kvt.h alone:
 *
 *     gcc -std=c11 -Wall -shared -fPIC -I<build>/include -o kvt_example.so kvt_example.c
 *
 * Load it in a drawing with ADDONLOAD. It defines
 *   HELLO          a command that draws a line from (0,0) to (10,5) at the current elevation
 *                  with one call that gives the command and all its answers;
 *   STEPLINE       a command that draws a line from (0,10) to (10,10), giving the command
 *                  first and then each answer in a call of its own;
 *   (example-twice x)  a LISP function giving twice the number x.
 * When the environment variable KVT_EXAMPLE_LOG names a file, every notification it hears is
 * appended to that file, one line each: the message and its argument.
 */
#include <kvt.h>

#include <stdio.h>
#include <stdlib.h>

enum { kHello = 1, kStepLine = 2, kTwice = 3 };

static int hello(void)
{
  const double from[3] = {0.0, 0.0, 0.0};
  const double to[3] = {10.0, 5.0, 0.0};
  /* Two 2D points: the interface puts them at the drawing's elevation. */
  const int result = kvt_RunCommandW(KVT_RT_STRING, u"_LINE", KVT_RT_POINT2D, from, KVT_RT_POINT2D, to,
                                     KVT_RT_STRING, u"", 0);
  kvt_PrintW(u"\nHello from an add-on library.");
  kvt_ReturnType5014();
  return result == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

static int step_line(void)
{
  const double from[3] = {0.0, 10.0, 0.0};
  const double to[3] = {10.0, 10.0, 0.0};
  int result = kvt_RunCommandW(KVT_RT_STRING, u"_LINE", 0);
  if (result == KVT_RESULT_OK)
    result = kvt_RunCommandW(KVT_RT_POINT3D, from, 0);
  if (result == KVT_RESULT_OK)
    result = kvt_RunCommandW(KVT_RT_POINT3D, to, 0);
  if (result == KVT_RESULT_OK)
    result = kvt_RunCommandW(KVT_RT_STRING, u"", 0);
  kvt_ReturnType5014();
  return result == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

static int twice(void)
{
  kvt_resbufW* args = kvt_LispGetArgumentsW();
  int result = KVT_RESULT_ERROR;
  if (args && args->restype == KVT_RT_REAL)
    result = kvt_ReturnReal(2.0 * args->value.real);
  else if (args && args->restype == KVT_RT_SHORT)
    result = kvt_ReturnReal(2.0 * args->value.int16);
  else if (args && args->restype == KVT_RT_LONG)
    result = kvt_ReturnReal(2.0 * args->value.int32);
  kvt_FreeListW(args);
  return result;
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_LispDefineFunctionCodeW(u"C:HELLO", u"", kHello) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:STEPLINE", u"", kStepLine) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"EXAMPLE-TWICE", u"", kTwice) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    return KVT_RESULT_OK;
  case KVT_ENTRY_INVOKE:
    switch (code) {
    case kHello:
      return hello();
    case kStepLine:
      return step_line();
    case kTwice:
      return twice();
    default:
      return KVT_RESULT_ERROR;
    }
  case KVT_ENTRY_UNLOAD:
    return KVT_RESULT_OK;
  default:
    return KVT_RESULT_ERROR;
  }
}

void kvt_notify_app(int message, const kvt_resbufA* argument)
{
  const char* log = getenv("KVT_EXAMPLE_LOG");
  FILE* file = log ? fopen(log, "a") : NULL;
  if (!file)
    return;
  if (!argument)
    fprintf(file, "%d\n", message);
  else if (argument->restype == KVT_RT_STRING)
    fprintf(file, "%d %s\n", message, argument->value.string ? argument->value.string : "");
  else if (argument->restype == KVT_RT_SHORT)
    fprintf(file, "%d %d\n", message, argument->value.int16);
  else
    fprintf(file, "%d ?\n", message);
  fclose(file);
}
