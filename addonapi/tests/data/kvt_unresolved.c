/* An add-on library that calls a function nobody defines: it cannot be loaded. */
#include <kvt.h>

int kvt_function_that_does_not_exist(void);

int kvt_entry(int message, int code)
{
  (void)code;
  return message == KVT_ENTRY_LOAD ? kvt_function_that_does_not_exist() : KVT_RESULT_OK;
}
