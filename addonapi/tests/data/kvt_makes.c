/* An add-on that uses the drawing calls: MAKE-AND-COUNT makes a line from a chain, names it,
 * puts it in a new selection set, hooks the set's additions, checks the line's layer by name
 * and answers the set's length (a real), or the first failing status. Every object it is handed
 * is freed before it returns.
 */
#include <kvt.h>
#include <stddef.h>

static int g_hooked = 0;

static int heard(const uint32_t* name)
{
  (void)name;
  ++g_hooked;
  return KVT_RESULT_OK;
}

static int make_and_count(void)
{
  const double from[3] = {0.0, 0.0, 0.0};
  const double to[3] = {10.0, 0.0, 0.0};
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, from, 11, to, 0);
  kvt_name line = {0, 0};
  kvt_name set = {0, 0};
  kvt_name layer = {0, 0};
  int length = 0;
  int result = chain ? kvt_MakeEntity(chain, line) : KVT_RESULT_ERROR;
  kvt_FreeListW(chain);
  if (result != KVT_RESULT_OK)
    return kvt_ReturnReal(result);
  g_hooked = 0;
  if ((result = kvt_AddSelectionHookW(heard, NULL)) != KVT_RESULT_OK
      || (result = kvt_AddToSelectionSet(line, NULL, set)) != KVT_RESULT_OK
      || (result = kvt_GetSelectionSetLength(set, &length)) != KVT_RESULT_OK
      || (result = kvt_GetTableRecordNameW(u"LAYER", u"0", layer)) != KVT_RESULT_OK)
    length = result;
  else if (g_hooked != 1)
    length = -1;
  kvt_ClearSelectionHooks();
  kvt_FreeSelectionSet(set);
  return kvt_ReturnReal(length);
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"MAKE-AND-COUNT", u"", 1) == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
  case KVT_ENTRY_INVOKE:
    return code == 1 ? make_and_count() : KVT_RESULT_ERROR;
  default:
    return KVT_RESULT_OK;
  }
}
