/* An add-on that works on drawing files and shows temporary graphics, one command each; every
 * command prints what it did on the command line as "<COMMAND> <status> ...":
 *   DOCSEDIT   makes a line from 20,20 to 60,50 (remembered for DOCSDRAG);
 *   DOCSSAVE   asks for a path and saves the active drawing there in the type of its suffix;
 *   DOCSOPEN   asks for a path and opens that drawing in a document of its own;
 *   DOCSLIST   prints each open document with a file as "DOCSLIST <number> <path>";
 *   DOCSVEC    draws a red square of temporary vectors from 10,10 to 90,90;
 *   DOCSREGEN  regenerates the view (the temporary vectors go);
 *   DOCSDRAG   drags the line of DOCSEDIT: it follows the cursor from its start point until a
 *              point is picked, then prints the status and the point;
 *   DOCSCLOSE  closes the active document (its own) without saving, then goes on calling the
 *              interface: it prints how many documents are listed meanwhile.
 */
#include <kvt.h>
#include <stddef.h>

enum { kEdit = 1, kSave, kOpen, kList, kVec, kRegen, kDrag, kClose };

static uint32_t g_line[2];
static int g_moves;

static void print_status(const char* command, int status)
{
  kvt_PrintfA("\n%s %d\n", command, status);
}

static int edit(void)
{
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_ENTITY_TYPE, u"LINE", 10, (double[3]){20.0, 20.0, 0.0}, 11,
                                     (double[3]){60.0, 50.0, 0.0}, 62, 3, 0);
  if (!chain)
    return KVT_RESULT_ERROR;
  const int status = kvt_MakeEntity(chain, g_line);
  kvt_FreeListW(chain);
  return status;
}

static int ask_path(const char16_t* prompt, char16_t* path)
{
  return kvt_GetStringExW(1, prompt, path, 512);
}

static int save(void)
{
  char16_t path[512];
  const int asked = ask_path(u"Save to", path);
  return asked != KVT_RESULT_OK ? asked : kvt_SaveActiveDocumentByTypeW(path);
}

static int open_drawing(void)
{
  char16_t path[512];
  const int asked = ask_path(u"Open", path);
  return asked != KVT_RESULT_OK ? asked : kvt_OpenDocumentW(path, 0);
}

static int list(void)
{
  kvt_resbufA* documents = NULL;
  const int status = kvt_ListDocumentsA(&documents);
  for (const kvt_resbufA* n = documents; n && n->next; n = n->next->next)
    kvt_PrintfA("\nDOCSLIST %d %s\n", n->value.int16, n->next->value.string);
  kvt_FreeListA(documents);
  return status;
}

static int vectors(void)
{
  kvt_resbufW* chain = kvt_BuildList(KVT_RT_SHORT, 1, KVT_RT_POINT3D, (double[3]){10, 10, 0}, KVT_RT_POINT3D,
                                     (double[3]){90, 10, 0}, KVT_RT_POINT3D, (double[3]){90, 10, 0}, KVT_RT_POINT3D,
                                     (double[3]){90, 90, 0}, KVT_RT_POINT3D, (double[3]){90, 90, 0}, KVT_RT_POINT3D,
                                     (double[3]){10, 90, 0}, KVT_RT_POINT3D, (double[3]){10, 90, 0}, KVT_RT_POINT3D,
                                     (double[3]){10, 10, 0}, 0);
  if (!chain)
    return KVT_RESULT_ERROR;
  const int status = kvt_DrawVectorsW(chain, NULL);
  kvt_FreeListW(chain);
  return status;
}

/* The line follows the cursor from its start point. */
static int follow(double* point, double (*matrix)[4])
{
  ++g_moves;
  matrix[0][3] = point[0] - 20.0;
  matrix[1][3] = point[1] - 20.0;
  return KVT_RESULT_OK;
}

static int drag(void)
{
  uint32_t set[2] = {0, 0};
  double point[3] = {0, 0, 0};
  if (kvt_AddToSelectionSet(g_line, NULL, set) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  g_moves = 0;
  const int status = kvt_DragSelectionW(set, u"Where to", 0, follow, point);
  kvt_FreeSelectionSet(set);
  kvt_PrintfA("\nDOCSDRAG %d AT %.1f,%.1f AFTER %s\n", status, point[0], point[1], g_moves > 0 ? "MOVES" : "NONE");
  return status;
}

/* The close comes after the call has returned: the interface goes on answering meanwhile. */
static int close_own(void)
{
  const int status = kvt_CloseActiveDocument(0);
  kvt_resbufW* documents = NULL;
  int count = 0;
  if (kvt_ListDocumentsW(&documents) == KVT_RESULT_OK)
    for (const kvt_resbufW* n = documents; n; n = n->next)
      count += n->restype == KVT_RT_SHORT;
  kvt_FreeListW(documents);
  kvt_PrintfA("\nDOCSCLOSE %d WITH %d LISTED\n", status, count);
  return status;
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    if (kvt_LispDefineFunctionCodeW(u"C:DOCSEDIT", u"", kEdit) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:DOCSSAVE", u"", kSave) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:DOCSOPEN", u"", kOpen) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:DOCSLIST", u"", kList) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:DOCSVEC", u"", kVec) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:DOCSREGEN", u"", kRegen) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:DOCSDRAG", u"", kDrag) != KVT_RESULT_OK
        || kvt_LispDefineFunctionCodeW(u"C:DOCSCLOSE", u"", kClose) != KVT_RESULT_OK)
      return KVT_RESULT_ERROR;
    kvt_PrintA("\nDOCS LOADED\n");
    return KVT_RESULT_OK;
  case KVT_ENTRY_INVOKE: {
    int status = KVT_RESULT_ERROR;
    switch (code) {
    case kEdit: status = edit(); print_status("DOCSEDIT", status); break;
    case kSave: status = save(); print_status("DOCSSAVE", status); break;
    case kOpen: status = open_drawing(); print_status("DOCSOPEN", status); break;
    case kList: status = list(); print_status("DOCSLIST", status); break;
    case kVec: status = vectors(); print_status("DOCSVEC", status); break;
    case kRegen: status = kvt_RegenDisplay(); print_status("DOCSREGEN", status); break;
    case kDrag: status = drag(); break;
    case kClose: status = close_own(); break;
    default: break;
    }
    kvt_ReturnType5014();
    return KVT_RESULT_OK;
  }
  default:
    return KVT_RESULT_OK;
  }
}
