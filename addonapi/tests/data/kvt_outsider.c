/* An add-on that does what the interface must survive:
 *   (outsider-unload-self)  unloads its own library (the file KVT_OUTSIDER_SELF names) while its
 *                           function runs, then goes on running and gives 7;
 *   (outsider-from-thread)  calls the interface from a thread of its own and gives the list of
 *                           what those calls answered: printing, reading a variable, building a
 *                           chain (1 when one was given) and running a command.
 * Its unload message prints "OUTSIDER UNLOADING" and, while KVT_OUTSIDER_SELF is set, unloads
 * the library again from there.
 */
#include <kvt.h>

#include <pthread.h>
#include <stdlib.h>

enum { kUnloadSelf = 1, kFromThread = 2 };

static int unload_self(void)
{
  const char* self = getenv("KVT_OUTSIDER_SELF");
  kvt_UnloadApplicationA(self ? self : "");
  /* This library's code goes on after it was unloaded. */
  return kvt_ReturnShort(7);
}

static int answers[4];

static void* from_thread(void* unused)
{
  (void)unused;
  answers[0] = kvt_PrintW(u"\nfrom a thread of the add-on");
  kvt_resbufW node = {0};
  answers[1] = kvt_GetVariableW(u"LTSCALE", &node);
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_SHORT, 1, 0);
  answers[2] = chain != NULL;
  answers[3] = kvt_RunCommandW(KVT_RT_STRING, u"_REDRAW", 0);
  return NULL;
}

static int call_from_thread(void)
{
  pthread_t thread;
  if (pthread_create(&thread, NULL, from_thread, NULL) != 0 || pthread_join(thread, NULL) != 0)
    return KVT_RESULT_ERROR;
  kvt_resbufW* list = kvt_BuildList(KVT_RT_SHORT, answers[0], KVT_RT_LONG, answers[1], KVT_RT_SHORT, answers[2],
                                    KVT_RT_LONG, answers[3], 0);
  const int result = kvt_ReturnListW(list);
  kvt_FreeListW(list);
  return result;
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"OUTSIDER-UNLOAD-SELF", u"", kUnloadSelf) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"OUTSIDER-FROM-THREAD", u"", kFromThread) == KVT_RESULT_OK
             ? KVT_RESULT_OK
             : KVT_RESULT_ERROR;
  case KVT_ENTRY_INVOKE:
    return code == kUnloadSelf ? unload_self() : code == kFromThread ? call_from_thread() : KVT_RESULT_ERROR;
  case KVT_ENTRY_UNLOAD: {
    kvt_PrintW(u"\nOUTSIDER UNLOADING");
    const char* self = getenv("KVT_OUTSIDER_SELF");
    if (self)
      kvt_UnloadApplicationA(self);
    return KVT_RESULT_OK;
  }
  default:
    return KVT_RESULT_ERROR;
  }
}
