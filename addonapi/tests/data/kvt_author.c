/* An add-on written as its authors write them, one command each; every command prints what it
 * got on the command line:
 *   AUTHORSEL    selects by each mode string of a table, with points in the drawing's current
 *                coordinate system, and prints "SEL <mode> <status> <layers of the members>",
 *                then how the first member of some of the sets came in: "WAY <mode> <method>
 *                <points>";
 *   (author-hook) a LISP function: hooks selections, refusing entities on layer B; puts A and
 *                then B into a set by name and prints "HOOK <status of A> <status of B>
 *                <length> <B a member> <way of A> <ERRNO read back>" and "REF <status>" for a
 *                forged set name; its last call is the refused one, and it gives LISP no value
 *                (a return call would clear ERRNO), so that ERRNO is left as that call set it;
 *   AUTHORBLOCK  defines the block MARK (flags, description, base point) holding a line and an
 *                aligned dimension, inserts it, and makes a rotated dimension in the drawing:
 *                "BLOCK <status of each item>";
 *   AUTHORLINE   runs LINE from 0,0 to 10,5 (points in the current coordinate system):
 *                "LINE <status>";
 *   AUTHORUNITS  converts 1 inch to millimetres, 1 foot to inches and 100 celsius to
 *                fahrenheit: "UNITS <status> <value> ...", then "UNITFILE <path>";
 *   AUTHORCURVE  asks the line on layer A where it starts and ends (in world coordinates) and
 *                the circle on layer C its area, then the last entity, which is no curve, where
 *                it starts: "CURVE <status> <x,y,z> <status> <x,y,z> <status> <area> <status>
 *                <x,y,z>"; looks up the group dictionary in the named-objects dictionary and
 *                renames in the line, which is no dictionary: "DICT <status> <found> <status>";
 *   AUTHORLISP   evaluates LISP texts that give a value, fail, and cancel the command they run:
 *                "LISP <status> <type of the value> <value>" each; sets the variable AUTHOR-N
 *                to 20, doubles it with the LISP function MULTIPLY-IT (which one of the texts
 *                defines) called with the factor 2, reads it back and asks whether a function and a variable are defined:
 *                "ENGINE <set> <call> <value> <read> <value> <function> <variable>"; runs
 *                AUTHORSTOP: "STOP <status of the command>";
 *   AUTHORSTOP   asks the LISP engine to stop the evaluation that runs it, as Escape would;
 *   AUTHORERASE  selects what lies on layer C and hands that set to ERASE as its answer:
 *                "ERASE <status of the selection> <status of the command>".
 */
#include <kvt.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

enum { kSelect = 1, kHook, kBlock, kLine, kUnits, kCurve, kLisp, kErase, kStop };

static void say(const char* text)
{
  kvt_PrintA(text);
}

/* The layers of a set's members (one letter each), sorted. */
static void layers_of(const uint32_t* set, char* out, size_t size)
{
  int length = 0;
  size_t n = 0;
  out[0] = '\0';
  if (kvt_GetSelectionSetLength(set, &length) != KVT_RESULT_OK)
    return;
  for (int i = 0; i < length && n + 1 < size; ++i) {
    kvt_name entity = {0, 0};
    if (kvt_GetSelectionSetItem(set, i, entity) != KVT_RESULT_OK)
      continue;
    kvt_resbufW* data = kvt_GetEntityDataW(entity, 0);
    for (const kvt_resbufW* node = data; node; node = node->next)
      if (node->restype == 8 && node->value.string) {
        out[n++] = (char)node->value.string[0];
        break;
      }
    kvt_FreeListW(data);
  }
  out[n] = '\0';
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && out[j - 1] > out[j]; --j) {
      const char c = out[j];
      out[j] = out[j - 1];
      out[j - 1] = c;
    }
}

