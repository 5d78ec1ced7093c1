/* An add-on that walks and appends entities: WALK-AND-APPEND appends a line from a wide chain
 * and a circle from an 8-bit one, walks the drawing from its first entity, checks that the
 * walk ended at the last entity, erases the first entity, walks again and answers
 * 10 * (entities before) + (entities after), or the first failing status. Every chain it
 * builds is freed before it returns.
 */
#include <kvt.h>
#include <stddef.h>

/* The number of entities a walk from the first one meets; the last one's name in last. */
static int walk(kvt_name last)
{
  kvt_name current = {0, 0};
  kvt_name next = {0, 0};
  int count = 0;
  while (count < 1000 && kvt_NextEntity(current, next) == KVT_RESULT_OK) {
    ++count;
    current[0] = last[0] = next[0];
    current[1] = last[1] = next[1];
  }
  return count;
}

static int walk_and_append(void)
{
  const double from[3] = {0.0, 0.0, 0.0};
  const double to[3] = {10.0, 0.0, 0.0};
  kvt_resbufW* line = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, from, 11, to, 0);
  kvt_resbufA* circle = kvt_BuildListA(KVT_RT_ENTITY_TYPE, "CIRCLE", 10, to, 40, 2.5, 0);
  int result = line ? kvt_AppendEntityW(line) : KVT_RESULT_ERROR;
  if (result == KVT_RESULT_OK)
    result = circle ? kvt_AppendEntityA(circle) : KVT_RESULT_ERROR;
  kvt_FreeListW(line);
  kvt_FreeListA(circle);
  if (result != KVT_RESULT_OK)
    return kvt_ReturnReal(result);

  kvt_name walked = {0, 0};
  kvt_name last = {0, 0};
  kvt_name first = {0, 0};
  const kvt_name none = {0, 0};
  const int before = walk(walked);
  if ((result = kvt_LastEntity(last)) != KVT_RESULT_OK || (result = kvt_NextEntity(none, first)) != KVT_RESULT_OK)
    return kvt_ReturnReal(result);
  if (last[0] != walked[0] || last[1] != walked[1])
    return kvt_ReturnReal(-1);
  if ((result = kvt_DeleteEntity(first)) != KVT_RESULT_OK)
    return kvt_ReturnReal(result);
  const int after = walk(walked);
  return kvt_ReturnReal(10.0 * before + after);
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"WALK-AND-APPEND", u"", 1) == KVT_RESULT_OK ? KVT_RESULT_OK : KVT_RESULT_ERROR;
  case KVT_ENTRY_INVOKE:
    return code == 1 ? walk_and_append() : KVT_RESULT_ERROR;
  default:
    return KVT_RESULT_OK;
  }
}
