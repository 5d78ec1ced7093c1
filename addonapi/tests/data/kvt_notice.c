/* An add-on that runs commands of its own when it hears that a CIRCLE starts (the notice
 * COMMAND_START, 10): SETVAR USERI1 7 given whole, then SETVAR USERI2 given without its value,
 * which is left waiting when the notice is over. Neither takes the script's answers, which are
 * the CIRCLE's.
 */
#include <kvt.h>
#include <string.h>

int kvt_entry(int message, int code)
{
  (void)message;
  (void)code;
  return KVT_RESULT_OK;
}

void kvt_notify_app(int message, const kvt_resbufA* argument)
{
  if (message != 10 || !argument || argument->restype != 5005 || !argument->value.string)
    return;
  const char* name = argument->value.string;
  if (name[0] == '_')
    ++name;
  if (strcmp(name, "CIRCLE") != 0)
    return;
  kvt_RunCommandW(KVT_RT_STRING, u"_SETVAR", KVT_RT_STRING, u"USERI1", KVT_RT_SHORT, 7, 0);
  kvt_RunCommandW(KVT_RT_STRING, u"_SETVAR", KVT_RT_STRING, u"USERI2", 0);
}