/* How member 0 of the set came in: the method and the points. */
static void way_of(const char* mode, const uint32_t* set)
{
  kvt_resbufW* data = NULL;
  char line[512];
  int used = snprintf(line, sizeof line, "\nWAY %s", mode);
  if (kvt_GetSelectionSetItemDataW(0, set, &data) != KVT_RESULT_OK) {
    snprintf(line + used, sizeof line - (size_t)used, " failed\n");
    say(line);
    return;
  }
  for (const kvt_resbufW* node = data; node && used < 400; node = node->next) {
    if (node->restype == KVT_RT_LONG)
      used += snprintf(line + used, sizeof line - (size_t)used, " %d", (int)node->value.int32);
    else if (node->restype == KVT_RT_POINT3D)
      used += snprintf(line + used, sizeof line - (size_t)used, " %g,%g,%g", node->value.point[0],
                       node->value.point[1], node->value.point[2]);
    else if (node->restype != KVT_RT_ENAME)
      used += snprintf(line + used, sizeof line - (size_t)used, " ?%d", node->restype);
  }
  snprintf(line + used, sizeof line - (size_t)used, "\n");
  kvt_FreeListW(data);
  say(line);
}

struct Case {
  const char* name;       /* as printed */
  const char16_t* mode;
  int points;             /* 0 none, 1 the pick point, 2 the two corners, 3 the outline, 4 the fence */
  int filter;             /* the filter takes layer C only */
  int way;                /* print how member 0 came in */
};

static int select_all_modes(void)
{
  /* The drawing's coordinate system starts at 10,0: these points are in it. */
  const double low[3] = {-1.0, -1.0, 0.0};
  const double high[3] = {21.0, 11.0, 0.0};
  const double pick[3] = {5.0, 0.0, 0.0};
  kvt_resbufW* outline = kvt_BuildList(KVT_RT_POINT3D, low, KVT_RT_POINT3D, (double[3]){21.0, -1.0, 0.0},
                                       KVT_RT_POINT3D, high, KVT_RT_POINT3D, (double[3]){-1.0, 11.0, 0.0}, 0);
  kvt_resbufW* fence = kvt_BuildList(KVT_RT_POINT3D, (double[3]){25.0, -5.0, 0.0}, KVT_RT_POINT3D,
                                     (double[3]){25.0, 10.0, 0.0}, 0);
  kvt_resbufW* filter = kvt_BuildList(8, u"C", 0);
  const struct Case cases[] = {
    {"_W", u"_W", 2, 0, 1},       {"_C", u"_C", 2, 0, 0},     {"_WP", u"_WP", 3, 0, 1},
    {"_CP", u"_CP", 3, 0, 0},     {"_F", u"_F", 4, 0, 1},     {"_P", u"_P", 0, 0, 1},
    {"_L", u"_L", 0, 0, 1},       {"_X", u"_X", 0, 0, 1},     {"_X+filter", u"_X", 0, 1, 0},
    {"_A+filter", u"_A", 0, 1, 0}, {"pick", u"", 1, 0, 1},    {"_W_-L", u"_W_-L", 2, 0, 0},
    {"_W_+A", u"_W_+A", 2, 0, 0}, {"_W_+P", u"_W_+P", 2, 0, 0}, {"_W_+L", u"_W_+L", 2, 0, 0},
    {"_F_-A", u"_F_-A", 4, 0, 0}, {"_C_:S", u"_C_:S", 2, 0, 0}, {"W", u"W", 2, 0, 0},
    {"_WP_-P", u"_WP_-P", 3, 0, 0},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const struct Case* c = &cases[i];
    kvt_name set = {0, 0};
    const void* first = c->points == 1 ? (const void*)pick
                        : c->points == 2 ? (const void*)low
                        : c->points == 3 ? (const void*)outline
                        : c->points == 4 ? (const void*)fence
                                         : NULL;
    const int status = kvt_SelectEntitiesW(c->mode, first, c->points == 2 ? high : NULL, c->filter ? filter : NULL, set);
    char members[64] = "";
    char line[160];
    if (status == KVT_RESULT_OK)
      layers_of(set, members, sizeof members);
    snprintf(line, sizeof line, "\nSEL %s %d %s\n", c->name, status, members);
    say(line);
    if (status == KVT_RESULT_OK && c->way)
      way_of(c->name, set);
    if (status == KVT_RESULT_OK)
      kvt_FreeSelectionSet(set);
  }
  kvt_FreeListW(outline);
  kvt_FreeListW(fence);
  kvt_FreeListW(filter);
  return KVT_RESULT_OK;
}

