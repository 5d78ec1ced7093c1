/* An add-on that writes what it hears, and by which entry, to the file KVT_EXAMPLE_LOG names:
 * "A <message> <argument>" from its 8-bit entry, "W <message> <argument>" from its wide one
 * (an empty argument for a null chain, "''" for an empty text). Built as it stands it exports
 * both entries; built with KVT_WIDE_ONLY defined it exports the wide one alone.
 */
#include <kvt.h>

#include <stdio.h>
#include <stdlib.h>

int kvt_entry(int message, int code)
{
  (void)message;
  (void)code;
  return KVT_RESULT_OK;
}

static FILE* open_log(void)
{
  const char* log = getenv("KVT_EXAMPLE_LOG");
  return log ? fopen(log, "a") : NULL;
}

#ifndef KVT_WIDE_ONLY
void kvt_notify_app(int message, const kvt_resbufA* argument)
{
  FILE* file = open_log();
  if (!file)
    return;
  if (!argument)
    fprintf(file, "A %d\n", message);
  else if (argument->restype == KVT_RT_STRING)
    fprintf(file, "A %d %s\n", message, argument->value.string && *argument->value.string ? argument->value.string : "''");
  else if (argument->restype == KVT_RT_SHORT)
    fprintf(file, "A %d %d\n", message, argument->value.int16);
  else
    fprintf(file, "A %d ?\n", message);
  fclose(file);
}
#endif

void kvt_notify_appW(int message, const kvt_resbufW* argument)
{
  FILE* file = open_log();
  if (!file)
    return;
  if (!argument) {
    fprintf(file, "W %d\n", message);
  } else if (argument->restype == KVT_RT_STRING) {
    fprintf(file, "W %d ", message);
    const char16_t* text = argument->value.string;
    if (!text || !*text)
      fputs("''", file);
    for (; text && *text; ++text)
      fputc(*text < 128 ? (char)*text : '?', file);
    fputc('\n', file);
  } else if (argument->restype == KVT_RT_SHORT) {
    fprintf(file, "W %d %d\n", message, argument->value.int16);
  } else {
    fprintf(file, "W %d ?\n", message);
  }
  fclose(file);
}
