/* An add-on that writes what it hears to the file KVT_EXAMPLE_LOG names, like the example, and
 * then scribbles over the text it was handed: its copy is its own, and no other add-on may see
 * the change.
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

void kvt_notify_app(int message, const kvt_resbufA* argument)
{
  const char* log = getenv("KVT_EXAMPLE_LOG");
  FILE* file = log ? fopen(log, "a") : NULL;
  if (!file)
    return;
  if (argument && argument->restype == KVT_RT_STRING && argument->value.string) {
    fprintf(file, "%d %s\n", message, argument->value.string);
    argument->value.string[0] = '#';
  }
  fclose(file);
}