/* The entity on a layer, found by a selection of everything with a layer filter. */
static int entity_on(const char16_t* layer, uint32_t* entity)
{
  kvt_name set = {0, 0};
  kvt_resbufW* filter = kvt_BuildList(8, layer, 0);
  int status = kvt_SelectEntitiesW(u"_X", NULL, NULL, filter, set);
  kvt_FreeListW(filter);
  if (status == KVT_RESULT_OK) {
    status = kvt_GetSelectionSetItem(set, 0, entity);
    kvt_FreeSelectionSet(set);
  }
  return status;
}

static int refuse_b(const uint32_t* name)
{
  kvt_resbufW* data = kvt_GetHookEntityDataW(name, 0);
  int answer = KVT_RESULT_OK;
  for (const kvt_resbufW* node = data; node; node = node->next)
    if (node->restype == 8 && node->value.string && node->value.string[0] == u'B')
      answer = KVT_RESULT_ERROR;
  kvt_FreeListW(data);
  return answer;
}

static int hook(void)
{
  kvt_name a = {0, 0}, b = {0, 0}, set = {0, 0}, other = {0, 0};
  char line[256];
  if (entity_on(u"A", a) != KVT_RESULT_OK || entity_on(u"B", b) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  kvt_AddSelectionHookW(refuse_b, NULL);
  const int addedA = kvt_AddToSelectionSet(a, NULL, set);
  const int addedB = kvt_AddToSelectionSet(b, set, set);
  /* ERRNO as the add-on reads it back: the reading call starts by clearing it. */
  kvt_resbufW errno_node;
  memset(&errno_node, 0, sizeof errno_node);
  kvt_GetVariableW(u"ERRNO", &errno_node);
  int length = -1;
  kvt_GetSelectionSetLength(set, &length);
  const int member = kvt_IsInSelectionSet(b, set) == KVT_RESULT_OK;
  kvt_resbufW* data = NULL;
  int way = -1;
  if (kvt_GetSelectionSetItemDataW(0, set, &data) == KVT_RESULT_OK && data && data->restype == KVT_RT_LONG)
    way = data->value.int32;
  kvt_FreeListW(data);
  snprintf(line, sizeof line, "\nHOOK %d %d %d %d %d %d\n", addedA, addedB, length, member, way,
           (int)errno_node.value.int16);
  say(line);
  const kvt_name forged = {0x7fff1234u, 0x00005678u};
  snprintf(line, sizeof line, "\nREF %d\n", kvt_AddSelectionSetReference(forged));
  say(line);
  kvt_FreeSelectionSet(set);
  /* Last: the refused entity in a set of its own; nothing is called after it. */
  kvt_AddToSelectionSet(b, NULL, other);
  return KVT_RESULT_OK;
}

static int block(void)
{
  char line[160];
  int status[7];
  kvt_name made = {0, 0};
  kvt_resbufW* items[7];
  items[0] = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"BLOCK", 2, u"MARK", 70, 2, 4, u"made by an add-on", 10,
                           (double[3]){1.0, 2.0, 0.0}, 0);
  items[1] = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, (double[3]){0.0, 0.0, 0.0}, 11,
                           (double[3]){8.0, 0.0, 0.0}, 0);
  items[2] = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"DIMENSION", 70, 1, 10, (double[3]){8.0, 3.0, 0.0}, 11,
                           (double[3]){4.0, 3.0, 0.0}, 13, (double[3]){0.0, 0.0, 0.0}, 14,
                           (double[3]){8.0, 0.0, 0.0}, 0);
  items[3] = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"ENDBLK", 0);
  items[4] = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"INSERT", 2, u"MARK", 10, (double[3]){100.0, 100.0, 0.0}, 0);
  items[5] = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"DIMENSION", 70, 0, 10, (double[3]){30.0, 40.0, 0.0}, 11,
                           (double[3]){35.0, 40.0, 0.0}, 13, (double[3]){30.0, 30.0, 0.0}, 14,
                           (double[3]){40.0, 30.0, 0.0}, 50, 0.0, 0);
  items[6] = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"DIMENSION", 70, 9, 10, (double[3]){0.0, 0.0, 0.0}, 0);
  for (int i = 0; i < 7; ++i) {
    status[i] = items[i] ? kvt_MakeEntity(items[i], made) : -1;
    kvt_FreeListW(items[i]);
  }
  snprintf(line, sizeof line, "\nBLOCK %d %d %d %d %d %d %d\n", status[0], status[1], status[2], status[3], status[4],
           status[5], status[6]);
  say(line);
  return KVT_RESULT_OK;
}

