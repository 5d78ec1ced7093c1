#pragma once
// The dialog-definition library: dialogs described in dialog-definition files (".dcl"), which
// add-ons load, show and drive tile by tile (tile values and attributes, lists, images,
// actions). The grammar and the tiles it knows are in DclFile.h; a running dialog is a Qt
// dialog (DclDialog.h).
//
// Handles: a loaded file, a dialog and a tile are named by numbers that this library hands out
// and looks up; a number it did not hand out, or one whose file or dialog is gone, names
// nothing and the call refuses. No handle is ever taken for an address.
//
// Results: kDialogDefinitionOk (5100) for success, kDialogDefinitionRefused (-5001) for any
// failure (unknown handle or key, wrong kind of tile, no list or image open, bad argument); a
// refused call hands out nothing (out handles and values 0, out texts empty). Texts handed out
// are cut to the buffer's size less one and terminated. Why the last call failed is kept in
// dlg_last_error (empty after a success).
#include <cstdint>

extern "C" {

inline constexpr int kDialogDefinitionOk = 5100;
inline constexpr int kDialogDefinitionRefused = -5001;

// What an action of a tile is called with, while its dialog runs (the add-on interface's
// kvt_dialog_packet). value and valueA (the locale's 8-bit form) live until the action returns.
// reason: 1 chosen or changed, 2 an edit box or slider left, 3 a slider dragged, 4 a list item
// or image button double-clicked; x and y: the point of an image button.
struct dlg_callback_packet
{
  std::intptr_t dialog;
  std::intptr_t tile;
  const char16_t* value;
  const char* valueA;
  void* client_data;
  int reason;
  int x;
  int y;
};
typedef void (*dlg_action)(const dlg_callback_packet* packet);

int dlg_initialize(void);
int dlg_uninitialize(void);

// Reads a dialog-definition file (the name as given, else with ".dcl" added): a file handle.
int dlg_load_dialog(const char16_t* fileName, std::intptr_t* file);
// Forgets a loaded file; dialogs made from it live on.
int dlg_unload_dialog(std::intptr_t file);
// Makes the dialog of that name of a loaded file, hidden: a dialog handle. The action is
// called for tiles that have none of their own (null: none). The 8-bit functions differ only
// in their name (both packets' texts are given to every action).
int dlg_new_dialogA(const char16_t* name, std::intptr_t file, dlg_action action, std::intptr_t* dialog);
int dlg_new_dialogW(const char16_t* name, std::intptr_t file, dlg_action action, std::intptr_t* dialog);
// As dlg_new_dialogW, placed with its top-left corner at (x, y) on the screen; (-1, -1)
// centres it.
int dlg_new_positioned_dialogA(const char16_t* name, std::intptr_t file, dlg_action action, int x, int y,
                               std::intptr_t* dialog);
int dlg_new_positioned_dialogW(const char16_t* name, std::intptr_t file, dlg_action action, int x, int y,
                               std::intptr_t* dialog);
// Shows the dialog and returns when it was closed, with the status given to dlg_done_dialog
// (0 when cancelled). The dialog is gone afterwards.
int dlg_start_dialog(std::intptr_t dialog, int* status);
// Closes a running dialog with a status (0 cancel, 1 accept, above 1 the add-on's own).
int dlg_done_dialog(std::intptr_t dialog, int status);
// As dlg_done_dialog, giving the dialog's position (to make it again there).
int dlg_done_positioned_dialog(std::intptr_t dialog, int status, int* x, int* y);
// Closes every running dialog (status 0) and forgets every dialog made.
int dlg_term_dialog(void);

// Lists of list boxes and pop-up lists: operation 1 changes the items from the index on, 2
// appends, 3 starts a new list; the list shows at dlg_end_list.
int dlg_start_list(std::intptr_t dialog, const char16_t* key, int operation, int index);
int dlg_add_list(const char16_t* item);
int dlg_end_list(void);
int dlg_get_list_string(std::intptr_t dialog, const char16_t* key, char16_t* text, int size, int index);

// Attributes as the file gives them (strings without their quotes); of a tile by key, or by
// the tile handle of an action's packet.
int dlg_get_attr(std::intptr_t dialog, const char16_t* key, const char16_t* attribute, char16_t* text, int size);
int dlg_get_attr_string(std::intptr_t tile, const char16_t* attribute, char16_t* text, int size);
int dlg_get_tile_key(std::intptr_t tile, char16_t* text, int size);

// Tile values: edit box text, "0"/"1" of toggles and radio buttons, the key of the chosen
// radio button of a radio cluster, the chosen index of a pop-up list, the chosen indices of a
// list box (separated by spaces), a slider's number, a text's label.
int dlg_get_tile(std::intptr_t dialog, const char16_t* key, char16_t* text, int size);
int dlg_set_tile(std::intptr_t dialog, const char16_t* key, const char16_t* value);
int dlg_action_tileA(std::intptr_t dialog, const char16_t* key, dlg_action action);
int dlg_action_tileW(std::intptr_t dialog, const char16_t* key, dlg_action action);
// 0 enable, 1 disable, 2 focus, 3 select an edit box's text, 4 flip an image's highlight.
int dlg_mode_tile(std::intptr_t dialog, const char16_t* key, int mode);
// The size of a tile in pixels (of an image or image button: its picture's).
int dlg_dimensions_tile(std::intptr_t dialog, const char16_t* key, short* width, short* height);
// Data of the add-on's handed back in the packets of the tile's actions.
int dlg_client_data_tileA(std::intptr_t dialog, const char16_t* key, void* data);
int dlg_client_data_tileW(std::intptr_t dialog, const char16_t* key, void* data);

// Pictures of images and image buttons: drawn between dlg_start_image and dlg_end_image, in
// pixels of the picture (clipped to it), colours as palette indices (-2 the dialog's
// background, -15 its background too, -16 its foreground, -18 the line colour).
int dlg_start_image(std::intptr_t dialog, const char16_t* key);
int dlg_fill_image(int x, int y, int width, int height, int colour);
int dlg_vector_image(int x1, int y1, int x2, int y2, int colour);
// Slide files are not read by this library: refused.
int dlg_slide_image(int x, int y, int width, int height, const char16_t* slide);
int dlg_end_image(void);

// Why the last call failed, translated; empty after a success. Lives until the next call.
const char16_t* dlg_last_error(void);

} // extern "C"
