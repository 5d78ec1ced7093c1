#pragma once
// The dialog-definition library: dialogs described in dialog-definition files, which add-ons
// load, show and drive tile by tile (lists, images, tile values and actions). This build has no
// such dialogs: every call answers -5001 and hands out nothing (out texts empty, out handles
// and values 0), so an add-on learns at once that the dialog is not there.
#include <cstdint>

extern "C" {

// Status of every call here: the interface's error.
inline constexpr int kDialogDefinitionRefused = -5001;

int dlg_initialize(void);
int dlg_uninitialize(void);

int dlg_new_dialogA(const char* name, std::intptr_t file, std::intptr_t action, std::intptr_t* dialog);
int dlg_new_dialogW(const char16_t* name, std::intptr_t file, std::intptr_t action, std::intptr_t* dialog);
int dlg_load_dialog(const char16_t* fileName, std::intptr_t* file);
int dlg_unload_dialog(std::intptr_t file);
int dlg_start_dialog(std::intptr_t dialog, int* status);
int dlg_done_dialog(std::intptr_t dialog, int status);
int dlg_new_positioned_dialogA(const char* name, std::intptr_t file, std::intptr_t action, int x, int y,
                               std::intptr_t* dialog);
int dlg_new_positioned_dialogW(const char16_t* name, std::intptr_t file, std::intptr_t action, int x, int y,
                               std::intptr_t* dialog);
int dlg_done_positioned_dialog(std::intptr_t dialog, int status, int* x, int* y);
int dlg_term_dialog(void);
int dlg_start_list(std::intptr_t dialog, const char16_t* key, int operation, int index);
int dlg_add_list(const char16_t* item);
int dlg_get_list_string(std::intptr_t dialog, const char16_t* key, char16_t* text, int size, int index);
int dlg_end_list(void);
int dlg_get_attr(std::intptr_t dialog, const char16_t* key, const char16_t* attribute, char16_t* text, int size);
int dlg_get_attr_string(std::intptr_t tile, const char16_t* attribute, char16_t* text, int size);
int dlg_get_tile(std::intptr_t dialog, const char16_t* key, char16_t* text, int size);
int dlg_set_tile(std::intptr_t dialog, const char16_t* key, const char16_t* value);
int dlg_action_tileA(std::intptr_t dialog, const char* key, std::intptr_t action);
int dlg_action_tileW(std::intptr_t dialog, const char16_t* key, std::intptr_t action);
int dlg_mode_tile(std::intptr_t dialog, const char16_t* key, int mode);
int dlg_dimensions_tile(std::intptr_t dialog, const char16_t* key, short* width, short* height);
int dlg_start_image(std::intptr_t dialog, const char16_t* key);
int dlg_fill_image(int x, int y, int width, int height, int colour);
int dlg_slide_image(int x, int y, int width, int height, const char16_t* slide);
int dlg_vector_image(int x1, int y1, int x2, int y2, int colour);
int dlg_end_image(void);
int dlg_client_data_tileA(std::intptr_t dialog, const char* key, void* data);
int dlg_client_data_tileW(std::intptr_t dialog, const char16_t* key, void* data);
int dlg_get_tile_key(std::intptr_t tile, char16_t* text, int size);

} // extern "C"