static int draw_line(void)
{
  char line[64];
  const int status = kvt_RunCommandW(KVT_RT_STRING, u"_LINE", KVT_RT_POINT2D, (double[2]){0.0, 0.0}, KVT_RT_POINT2D,
                                     (double[2]){10.0, 5.0}, KVT_RT_STRING, u"", 0);
  snprintf(line, sizeof line, "\nLINE %d\n", status);
  say(line);
  return KVT_RESULT_OK;
}

static int units(void)
{
  char line[600];
  double inch = 0.0, foot = 0.0, warm = 0.0;
  const int first = kvt_ConvertUnitsW(1.0, u"inch", u"mm", &inch);
  const int second = kvt_ConvertUnitsW(1.0, u"foot", u"inch", &foot);
  const int third = kvt_ConvertUnitsW(100.0, u"celsius", u"fahrenheit", &warm);
  snprintf(line, sizeof line, "\nUNITS %d %.6f %d %.6f %d %.6f\n", first, inch, second, foot, third, warm);
  say(line);
  char path[KVT_FIND_FILE_BUFFER] = "";
  if (kvt_FindFileA("ornt.unt", path) == KVT_RESULT_OK) {
    snprintf(line, sizeof line, "\nUNITFILE %s\n", path);
    say(line);
  }
  return KVT_RESULT_OK;
}

