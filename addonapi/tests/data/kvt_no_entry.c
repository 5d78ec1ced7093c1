/* An add-on library without kvt_entry: it cannot load. */
int kvt_not_the_entry(int message, int code);

int kvt_not_the_entry(int message, int code)
{
  return message + code;
}
