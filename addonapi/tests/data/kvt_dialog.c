/* An add-on that runs a dialog of a dialog-definition file, as add-on authors write them:
 *   DOORDIALOG  loads the file named by the environment's KVT_DIALOG_FILE, shows its dialog
 *               "door" with the width 900 and the styles Panel and Glass (Glass chosen), and
 *               when OK is pressed reads the width and the style, closes the dialog with
 *               status 2 and prints what it read:
 *                 DOOR status=2 width=<width> style=<style> key=accept data=door
 *               A dialog closed otherwise prints "DOOR status=<status>". Afterwards it prints
 *               "stale=<result>", the result of setting a tile of the dialog that is gone.
 */
#include <kvt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kDoorDialog = 1 };

struct door {
  const char* name;
  char width[16];
  char style[16];
  char key[16];
  const char* data;
};

static void on_accept(const kvt_dialog_packet* packet)
{
  struct door* door = (struct door*)packet->client_data;
  char index[8];
  kvt_GetTileA(packet->dialog, "width", door->width, (int)sizeof door->width);
  if (kvt_GetTileA(packet->dialog, "style", index, (int)sizeof index) == KVT_RESULT_OK)
    kvt_GetListStringA(packet->dialog, "style", door->style, (int)sizeof door->style, atoi(index));
  kvt_GetTileKeyA(packet->tile, door->key, (int)sizeof door->key);
  door->data = door->name;
  kvt_DoneDialog(packet->dialog, 2);
}

static int door_dialog(void)
{
  const char* path = getenv("KVT_DIALOG_FILE");
  intptr_t file = 0;
  intptr_t dialog = 0;
  int status = -1;
  char line[160];
  struct door door;
  memset(&door, 0, sizeof door);
  door.name = "door";
  if (!path || kvt_LoadDialogA(path, &file) != KVT_RESULT_OK)
    return KVT_RESULT_ERROR;
  if (kvt_NewDialogW(u"door", file, NULL, &dialog) != KVT_RESULT_OK) {
    kvt_UnloadDialog(file);
    return KVT_RESULT_ERROR;
  }
  kvt_SetTileW(dialog, u"width", u"900");
  kvt_StartListW(dialog, u"style", 3, 0);
  kvt_AddListW(u"Panel");
  kvt_AddListA("Glass");
  kvt_EndList();
  kvt_SetTileW(dialog, u"style", u"1");
  kvt_ActionTileW(dialog, u"accept", on_accept);
  kvt_ClientDataTileW(dialog, u"accept", &door);
  kvt_StartDialog(dialog, &status);
  if (door.data)
    snprintf(line, sizeof line, "\nDOOR status=%d width=%s style=%s key=%s data=%s", status, door.width, door.style,
             door.key, door.data);
  else
    snprintf(line, sizeof line, "\nDOOR status=%d", status);
  kvt_PrintA(line);
  snprintf(line, sizeof line, "\nstale=%d", kvt_SetTileW(dialog, u"width", u"1"));
  kvt_PrintA(line);
  kvt_UnloadDialog(file);
  return KVT_RESULT_OK;
}

int kvt_entry(int message, int code)
{
  switch (message) {
  case KVT_ENTRY_LOAD:
    return kvt_LispDefineFunctionCodeW(u"C:DOORDIALOG", u"", kDoorDialog);
  case KVT_ENTRY_INVOKE:
    return code == kDoorDialog ? door_dialog() : KVT_RESULT_ERROR;
  default:
    return KVT_RESULT_OK;
  }
}
