/* An add-on that leaves everything it installed behind when it is unloaded:
 *   (leaves-install)  places an image tracker over the drawing and sets a database hook, a
 *                     selection hook and the mouse hook; gives the sum of 1 (the tracker),
 *                     2 (the database hook), 4 (the selection hook) and 8 (the mouse hook) for
 *                     those that were taken;
 *   (leaves-painted)  how often the tracker was painted;
 *   (leaves-arm)      makes the tracker's next paint a fault (a write through a null pointer);
 *   (leaves-define n) defines n functions C:LEAVES1 ... C:LEAVESn, each also a command; gives n.
 * Its unload message removes nothing.
 */
#include <kvt.h>

#include <stdio.h>

enum { kInstall = 1, kPainted = 2, kArm = 3, kDefine = 4, kDefined = 5 };

static int painted;
static volatile int armed;

static void paint(void* tracker, void* dc, int reserved, int height, int width, int reserved2, double a, double b,
                  double c, double d, double e, double f, double g, double h, int i, int j, int value)
{
  (void)tracker, (void)dc, (void)reserved, (void)height, (void)width, (void)reserved2;
  (void)a, (void)b, (void)c, (void)d, (void)e, (void)f, (void)g, (void)h, (void)i, (void)j, (void)value;
  if (armed) {
    volatile int* nowhere = NULL;
    *nowhere = 1;
  }
  ++painted;
}

static int heard(const uint32_t* name)
{
  (void)name;
  return KVT_RESULT_OK;
}

static int mouse(int button, const double* first, const double* second)
{
  (void)button, (void)first, (void)second;
  return KVT_RESULT_OK;
}

static int install(void)
{
  int taken = kvt_CreateImageTracker(-1000.0, -1000.0, 1000.0, 1000.0, NULL, paint, 7) != NULL ? 1 : 0;
  taken += kvt_AddDatabaseHookW(heard, u"") == KVT_RESULT_OK ? 2 : 0;
  taken += kvt_AddSelectionHookW(heard, u"") == KVT_RESULT_OK ? 4 : 0;
  taken += kvt_SetMouseHook(mouse, 1) == KVT_RESULT_OK ? 8 : 0;
  return kvt_ReturnShort(taken);
}

static int define(void)
{
  kvt_resbufW* arguments = kvt_LispGetArgumentsW();
  const int count = !arguments                         ? 0
                    : arguments->restype == KVT_RT_SHORT ? arguments->value.int16
                    : arguments->restype == KVT_RT_LONG  ? (int)arguments->value.int32
                                                         : 0;
  kvt_FreeListW(arguments);
  for (int n = 1; n <= count; ++n) {
    char narrow[32];
    char16_t name[32];
    snprintf(narrow, sizeof narrow, "C:LEAVES%d", n);
    int k = 0;
    for (; narrow[k]; ++k)
      name[k] = (char16_t)narrow[k];
    name[k] = 0;
    if (kvt_LispDefineFunctionCodeW(name, u"", kDefined) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
  }
  return kvt_ReturnShort((short)count);
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"LEAVES-INSTALL", u"", kInstall) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"LEAVES-PAINTED", u"", kPainted) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"LEAVES-ARM", u"", kArm) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"LEAVES-DEFINE", u"", kDefine) == KVT_RESULT_OK
             ? KVT_RESULT_OK
             : KVT_RESULT_ERROR;
  case KVT_ENTRY_INVOKE:
    switch (code) {
    case kInstall: return install();
    case kPainted: return kvt_ReturnShort((short)(painted > 32767 ? 32767 : painted));
    case kArm: armed = 1; return kvt_ReturnShort(1);
    case kDefine: return define();
    case kDefined: return kvt_ReturnShort(0);
    default: return KVT_RESULT_ERROR;
    }
  case KVT_ENTRY_UNLOAD:
    return KVT_RESULT_OK;
  default:
    return KVT_RESULT_OK;
  }
}
