/* An add-on that keeps its own records in the drawing and defines blocks; each LISP function
 * answers a text of what every call gave:
 *   (records-tables)  makes the entry MYDATA of "APPDATA" and reads it back, a line and the
 *                     group DOORS holding it (read back too), a layout, a layer with a linetype
 *                     the drawing lacks and one with Continuous:
 *                     "APPDATA <status> <text 1> <real 40> GROUP <status> <members> <text 300>
 *                      LAYOUT <status> LAYER <status> <status>";
 *   (records-xdata)   makes a line with extended data of the application NOTREG (not
 *                     registered) and gives no value when that is refused (an error when not),
 *                     leaving ERRNO as the refusal set it;
 *   (records-known)   registers VXREC and makes a line with its data: "KNOWN <status>";
 *   (records-blocks)  defines "*U" twice, each holding a line, and the block SQUARE, reading the
 *                     name each was given: "BLOCKS <status> <name> <status> <name> <status> <name>";
 *   (records-seqend)  inserts SQUARE and ends it with a SEQEND on layer 0 at once:
 *                     "SEQEND <status of the INSERT> <status of the SEQEND>";
 *   (records-line)    makes a line and prints "RECORDS-LINE <status> <entities in the drawing>";
 *   RECLOOK           a command that changes nothing: prints "RECLOOK <entities in the drawing>".
 * Loaded, it prints "RECORDS LOADED".
 */
#include <kvt.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

enum { kTables = 1, kXdata, kKnown, kBlocks, kSeqend, kLine, kLook };

static const double kFrom[3] = {0.0, 0.0, 0.0};
static const double kTo[3] = {10.0, 5.0, 0.0};

/* The text of a node as ASCII (the tests use nothing else). */
static void ascii(const char16_t* text, char* out, size_t size)
{
  size_t n = 0;
  for (; text && text[n] && n + 1 < size; ++n)
    out[n] = (char)text[n];
  out[n] = '\0';
}

static const kvt_resbufW* find(const kvt_resbufW* chain, int code)
{
  for (; chain; chain = chain->next)
    if (chain->restype == code)
      return chain;
  return NULL;
}

static int make(kvt_resbufW* chain, kvt_name made)
{
  const int status = chain ? kvt_MakeEntity(chain, made) : KVT_RESULT_ERROR;
  kvt_FreeListW(chain);
  return status;
}

static int make_record(kvt_resbufW* chain)
{
  const int status = chain ? kvt_MakeTableRecordW(chain) : KVT_RESULT_ERROR;
  kvt_FreeListW(chain);
  return status;
}

static int tables(void)
{
  char out[512];
  char text[64] = "none";
  char description[64] = "none";
  double real = 0.0;
  int members = 0;
  kvt_name line = {0, 0};

  const int data = make_record(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"APPDATA", 2, u"MYDATA", 1, u"hello",
                                             40, 2.5, 70, 7, 0));
  kvt_resbufW* back = kvt_FindTableRecordW(u"APPDATA", u"MYDATA", 0);
  const kvt_resbufW* node = find(back, 1);
  if (node)
    ascii(node->value.string, text, sizeof text);
  if ((node = find(back, 40)) != NULL)
    real = node->value.real;
  kvt_FreeListW(back);

  make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, kFrom, 11, kTo, 0), line);
  const int group = make_record(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"GROUP", 2, u"DOORS", 300, u"the doors",
                                              340, line, 0));
  back = kvt_FindTableRecordW(u"GROUP", u"DOORS", 0);
  for (node = back; node; node = node->next)
    if (node->restype == 340 && node->value.name[0] == line[0] && node->value.name[1] == line[1])
      ++members;
  if ((node = find(back, 300)) != NULL)
    ascii(node->value.string, description, sizeof description);
  kvt_FreeListW(back);

  const int layout = make_record(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYOUT", 2, u"SHEET9", 0));
  const int missing = make_record(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"DASHES", 6, u"NOSUCH", 0));
  const int continuous = make_record(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LAYER", 2, u"PLAIN", 6, u"Continuous", 0));
  snprintf(out, sizeof out, "APPDATA %d %s %g GROUP %d %d %s LAYOUT %d LAYER %d %d", data, text, real, group,
           members, description, layout, missing, continuous);
  return kvt_ReturnStringA(out);
}

