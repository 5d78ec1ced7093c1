/* An add-on library that refuses to load: its load entry answers an error. */
#include <kvt.h>

int kvt_entry(int message, int code)
{
  (void)code;
  return message == KVT_ENTRY_LOAD ? KVT_RESULT_ERROR : KVT_RESULT_OK;
}