static int curve(void)
{
  char line[400];
  kvt_name a = {0, 0}, c = {0, 0}, last = {0, 0};
  double start[3] = {-1.0, -1.0, -1.0}, end[3] = {-1.0, -1.0, -1.0}, none[3] = {-1.0, -1.0, -1.0};
  double area = -1.0;
  if (entity_on(u"A", a) != KVT_RESULT_OK || entity_on(u"C", c) != KVT_RESULT_OK
      || kvt_LastEntity(last) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  const int started = kvt_CurveGetStartPoint(a, start);
  const int ended = kvt_CurveGetEndPoint(a, end);
  const int measured = kvt_CurveGetArea(c, &area);
  const int notCurve = kvt_CurveGetStartPoint(last, none);
  snprintf(line, sizeof line, "\nCURVE %d %g,%g,%g %d %g,%g,%g %d %.4f %d %g,%g,%g\n", started, start[0], start[1],
           start[2], ended, end[0], end[1], end[2], measured, area, notCurve, none[0], none[1], none[2]);
  say(line);

  kvt_name named = {0, 0};
  const int nod = kvt_GetNamedObjectsDictionary(named);
  kvt_resbufW* groups = kvt_DictionarySearchW(named, u"ACAD_GROUP", 0);
  const char* found = "none";
  for (const kvt_resbufW* node = groups; node; node = node->next)
    if (node->restype == 0 && node->value.string && node->value.string[0] == u'D')
      found = "DICTIONARY";
  kvt_FreeListW(groups);
  snprintf(line, sizeof line, "\nDICT %d %s %d\n", nod, found, kvt_DictionaryRenameW(a, u"X", u"Y"));
  say(line);
  return KVT_RESULT_OK;
}

static int erase_layer_c(void)
{
  char line[64];
  kvt_name set = {0, 0};
  kvt_resbufW* filter = kvt_BuildList(8, u"C", 0);
  const int selected = kvt_SelectEntitiesW(u"_X", NULL, NULL, filter, set);
  kvt_FreeListW(filter);
  int erased = 0;
  if (selected == KVT_RESULT_OK) {
    erased = kvt_RunCommandW(KVT_RT_STRING, u"_ERASE", KVT_RT_PICKSET, set, KVT_RT_STRING, u"", 0);
    kvt_FreeSelectionSet(set);
  }
  snprintf(line, sizeof line, "\nERASE %d %d\n", selected, erased);
  say(line);
  return KVT_RESULT_OK;
}

static void evaluate(const char16_t* text)
{
  char line[160];
  kvt_resbufW* value = NULL;
  const int status = kvt_EvaluateTextW(text, &value);
  long number = 0;
  if (value && value->restype == KVT_RT_SHORT)
    number = value->value.int16;
  else if (value && value->restype == KVT_RT_LONG)
    number = (long)value->value.int32;
  else if (value && value->restype == KVT_RT_REAL)
    number = (long)value->value.real;
  snprintf(line, sizeof line, "\nLISP %d %d %ld\n", status, value ? value->restype : 0, number);
  kvt_FreeListW(value);
  say(line);
}

static long number_of(const kvt_resbufW* value)
{
  return value && value->restype == KVT_RT_LONG ? (long)value->value.int32 : -1;
}

static int lisp(void)
{
  char line[160];
  kvt_resbufW* doubled = NULL;
  kvt_resbufW* read = NULL;
  kvt_resbufW* call = kvt_BuildList(KVT_RT_STRING, u"MULTIPLY-IT", KVT_RT_SHORT, 2, 0);
  evaluate(u"(+ 1 2)");
  evaluate(u"(car 5)");
  evaluate(u"(command \"_LINE\" \"^C\")");
  evaluate(u"(defun multiply-it (by) (setq author-n (* by author-n)))");
  {
    const int set = kvt_LispEngineOperation14W(u"author-n", 20);
    const int called = kvt_LispEngineOperation4W(call, &doubled);
    const int got = kvt_LispEngineOperation3W(u"AUTHOR-N", &read);
    snprintf(line, sizeof line, "\nENGINE %d %d %ld %d %ld %d %d\n", set, called, number_of(doubled), got,
             number_of(read), kvt_LispEngineOperation6W(u"multiply-it"), kvt_LispEngineOperation7W(u"no-such-variable"));
    say(line);
  }
  kvt_FreeListW(call);
  kvt_FreeListW(doubled);
  kvt_FreeListW(read);
  snprintf(line, sizeof line, "\nSTOP %d\n", kvt_RunCommandW(KVT_RT_STRING, u"AUTHORSTOP", 0));
  say(line);
  return KVT_RESULT_OK;
}

static int stop(void)
{
  const int asked = kvt_LispEngineOperation0IfDrawing(1);
  return kvt_ReturnShort(asked == KVT_RESULT_OK ? 1 : 0);
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"C:AUTHORSEL", u"", kSelect) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"AUTHOR-HOOK", u"", kHook) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:AUTHORBLOCK", u"", kBlock) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:AUTHORLINE", u"", kLine) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:AUTHORUNITS", u"", kUnits) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:AUTHORCURVE", u"", kCurve) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:AUTHORLISP", u"", kLisp) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:AUTHORERASE", u"", kErase) == KVT_RESULT_OK
               && kvt_LispDefineFunctionCodeW(u"C:AUTHORSTOP", u"", kStop) == KVT_RESULT_OK
             ? KVT_RESULT_OK
             : KVT_RESULT_ERROR;
  case KVT_ENTRY_INVOKE:
    switch (code) {
    case kSelect: return select_all_modes();
    case kHook: return hook();
    case kBlock: return block();
    case kLine: return draw_line();
    case kUnits: return units();
    case kCurve: return curve();
    case kLisp: return lisp();
    case kErase: return erase_layer_c();
    case kStop: return stop();
    default: return KVT_RESULT_ERROR;
    }
  default:
    return KVT_RESULT_OK;
  }
}