/* The make is the last call, and LISP is given no value: any further call (a return call or the
 * freeing of the chain among them) would clear ERRNO, which tells why the make failed. The chain
 * is freed at the next call or at unloading. */
static kvt_resbufW* g_kept = NULL;

static int xdata(void)
{
  kvt_name made = {0, 0};
  kvt_FreeListW(g_kept);
  g_kept = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, kFrom, 11, kTo, -3, 1001, u"NOTREG", 1000, u"x", 0);
  const int status = g_kept ? kvt_MakeEntity(g_kept, made) : KVT_RESULT_ERROR;
  return status == KVT_RESULT_ERROR ? KVT_RESULT_OK : KVT_RESULT_ERROR;
}

static int known(void)
{
  char out[64];
  kvt_name made = {0, 0};
  const int registered = kvt_RegisterApplicationW(u"VXREC");
  const int status =
    make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, kFrom, 11, kTo, -3, 1001, u"VXREC", 1000, u"y", 0), made);
  snprintf(out, sizeof out, "KNOWN %d %d", registered, status);
  return kvt_ReturnStringA(out);
}

/* BLOCK, a line, ENDBLK; the status of ENDBLK and the name read back after it. */
static int define(const char16_t* name, char* given, size_t size)
{
  kvt_name made = {0, 0};
  given[0] = '\0';
  if (make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, name, 70, 0, 10, kFrom, 0), made) != KVT_RESULT_OK
      || make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, kFrom, 11, kTo, 0), made) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  const int status = make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ENDBLK", 0), made);
  if (kvt_GetInputTextA(given, (int)size) != KVT_RESULT_OK)
    snprintf(given, size, "?");
  return status;
}

static int blocks(void)
{
  char out[256];
  char first[64], second[64], square[64];
  const int a = define(u"*U", first, sizeof first);
  const int b = define(u"*U", second, sizeof second);
  const int c = define(u"SQUARE", square, sizeof square);
  snprintf(out, sizeof out, "BLOCKS %d %s %d %s %d %s", a, first, b, second, c, square);
  return kvt_ReturnStringA(out);
}

static int seqend(void)
{
  char out[64];
  kvt_name made = {0, 0};
  const int insert = make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"SQUARE", 10, kTo, 0), made);
  const int end = make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"SEQEND", 8, u"0", 0), made);
  snprintf(out, sizeof out, "SEQEND %d %d", insert, end);
  return kvt_ReturnStringA(out);
}

/* The entities of the drawing, walked from the first. */
static int entities(void)
{
  kvt_name current = {0, 0};
  kvt_name next = {0, 0};
  int count = 0;
  while (count < 100000 && kvt_NextEntity(current, next) == KVT_RESULT_OK) {
    ++count;
    current[0] = next[0];
    current[1] = next[1];
  }
  return count;
}

static int line(void)
{
  char out[64];
  kvt_name made = {0, 0};
  const int status = make(kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, kFrom, 11, kTo, 0), made);
  snprintf(out, sizeof out, "\nRECORDS-LINE %d %d\n", status, entities());
  kvt_PrintA(out);
  return kvt_ReturnType5014();
}

static int look(void)
{
  char out[64];
  snprintf(out, sizeof out, "\nRECLOOK %d\n", entities());
  kvt_PrintA(out);
  return kvt_ReturnType5014();
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"RECORDS-TABLES", u"", kTables) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"RECORDS-XDATA", u"", kXdata) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"RECORDS-KNOWN", u"", kKnown) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"RECORDS-BLOCKS", u"", kBlocks) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"RECORDS-SEQEND", u"", kSeqend) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"RECORDS-LINE", u"", kLine) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:RECLOOK", u"", kLook) == KVT_RESULT_OK
             ? (kvt_PrintA("\nRECORDS LOADED\n"), KVT_RESULT_OK)
             : KVT_RESULT_ERROR;
  case KVT_ENTRY_INVOKE:
    switch (code) {
    case kTables: return tables();
    case kXdata: return xdata();
    case kKnown: return known();
    case kBlocks: return blocks();
    case kSeqend: return seqend();
    case kLine: return line();
    case kLook: return look();
    default: return KVT_RESULT_ERROR;
    }
  case KVT_ENTRY_UNLOAD:
    kvt_FreeListW(g_kept);
    g_kept = NULL;
    return KVT_RESULT_OK;
  default:
    return KVT_RESULT_OK;
  }
}
